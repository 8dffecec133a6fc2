/*
 * Runs the garage's top bar and the panels it opens. A click on the daily or settings button
 * pushes its panel on the widget stack, or goes back when the button is already marked chosen, and
 * a delayed check afterwards tidies up a panel that has gone inactive. The shop and settings
 * panels play the shared named tweens as they show and hide. The video offer in the shop moves
 * between offer and timed wait: a finished video pays coins and stores the end of the wait, and
 * Start and Update pick it up from there.
 */
#include "garage/shop/TopBar.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/records/DataRecord.h"
#include "core/bus/NotificationCenter.h"
#include "core/main/Main.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "garage/daily/DailyBonusControl.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"
#include "ui/animators/ThreeStateButton.h"
#include "ui/tween/UITween.h"
#include "ui/widgets/WidgetManager.h"

using namespace engine;
using Tolvane::Widget::WidgetManager;
using Tolvane::Widget::WidgetName;

namespace {
// Prefers the button wired into the three-state button and falls back to one on the same object.
// The result can be null, so callers test it.
Button* ButtonOf(ThreeStateButton* b) {
    if (!b) return nullptr;
    return b->_button ? b->_button.get() : b->GetComponent<Button>();
}
}  // namespace

// --- TopBarW ------------------------------------------------------------------------------------

void TopBarW::Awake() {
    Widget::Awake();
    // The listeners hold a Ref and test it, so a click that arrives after the bar is gone does
    // nothing.
    Ref<TopBarW> self(this);
    if (Button* b = ButtonOf(dailyButton.get())) dailyClick_ = b->onClick.AddListener([self] {
        if (self) self->OnDailyClick();
    });
    if (cashButton) cashClick_ = cashButton->onClick.AddListener([self] {
        if (self) self->OnCashClick();
    });
    if (Button* b = ButtonOf(settingButton.get())) settingClick_ = b->onClick.AddListener([self] {
        if (self) self->OnSettingClick();
    });
}

void TopBarW::Start() {
    SetAllUnchoosed();
    if (auto* bus = NotificationCenter::DefaultCenter()) {
        // Observers are registered by method name, so these strings must match the names given in
        // Reflect.
        bus->AddObserver(this, "SetAllUnchoosed");
        bus->AddObserver(this, "FreshRedPointSymbol");
    }
    Ref<TopBarW> self(this);
    rewardListener_ = DailyBonusControl::OnGetReward.AddListener([self] {
        if (self) self->FreshRedPointSymbol();
    });
    LightRedPoint();
}

// Each listener is removed by the id AddListener returned. OnGetReward belongs to the class and
// not to this bar, so it would otherwise keep the bar's listener after the bar is gone.
void TopBarW::OnDestroy() {
    if (Button* b = ButtonOf(dailyButton.get())) b->onClick.RemoveListener(dailyClick_);
    if (cashButton) cashButton->onClick.RemoveListener(cashClick_);
    if (Button* b = ButtonOf(settingButton.get())) b->onClick.RemoveListener(settingClick_);
    DailyBonusControl::OnGetReward.RemoveListener(rewardListener_);
}

void TopBarW::LightRedPoint() {
    // The point is lit while the video reward is still to be had and goes out once it has been
    // taken.
    if (dailyButton) dailyButton->SetResPoint(!DailyBonusControl::HasGotAdsReward());
}

void TopBarW::FreshRedPointSymbol() {
    Ref<TopBarW> self(this);
    // The point is read again three seconds after the event, not at once; LightRedPoint is the
    // immediate form.
    Tween::DelayedCall(3, [self] {
        if (self) self->LightRedPoint();
    }, true)->SetTarget(gameObject());
}

void TopBarW::SetAllUnchoosed() {
    if (dailyButton) dailyButton->SetChoosed(false);
    if (settingButton) settingButton->SetChoosed(false);
}

void TopBarW::TidyLater() {
    Ref<TopBarW> self(this);
    Tween::DelayedCall(0.6f, [self] {
        if (self) self->ChechTweenOverButtonState();
    })->SetTarget(gameObject());
}

void TopBarW::OnDailyClick() {
    // The chosen mark doubles as the "panel is open" state: a second click on a chosen button
    // closes instead of pushing the panel again.
    if (dailyButton && dailyButton->choosed) {
        OnBack();
    } else {
        if (auto* stack = WidgetManager::Instance()) stack->Push(WidgetName::DailyPanel, true, true, false, false, true);
        // All marks are cleared before this one is set, so that daily and settings are not marked
        // together.
        SetAllUnchoosed();
        if (dailyButton) dailyButton->SetChoosed(true);
    }
    TidyLater();
}

void TopBarW::OnCashClick() { OnShopClick(); }

void TopBarW::OnShopClick() {
    // The shop has no three-state button of its own, so opening it leaves nothing marked.
    SetAllUnchoosed();
    if (auto* stack = WidgetManager::Instance()) stack->Push(WidgetName::ShopPanle, true, false, false, false, true);
}

void TopBarW::OnSettingClick() {
    if (settingButton && settingButton->choosed) {
        OnBack();
        UITween::HideTween("SettingButton");
    } else {
        if (auto* stack = WidgetManager::Instance()) stack->Push(WidgetName::SettingPanel, true, false, false, false, true);
        SetAllUnchoosed();
        if (settingButton) settingButton->SetChoosed(true);
        UITween::ShowTween("SettingButton");
    }
    TidyLater();
}

void TopBarW::OnBack() {
    SetAllUnchoosed();
    auto* stack = WidgetManager::Instance();
    // Back on an empty stack only clears the marks.
    if (stack && stack->nowStackSize() > 0) stack->Pop(true);
}

// Runs 0.6 seconds after a daily or settings click. A top widget that is inactive but still on the
// stack is reported as popped, and the marks are cleared to match; an active one is left alone.
void TopBarW::ChechTweenOverButtonState() {
    auto* stack = WidgetManager::Instance();
    if (!stack || stack->nowStackSize() == 0) return;
    Widget* top = stack->GetTopWidget();
    if (!top || top->gameObject()->activeSelf()) return;
    stack->SetPopOver(top->Id());
    SetAllUnchoosed();
}

void TopBarW::Reflect(TypeInfo<TopBarW>& t) {
    t.base<Widget>()
        .field("settingButton", &TopBarW::settingButton)
        .field("dailyButton", &TopBarW::dailyButton)
        .field("cashButton", &TopBarW::cashButton)
        .method("OnDailyClick", &TopBarW::OnDailyClick)
        .method("OnCashClick", &TopBarW::OnCashClick)
        .method("OnShopClick", &TopBarW::OnShopClick)
        .method("OnSettingClick", &TopBarW::OnSettingClick)
        .method("OnBack", &TopBarW::OnBack)
        .method("SetAllUnchoosed", &TopBarW::SetAllUnchoosed)
        .method("FreshRedPointSymbol", &TopBarW::FreshRedPointSymbol)
        .method("ChechTweenOverButtonState", &TopBarW::ChechTweenOverButtonState);
}

ENGINE_COMPONENT(TopBarW)

// --- SettingPanelW, ShopW -----------------------------------------------------------------------

void SettingPanelW::Awake() {
    Widget::Awake();
    // However the panel closes, the settings button loses its open look.
    OnHide.AddListener([] { UITween::HideTween("SettingButton"); });
}

void SettingPanelW::Reflect(TypeInfo<SettingPanelW>& t) { t.base<Widget>(); }

ENGINE_COMPONENT(SettingPanelW)

void ShopW::Awake() {
    Widget::Awake();
    Ref<ShopW> self(this);
    OnShow.AddListener([self] {
        if (self) self->OnShopShow();
    });
    OnHide.AddListener([self] {
        if (self) self->OnShopHide();
    });
}

void ShopW::Start() { UITween::HideTween("CoinAdder"); }
// The coin adder is hidden while the shop is open and comes back when it hides.
void ShopW::OnShopShow() { UITween::HideTween("CoinAdder"); }
void ShopW::OnShopHide() { UITween::ShowTween("CoinAdder"); }

void ShopW::Reflect(TypeInfo<ShopW>& t) {
    t.base<Widget>().method("OnShopShow", &ShopW::OnShopShow).method("OnShopHide", &ShopW::OnShopHide);
}

ENGINE_COMPONENT(ShopW)

// --- ShopWacthAd --------------------------------------------------------------------------------

namespace {
// Accepts the stored text only if the whole of it is one finite number: empty text, "12.5x" and
// "inf" all fail. A failed read may still have written the parsed part to out, so go by the
// result.
bool ReadEnd(double& out) {
    const std::string stored = Prefs::GetString("LastReTime", "");
    const char* end = stored.data() + stored.size();
    auto [ptr, ec] = std::from_chars(stored.data(), end, out);
    return !stored.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}
// The time is kept as text because a float near 1.7 billion moves in steps of 128 seconds, too
// coarse for a ten-minute wait.
void WriteEnd(double t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", t);
    Prefs::SetString("LastReTime", buf);
}
}  // namespace

// 600 seconds give 10, 541 still give 10, 540 give 9, and the last second still shows 1.
int ShopWacthAd::MinutesLeft(float remaining) { return static_cast<int>(std::ceil(remaining / 60.0f)); }

void ShopWacthAd::ShowOffer() {
    if (nowAdState) {
        UITween::SetTweenTarget("WatchAd");
        UITween::SetTweenHide("NoAdToWatch");
    } else {
        UITween::SetTweenHide("WatchAd");
        UITween::SetTweenTarget("NoAdToWatch");
    }
}

// Stores CanWatch as 1 so that the next start goes straight to the offer. Which offer appears
// depends on nowAdState, which Update keeps current during the wait.
void ShopWacthAd::EndWait() {
    wait = false;
    Prefs::SetInt("CanWatch", 1);
    ShowOffer();
    UITween::SetTweenHide("Wait");
}

void ShopWacthAd::Start() {
    nowAdState = RewardAdReady();
    // With nothing stored the default of 1 means no wait, so a first run shows the offer.
    if (Prefs::GetInt("CanWatch", 1) == 1) {
        ShowOffer();
        UITween::SetTweenHide("Wait");
        return;
    }
    if (!ReadEnd(lastTime)) {
        Log::Warning("ShopWacthAd: the stored end of the wait is not a time; the wait ends", this);
        EndWait();
        return;
    }
    // A wait that ran out while the game was closed is also shown here; the first Update finds no
    // time remaining and ends it.
    wait = true;
    UITween::SetTweenHide("WatchAd");
    UITween::SetTweenHide("NoAdToWatch");
    UITween::SetTweenTarget("Wait");
}

void ShopWacthAd::Update() {
    if (!nowAdState && RewardAdReady()) {
        nowAdState = true;
        // During a wait the ready video is only noted; EndWait shows it later.
        if (!wait) {
            UITween::SetTweenTarget("WatchAd");
            UITween::SetTweenHide("NoAdToWatch");
            UITween::SetTweenHide("Wait");
        }
    }
    if (!wait) return;
    const double now = Clock::UnixSecondsPrecise();
    // A clock set back would stretch the wait; it never lasts longer than its length.
    if (lastTime - now > kWaitSeconds) {
        lastTime = now + kWaitSeconds;
        WriteEnd(lastTime);
    }
    const float remaining = static_cast<float>(lastTime - now);
    if (text) text->SetText(std::to_string(MinutesLeft(remaining)));
    if (remaining <= 0) EndWait();
}

// Only starts the video. The coins are added in OnRewardAdCompleted.
void ShopWacthAd::OnWatchVideo() {
    if (auto* sdk = SDKManager::Instance()) sdk->WatchRewardAd(this);
}

void ShopWacthAd::ChangeCoin(int count) {
    Main::EarnMoney(count, false);
}

void ShopWacthAd::OnRewardAdCompleted() {
    Log::Info(gameObject()->name + "OnRewardAdCompleted -> Add Coin Count :" + std::to_string(coinCount));
    // The coins and the wait that follows them land together.
    RecordBatch reward;
    ChangeCoin(coinCount);
    WriteEnd(Clock::UnixSecondsPrecise() + kWaitSeconds);
    Prefs::SetInt("CanWatch", 0);
    if (!reward.Commit()) Log::Error("ShopWacthAd: the video's coins could not be saved", this);
    // This video is used up, so Update has to see a ready one again before WatchAd is offered.
    nowAdState = false;
    // The end is read back from storage so that the running wait matches the one a restart would
    // find; if it can't be read, a full wait is counted from now.
    if (!ReadEnd(lastTime)) lastTime = Clock::UnixSecondsPrecise() + kWaitSeconds;
    wait = true;
    UITween::SetTweenHide("WatchAd");
    UITween::SetTweenHide("NoAdToWatch");
    UITween::SetTweenTarget("Wait");
    if (text) text->SetText(std::to_string(MinutesLeft(static_cast<float>(kWaitSeconds))));
}

void ShopWacthAd::Reflect(TypeInfo<ShopWacthAd>& t) {
    t.base<SDKComponent>()
        .field("text", &ShopWacthAd::text)
        .field("coinCount", &ShopWacthAd::coinCount)
        .method("OnWatchVideo", &ShopWacthAd::OnWatchVideo)
        .method("ChangeCoin", &ShopWacthAd::ChangeCoin);
}

ENGINE_COMPONENT(ShopWacthAd)
