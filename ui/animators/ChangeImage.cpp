/*
 * Keeps a shared table of named groups and switches their members between active and inactive.
 * Awake enters a member under its TypeName; ChangeImageState later walks that group and hands each
 * living member a yes or no, by comparing ImageName with the wanted name. SetImage acts only on a
 * change, swapping the sprite and running the tween.
 */
#include "ui/animators/ChangeImage.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"
#include "engine/loop/GameLoop.h"
#include "ui/tween/UITween.h"

ENGINE_COMPONENT(ChangeImage)

namespace {
// The table is static and would outlive the world, so the hook empties it on a reset. The constant
// exists only to make the registration run at program start.
[[maybe_unused]] const int kGroupsReset = engine::GameLoop::AddResetHook([] { ChangeImage::allChangeImage.clear(); });
}  // namespace

void ChangeImage::Awake() {
    // With an empty TypeName the object joins no group here and has to be added by a call.
    if (!TypeName.empty()) AddToGroupChangeImage();
    // An image added here only fills the object; pictures are swapped on an image it already had.
    _image = GetComponent<engine::Image>();
    if (!_image) gameObject()->AddComponent<engine::Image>();
    button = GetComponent<engine::Button>();
    if (!button) button = gameObject()->AddComponent<engine::Button>();
    if (!UiAnimation) UiAnimation = GetComponent<::UITween>();
}

void ChangeImage::ChangeImageState(const std::string& typename_, const std::string& showName) {
    auto it = allChangeImage.find(typename_);
    if (it == allChangeImage.end()) {
        engine::Log::Error("不存在该类型--->" + typename_);
        return;
    }
    // A member's tween may bring new members into the group: walk a copy.
    const std::vector<engine::Ref<ChangeImage>> members = it->second;
    // Members sharing showName all become active; a name nobody has turns the whole group off.
    for (const engine::Ref<ChangeImage>& m : members)
        if (ChangeImage* c = m.get()) c->SetImage(c->ImageName == showName);
}

void ChangeImage::AddChangeImage(const std::string& typename_, ChangeImage* changeImage) {
    // The first member creates the group. Duplicates are not filtered: a member listed twice gets
    // SetImage twice, and the second call ends at its unchanged-state check.
    allChangeImage[typename_].emplace_back(changeImage);
}

void ChangeImage::AddToGroupChangeImage() { AddChangeImage(TypeName, this); }

void ChangeImage::SetImage(bool bol) {
    // As isActivate is false by default, a first SetImage(false) normally touches neither picture
    // nor tween.
    if (bol == isActivate) return;
    isActivate = bol;
    if (engine::Image* img = _image.get(); img && isImageChange) {
        img->SetSprite(bol ? ActivateImage.get() : NoActivateImage.get());
        img->SetNativeSize();
    }
    if (::UITween* tween = UiAnimation.get()) {
        if (bol) tween->Show();
        else tween->Hide();
    }
}

void ChangeImage::Reflect(engine::TypeInfo<ChangeImage>& t) {
    t.field("TypeName", &ChangeImage::TypeName)
        .field("_image", &ChangeImage::_image)
        .field("ImageName", &ChangeImage::ImageName)
        .field("ActivateImage", &ChangeImage::ActivateImage)
        .field("NoActivateImage", &ChangeImage::NoActivateImage)
        .field("button", &ChangeImage::button)
        .field("isActivate", &ChangeImage::isActivate)
        .field("isImageChange", &ChangeImage::isImageChange)
        .field("UiAnimation", &ChangeImage::UiAnimation)
        .field("ClickEvent", &ChangeImage::ClickEvent)
        .method("AddToGroupChangeImage", &ChangeImage::AddToGroupChangeImage)
        .method("SetImage", &ChangeImage::SetImage);
}
