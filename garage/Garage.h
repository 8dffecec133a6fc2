#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bus/NotificationCenter.h"
#include "core/records/Records.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "garage/Purchase.h"
#include "services/ads/SDKComponent.h"

namespace engine {
class RecyclingScrollList;
}
class ThreeStateButton;
class UnlockTypePanel;
class BuyCarControl;
class PaintItemControl;
class WheelItemControl;

// Stat-bar fills of one vehicle: now at its level, target at the top level.
struct StatBarFills {
    float speedTarget = 0, speedNow = 0, handleTarget = 0, handleNow = 0, level = 0;
};

// The garage screen: the vehicle carousel, the display model on its stand, the stat bars, the
// paint, wheel, upgrade and buy-car tabs, and Play.
class Garage : public SDKComponent {
public:
    static constexpr int kTopLevel = 5;
    static inline engine::Ref<Garage> single;

    engine::Ref<UnlockTypePanel> unlockPanel;
    int nowCar = 0;
    std::vector<std::shared_ptr<CarRecord>> cars;
    std::vector<engine::Ref<engine::GameObject>> carShows;
    engine::Ref<engine::Transform> busSpace;
    std::string changeCarSoundEffect;
    bool alwayCheckCarSurfaceFlag = true;
    engine::Ref<engine::Text> upDateNeedMoney;
    bool isnowPageLock = false;
    engine::Ref<engine::Image> speed_tartget, speed_now, handle_tartget, handle_now;
    engine::Ref<engine::Image> speed_tartget2, speed_now2, handle_tartget2, handle_now2;
    engine::Ref<engine::Image> level_now;
    // The stat each bar shows when empty (x) and full (y).
    engine::Vector2 speedBarRange{0, 120}, handleBarRange{0, 60000};
    // Shown only while the current bus is owned.
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::RecyclingScrollList> buyCarScroller, paintScroller, wheelScroller;
    engine::Ref<ThreeStateButton> paintButton, wheelButton, upgredeButton, buyCarButton;
    engine::Ref<BuyCarControl> CarControl;
    engine::Ref<PaintItemControl> paintItemControl;
    engine::Ref<WheelItemControl> wheelControl;
    engine::Ref<engine::GameObject> newStuntUnlockFlag;

    std::shared_ptr<CarRecord> GetNowCar() const;
    static StatBarFills StatBars(const CarRecord& car, engine::Vector2 speedRange = {0, 120},
                                 engine::Vector2 handleRange = {0, 60000});

    void FreashPage();
    void BuyCarClick();
    void PaintClick();
    void WheelClick();
    void UpgradeClick();
    void BuyCarDragEnd(int i);
    void PaintDragEnd(int i);
    void WheelDragEnd(int i);
    int GetNowPaintNumber() const;
    int GetNowWheelNumber() const;
    void ChangeColor(NotificationCenter::Notification* n);
    void ChangeWheel(NotificationCenter::Notification* n);
    static void CheckCarSurface(const std::shared_ptr<CarRecord>& record);
    void CheckCarSurface();
    void Play();
    void ShowStuntPanel();
    void SetNewStuntUnlockFlag();

    // Purchases. Each returns true when it landed.
    void BuyCar();
    bool BuyCarYes();
    void BuyVehicleSuccess();
    void OnClickUpdate();
    bool UpgradeYes();
    void UpgradeVehicleSuccess();
    void OnFullUpdate();
    void OnRewardAdCompleted() override;
    void GoShop();
    // A paint or wheel of the current vehicle, by coins or after a video.
    static Purchase::Result BuyItem(const std::shared_ptr<CarRecord>& car, const std::shared_ptr<ItemRecord>& item,
                                    bool isPaint, bool byVideo);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeInfo<Garage>& t);

private:
    void LoadCars();
    void ShowTab(const char* banner, ThreeStateButton* chosen);
    void ApplyStatBars();
    void KeepRule(NotificationCenter::Notification* n, bool isPaint);
    bool Upgrade(bool byVideo);
    static void NotEnoughCash(engine::GameObject* target, const std::string& no);
    // The first garage visit of the day opens the daily panel through the top bar.
    void OpenDailyOnFirstVisit();
    bool started_ = false;
};
