#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"

// Covers the screen, loads a scene at full cover, then uncovers it. The one
// instance lives on the "changer" object, which survives the load it performs.
class ChangeScene : public engine::Behaviour {
public:
    engine::Ref<engine::Texture2D> image;
    float nowalpha = 0;
    float addtime = 5;
    bool isOut = true;
    std::string loadName;
    double lastTime = 0;

    // Dropped while a "changer" object exists.
    static void StartChange(const std::string& scenename, float caddtime);

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Reflect(engine::TypeInfo<ChangeScene>& t);
};
