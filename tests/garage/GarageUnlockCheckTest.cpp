/*
 * Checks when the garage's markers light up. A table drives the static checks and the marker
 * objects over the same state: balance, video, ownership and level. A second test pins which ways
 * an unlock type offers, and a third pins how often the component refreshes itself from the
 * garage.
 */
#include "garage/GarageUnlockCheck.h"

#include <gtest/gtest.h>

#include "garage/Garage.h"
#include "tests/garage/GarageTestSupport.h"

using namespace engine;
using garagetest::GarageTest;

namespace {

// One garage state and the markers it should light. The expected flags describe the markers, so
// they already take ownership of the current vehicle into account.
struct MarkerCase {
    const char* what;
    int coins;
    bool adReady;
    bool carOwned;
    int level;
    const char* paintWay;  // unlock type of the paint price
    bool paint, upgrade, buyCar;
};

// car1 at upgrade price 300, its paints at 300, car2 (cheapest locked vehicle) at 800.
TEST_F(GarageTest, MarkersFollowBalanceVideoOwnershipAndLevel) {
    // The balances sit on the price edges: 299 buys nothing, 300 just covers a paint and an
    // upgrade, 800 just covers car2. With 500 coins car2 is out of reach, so buyCar turns true
    // there only because a video is ready.
    const MarkerCase cases[] = {
        {"poor, no video", 299, false, true, 0, "CoinAndWatchAd", false, false, false},
        {"exactly a paint and an upgrade", 300, false, true, 0, "CoinAndWatchAd", true, true, false},
        {"rich enough for a vehicle", 800, false, true, 0, "CoinAndWatchAd", true, true, true},
        {"video only paint, no video", 500, false, true, 0, "WatchAd", false, true, false},
        {"video only paint, video ready", 500, true, true, 0, "WatchAd", true, true, true},
        {"top level", 5000, false, true, 5, "Coin", true, false, true},
        {"locked vehicle keeps its tabs dark", 5000, true, false, 0, "Coin", false, false, true},
    };
    Garage* g = MakeGarage();
    auto car = g->GetNowCar();
    auto* go = GameObject::Create("Check", scene);
    auto* check = go->AddComponent<GarageUnlockCheck>();
    check->targetGarage = g;
    GameObject* marks[4];
    for (auto*& m : marks) m = GameObject::Create("Mark", scene);
    check->paintUnlockAvailable = marks[0];
    check->tyreUnlockAvailable = marks[1];
    check->upgradeAvailable = marks[2];
    check->buyCarAvailable = marks[3];
    car->set_upDateMoney(300);
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetMoney(c.coins);
        // The record is shared by the whole table, so each case sets both ownership and level
        // instead of relying on what the case before it left.
        car->set_isunlcok(c.carOwned);
        car->set_nowLevel(c.level);
        auto way = RecordDataExtensions::TryGetCustom<UnlockTypeRecord>(c.paintWay);
        for (auto& p : car->paint_list) p->unLockItem()->set_unlockType(way);
        // With all wheels owned there is nothing left to unlock among them, which is why the tyre
        // marker is expected dark in each case.
        for (auto& w : car->wheel_list) w->set_isunlcok(true);
        const bool ready = c.adReady;
        // Called directly, so the markers are up to date without waiting for the timed refresh.
        check->FreshState();
        // The paint and upgrade checks are not told whether the vehicle is owned, so the test
        // joins that condition itself. Buying a vehicle doesn't depend on owning the current one.
        EXPECT_EQ(GarageUnlockCheck::CheckItemUnlock(car->paint_list, c.coins, ready) && c.carOwned, c.paint);
        EXPECT_EQ(GarageUnlockCheck::CheckUpgrade(*car, c.coins, ready) && c.carOwned, c.upgrade);
        EXPECT_EQ(GarageUnlockCheck::CheckBuyCar(g->cars, c.coins, ready), c.buyCar);
        if (!ready) {
            // No video is loaded in tests, so the markers show the coin side of the checks.
            EXPECT_EQ(marks[0]->activeSelf(), c.paint);
            EXPECT_EQ(marks[1]->activeSelf(), false);
            EXPECT_EQ(marks[2]->activeSelf(), c.upgrade);
            EXPECT_EQ(marks[3]->activeSelf(), c.buyCar);
        }
    }
}

// The markers read an unlock type as the unlock panel does: an empty key offers both ways.
TEST_F(GarageTest, MarkersOfferTheWaysTheUnlockPanelOffers) {
    struct Case {
        std::shared_ptr<UnlockTypeRecord> type;
        bool coin, video;
    };
    const Case cases[] = {{std::make_shared<UnlockTypeRecord>(), true, true},
                          {RecordDataExtensions::TryGetCustom<UnlockTypeRecord>("Coin"), true, false},
                          {RecordDataExtensions::TryGetCustom<UnlockTypeRecord>("WatchAd"), false, true},
                          {RecordDataExtensions::TryGetCustom<UnlockTypeRecord>("CoinAndWatchAd"), true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type->Key());
        EXPECT_EQ(GarageUnlockCheck::CoinUnlockAvailable(c.type), c.coin);
        EXPECT_EQ(GarageUnlockCheck::WatchUnlockAvailable(c.type), c.video);
    }
}

TEST_F(GarageTest, MarkersRefreshOnTheFirstFrameAndThenFiveTimesASecond) {
    Garage* g = MakeGarage();
    auto* check = GameObject::Create("Check", scene)->AddComponent<GarageUnlockCheck>();
    check->targetGarage = g;
    Frames(1);
    EXPECT_EQ(check->preCarData, g->GetNowCar());
    SetMoney(1234);
    Frames(6);  // 0.1 s
    // Six frames after the first refresh only 0.1 s has passed, less than the 0.2 s interval, so
    // the old balance is still held. Eight more make 14 frames, about 0.23 s, and the next refresh
    // has run.
    EXPECT_NE(check->preCoinCount, 1234);
    Frames(8);
    EXPECT_EQ(check->preCoinCount, 1234);
}

}  // namespace
