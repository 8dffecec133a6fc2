#pragma once
#include <memory>
#include <vector>

#include "core/records/Records.h"
#include "engine/core/GameObject.h"

class Garage;

// Lights the tab markers while something can be unlocked right now: by coins where coins are an
// allowed way, or by a ready rewarded video where a video is.
class GarageUnlockCheck : public engine::Behaviour {
public:
    engine::Ref<Garage> targetGarage;
    engine::Ref<engine::GameObject> paintUnlockAvailable, tyreUnlockAvailable, upgradeAvailable, buyCarAvailable;
    float freshInterval = 0.2f;
    float freshLeftTime = 0;
    int preCoinCount = -1;
    std::shared_ptr<UserDataRecord> userData;
    std::shared_ptr<CarRecord> preCarData;

    void Update() override;
    void FreshState();

    static bool CheckItemUnlock(const std::vector<std::shared_ptr<ItemRecord>>& items, int coins, bool adReady);
    static bool CheckUpgrade(const CarRecord& car, int coins, bool adReady);
    static bool CheckBuyCar(const std::vector<std::shared_ptr<CarRecord>>& cars, int coins, bool adReady);
    static bool CheckItemUnlockTip(const std::shared_ptr<UnLockItemRecord>& item, int coins, bool adReady);
    // Whether the unlock type offers coins / a video.
    static bool CoinUnlockAvailable(const std::shared_ptr<UnlockTypeRecord>& type);
    static bool WatchUnlockAvailable(const std::shared_ptr<UnlockTypeRecord>& type);

    static void Reflect(engine::TypeInfo<GarageUnlockCheck>& t);
};
