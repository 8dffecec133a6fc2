/*
 * Polls on a timer and switches four markers on or off by what the player could unlock now. Update
 * counts freshLeftTime down and calls FreshState, which reads the garage's current car, the coin
 * count and the ad state once and hands the same values to the static checks. Items and cars for
 * sale both go through CheckItemUnlockTip, while upgrades are judged by the car's own price.
 * UnlockTypePanel decides which ways a record allows.
 */
#include "garage/GarageUnlockCheck.h"

#include "core/main/Main.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "garage/Garage.h"
#include "garage/UnlockTypePanel.h"
#include "services/ads/SDKManager.h"

using namespace engine;

namespace {
void SetLit(GameObject* marker, bool lit) {
    // Runs on each refresh, so an unchanged marker is left alone; an unassigned one is skipped.
    if (marker && marker->activeSelf() != lit) marker->SetActive(lit);
}
}  // namespace

// The unlock panel's own rule, so a marker lights exactly when the panel offers a way (an empty key
// allows both).
bool GarageUnlockCheck::CoinUnlockAvailable(const std::shared_ptr<UnlockTypeRecord>& type) {
    return UnlockTypePanel::CoinUnlockAvailable(type);
}
bool GarageUnlockCheck::WatchUnlockAvailable(const std::shared_ptr<UnlockTypeRecord>& type) {
    return UnlockTypePanel::WatchUnlockAvailable(type);
}

bool GarageUnlockCheck::CheckItemUnlockTip(const std::shared_ptr<UnLockItemRecord>& item, int coins, bool adReady) {
    if (!item) return false;
    // Either way is enough. With a price of 500, 500 coins pass and 499 do not, but a ready video
    // still makes 499 true when the type allows one.
    return (coins >= item->coin() && CoinUnlockAvailable(item->unlockType())) ||
           (adReady && WatchUnlockAvailable(item->unlockType()));
}

bool GarageUnlockCheck::CheckItemUnlock(const std::vector<std::shared_ptr<ItemRecord>>& items, int coins, bool adReady) {
    for (auto& item : items)
        if (item && !item->isunlcok() && CheckItemUnlockTip(item->unLockItem(), coins, adReady)) return true;
    return false;
}

bool GarageUnlockCheck::CheckUpgrade(const CarRecord& car, int coins, bool adReady) {
    // Nothing is offered at or above the top level, nor when the record has no upgrade step.
    if (car.nowLevel() >= Garage::kTopLevel) return false;
    auto step = car.upgradeItem();
    if (!step) return false;
    // Coins are judged by the price on the page, which is what an upgrade charges.
    return (coins >= car.upDateMoney() && CoinUnlockAvailable(step->unlockType())) ||
           (adReady && WatchUnlockAvailable(step->unlockType()));
}

bool GarageUnlockCheck::CheckBuyCar(const std::vector<std::shared_ptr<CarRecord>>& cars, int coins, bool adReady) {
    for (auto& car : cars)
        if (car && !car->isunlcok() && CheckItemUnlockTip(car->unLockItem(), coins, adReady)) return true;
    return false;
}

void GarageUnlockCheck::Update() {
    // The countdown starts at 0, so the first Update already refreshes. A negative freshInterval
    // stops the polling after that, since FreshState copies it into freshLeftTime.
    if (freshLeftTime < 0) return;
    freshLeftTime -= Time::deltaTime();
    if (freshLeftTime <= 0) FreshState();
}

void GarageUnlockCheck::FreshState() {
    freshLeftTime = freshInterval;
    Garage* garage = targetGarage ? targetGarage.get() : Garage::single.get();
    userData = Main::Sington() ? Main::Sington()->GetUserData() : nullptr;
    preCarData = garage ? garage->GetNowCar() : nullptr;
    preCoinCount = userData ? userData->money() : 0;
    SDKManager* sdk = SDKManager::Instance();
    const bool adReady = sdk && sdk->IsRewardAdReady();
    // Also the null guard for the three lines below: short-circuiting keeps preCarData from being
    // dereferenced when there is no car.
    const bool owned = preCarData && preCarData->isunlcok();
    SetLit(paintUnlockAvailable.get(), owned && CheckItemUnlock(preCarData->paint_list, preCoinCount, adReady));
    SetLit(tyreUnlockAvailable.get(), owned && CheckItemUnlock(preCarData->wheel_list, preCoinCount, adReady));
    SetLit(upgradeAvailable.get(), owned && CheckUpgrade(*preCarData, preCoinCount, adReady));
    // Independent of the car on show, so it can light while that car is still locked.
    SetLit(buyCarAvailable.get(), garage && CheckBuyCar(garage->cars, preCoinCount, adReady));
}

void GarageUnlockCheck::Reflect(TypeInfo<GarageUnlockCheck>& t) {
    t.field("targetGarage", &GarageUnlockCheck::targetGarage)
        .field("paintUnlockAvailable", &GarageUnlockCheck::paintUnlockAvailable)
        .field("tyreUnlockAvailable", &GarageUnlockCheck::tyreUnlockAvailable)
        .field("upgradeAvailable", &GarageUnlockCheck::upgradeAvailable)
        .field("buyCarAvailable", &GarageUnlockCheck::buyCarAvailable)
        .field("freshInterval", &GarageUnlockCheck::freshInterval);
}

ENGINE_COMPONENT(GarageUnlockCheck)
