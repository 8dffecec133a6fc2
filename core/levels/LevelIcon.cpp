/*
 * Draws one level entry as locked or open and starts its level on a click. The caller sets level
 * and starCount first and then calls SetLock or SetUnLock, which read the fields only at that
 * moment. The same two methods set islock, which OnClick checks before it stores the level in the
 * user record and asks for the scene. Unset text and image references are skipped, so an entry may
 * lack some of its parts.
 */
#include "core/levels/LevelIcon.h"

#include "core/flow/Loading.h"
#include "core/main/Main.h"
#include "core/records/UserDataRecord.h"
#include "engine/core/Registration.h"

using namespace engine;

namespace {
void Show(Image* image, bool visible) {
    if (!image) return;
    image->SetEnabled(visible);
    image->gameObject()->SetActive(visible);
}

// Scale 0 hides the group with its children while its object stays active; showing it writes 1,
// not the scale it had before.
void ScaleGroup(Image* group, float s) {
    if (group) group->transform()->SetLocalScale(Vector3(s, s, s));
}
}  // namespace

void LevelIcon::ShowLevelNumber() {
    if (!levelText) return;
    levelText->SetEnabled(true);
    levelText->SetText(std::to_string(level));
}

// The digit images and the single stars keep their state here; only SetUnLock updates them.
void LevelIcon::SetLock() {
    islock = true;
    Show(lockimage.get(), true);
    ScaleGroup(star.get(), 0);
    ShowLevelNumber();
}

void LevelIcon::SetUnLock() {
    islock = false;
    Show(lockimage.get(), false);
    ScaleGroup(star.get(), 1);
    ShowLevelNumber();
    // The sign is dropped because each character must turn into a digit from 0 to 9.
    std::string digits = std::to_string(level < 0 ? -level : level);
    for (size_t i = 0; i < intImage.placeImage.size(); ++i) {
        Image* place = intImage.placeImage[i].get();
        if (!place) continue;
        // Level 12 on three places shows 1 and 2 and hides the third. Places fill from the left,
        // so there must be as many as the longest number has digits.
        if (i < digits.size()) {
            size_t d = static_cast<size_t>(digits[i] - '0');
            // A digit without a sprite leaves the place's former picture, which is still switched
            // on below.
            if (d < intImage.nums.size() && intImage.nums[d]) place->SetSprite(intImage.nums[d].get());
            place->gameObject()->SetActive(true);
        } else {
            place->gameObject()->SetActive(false);
        }
    }
    // A starCount of 2 switches on the stars at index 0 and 1.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->gameObject()->SetActive(static_cast<int>(i) < starCount);
}

void LevelIcon::OnClick() {
    if (islock) return;
    Main* main = Main::Sington();
    auto user = main ? main->GetUserData() : nullptr;
    if (!user) {
        Log::Error("LevelIcon: no user record to store the level in", this);
        return;
    }
    user->set_nowlevel(level);
    Loading::LoadScene("ingame", "Loading");
}

void LevelIcon::Reflect(TypeInfo<LevelIcon>& t) {
    t.field("isLevelTypeImage", &LevelIcon::isLevelTypeImage)
        .field("intImage", &LevelIcon::intImage)
        .field("levelText", &LevelIcon::levelText)
        .field("lockimage", &LevelIcon::lockimage)
        .field("stars", &LevelIcon::stars)
        .field("star", &LevelIcon::star)
        .field("lightStar", &LevelIcon::lightStar)
        .field("darkStar", &LevelIcon::darkStar)
        .field("level", &LevelIcon::level)
        .field("starCount", &LevelIcon::starCount)
        .field("islock", &LevelIcon::islock)
        .method("SetLock", &LevelIcon::SetLock)
        .method("SetUnLock", &LevelIcon::SetUnLock)
        .method("OnClick", &LevelIcon::OnClick)
        .method("onNext", &LevelIcon::onNext);
}

ENGINE_COMPONENT(LevelIcon)
