/*
 * Exercises the Main hub against an in-memory preference store and small record documents: how the
 * hub is made and replaced, how money and stock change, and which level and animator speed it
 * reports. A call typically goes from a static Main operation to the user record the hub holds,
 * then to Prefs, and on request to the "Buy" sound, and the tests look at those ends as well as at
 * the log. The preference and record stores are reached through static calls, so the fixture opens
 * and resets them around each test.
 */
#include "core/main/Main.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/records/Records.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/core/records/RecordTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::LogLevel;
using engine::Prefs;
using engine::SoundGroups;

namespace {

class MainTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Saved values live in memory only, so the starting balance of 100 seen below comes from
        // the "basic" document until something is written.
        Prefs::OpenInMemory();
        recordtest::UseDocument(recordtest::Fixture("basic"));
    }
    void TearDown() override {
        // Some tests end with simulated write failure still switched on. It is set through a
        // static call, so it is cleared here and not left for the next test.
        Prefs::SetWriteFailureForTesting(false);
        EngineTest::TearDown();
        Prefs::Close();
        // Drops the records read from the test document and points the resource root back at the
        // game's own data, so later suites do not read a fixture.
        RecordDataExtensions::ResetRecordStore();
        engine::Resources::SetRoot("data/Resources");
    }

    // Asks the hub anew on each call, which also creates the hub if the test has not done so yet.
    static int Money() { return Main::Sington()->GetUserData()->money(); }
    static std::shared_ptr<UnLockItemRecord> Item(const std::string& key) {
        return RecordDataExtensions::TryGetCustom<UnLockItemRecord>(key);
    }

    // As a member it starts capturing when the fixture object is built, before SetUp runs, so
    // messages from choosing and loading the document are caught too.
    engine::Log::Capture log;
};

TEST_F(MainTest, SingtonMakesOneLastingHubAndLoadsTheGameData) {
    Main* main = Main::Sington();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->gameObject()->name, "Main");
    EXPECT_TRUE(main->gameObject()->scene()->isPersistent);
    EXPECT_EQ(Main::Sington(), main);
    EXPECT_FALSE(RecordDataExtensions::GetDataDictionary().empty());

    // A second hub would hold a second user record: it removes itself.
    auto* extra = engine::GameObject::Create("Extra")->AddComponent<Main>();
    // The extra hub's removal is completed by the frame, so the search for remaining hubs comes
    // only after one has run.
    Frames(1);
    EXPECT_EQ(Main::Sington(), main);
    EXPECT_EQ(engine::FindObjectsOfType<Main>(), std::vector<Main*>{main});
    EXPECT_EQ(extra->GetUserData(), main->GetUserData()) << "even before it is gone it answers with the hub's record";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "another Main is already running"));

    // Once the hub is destroyed, the next Sington call builds a new one. Nothing was saved in
    // between, so the new record again shows the document's 100.
    engine::Destroy(main->gameObject());
    Frames(1);
    Main* again = Main::Sington();
    ASSERT_TRUE(again);
    EXPECT_EQ(engine::FindObjectsOfType<Main>(), std::vector<Main*>{again});
    EXPECT_EQ(again->GetUserData()->money(), 100);
}

// The steps run as one sequence on one record, so each expected balance builds on the last: 100,
// 0, 100, -50, 20, 20, 0. Reordering or inserting a step changes the figures after it.
TEST_F(MainTest, TheMoneyOperationsChangeTheOneUserRecordAndPlayBuyOnRequest) {
    auto user = Main::Sington()->GetUserData();
    EXPECT_TRUE(Main::CheckEnoughtMoney(100));
    EXPECT_FALSE(Main::CheckEnoughtMoney(101));

    enum Op { Pay, Earn, Adjust };
    struct Step {
        const char* what;
        Op op;
        // Subtracted for Pay and added for Earn and Adjust, so -20 under Adjust takes 20 down to
        // 0.
        int amount;
        bool sound;
        int balance;
    };
    const Step steps[] = {
        {"pay the whole balance", Pay, 100, false, 0},
        {"earn it back", Earn, 100, false, 100},
        {"pay into debt", Pay, 150, true, -50},
        {"earn", Earn, 70, false, 20},
        {"earn nothing", Earn, 0, true, 20},
        {"adjust down", Adjust, -20, true, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Clears the sound history per step, so the comparison at the end of the loop sees this
        // step's sound alone.
        SoundGroups::Reset();
        // Taken before the operation so that earning 0 can be shown to write nothing, although it
        // still returns true and plays the sound.
        const auto changes = Prefs::ChangeCount();
        bool ok = s.op == Pay ? Main::PayMoeny(s.amount, s.sound)
                  : s.op == Earn ? Main::EarnMoney(s.amount, s.sound)
                                 : Main::AdjustMoney(s.amount, s.sound);
        EXPECT_TRUE(ok);
        EXPECT_EQ(user->money(), s.balance);
        EXPECT_EQ(Main::Sington()->GetUserData(), user);
        if (s.amount == 0) {
            EXPECT_EQ(Prefs::ChangeCount(), changes);  // unchanged: nothing written
        } else {
            // The default of -999 is no step's balance, so a key that was never saved cannot pass.
            EXPECT_EQ(Prefs::GetInt("UserData_money", -999), s.balance);
        }
        EXPECT_EQ(SoundGroups::History(), s.sound ? std::vector<std::string>{"Buy"} : std::vector<std::string>{});
    }

    // A change made straight through the hub's record is what the next operation builds on.
    user->set_money(300);
    Main::EarnMoney(5, false);
    EXPECT_EQ(Money(), 305);
}

TEST_F(MainTest, TheBalanceStopsAtTheLimitsOfAnInt) {
    // Five below the top, so earning 10 would overflow. The balance is held at INT_MAX, a warning
    // is logged, and the call still reports success.
    Prefs::SetInt("UserData_money", INT_MAX - 5);
    EXPECT_TRUE(Main::EarnMoney(10, false));
    EXPECT_EQ(Money(), INT_MAX);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "balance out of range"));
    // Paying a negative amount adds to the balance, and INT_MIN has no positive counterpart in an
    // int, so a plain negation would overflow. The result is again held at INT_MAX.
    EXPECT_TRUE(Main::PayMoeny(INT_MIN, false));
    EXPECT_EQ(Money(), INT_MAX);
    // INT_MIN + 1 less INT_MAX lies far below the range, so this checks the lower stop.
    Main::Sington()->GetUserData()->set_money(INT_MIN + 1);
    EXPECT_TRUE(Main::PayMoeny(INT_MAX, false));
    EXPECT_EQ(Money(), INT_MIN);
}

TEST_F(MainTest, PayingForAnItemChargesItsPriceAndConsumesItsStock) {
    // A goodCount of -1 means unlimited stock: ten purchases leave the count alone and save no
    // count key.
    auto paint = Item("carPaintUnlock");  // unlimited, 30 coins
    EXPECT_TRUE(Main::CheckEnoughtMoney(paint));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Main::PayMoeny(paint, false));
    }
    EXPECT_EQ(paint->goodCount(), -1);
    EXPECT_FALSE(Prefs::HasKey("carPaintUnlock_goodCount"));
    // Ten payments of 30 take 100 to -200. Paying does not refuse for lack of money, so a caller
    // that wants no debt must ask CheckEnoughtMoney first.
    EXPECT_EQ(Money(), 100 - 300);
    EXPECT_FALSE(Main::CheckEnoughtMoney(paint));
    // Availability looks at stock and not at the balance, so an unlimited item stays available to
    // a player in debt.
    EXPECT_TRUE(Main::CheckUnlockItemsAvailable(paint));

    Main::Sington()->GetUserData()->set_money(100);
    auto car = Item("carUnlock2");  // one left, 60 coins
    EXPECT_TRUE(Main::CheckUnlockItemsAvailable(car));
    // Paying for an item does both halves at once: the balance goes from 100 to 40, and the stock
    // from 1 to 0, which is saved. No separate SellUnlockItems call is needed.
    EXPECT_TRUE(Main::PayMoeny(car, true));
    EXPECT_EQ(car->goodCount(), 0);
    EXPECT_EQ(Prefs::GetInt("carUnlock2_goodCount", -9), 0);
    EXPECT_EQ(Money(), 40);
    EXPECT_EQ(SoundGroups::History(), std::vector<std::string>{"Buy"});
    EXPECT_FALSE(Main::CheckUnlockItemsAvailable(car));

    // Selling at 0 only logs. Counting on down to -1 would turn a sold-out item into an unlimited
    // one.
    Main::SellUnlockItems(car);
    EXPECT_TRUE(log.Contains("carUnlock2 --> Good have been sell out. Shouldn't be sell again"));
    EXPECT_EQ(car->goodCount(), 0);

    log.Clear();
    Main::SellUnlockItems(nullptr);
    EXPECT_FALSE(Main::PayMoeny(std::shared_ptr<UnLockItemRecord>(), true));
    EXPECT_FALSE(Main::CheckEnoughtMoney(std::shared_ptr<UnLockItemRecord>()));
    EXPECT_FALSE(Main::CheckUnlockItemsAvailable(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the unlock item is none"));
    EXPECT_EQ(Money(), 40);
}

TEST_F(MainTest, AnItemWithoutAKeyIsNeitherChargedNorSold) {
    // Its price would be whatever was saved under "_coin", or 0: free.
    std::shared_ptr<UnLockItemRecord> missing;
    // For an unknown key this form hands back an unbound record with an empty key, not null, so a
    // null check alone would let it through.
    RecordDataExtensions::TryGetCustom<UnLockItemRecord>("carUnlock9", missing);
    EXPECT_FALSE(Main::CheckEnoughtMoney(missing));
    EXPECT_FALSE(Main::PayMoeny(missing, true));
    Main::SellUnlockItems(missing);
    EXPECT_EQ(Money(), 100);
    EXPECT_TRUE(SoundGroups::History().empty());
    // Saved names are the record's key plus a suffix, so this is the name an empty key would have
    // produced.
    EXPECT_FALSE(Prefs::HasKey("_goodCount"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the unlock item has no key"));
}

// Both forms of payment report failure when saving fails. The balance stays at 100, the item keeps
// its one piece of stock, and no sound is played, since the sound stands for a payment that went
// through.
TEST_F(MainTest, AFailedPaymentChangesNothingAndPlaysNoSound) {
    auto car = Item("carUnlock2");
    Prefs::SetWriteFailureForTesting(true);
    EXPECT_FALSE(Main::PayMoeny(50, true));
    EXPECT_FALSE(Main::PayMoeny(car, true));
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(car->goodCount(), 1);
    EXPECT_TRUE(SoundGroups::History().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "paying for carUnlock2 could not be saved"));
}

TEST_F(MainTest, APaymentInsideAPurchaseThatFailsIsTakenBackWithIt) {
    auto item = Item("carUnlock2");
    auto car = RecordDataExtensions::TryGetCustom<CarRecord>("car2");
    {
        // Inside the batch the payment itself succeeds, but the failed write to the car spoils the
        // whole batch: Commit returns false, and balance, stock and saved keys are back as they
        // were.
        RecordBatch purchase;
        EXPECT_TRUE(Main::PayMoeny(item, false));
        Prefs::SetWriteFailureForTesting(true);
        EXPECT_FALSE(car->set_isunlcok(true));
        // Writing works again before Commit, so its refusal comes from the earlier failed write
        // and not from a failure of its own.
        Prefs::SetWriteFailureForTesting(false);
        EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(item->goodCount(), 1);
    EXPECT_FALSE(car->isunlcok());
    EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{});
}

TEST_F(MainTest, WithoutAUserRecordTheBalanceIsNotChanged) {
    recordtest::UseDocument(recordtest::Fixture("nouser"));
    Prefs::SetInt("UserData_money", 75);
    // The hub still hands out a record here, but an unbound one. It reads the saved 75 and answers
    // CheckEnoughtMoney, while operations that would change it are refused.
    auto user = Main::Sington()->GetUserData();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Key(), "");
    EXPECT_EQ(user->money(), 75);  // what the player had is still shown
    EXPECT_TRUE(Main::CheckEnoughtMoney(75));
    EXPECT_FALSE(Main::EarnMoney(10, true));
    EXPECT_FALSE(Main::PayMoeny(RecordDataExtensions::TryGetCustom<UnLockItemRecord>("carUnlock1"), true));
    EXPECT_EQ(user->money(), 75);
    EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{"UserData_money"});
    EXPECT_TRUE(SoundGroups::History().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Main.EarnMoney: there is no user record"));
}

TEST_F(MainTest, TheCurrentLevelFollowsTheUsersLevelNumber) {
    Main* main = Main::Sington();
    // The hub keeps the current level's record and returns the same object until the user's level
    // number changes; then it fetches the new one.
    main->GetUserData()->set_nowlevel(3);
    auto level3 = main->GetNowLevelData();
    ASSERT_TRUE(level3);
    EXPECT_EQ(level3->Key(), "level3");
    EXPECT_EQ(main->GetNowLevelData(), level3);

    main->GetUserData()->set_nowlevel(4);
    auto level4 = main->GetNowLevelData();
    EXPECT_EQ(level4->Key(), "level4");
    EXPECT_EQ(main->GetNowLevelData(), level4);

    EXPECT_EQ(Main::GetLevelDataKey(0), "level0");
    // There is no level 0 in the document, so the answer is an unbound record and not null.
    // Callers have to look at the key to tell.
    auto level0 = main->GetLevelData(0);
    ASSERT_TRUE(level0);
    EXPECT_EQ(level0->Key(), "");
    EXPECT_EQ(main->GetLevelData(2)->Time(), 130.5f);
    // Unlike GetNowLevelData, this fetches a new object on each call, even for the same number.
    EXPECT_NE(main->GetLevelData(2), main->GetLevelData(2));

    // A level number without a level: unbound, fetched again each time.
    main->GetUserData()->set_nowlevel(41);
    EXPECT_EQ(main->GetNowLevelData()->Key(), "");
    EXPECT_NE(main->GetNowLevelData(), main->GetNowLevelData());
}

// The records the hub holds are live: a write through another copy (a debugging tool) or the
// delete-all button is what the held object says next, and it stays the same object.
TEST_F(MainTest, TheHeldRecordsSeeEveryWriteToTheirKeys) {
    Main* main = Main::Sington();
    main->GetUserData()->set_nowlevel(3);
    auto level = main->GetNowLevelData();
    auto user = main->GetUserData();
    const int documentStars = level->nowStars();
    auto other = main->GetLevelData(3);
    ASSERT_NE(other, level);
    other->set_nowStars(documentStars + 2);
    RecordDataExtensions::TryGetCustom<UserDataRecord>("UserData")->set_money(4321);
    EXPECT_EQ(main->GetNowLevelData(), level);
    EXPECT_EQ(level->nowStars(), documentStars + 2);
    EXPECT_EQ(main->GetUserData(), user);
    EXPECT_EQ(user->money(), 4321);

    // With the saved values gone, the held records fall back to the document. The level number may
    // fall back too, so the expected key is built from what the user record now says.
    Prefs::DeleteAll();
    EXPECT_EQ(main->GetUserData()->money(), RecordDataExtensions::TryGetCustom<UserDataRecord>("UserData")->money());
    EXPECT_NE(user->money(), 4321);
    EXPECT_EQ(main->GetNowLevelData()->Key(), "level" + std::to_string(user->nowlevel()));
}

TEST_F(MainTest, AnimatorSpeedComesFromTheUserRecordAndIsNeverZero) {
    EXPECT_EQ(Main::animatorSpeed(), 1.5f);
    engine::GameLoop::ResetAll();  // a new run: the hub reads the record again
    // A saved 0 overrides the document's 1.5 but is not usable as a speed, so the hub answers 1
    // and logs an error.
    Prefs::SetFloat("UserData_animatorSpeed", 0);
    EXPECT_EQ(Main::animatorSpeed(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "animatorSpeed 0.000000 is not a positive number; using 1"));
}

}  // namespace
