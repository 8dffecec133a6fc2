/*
 * Shows a button's chosen state and its red point. The point has two independent switches:
 * SetChoosed works the image's enabled flag, while SetResPoint and SetLight work its object's
 * active flag. It can be seen only with both on.
 */
#include "ui/animators/ThreeStateButton.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/Registration.h"

ENGINE_COMPONENT(ThreeStateButton)

void ThreeStateButton::SetChoosed(bool setChoosed) {
    if (engine::GameObject* selected = selectedObj.get()) selected->SetActive(setChoosed);
    // Choosing hides the point without losing its active flag: after SetResPoint(true) on a chosen
    // button, it appears once SetChoosed(false) is called.
    if (engine::Image* point = redPoint.get()) point->SetEnabled(!setChoosed);
    choosed = setChoosed;
}

void ThreeStateButton::SetResPoint(bool setEnable) {
    if (engine::Image* point = redPoint.get()) point->gameObject()->SetActive(setEnable);
}

void ThreeStateButton::SetLight(bool isLight) {
    engine::Image* point = redPoint.get();
    if (point && point->gameObject()->activeSelf() != isLight) point->gameObject()->SetActive(isLight);
}

void ThreeStateButton::Reset() {
    _button = GetComponent<engine::Button>();
    engine::Transform* red = transform()->Find("RedPoint");
    // A child that is not found clears the reference, even one assigned by hand; the setters then
    // skip that part.
    redPoint = red ? red->gameObject()->GetComponent<engine::Image>() : nullptr;
    engine::Transform* selected = transform()->Find("SelectedImage");
    selectedObj = selected ? selected->gameObject() : nullptr;
}

void ThreeStateButton::Reflect(engine::TypeInfo<ThreeStateButton>& t) {
    t.field("_button", &ThreeStateButton::_button)
        .field("redPoint", &ThreeStateButton::redPoint)
        .field("selectedObj", &ThreeStateButton::selectedObj)
        .field("choosed", &ThreeStateButton::choosed)
        .method("SetChoosed", &ThreeStateButton::SetChoosed)
        .method("SetResPoint", &ThreeStateButton::SetResPoint)
        .method("SetLight", &ThreeStateButton::SetLight)
        .method("Reset", &ThreeStateButton::Reset);
}
