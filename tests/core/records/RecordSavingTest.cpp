/*
 * Checks when record setters write to the preference store, in which form, and what a later fetch
 * makes of the stored values. A table of cases runs the setters for the different field types;
 * further tests cover failed writes, refused references and batches that are undone.
 * RecordRestartTest replaces the in-memory store with a file in a temporary folder, so closing and
 * reopening it can stand in for a restart. Fetching a record again is how the tests tell a saved
 * value from one held only in an object.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/records/Records.h"
#include "tests/core/records/RecordTestSupport.h"

using engine::LogLevel;
using engine::Prefs;
using recordtest::Fetch;
using recordtest::RecordTest;

namespace {

using Stored = std::variant<int, float, std::string>;

// The type held by the variant picks which getter is used, so a case also fixes the type of the
// stored value. The getters get defaults that no case expects, so falling back to one cannot pass.
// The ASSERT leaves only this helper; the calling test goes on.
void ExpectStored(const std::string& key, const Stored& expected) {
    ASSERT_TRUE(Prefs::HasKey(key)) << key;
    if (auto* i = std::get_if<int>(&expected)) {
        EXPECT_EQ(Prefs::GetInt(key, -12345), *i) << key;
    } else if (auto* f = std::get_if<float>(&expected)) {
        EXPECT_EQ(Prefs::GetFloat(key, -12345), *f) << key;
    } else {
        EXPECT_EQ(Prefs::GetString(key, "?"), std::get<std::string>(expected)) << key;
    }
}

// The two functions fetch their record when they are called, not when the table is built, so each
// works on the store as it stands at that moment.
struct SaveCase {
    const char* what;
    std::string prefsKey;
    std::function<bool()> setCurrentValue;  // the value the record already holds
    std::function<bool()> setNewValue;
    Stored stored;
};

// Rows for booleans expect an int, 1 or 0, because that is their stored form. The reference row
// expects the key of the paint as a string.
std::vector<SaveCase> SaveCases() {
    return {
        {"int", "UserData_money",
         [] { auto r = Fetch<UserDataRecord>("UserData"); return r->set_money(r->money()); },
         [] { return Fetch<UserDataRecord>("UserData")->set_money(250); }, 250},
        {"bool true as 1", "level2_isunlcok",
         [] { return Fetch<LevelDataRecord>("level2")->set_isunlcok(false); },
         [] { return Fetch<LevelDataRecord>("level2")->set_isunlcok(true); }, 1},
        {"bool false as 0", "car1_isunlcok",
         [] { return Fetch<CarRecord>("car1")->set_isunlcok(true); },
         [] { return Fetch<CarRecord>("car1")->set_isunlcok(false); }, 0},
        {"float", "stunt1_totalResponseTime",
         [] { return Fetch<StuntRecord>("stunt1")->set_totalResponseTime(3.0f); },
         [] { return Fetch<StuntRecord>("stunt1")->set_totalResponseTime(4.5f); }, 4.5f},
        {"string", "UserData_nowcar",
         [] { return Fetch<UserDataRecord>("UserData")->set_nowcar("car1"); },
         [] { return Fetch<UserDataRecord>("UserData")->set_nowcar("car2"); }, std::string("car2")},
        {"reference as the item key", "car1_nowpaint",
         [] { auto car = Fetch<CarRecord>("car1"); return car->set_nowpaint(car->nowpaint()); },
         [] { return Fetch<CarRecord>("car1")->set_nowpaint(Fetch<ItemRecord>("car1_Paint2")); },
         std::string("car1_Paint2")},
        {"colour", "car1_Paint1_paintcolor",
         [] { return Fetch<ItemRecord>("car1_Paint1")->set_paintcolor({1, 0.5f, 0.25f, 1}); },
         [] { return Fetch<ItemRecord>("car1_Paint1")->set_paintcolor({0.5f, 0.25f, 1, 1}); },
         std::string("0.5,0.25,1,1")},
    };
}

// The unchanged value is set first on purpose: while nothing has been saved yet, the absence of
// the key proves that no write took place.
TEST_F(RecordTest, SettersWriteChangedValuesAtOnceInTheirStoredFormAndNothingForTheSameValue) {
    for (const auto& c : SaveCases()) {
        SCOPED_TRACE(c.what);
        // Setting the value already held succeeds without writing, so a true result does not mean
        // that something was stored.
        EXPECT_TRUE(c.setCurrentValue());
        EXPECT_FALSE(Prefs::HasKey(c.prefsKey));
        EXPECT_TRUE(c.setNewValue());
        ExpectStored(c.prefsKey, c.stored);
    }
}

// A setter skips the write when the value is unchanged. If a failed set left 300 in the object,
// the second attempt would look like no change and never be stored. Keeping 100 makes the retry a
// real change again.
TEST_F(RecordTest, AFailedWriteKeepsTheOldValueSoTheSameSetIsTriedAgain) {
    auto user = Fetch<UserDataRecord>("UserData");
    auto car = Fetch<CarRecord>("car1");
    auto paint2 = Fetch<ItemRecord>("car1_Paint2");
    auto oldPaint = car->nowpaint();

    Prefs::SetWriteFailureForTesting(true);
    EXPECT_FALSE(user->set_money(300));
    EXPECT_FALSE(car->set_nowpaint(paint2));
    EXPECT_EQ(user->money(), 100);
    EXPECT_EQ(car->nowpaint(), oldPaint);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UserDataRecord UserData: saving money failed"));

    Prefs::SetWriteFailureForTesting(false);
    EXPECT_TRUE(user->set_money(300));
    EXPECT_TRUE(car->set_nowpaint(paint2));
    EXPECT_EQ(Prefs::GetInt("UserData_money"), 300);
    EXPECT_EQ(Prefs::GetString("car1_nowpaint"), "car1_Paint2");
}

// Both a null pointer and a record with an empty key are refused. The field keeps the very same
// object, and no entry is written that a later fetch would have to resolve.
TEST_F(RecordTest, AReferenceIsNeverSetToNoneOrToARecordWithoutAKey) {
    auto car = Fetch<CarRecord>("car1");
    auto paint = car->nowpaint();
    EXPECT_FALSE(car->set_nowpaint(nullptr));
    EXPECT_FALSE(car->set_nowpaint(std::make_shared<ItemRecord>()));
    EXPECT_EQ(car->nowpaint(), paint);
    EXPECT_FALSE(Prefs::HasKey("car1_nowpaint"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nowpaint cannot be set to none"));
}

// Inside a batch a setter returns true before anything is final. If the batch fails or ends
// without Commit, both the store and the surviving record objects go back to their earlier values.
TEST_F(RecordTest, ABatchThatDoesNotLandPutsItsRecordsBack) {
    auto user = Fetch<UserDataRecord>("UserData");
    auto car2 = Fetch<CarRecord>("car2");
    {
        RecordBatch batch;
        EXPECT_TRUE(user->set_money(40));
        {
            // Changed inside and gone before the batch ends: must not be touched.
            auto shortLived = Fetch<LevelDataRecord>("level3");
            EXPECT_TRUE(shortLived->set_isunlcok(true));
        }
        // Only this one write fails, and writing works again before Commit. The batch must still
        // fail as a whole, taking the earlier successful sets with it.
        Prefs::SetWriteFailureForTesting(true);
        EXPECT_FALSE(car2->set_isunlcok(true));
        Prefs::SetWriteFailureForTesting(false);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(user->money(), 100);
    EXPECT_FALSE(car2->isunlcok());
    EXPECT_FALSE(Prefs::HasKey("UserData_money"));
    // The write made through the record that no longer exists is undone in the store as well.
    EXPECT_FALSE(Prefs::HasKey("level3_isunlcok"));

    {
        // Leaving the scope without Commit has the same effect as a failed Commit: the 41 is
        // dropped from the object and never reaches the store.
        RecordBatch abandoned;
        EXPECT_TRUE(user->set_money(41));
    }
    EXPECT_EQ(user->money(), 100);
    EXPECT_FALSE(Prefs::HasKey("UserData_money"));

    {
        RecordBatch outer;
        EXPECT_TRUE(user->set_money(40));
        {
            // A batch may be opened inside another. The values are checked only after the outer
            // one has committed too, so this test promises nothing about the store in between.
            RecordBatch inner;
            EXPECT_TRUE(car2->set_isunlcok(true));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(Prefs::GetInt("UserData_money"), 40);
    EXPECT_EQ(Prefs::GetInt("car2_isunlcok"), 1);
}

// A store file that survives a restart of the game.
class RecordRestartTest : public RecordTest {
protected:
    void SetUp() override {
        // The base set-up opens the in-memory store and selects the document, so it has to run
        // before the file store is opened in its place.
        RecordTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "records-test-XXXXXX").string();
        // mkdtemp replaces the X characters in the given buffer with the name it made, which is
        // why the string is copied to dir_ only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(Prefs::Open(dir_ / "prefs.db"));
    }
    void TearDown() override {
        // Closes the store before its folder is removed. The error_code form of remove_all keeps a
        // failed clean-up from throwing.
        RecordTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Opens the same file again and resets the record store, so that a later fetch has only the
    // file and the document to build from.
    void Restart() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir_ / "prefs.db"));
        recordtest::UseDocument(recordtest::Fixture("basic"));
    }

    std::filesystem::path dir_;
};

// The inner block ends the life of every record before the restart, so no value below can come
// from an object still in memory.
TEST_F(RecordRestartTest, SavedValuesWinOverTheDocumentAfterARestart) {
    {
        auto user = Fetch<UserDataRecord>("UserData");
        auto car = Fetch<CarRecord>("car1");
        auto paint2 = Fetch<ItemRecord>("car1_Paint2");
        auto stunt = Fetch<StuntRecord>("stunt1");
        auto level = Fetch<LevelDataRecord>("level2");
        // Nothing saved yet: exactly the document.
        EXPECT_EQ(user->money(), 100);
        EXPECT_EQ(car->nowLevel(), 1);
        EXPECT_EQ(car->nowpaint()->Key(), "car1_Paint1");
        EXPECT_FALSE(paint2->isunlcok());
        EXPECT_EQ(level->positions, (std::vector<engine::Vector3>{{1, 2, 3}}));

        user->set_money(777);
        user->set_nowStunt("stunt2");
        car->set_nowLevel(3);
        // What is saved is the key of the paint, not its contents. The changes made to paint2 on
        // the next two lines therefore still show when the car is rebuilt.
        car->set_nowpaint(paint2);
        paint2->set_isunlcok(true);
        paint2->set_paintcolor({0.5f, 0.25f, 1, 1});
        stunt->set_totalResponseTime(4.5f);
        level->positions = {{4, 5, 6}, {7, 8, 9}};
        level->Set_positions();
    }
    Restart();

    auto user = Fetch<UserDataRecord>("UserData");
    auto car = Fetch<CarRecord>("car1");
    EXPECT_EQ(user->money(), 777);
    EXPECT_EQ(user->nowStunt(), "stunt2");
    EXPECT_EQ(user->animatorSpeed(), 1.5f);  // never saved: the document's
    EXPECT_EQ(car->nowLevel(), 3);
    EXPECT_EQ(car->speed(), 80.5f);
    // The saved paint is rebuilt with that paint's own saved values.
    ASSERT_TRUE(car->nowpaint());
    EXPECT_EQ(car->nowpaint()->Key(), "car1_Paint2");
    EXPECT_TRUE(car->nowpaint()->isunlcok());
    EXPECT_EQ(car->nowpaint()->paintcolor(), engine::Color(0.5f, 0.25f, 1, 1));
    // The document names the same paint for both fields, but only nowpaint was saved, so temppaint
    // keeps the document's.
    EXPECT_EQ(car->temppaint()->Key(), "car1_Paint1");
    EXPECT_EQ(Fetch<StuntRecord>("stunt1")->totalResponseTime(), 4.5f);
    EXPECT_EQ(Fetch<LevelDataRecord>("level2")->positions, (std::vector<engine::Vector3>{{4, 5, 6}, {7, 8, 9}}));
}

TEST_F(RecordTest, StoredBooleansAreTrueOnlyForOneAndWrongTypedValuesAreIgnored) {
    struct Case {
        int stored;
        bool expected;
    };
    // The two records have opposite values in the document, so falling back to it cannot pass for
    // both. A stored 2, for example, must turn car1's true into false and leave level2 false.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt("car1_isunlcok", c.stored);
        Prefs::SetInt("level2_isunlcok", c.stored);
        EXPECT_EQ(Fetch<CarRecord>("car1")->isunlcok(), c.expected);  // document: true
        EXPECT_EQ(Fetch<LevelDataRecord>("level2")->isunlcok(), c.expected);  // document: false
    }

    // A value of another type than the field's: the document value stays.
    Prefs::SetString("UserData_money", "lots");
    // Replaces the -1 left by the loop above. That number read as false, whereas a string under
    // this key is ignored and the document's true comes back.
    Prefs::SetString("car1_isunlcok", "yes");
    Prefs::SetInt("UserData_nowcar", 3);
    auto user = Fetch<UserDataRecord>("UserData");
    EXPECT_EQ(user->money(), 100);
    EXPECT_EQ(user->nowcar(), "car1");
    EXPECT_TRUE(Fetch<CarRecord>("car1")->isunlcok());
}

// Two bad references with different outcomes. A saved key that names no item still wins over the
// document and gives an unbound record, while an empty string counts as nothing saved and leaves
// the document's wheel.
TEST_F(RecordTest, ASavedReferenceToAMissingItemGivesAnUnboundRecordAndAnEmptyOneIsIgnored) {
    Prefs::SetString("car1_nowpaint", "car1_Paint9");
    Prefs::SetString("car1_nowwheel", "");
    auto car = Fetch<CarRecord>("car1");
    ASSERT_TRUE(car->nowpaint());
    EXPECT_EQ(car->nowpaint()->Key(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Null Item Of Target Key: (ItemRecord).(car1_Paint9)"));
    EXPECT_EQ(car->nowwheel()->Key(), "car1_Wheel1");
}

}  // namespace
