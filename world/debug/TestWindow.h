#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {
class GameObject;
}

// Buttons of the debugging test screen. The daily window is the garage's older daily bonus
// (a DailyBonusCtrl); it is reached by its operation's name, so this screen needs no garage code.
class TestWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> settingobj;
    engine::Ref<engine::Component> dailyobj;

    void OpenHelp();
    void OpenDaily();
    void OpenGarage();

    static void Reflect(engine::TypeInfo<TestWindow>& t);
};
