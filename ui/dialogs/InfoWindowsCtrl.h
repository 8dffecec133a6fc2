#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

// The modal info dialog, made from the template "Dialog" under the FWindow anchor. One at a
// time. Its answer reaches the caller as a message, by method name, on the caller's object.
class InfoWindowsCtrl : public engine::Behaviour {
public:
    static constexpr const char* notAdCheckinternet = "No Ad Available\n PLEASE CHECK YOUR INTERNET CONNECTION.";

    static inline engine::Ref<InfoWindowsCtrl> sington;

    engine::Ref<engine::Text> info;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::GameObject> messTarget;
    std::string messFunction;
    std::string noFunction;
    engine::Ref<engine::GameObject> ok;
    engine::Ref<engine::GameObject> yes;
    engine::Ref<engine::GameObject> no;

    // Tip form (isTip): only the OK button. Question form: yes and no. An empty message name
    // sends nothing. Returns the new dialog, or null when it could not be made.
    static InfoWindowsCtrl* AddInfo(engine::GameObject* target, const std::string& info,
                                    const std::string& yesFunction, bool isTip, const std::string& nofunction = "");

    void OnYes();
    void OnNo();

    void OnDestroy() override;

    static void Reflect(engine::TypeInfo<InfoWindowsCtrl>& t);

private:
    void Answer(const std::string& message);
    bool answered_ = false;
};
