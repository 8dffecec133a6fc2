/*
 * Covers the unlock panel from its helper for switching objects on and off up to a purchase in the
 * garage. The first tests pass the helper each kind of argument it takes, including missing
 * entries. The rest build a bare panel, hand it an unlock type or a record through SetUnlockData,
 * and then press the coin or video way. They compare the visible groups, the balance in memory and
 * in the store, the dialog text and the callbacks that ran.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/records/RecordDataExtensions.h"
#include "engine/canvas/Text.h"
#include "garage/UnlockTypePanel.h"
#include "tests/garage/GarageTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "ui/dialogs/InfoWindowsCtrl.h"

using namespace engine;

namespace {

// The state before the call, the flag passed in, and the object's own state expected afterwards.
// The name in what becomes part of the test name, so it may hold only letters, digits and
// underscores.
struct ToggleCase {
    const char* what;
    bool parentActive;
    bool selfActive;
    bool flag;
    bool selfAfter;
};

class ToggleOjectActiveTest : public enginetest::EngineTest, public ::testing::WithParamInterface<ToggleCase> {};

// Each form over the same object: the single object, its component, a list, a list of Refs and an array.
TEST_P(ToggleOjectActiveTest, SetsOnlyObjectsWhoseOwnStateDiffers) {
    const ToggleCase& c = GetParam();
    using Form = void (*)(GameObject*, bool);
    // The lambdas capture nothing, so they convert to plain function pointers and one table can
    // hold all the overloads.
    const std::vector<std::pair<const char*, Form>> forms = {
        {"object", [](GameObject* go, bool f) { UnlockTypePanel::ToggleOjectActive(go, f); }},
        {"component", [](GameObject* go, bool f) { UnlockTypePanel::ToggleOjectActive(go->transform(), f); }},
        {"list", [](GameObject* go, bool f) { UnlockTypePanel::ToggleOjectActive(std::vector<GameObject*>{go}, f); }},
        {"list of refs",
         [](GameObject* go, bool f) {
             std::vector<Ref<GameObject>> list{go};
             UnlockTypePanel::ToggleOjectActive(&list, f);
         }},
        {"array",
         [](GameObject* go, bool f) {
             GameObject* items[] = {go};
             UnlockTypePanel::ToggleOjectActive(items, f);
         }},
    };
    for (auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        GameObject* parent = GameObject::Create("Parent", scene);
        GameObject* item = GameObject::Create("Item", scene);
        item->transform()->SetParent(parent->transform());
        // The item's own flag is set before the parent's. Switching the parent off changes whether
        // the item is active in the scene, but activeSelf keeps the value given here.
        item->SetActive(c.selfActive);
        parent->SetActive(c.parentActive);
        form(item, c.flag);
        EXPECT_EQ(item->activeSelf(), c.selfAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Garage, ToggleOjectActiveTest,
    ::testing::Values(ToggleCase{"OnToOff", true, true, false, false}, ToggleCase{"OffToOn", true, false, true, true},
                      ToggleCase{"OnStaysOn", true, true, true, true},
                      ToggleCase{"OffStaysOff", true, false, false, false},
                      // Only the object's own state counts, not its place under an inactive parent.
                      ToggleCase{"OwnOnUnderOffParentToOff", false, true, false, false},
                      ToggleCase{"OwnOnUnderOffParentStays", false, true, true, true},
                      ToggleCase{"OwnOffUnderOffParentToOn", false, false, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

class ToggleOjectActiveSkips : public enginetest::EngineTest {};

TEST_F(ToggleOjectActiveSkips, MissingListsAndEntries) {
    GameObject* a = GameObject::Create("A", scene);
    GameObject* gone = GameObject::Create("Gone", scene);
    // The Ref is taken while the object is alive, so after DestroyImmediate it stands for an entry
    // whose target is gone, which differs from one that was null from the start.
    Ref<GameObject> goneRef(gone);
    DestroyImmediate(gone);

    // The casts pick the overload, as a bare nullptr would fit several. These calls have no
    // expectation of their own: they pass by returning.
    UnlockTypePanel::ToggleOjectActive(static_cast<GameObject*>(nullptr), false);
    UnlockTypePanel::ToggleOjectActive(static_cast<const std::vector<Ref<GameObject>>*>(nullptr), false);
    UnlockTypePanel::ToggleOjectActive(static_cast<Transform*>(nullptr), false);
    // The live object comes last on purpose, so a loop that stopped at the first missing entry
    // would leave it active.
    std::vector<Ref<GameObject>> withHoles{nullptr, goneRef, a};
    UnlockTypePanel::ToggleOjectActive(withHoles, false);
    EXPECT_FALSE(a->activeSelf()) << "entries after the missing ones are still reached";
    std::array<GameObject*, 2> arr{nullptr, a};
    // The object is inactive from the step before, so switching it on shows that the span form
    // also gets past its null entry.
    UnlockTypePanel::ToggleOjectActive(std::span<GameObject* const>(arr), true);
    EXPECT_TRUE(a->activeSelf());
}

// ---- the panel ----------------------------------------------------------------------------

class UnlockPanelTest : public garagetest::GarageTest {
protected:
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name, scene);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Builds the panel without a prefab. The coin and watch buttons sit under the group of ways,
    // while the masks sit beside it under the root, so they can show when that group is off.
    UnlockTypePanel* MakePanel() {
        GameObject* root = GameObject::Create("UnlockPanel", scene);
        auto* p = root->AddComponent<UnlockTypePanel>();
        p->unlockTypesRoot = Child(root, "Ways");
        p->unlockTypeMaskRoot = Child(root, "Owned");
        p->coinUnlockRoot = Child(p->unlockTypesRoot.get(), "Coin");
        p->coinUnlockMaskRoot = Child(root, "CoinMask");
        p->watchUnlockRoot = Child(p->unlockTypesRoot.get(), "Watch");
        p->watchUnlockMaskRoot = Child(root, "WatchMask");
        p->coinPriceText = Child(p->coinUnlockRoot.get(), "Price")->AddComponent<Text>();
        return p;
    }
    // Which of types, mask, coin, coin mask, watch, watch mask are active, as "101010".
    static std::string Shown(const UnlockTypePanel* p) {
        // Reads each object's own flag, so a button's digit doesn't change merely because the
        // group above it is off. For example, 010101 means that the ways are off and the owned
        // mask shows with both the coin and the watch mask.
        std::string out;
        for (const auto* r : {&p->unlockTypesRoot, &p->unlockTypeMaskRoot, &p->coinUnlockRoot, &p->coinUnlockMaskRoot,
                              &p->watchUnlockRoot, &p->watchUnlockMaskRoot})
            out += (*r)->activeSelf() ? '1' : '0';
        return out;
    }
    static std::string DialogText() {
        // An empty result stands for no dialog, which lets a test state that nothing was asked of
        // the player.
        InfoWindowsCtrl* d = InfoWindowsCtrl::sington.get();
        return d && d->info ? d->info->text() : "";
    }
};

TEST_F(UnlockPanelTest, TheUnlockItemsWaysDecideTheButtonGroupsAndMasks) {
    struct Case {
        const char* key;
        bool available;
        const char* shown;  // types, mask, coin, coin mask, watch, watch mask
        bool onlyCoin, onlyWatch;
    };
    const Case cases[] = {
        {"", true, "101010", false, false},  // no key: every way
        {"Coin", true, "101000", true, false},
        {"WatchAd", true, "100010", false, true},
        {"CoinAndWatchAd", true, "101010", false, false},
        {"Gift", true, "100000", false, false},  // a gift is no way the panel offers
        {"coin", true, "100000", false, false},  // the names are case-sensitive
        // Unlocked already: the masks of the allowed ways only.
        {"Coin", false, "010100", true, false},
        {"CoinAndWatchAd", false, "010101", false, false},
        {"Gift", false, "010000", false, false},
    };
    // One panel serves all the cases, so each call must also switch off what the case before it
    // had shown.
    UnlockTypePanel* p = MakePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.available ? " locked" : " unlocked"));
        // Here available means that the target can still be unlocked: true shows buttons, false
        // shows masks. No callback is needed because nothing is bought.
        p->SetUnlockData(c.key, c.available, 1000, nullptr);
        EXPECT_EQ(Shown(p), c.shown);
        EXPECT_EQ(UnlockTypePanel::OnlyCoinUnlockAvailable(c.key), c.onlyCoin);
        EXPECT_EQ(UnlockTypePanel::OnlyWatchUnlockAvailable(c.key), c.onlyWatch);
    }
    // The record forms read the record's key; a missing record is the empty key.
    auto both = RecordDataExtensions::TryGetCustom<UnlockTypeRecord>("CoinAndWatchAd");
    // This type allows both ways, so each single check holds while the check for coins only fails.
    EXPECT_TRUE(UnlockTypePanel::CoinUnlockAvailable(both) && UnlockTypePanel::WatchUnlockAvailable(both));
    EXPECT_FALSE(UnlockTypePanel::OnlyCoinUnlockAvailable(both));
    EXPECT_TRUE(UnlockTypePanel::WatchUnlockAvailable(std::shared_ptr<UnlockTypeRecord>()));
}

TEST_F(UnlockPanelTest, ThePriceIsShownWithThousandsSeparators) {
    const std::pair<int, const char*> cases[] = {{1234567, "1,234,567"}, {999, "999"}, {1000, "1,000"}, {0, "0"}};
    UnlockTypePanel* p = MakePanel();
    for (auto [price, shown] : cases) {
        p->SetUnlockData("Coin", true, price, nullptr);
        EXPECT_EQ(p->coinPriceText->text(), shown);
    }
}

// The coin way over balances around the price of the second bus (800, unlimited stock).
TEST_F(UnlockPanelTest, CoinsUnlockTheTargetWithEnoughAndAskForTheShopWithout) {
    struct Case {
        int balance;
        bool unlocks;
        int after;
    };
    // 799 is one coin short and leaves the balance alone, 800 pays exactly and ends at 0, and 5000
    // leaves 4200.
    const Case cases[] = {{799, false, 799}, {800, true, 0}, {5000, true, 4200}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        auto car = RecordDataExtensions::TryGetCustom<CarRecord>("car2");
        ASSERT_TRUE(car);
        // The record outlives a case, so the vehicle bought in one case has to be locked again for
        // the next.
        car->set_isunlcok(false);
        const int stock = car->unLockItem()->goodCount();
        SetMoney(c.balance);
        UnlockTypePanel* p = MakePanel();
        int calls = 0, extra = 0;
        p->successAdditionAction.AddListener([&] { ++extra; });
        // The callback plays the owner's part: the panel takes the payment, but it is the callback
        // that marks the vehicle as owned and sets the panel again.
        p->SetUnlockData(car, [&] {
            ++calls;
            car->set_isunlcok(true);
            p->SetUnlockData(car, nullptr);  // the owner turns the panel to its masked look
        });
        EXPECT_EQ(p->UnLockByCashBuy(), c.unlocks);
        EXPECT_EQ(Money(), c.after);
        // The store is read besides the live record, because a purchase that changed only memory
        // would be lost at the next start.
        EXPECT_EQ(Prefs::GetInt("UserData_money"), c.after);
        EXPECT_EQ(car->isunlcok(), c.unlocks);
        EXPECT_EQ(Prefs::GetInt("car2_isunlcok"), c.unlocks ? 1 : 0);
        EXPECT_EQ(calls, c.unlocks ? 1 : 0);
        EXPECT_EQ(extra, c.unlocks ? 1 : 0);
        // Stock is unlimited here, so a sale must not count it down.
        EXPECT_EQ(car->unLockItem()->goodCount(), stock);
        EXPECT_EQ(Shown(p), c.unlocks ? "010101" : "101010");
        EXPECT_EQ(DialogText(), c.unlocks ? "" : "Not enough cash!\nDo you wanna buy some?");
        // The dialog of a refused purchase must be gone before the next case, since a successful
        // one expects no dialog text. Destroy takes effect later, hence the frame that follows.
        if (InfoWindowsCtrl::sington) Destroy(InfoWindowsCtrl::sington->gameObject());
        Destroy(p->gameObject());
        Frames(1);
    }
}

// The coin way sells from the unlock item's stock: the last one goes, then nothing is sold; an
// owned target is not sold again.
TEST_F(UnlockPanelTest, TheCoinWayTakesTheStockAndRefusesWhenSoldOutOrOwned) {
    auto car = RecordDataExtensions::TryGetCustom<CarRecord>("car2");
    car->unLockItem()->set_goodCount(1);
    SetMoney(2000);
    UnlockTypePanel* p = MakePanel();
    // Unlike the owner in the test above, this callback doesn't set the panel again, so the panel
    // goes on treating the target as locked.
    p->SetUnlockData(car, [&] { car->set_isunlcok(true); });
    EXPECT_TRUE(p->UnLockByCashBuy());
    // 2000 less the price of 800. The refused second press must leave the same 1200, although that
    // would cover another sale.
    EXPECT_EQ(Money(), 1200);
    EXPECT_EQ(Prefs::GetInt("carUnlock2_goodCount"), 0);
    EXPECT_FALSE(p->UnLockByCashBuy()) << "the target was still set as locked, but the stock is gone";
    EXPECT_EQ(Money(), 1200);

    car->set_isunlcok(false);
    car->unLockItem()->set_goodCount(-1);
    // The target is now a vehicle that is owned from the start, so the refusal no longer has to do
    // with stock.
    p->SetUnlockData(RecordDataExtensions::TryGetCustom<CarRecord>("car1"), [] {});
    EXPECT_FALSE(p->UnLockByCashBuy()) << "the first bus is owned";
    EXPECT_EQ(Money(), 1200);
}

TEST_F(UnlockPanelTest, APaymentWhoseUnlockCannotBeSavedChargesNothing) {
    auto car = RecordDataExtensions::TryGetCustom<CarRecord>("car2");
    SetMoney(1000);
    UnlockTypePanel* p = MakePanel();
    // The callback runs after the coins are taken but inside the same purchase. A failed write at
    // this point therefore has to undo the payment too, not just the unlock.
    p->SetUnlockData(car, [&] {
        Prefs::SetWriteFailureForTesting(true);  // the disk fails between the payment and the flag
        car->set_isunlcok(true);
    });
    EXPECT_FALSE(p->UnLockByCashBuy());
    // Writes work again before the checks, and the switch doesn't carry over to later tests.
    Prefs::SetWriteFailureForTesting(false);
    // Both the live balance and the stored one must be back at 1000, and the vehicle must be
    // locked in both places; a mismatch would show up only after a restart.
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Prefs::GetInt("UserData_money"), 1000);
    EXPECT_FALSE(car->isunlcok());
    EXPECT_EQ(Prefs::GetInt("car2_isunlcok"), 0);
}

TEST_F(UnlockPanelTest, TheVideoWayUnlocksOnlyWhenTheVideoEnds) {
    UnlockTypePanel* p = MakePanel();
    std::vector<std::string> calls;
    p->SetUnlockData("WatchAd", true, 0, [&] { calls.push_back("unlock"); });
    // The hooks come in the order coin click, coin success, video click, video success. The third
    // throws to show that a failing analytics hook is logged and doesn't stop the panel from
    // showing its tip.
    p->SetUnlockAnalyticsAction([&] { calls.push_back("coin click"); }, [&] { calls.push_back("coin success"); },
                                [&]() -> void { throw std::runtime_error("offline"); },
                                [&] { calls.push_back("video success"); });
    // No ad hub here, so no video is ready: the no-ad tip, no unlock, and the faulty click hook contained.
    p->UnLockByWatchAd();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(DialogText(), "No Ad Available\n PLEASE CHECK YOUR INTERNET CONNECTION.");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invoke Click Action Error:offline"));
    // Stands in for the ad's own completion signal. The analytics hook runs before the unlock, and
    // no coin hook takes part.
    p->OnRewardAdCompleted();
    EXPECT_EQ(calls, (std::vector<std::string>{"video success", "unlock"}));

    // Without a callback the success is logged and the extra event still runs.
    int extra = 0;
    // The listener is separate from the callback given to SetUnlockData, so it can still run when
    // that callback is null.
    p->successAdditionAction.AddListener([&] { ++extra; });
    p->SetUnlockData("WatchAd", true, 0, nullptr);
    p->UnlockSuccess();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Success Callback is null"));
    EXPECT_EQ(extra, 1);
}

TEST_F(UnlockPanelTest, EmptyIconsAndInfosFallBackToTheUnlockItem) {
    auto stunt = RecordDataExtensions::TryGetCustom<StuntRecord>("stunt2");
    ASSERT_TRUE(stunt);
    // The record's own icon and text are checked first, which shows that the later values come
    // from the unlock item only once those fields are cleared.
    EXPECT_EQ(UnlockTypePanel::GetIconPath(*stunt), "Icon/Stunt2");
    EXPECT_EQ(UnlockTypePanel::GetInfo(*stunt), "Pull off a stoppie in the air.");
    stunt->set_icon("");
    stunt->set_info("");
    EXPECT_EQ(UnlockTypePanel::GetIconPath(*stunt), stunt->unLockItem()->firstPurchaseIcon());
    EXPECT_EQ(UnlockTypePanel::GetInfo(*stunt), "Learn the Stoppie.");
}

// The garage's vehicle page: the panel follows the current vehicle and buys it by coins.
TEST_F(UnlockPanelTest, TheGaragesPanelBuysTheCurrentVehicle) {
    UnlockTypePanel* p = MakePanel();
    auto* go = GameObject::Create("Garage", scene);
    auto* g = go->AddComponent<Garage>();
    // The panel is attached before the first frame, so the garage can fill it as it starts.
    g->unlockPanel = p;
    Frames(1);
    EXPECT_EQ(Shown(p), "010100");  // the first bus is owned (its price was coins only)
    // Moves from the first vehicle to the second, which is locked and costs 800; the panel has to
    // follow without being set by the test.
    g->BuyCarDragEnd(1);
    EXPECT_EQ(Shown(p), "101010");
    EXPECT_EQ(p->coinPriceText->text(), "800");
    SetMoney(900);
    // No callback is given here: the garage supplies its own, which must mark the vehicle as owned
    // and turn the panel to its masks. 900 less 800 leaves 100.
    EXPECT_TRUE(p->UnLockByCashBuy());
    EXPECT_EQ(Money(), 100);
    EXPECT_TRUE(g->GetNowCar()->isunlcok());
    EXPECT_EQ(Shown(p), "010101");
}

}  // namespace

