/*
 * Offers and carries out the unlocking of one target at a time. An owner sets the target with its
 * price, lock state and callback, which also switches the button groups. Paying or finishing a
 * video then goes through Purchase, whose grant calls UnlockSuccess, so the owner's callback runs
 * inside the open record batch and its record changes are saved with the payment. The static
 * availability tests work on keys alone and also serve callers such as the garage markers.
 */
#include "garage/UnlockTypePanel.h"

#include <exception>

#include "core/helpers/ExtensityMethod.h"
#include "core/main/Main.h"
#include "garage/Purchase.h"
#include "engine/canvas/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "services/ads/SDKManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "ui/dialogs/InfoWindowsCtrl.h"
#include "ui/widgets/WidgetManager.h"

using namespace engine;

namespace {
std::string Now() { return std::to_string(Time::time()); }

// Runs a hook whose fault must not stop the way it belongs to.
void Contained(const std::function<void()>& fn, const char* what) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + e.what());
    } catch (...) {
        Log::Error(std::string(what) + "unknown error");
    }
}
}  // namespace

// ---- the target ----

void UnlockTypePanel::SetUnlockType(const std::shared_ptr<UnLockItemRecord>& item, bool available, Action callback) {
    // Price, item and callback are stored before the view is switched, because the key overload
    // draws the price from coin. A missing item or type becomes an empty key, which offers both
    // ways.
    coin = item ? item->coin() : 0;
    unlockItem_ = item;
    available_ = available;
    successCallback = std::move(callback);
    std::string key = item && item->unlockType() ? item->unlockType()->Key() : std::string();
    SetUnlockType(key, available);
}

void UnlockTypePanel::SetUnlockData(const std::string& unlockTypeKey, bool available, int price, Action callback) {
    coin = price;
    // Clears the previous target's item, so its stock is not sold with this one; the purchase then
    // uses only the given price.
    unlockItem_ = nullptr;
    available_ = available;
    successCallback = std::move(callback);
    SetUnlockType(unlockTypeKey, available);
}

void UnlockTypePanel::SetUnlockType(const std::string& key, bool available) {
    ToggleOjectActive(unlockTypesRoot, available);
    ToggleOjectActive(unlockTypeMaskRoot, !available);
    // An allowed way shows in one of its two groups: the button group while locked, the mask group
    // once unlocked. A way the key does not allow has both off. With a coin-only key and available
    // true, coinUnlockRoot is on and the other three are off.
    const bool c = CoinUnlockAvailable(key);
    if (c) UpdateCoinPriceText();
    ToggleOjectActive(coinUnlockRoot, available && c);
    ToggleOjectActive(coinUnlockMaskRoot, !available && c);
    const bool w = WatchUnlockAvailable(key);
    ToggleOjectActive(watchUnlockRoot, available && w);
    ToggleOjectActive(watchUnlockMaskRoot, !available && w);
}

void UnlockTypePanel::SetAvailable(bool available) {
    ToggleOjectActive(unlockTypesRoot, available);
    ToggleOjectActive(unlockTypeMaskRoot, !available);
    ToggleOjectActive(coinUnlockMaskRoot, !available);
    ToggleOjectActive(watchUnlockMaskRoot, !available);
}

// ---- the ways ----

bool UnlockTypePanel::UnLockByCashBuy() {
    if (showDubugLog) Log::Info("UnLockByCashBuy : " + Now());
    // The garage's own purchase: the price shown, the item's stock, and what it unlocks in one batch.
    const std::string what = gameObject()->name + (unlockItem_ ? " (" + unlockItem_->Key() + ")" : std::string());
    // coin is an int, so this is the overload that charges the price shown rather than reading the
    // item's own. available_ means still locked, so its negation is the owned flag, and a target
    // already unlocked is refused before payment.
    const auto r = Purchase::ByCoins(coin, unlockItem_, !available_, [this] {
        UnlockSuccess();
        return true;
    }, false, what);
    if (r == Purchase::Result::NotEnoughCoins) ShowNoEnoughCoinsDialog();
    return r == Purchase::Result::Bought;
}

void UnlockTypePanel::UnLockByWatchAd() {
    if (showDubugLog) Log::Info("UnLockByWatchAd : " + Now());
    // Contained, so a failing analytics hook does not keep the video from starting.
    if (watchAdClickAnalyticsAction) Contained(watchAdClickAnalyticsAction, "Invoke Click Action Error:");
    SDKManager* sdk = SDKManager::Instance();
    // The panel passes itself along; its OnRewardAdCompleted override does the unlocking once the
    // video has been earned.
    if (sdk && sdk->IsRewardAdReady()) sdk->WatchRewardAd(this);
    else ShowNoAdDialog();
}

void UnlockTypePanel::OnRewardAdCompleted() {
    InvokeAction(watchAdSuccessAnalyticsAction);
    // No coins or stock are involved, but an unlocked target is still refused, so a reward that
    // arrives for one does not run the callback again.
    Purchase::ByVideo(!available_, [this] {
        UnlockSuccess();
        return true;
    }, gameObject()->name);
}

void UnlockTypePanel::UnlockSuccess() {
    if (showDubugLog)
        Log::Error(gameObject()->name + " Unlock Type Panel Unlock Success :" + GetActionInfo(&successCallback) +
                   " --> Time :" + Now());
    // A copy: the owner's callback usually sets a new target, which replaces this one.
    Action callback = successCallback;
    if (callback) callback();
    else Log::Error("Success Callback is null");
    // Runs after the owner's callback and is contained, because an exception here would leave the
    // purchase before Land reaches Commit.
    Contained([this] { successAdditionAction.Invoke(); }, "Unlock success event error:");
}

void UnlockTypePanel::ShowNoEnoughCoinsDialog() {
    // GoShop is passed by name and registered in Reflect under the same spelling; rename them
    // together.
    InfoWindowsCtrl::AddInfo(gameObject(), "Not enough cash!\nDo you wanna buy some?", "GoShop", false, "");
}

void UnlockTypePanel::ShowNoAdDialog() {
    InfoWindowsCtrl::AddInfo(gameObject(), "No Ad Available\n PLEASE CHECK YOUR INTERNET CONNECTION.", "", true, "");
}

void UnlockTypePanel::GoShop() {
    if (auto* widgets = Tolvane::Widget::WidgetManager::Instance())
        widgets->Push(Tolvane::Widget::WidgetName::ShopPanle, true, false, false, false, true);
}

// ---- analytics ----

void UnlockTypePanel::SetUnlockAnalyticsAction(const std::string& keyword) {
    analyticsKeyWord = keyword;
    if (keyword.empty()) {
        SetUnlockAnalyticsAction(nullptr, nullptr, nullptr, nullptr);
        return;
    }
    // The hooks hold a Ref and test it, so one that outlives the panel does nothing. They read
    // analyticsKeyWord when they run, not when they are made, so a later keyword is the one
    // logged.
    Ref<UnlockTypePanel> self(this);
    auto log = [self](bool success, const char* way) {
        return [self, success, way] {
            if (!self) return;
            if (success) AnalyticsEvent::LogUnlockItemSuccessEvent(self->analyticsKeyWord, "", way);
            else AnalyticsEvent::LogUnlockItemClickEvent(self->analyticsKeyWord, "", way);
        };
    };
    SetUnlockAnalyticsAction(log(false, "ByCoins"), log(true, "ByCoins"), log(false, "ByWatch Ad"), log(true, "ByWatch Ad"));
}

void UnlockTypePanel::SetUnlockAnalyticsAction(Action coinClick, Action coinSuccess, Action adClick, Action adSuccess) {
    coinClickAnalyticsAction = std::move(coinClick);
    coinSuccessAnalyticsAction = std::move(coinSuccess);
    watchAdClickAnalyticsAction = std::move(adClick);
    watchAdSuccessAnalyticsAction = std::move(adSuccess);
}

void UnlockTypePanel::UpdateCoinPriceText() {
    // Groups the digits by threes, so 12500 is shown as 12,500.
    if (coinPriceText) coinPriceText->SetText(ExtensityMethodLibrary::ExtensityMethod::ToSeparatedNumber(std::to_string(coin), 3, ","));
}

// ---- availability ----

bool UnlockTypePanel::UnlockTypeAvailable(const std::string& key, UnlockTypeRecordKeys way) {
    // A substring test: a key holding the names of both ways offers both.
    return key.empty() || key.find(ToString(way)) != std::string::npos;
}

bool UnlockTypePanel::UnlockTypeAvailable(const std::shared_ptr<UnlockTypeRecord>& type, UnlockTypeRecordKeys way) {
    return UnlockTypeAvailable(type ? type->Key() : std::string(), way);
}

bool UnlockTypePanel::OnlyUnlockTypeAvailable(const std::string& key, UnlockTypeRecordKeys way) {
    // Equality instead of a substring, so a key that names both ways is not the only-way key of
    // either.
    return key == ToString(way);
}

bool UnlockTypePanel::OnlyUnlockTypeAvailable(const std::shared_ptr<UnlockTypeRecord>& type, UnlockTypeRecordKeys way) {
    return OnlyUnlockTypeAvailable(type ? type->Key() : std::string(), way);
}

// ---- helpers ----

Sprite* UnlockTypePanel::GetIcon(const std::string& path) { return path.empty() ? nullptr : Resources::Load<Sprite>(path); }

std::string UnlockTypePanel::GetActionInfo(const Action* action) {
    // The type name is whatever std::type_info gives, which differs between compilers, so it is
    // fit for logs only.
    if (!action || !*action) return " null Action";
    // A callback carries no target object of its own.
    return std::string() + " -> null target" + " --> " + action->target_type().name() + " -- ";
}

void UnlockTypePanel::ToggleButtonInteractable(Button* button, bool flag) {
    // IsAlive covers a button that was destroyed while a pointer to it is still held.
    if (button && button->IsAlive() && button->interactable != flag) button->interactable = flag;
}

void UnlockTypePanel::ToggleButtonInteractable(const std::vector<Ref<Button>>& buttons, bool flag) {
    for (const auto& b : buttons) ToggleButtonInteractable(b.get(), flag);
}

void UnlockTypePanel::ToggleOjectActive(GameObject* obj, bool flag) {
    if (!obj || !obj->IsAlive()) return;
    if (obj->activeSelf() != flag) obj->SetActive(flag);
}

void UnlockTypePanel::Reflect(TypeInfo<UnlockTypePanel>& t) {
    // The private item and lock state are not registered, so a target has to be set at run time
    // through the setters.
    t.base<SDKComponent>()
        .field("showDubugLog", &UnlockTypePanel::showDubugLog)
        .field("analyticsKeyWord", &UnlockTypePanel::analyticsKeyWord)
        .field("coin", &UnlockTypePanel::coin)
        .field("successAdditionAction", &UnlockTypePanel::successAdditionAction)
        .field("unlockTypesRoot", &UnlockTypePanel::unlockTypesRoot)
        .field("unlockTypeMaskRoot", &UnlockTypePanel::unlockTypeMaskRoot)
        .field("coinPriceText", &UnlockTypePanel::coinPriceText)
        .field("coinUnlockRoot", &UnlockTypePanel::coinUnlockRoot)
        .field("coinUnlockMaskRoot", &UnlockTypePanel::coinUnlockMaskRoot)
        .field("watchUnlockRoot", &UnlockTypePanel::watchUnlockRoot)
        .field("watchUnlockMaskRoot", &UnlockTypePanel::watchUnlockMaskRoot)
        .method("UnLockByCashBuy", &UnlockTypePanel::UnLockByCashBuy)
        .method("UnLockByWatchAd", &UnlockTypePanel::UnLockByWatchAd)
        .method("UnlockSuccess", &UnlockTypePanel::UnlockSuccess)
        .method("ShowNoEnoughCoinsDialog", &UnlockTypePanel::ShowNoEnoughCoinsDialog)
        .method("ShowNoAdDialog", &UnlockTypePanel::ShowNoAdDialog)
        .method("GoShop", &UnlockTypePanel::GoShop)
        .method("UpdateCoinPriceText", &UnlockTypePanel::UpdateCoinPriceText);
}

ENGINE_COMPONENT(UnlockTypePanel)
