#pragma once
// The garage menu's top bar (daily, coin and settings buttons, the daily red point) and the
// panels it opens on the widget stack: the shop, with its coins-for-a-video button, and settings.
#include <string>

#include "engine/core/GameObject.h"
#include "services/ads/SDKComponent.h"
#include "ui/widgets/Widget.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class ThreeStateButton;

class TopBarW : public Tolvane::Widget::Widget {
public:
    engine::Ref<ThreeStateButton> settingButton;
    engine::Ref<ThreeStateButton> dailyButton;
    engine::Ref<engine::Button> cashButton;

    void OnDailyClick();
    void OnCashClick();
    void OnShopClick();
    void OnSettingClick();
    void OnBack();
    void SetAllUnchoosed();
    void FreshRedPointSymbol();
    void ChechTweenOverButtonState();
    // The red point from today's video reward, at once.
    void LightRedPoint();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<TopBarW>& t);

private:
    void TidyLater();
    int dailyClick_ = 0, cashClick_ = 0, settingClick_ = 0, rewardListener_ = 0;
};

class SettingPanelW : public Tolvane::Widget::Widget {
public:
    void Awake() override;
    static void Reflect(engine::TypeInfo<SettingPanelW>& t);
};

class ShopW : public Tolvane::Widget::Widget {
public:
    void OnShopShow();
    void OnShopHide();
    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeInfo<ShopW>& t);
};

// Coins for a rewarded video, then a 10-minute wait kept across restarts. The wait's end is
// stored as seconds since 1970.
class ShopWacthAd : public SDKComponent {
public:
    static constexpr double kWaitSeconds = 600;
    bool nowAdState = false;
    bool wait = false;
    double lastTime = 0;
    engine::Ref<engine::Text> text;
    int coinCount = 1000;

    // Whole minutes left, rounded up.
    static int MinutesLeft(float remaining);
    void OnWatchVideo();
    void ChangeCoin(int count);
    void OnRewardAdCompleted() override;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<ShopWacthAd>& t);

private:
    void ShowOffer();
    void EndWait();
};
