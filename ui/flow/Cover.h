#pragma once
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// The title screen: makes the user-data hub, toggles the settings panel, opens help and starts
// play (the very first Play goes straight to level 1).
class Cover : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> music;
    engine::Ref<engine::Toggle> sound;
    bool isSettingOpen = false;

    static constexpr const char* kFirstTimeKey = "FristTime";

    void Start() override;
    void OnSetting();
    void OnCloseSetting();
    void OnHelp();
    void OnPlayer();

    static void Reflect(engine::TypeInfo<Cover>& t) {
        t.field("music", &Cover::music)
            .field("sound", &Cover::sound)
            .field("isSettingOpen", &Cover::isSettingOpen)
            .method("OnSetting", &Cover::OnSetting)
            .method("OnCloseSetting", &Cover::OnCloseSetting)
            .method("OnHelp", &Cover::OnHelp)
            .method("OnPlayer", &Cover::OnPlayer);
    }
};
