#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"

class ControlTypeButtons;
class NotificationCenter;

// The control scheme: stored under "ControlType", shown by every ControlType of the scene when
// "FreashCtrl" is posted. The stored preference is the one source of truth.
class ControlType : public engine::Behaviour {
public:
    enum class Type { Buttons = 0, SteeringWheel = 1, Tilt = 2 };
    static inline const std::string typePrefsKey = "ControlType";

    std::vector<engine::Ref<ControlTypeButtons>> contrlButtons;
    Type nowType = Type::Buttons;

    static Type GetControlType();
    static void SaveControlType(Type type);
    static void PostFreashCtrl();

    void ChangeCtrl(Type type);
    void ChangeCtrl(ControlTypeButtons* buttons);  // a scheme button of the scene
    void ChangeCtrl();
    void FreashCtrl();

    void Start() override;

    static void Reflect(engine::TypeInfo<ControlType>& t);
};

ENGINE_ENUM_NAMES(ControlType::Type, {"Buttons", ControlType::Type::Buttons},
                  {"SteeringWheel", ControlType::Type::SteeringWheel}, {"Tilt", ControlType::Type::Tilt})
