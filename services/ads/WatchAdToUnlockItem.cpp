/*
 * Runs two rewarded-video offers. The unlock dialog is shared: AddInfo fills in its texts and
 * remembers a target object with two function names, its buttons later send one of those names to
 * the target, and the dialog closes. The level skip hooks callbacks into a RewardWatchAdButton in
 * Start; a finished video then unlocks the next level, moves the player's current level on and
 * loads the active scene again.
 */
#include "services/ads/WatchAdToUnlockItem.h"

#include "core/flow/Loading.h"
#include "core/main/Main.h"
#include "core/records/LevelDataRecord.h"
#include "core/records/UserDataRecord.h"
#include "core/time/TimeManager.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/Registration.h"
#include "engine/core/Scene.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"
#include "ui/tween/UITween.h"

using namespace engine;

ENGINE_COMPONENT(WatchAdToUnlockItem)
ENGINE_COMPONENT(WatchADsToSkipLevel)

namespace {
// The constant exists only so that its initialiser registers the hook at start-up. The hook
// empties the static Ref, so a dialog from before a reset is not taken for the current one.
const int g_WatchAdToUnlockItemResetHook = GameLoop::AddResetHook([] { WatchAdToUnlockItem::sington = nullptr; });
constexpr const char* kTween = "WatchAdToUnlockItem";
}  // namespace

void WatchAdToUnlockItem::Reflect(TypeInfo<WatchAdToUnlockItem>& t) {
    t.base<SDKComponent>()
        .field("info", &WatchAdToUnlockItem::info)
        .field("itembuyText", &WatchAdToUnlockItem::itembuyText)
        .field("body", &WatchAdToUnlockItem::body)
        .field("buttonimage", &WatchAdToUnlockItem::buttonimage)
        .field("noad", &WatchAdToUnlockItem::noad)
        .field("havead", &WatchAdToUnlockItem::havead)
        .method("OnBuy", &WatchAdToUnlockItem::OnBuy)
        .method("OnWatchAd", &WatchAdToUnlockItem::OnWatchAd)
        .method("Close", &WatchAdToUnlockItem::Close);
}

// Searches only while the cached Ref is empty and keeps what it finds. The result is null when the
// scene has no such dialog, so callers test it.
WatchAdToUnlockItem* WatchAdToUnlockItem::Find() {
    if (!sington) sington = FindObjectOfType<WatchAdToUnlockItem>(true);
    return sington.get();
}

void WatchAdToUnlockItem::AddInfo(GameObject* target, const std::string& infoText, const std::string& itemtext,
                                  const std::string& buy, const std::string& watchad) {
    WatchAdToUnlockItem* dialog = nullptr;
    if (sington) {
        dialog = sington.get();
        UITween::ShowTween(kTween);
    } else {
        dialog = Find();
    }
    if (!dialog) return;
    // Undoes whatever scale and offset the dialog was left with. The position is reset only when
    // the transform really is a RectTransform.
    dialog->transform()->SetLocalScale({1, 1, 1});
    if (auto* rt = dynamic_cast<RectTransform*>(dialog->transform())) rt->SetAnchoredPosition({0, 0});
    if (dialog->info) dialog->info->SetText(infoText);
    if (dialog->itembuyText) dialog->itembuyText->SetText(itemtext);
    // There is one request at a time: a later AddInfo replaces the target and both names, even if
    // the earlier request was never answered.
    dialog->messTarget = target;
    dialog->buyFunction = buy;
    dialog->watchadFunction = watchad;
}

void WatchAdToUnlockItem::CloseInfo() {
    if (WatchAdToUnlockItem* dialog = Find())
        if (auto* tween = dialog->GetComponent<UITween>()) tween->HideAllThisName();
}

void WatchAdToUnlockItem::Update() {
    if (buttonimage) buttonimage->SetSprite(RewardAdReady() ? havead.get() : noad.get());
}

// The dialog checks no price; paying is up to the function named in AddInfo. It closes even when
// there was nobody to tell.
void WatchAdToUnlockItem::OnBuy() {
    if (messTarget && !buyFunction.empty())
        messTarget->SendMessage(buyFunction, {}, SendMessageOptions::DontRequireReceiver);
    Close();
}

void WatchAdToUnlockItem::OnWatchAd() {
    // With no function to call, a finished video would reward nothing, so none is started.
    if (watchadFunction.empty()) return;
    if (RewardAdReady()) SDKManager::Instance()->WatchRewardAd(this);
    else ShowNoAdNotice(gameObject());
}

void WatchAdToUnlockItem::Close() { UITween::HideTween(kTween); }

void WatchAdToUnlockItem::OnRewardAdCompleted() {
    // The target is tested again here because it may have been destroyed while the video played.
    if (messTarget && !watchadFunction.empty())
        messTarget->SendMessage(watchadFunction, {}, SendMessageOptions::DontRequireReceiver);
    Close();
}

// ---- skip level ----
void WatchADsToSkipLevel::Reflect(TypeInfo<WatchADsToSkipLevel>& t) {
    t.field("watchADToSkipLevel", &WatchADsToSkipLevel::watchADToSkipLevel)
        .method("SuccessSkipLevel", &WatchADsToSkipLevel::SuccessSkipLevel)
        .method("FreshState", &WatchADsToSkipLevel::FreshState);
}

void WatchADsToSkipLevel::Start() {
    Main* main = Main::Sington();
    // With nowlevel at 4 this asks for level 5. Without a Main the record stays null, which
    // FreshState treats as nothing to offer.
    nextLevelData = main ? main->GetLevelData(main->GetUserData()->nowlevel() + 1) : nullptr;
    if (watchADToSkipLevel) {
        // The button keeps these callbacks and may outlive this component, so they hold a Ref that
        // reads null once it is gone, not a bare this.
        Ref<WatchADsToSkipLevel> self(this);
        watchADToSkipLevel->finishWatchAdAction = [self] {
            if (self) self->SuccessSkipLevel();
        };
        watchADToSkipLevel->availableActionButton = [self](RewardWatchAdButton* b) {
            if (self) self->OnClickWatchVideo(b);
        };
    }
    FreshState();
}

void WatchADsToSkipLevel::FreshState() {
    bool hidden = !nextLevelData || nextLevelData->Key().empty() || nextLevelData->isunlcok();
    Vector3 wanted = hidden ? Vector3(0, 0, 0) : Vector3(1, 1, 1);
    Vector3 now = transform()->localScale();
    // Writes the scale only when it differs. Hiding by scale leaves the object active, so a later
    // FreshState can bring it back.
    if (now.x != wanted.x || now.y != wanted.y || now.z != wanted.z) transform()->SetLocalScale(wanted);
}

// The button, not this component, is handed over; its finishWatchAdAction set in Start leads on to
// SuccessSkipLevel.
void WatchADsToSkipLevel::OnClickWatchVideo(RewardWatchAdButton* target) { SDKManager::Instance()->WatchRewardAd(target); }

void WatchADsToSkipLevel::SuccessSkipLevel() {
    if (!nextLevelData || nextLevelData->Key().empty()) {
        Loading::LoadScene("Cover", "Loading");
        return;
    }
    // The unlock and the new current level are set before the load, so the reloaded scene finds
    // them: from level 4, level 5 is open and nowlevel is 5. The time scale goes back to 1 so that
    // a paused game does not stay frozen in the new scene.
    nextLevelData->set_isunlcok(true);
    auto user = Main::Sington()->GetUserData();
    user->set_nowlevel(user->nowlevel() + 1);
    TimeManager::scale(1);
    Scene* scene = SceneManager::GetActiveScene();
    Loading::LoadScene(scene ? scene->name : "Cover", "Loading");
}
