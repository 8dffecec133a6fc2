#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Routine.h"

class UiAnimation;

// Shakes the more-games button now and then while the list page is ready.
class MoreGameAnimation : public engine::Behaviour {
public:
    bool hasPromote = false;
    engine::Ref<engine::GameObject> hasObject;
    engine::Ref<engine::GameObject> noObject;
    float timeDuration = 3;
    engine::Ref<UiAnimation> yoAnimation;
    float timer = 0;
    bool isPlaying = false;
    std::string uitweenname = "yojoShake";

    void EndPlayAnimation();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<MoreGameAnimation>& t);

private:
    engine::Routine EndAfterRealSeconds(float seconds);
};

// A second, stand-alone way to start the ad network; nothing in the game places it.
class MyAppStart : public engine::Behaviour {
public:
    std::string uniqueUserId = "demoUserUnity";
    std::string appKey;  // empty: the setting "adNetworkAppKey"
    bool setAdaptersDebug = false;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    static void Reflect(engine::TypeInfo<MyAppStart>& t) {
        t.field("uniqueUserId", &MyAppStart::uniqueUserId)
            .field("appKey", &MyAppStart::appKey)
            .field("setAdaptersDebug", &MyAppStart::setAdaptersDebug);
    }
};
