/*
 * Turns the stored control scheme into visible buttons. A choice is written to the preferences and
 * then announced as "FreashCtrl"; a listening ControlType reads the preference back and passes the
 * scheme to its contrlButtons entries, which switch their own objects on or off. Saving has to
 * come before posting, because the notification carries no scheme and listeners go by the stored
 * value.
 */
#include "driving/controls/ControlType.h"

#include "core/bus/NotificationCenter.h"
#include "driving/controls/ControlTypeButtons.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"

using namespace engine;

ControlType::Type ControlType::GetControlType() {
    std::string stored = Prefs::GetString(typePrefsKey, "Buttons");
    // The text must match a name exactly, case included, so "tilt" falls through to the error and
    // yields Buttons. A missing preference becomes "Buttons" through the default and logs nothing.
    for (auto [name, type] : {std::pair{"Buttons", Type::Buttons}, std::pair{"SteeringWheel", Type::SteeringWheel},
                              std::pair{"Tilt", Type::Tilt}})
        if (stored == name) return type;
    Log::Error("Get Control Type Error:'" + stored + "' is not a control type");
    return Type::Buttons;
}

void ControlType::SaveControlType(Type type) {
    // Indexed by the enum's number, so the order must follow Type: Tilt is 2 and picks "Tilt". The
    // spellings must also match those GetControlType compares.
    const char* names[] = {"Buttons", "SteeringWheel", "Tilt"};
    Prefs::SetString(typePrefsKey, names[static_cast<int>(type)]);
}

void ControlType::PostFreashCtrl() {
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(nullptr, "FreashCtrl");
}

void ControlType::ChangeCtrl(Type type) {
    for (auto& entry : contrlButtons)
        if (entry) entry->ToggleShow(type);
    // Remembered so that the overload without arguments can show the same scheme again without
    // reading the preference.
    nowType = type;
}

void ControlType::ChangeCtrl(ControlTypeButtons* buttons) {
    if (!buttons) return;
    SaveControlType(buttons->controlType);
    PostFreashCtrl();
}

void ControlType::ChangeCtrl() { ChangeCtrl(nowType); }

void ControlType::FreashCtrl() { ChangeCtrl(GetControlType()); }

void ControlType::Start() {
    // Registering before posting lets this object receive its own first notification and so show
    // the stored scheme at start-up.
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->AddObserver(this, "FreashCtrl");
    PostFreashCtrl();
}

void ControlType::Reflect(TypeInfo<ControlType>& t) {
    t.field("contrlButtons", &ControlType::contrlButtons)
        .field("nowType", &ControlType::nowType)
        .method("FreashCtrl", &ControlType::FreashCtrl)
        .method("ChangeCtrl", static_cast<void (ControlType::*)(ControlTypeButtons*)>(&ControlType::ChangeCtrl))
        .method("ShowNowType", static_cast<void (ControlType::*)()>(&ControlType::ChangeCtrl));
}

ENGINE_COMPONENT(ControlType)

void ControlTypeButtons::ToggleShow(bool flag) {
    Toggle(showButtons, flag);
    Toggle(hideButtons, !flag);
}

void ControlTypeButtons::Toggle(const std::vector<Ref<GameObject>>& objects, bool flag) {
    for (size_t i = 0; i < objects.size(); ++i) {
        // An empty slot is logged with its index and skipped, so the objects after it are still
        // switched.
        if (GameObject* go = objects[i].get())
            go->SetActive(flag);
        else
            Log::Error(gameObject()->name + " Missing object at index :" + std::to_string(i), this);
    }
}

void ControlTypeButtons::Reflect(TypeInfo<ControlTypeButtons>& t) {
    t.field("controlType", &ControlTypeButtons::controlType)
        .field("showButtons", &ControlTypeButtons::showButtons)
        .field("hideButtons", &ControlTypeButtons::hideButtons)
        .method("ToggleShow", static_cast<void (ControlTypeButtons::*)(bool)>(&ControlTypeButtons::ToggleShow));
}

ENGINE_COMPONENT(ControlTypeButtons)
