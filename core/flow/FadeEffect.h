#pragma once
#include <string>

#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"

// A fade-to-black overlay ("FadeCanvas"): delivers a message at full black, or
// changes scene there. One lives at a time; requests meanwhile are dropped.
class FadeEffect : public engine::Behaviour {
public:
    engine::Ref<engine::Image> fader;
    engine::Ref<engine::GameObject> mobj;
    std::string mfun;
    float ftime = 0.5f;
    float keeptime = 0;
    static inline engine::Ref<FadeEffect> single;
    std::string SceneName;
    static inline std::string LastSceneName;

    static void DoFade(float ftime, engine::GameObject* messobj, const std::string& messfun, float keeptime);
    static void DoChangeScene(const std::string& sceneName, float ftime, float keeptime);
    static void BackLastScene(float ftime, float keeptime);

    void StartFade();
    void StartFadeChangeScene();
    void FadeOver();
    void Change1();
    void FadeOver2();

    static void Reflect(engine::TypeInfo<FadeEffect>& t);

private:
    static FadeEffect* Make(bool keepAcrossLoads);
    void FadeTo(float alpha, float delay, void (FadeEffect::*then)());
};
