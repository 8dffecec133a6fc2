/*
 * Feeds the record store faulty data and checks that it degrades in a known way: a document that
 * is missing or does not parse, values of the wrong type, references that form a loop, and an item
 * read as another type. The tests mostly point the store at a fixture folder, fetch records, and
 * compare both the fallback values and the captured log messages. Saved preferences take part too,
 * since they override the document and must survive its loss.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/records/RecordFields.h"
#include "core/records/Records.h"
#include "tests/core/records/RecordTestSupport.h"

using engine::LogLevel;
using engine::Prefs;
using engine::Vector3;
using recordtest::Fetch;
using recordtest::RecordTest;

// A record type that may refer to itself, which the game's own types never do.
class ChainRecord : public DataRecord {
    // "Chain" is the schema name used in documents, while log messages about cycles use the class
    // name.
    RECORD_TYPE(ChainRecord, "Chain")
    RECORD_FIELD(std::string, name)
    RECORD_REFERENCE(ChainRecord, next)

private:
    // VisitFields is private, so the field access helper needs friendship to reach it.
    friend struct RecordFieldAccess;
    template <class V>
    void VisitFields(V& v) {
        v("name", name_);
        // The text given here names the field in the document and also ends its saved key, as in
        // "chainB_next".
        v("next", next_);
    }
    std::string name_;
    std::shared_ptr<ChainRecord> next_;
};
RECORD_LOADING(ChainRecord)

namespace {

TEST_F(RecordTest, ABrokenOrMissingDocumentGivesNoRecordsAndKeepsSavedProgress) {
    struct Case {
        const char* folder;
        const char* storeError;
    };
    for (Case c : {Case{"broken", "RecordStore: game data \"GameData\" is not valid JSON"},
                   Case{"no-such-folder", "RecordStore: the game-data text asset \"GameData\" is missing"}}) {
        SCOPED_TRACE(c.folder);
        // Both cases share one preference store, so the second starts by clearing what the first
        // saved.
        Prefs::DeleteAll();
        Prefs::SetInt("UserData_money", 900);
        Prefs::SetInt("level1_isunlcok", 1);
        log.Clear();
        recordtest::UseDocument(recordtest::Fixture(c.folder));

        EXPECT_TRUE(RecordDataExtensions::GetKeysList("LevelData").empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.storeError));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Error initializing!"));
        // Without a document the plain fetch gives null, whereas TryGetCustom below fills in an
        // unbound record.
        EXPECT_EQ(Fetch<UserDataRecord>("UserData"), nullptr);
        EXPECT_TRUE(RecordDataExtensions::GetDataList<LevelDataRecord>().empty());
        // The unbound record still shows what the player has.
        std::shared_ptr<UserDataRecord> user;
        RecordDataExtensions::TryGetCustom<UserDataRecord>("UserData", user);
        EXPECT_EQ(user->money(), 900);

        // Not retried in the same run, and nothing saved was touched.
        log.Clear();
        // A further lookup finds nothing and logs no second initialisation error, which is how the
        // lack of a retry shows.
        EXPECT_FALSE(RecordDataExtensions::ExistKey("level1"));
        EXPECT_FALSE(log.Contains("Error initializing!"));
        EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"UserData_money", "level1_isunlcok"}));
    }
}

TEST_F(RecordTest, UnreadableDocumentValuesFallBackToDefaultsWithAWarning) {
    recordtest::UseDocument(recordtest::Fixture("badvalues"));
    auto car = Fetch<CarRecord>("car1");
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->isunlcok());        // "yes"
    EXPECT_EQ(car->number(), 0);          // 2.5
    EXPECT_EQ(car->nowLevel(), 0);        // beyond int
    EXPECT_EQ(car->upDateMoney(), 7);     // 7.0 is a whole number
    EXPECT_EQ(car->speed(), 0.0f);        // "fast"
    EXPECT_EQ(car->toshow(), "");         // 42
    EXPECT_TRUE(car->paint_list.empty()); // a text, not a list
    // Each fallback must name the item and field in its warning, so a bad value can be found in
    // the document.
    for (const char* field : {"car1.isunlcok", "car1.number", "car1.nowLevel", "car1.speed", "car1.toshow", "car1.paint_list"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("GameData: ") + field + " is not")) << field;
    // 7.0 was accepted as the whole number 7, so it must not be reported.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "car1.upDateMoney"));

    // Points that are not objects are dropped; missing coordinates are 0.
    EXPECT_EQ(Fetch<LevelDataRecord>("level1")->positions, (std::vector<Vector3>{{1, 2, 3}, {4, 0, 0}}));

    EXPECT_TRUE(log.Contains(LogLevel::Warning, "item \"notAnItem\" is not an object; skipped"));
    EXPECT_FALSE(RecordDataExtensions::ExistKey("notAnItem"));
    // An item without a schema can be fetched by key but is listed nowhere.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "item \"noSchema\" names no schema"));
    EXPECT_EQ(Fetch<ItemTypeRecord>("noSchema")->TypeName(), "x");
}

TEST_F(RecordTest, AReferenceCycleIsCutWithAnErrorInsteadOfRecursingForEver) {
    recordtest::UseDocument(recordtest::Fixture("cycle"));
    // The document links A to B, B to C and C back to A. The fourth link is an unbound record with
    // an empty key, not null, so following next stays possible.
    auto a = Fetch<ChainRecord>("chainA");
    ASSERT_TRUE(a && a->next() && a->next()->next() && a->next()->next()->next());
    EXPECT_EQ(a->next()->name(), "B");
    EXPECT_EQ(a->next()->next()->name(), "C");
    EXPECT_EQ(a->next()->next()->next()->Key(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "reference cycle ChainRecord chainA -> ChainRecord chainB -> ChainRecord chainC -> "
                             "ChainRecord chainA"));

    // The shortest loop: an item that refers to itself is cut at the first step.
    auto self = Fetch<ChainRecord>("chainSelf");
    ASSERT_TRUE(self && self->next());
    EXPECT_EQ(self->next()->Key(), "");

    // A saved reference that closes a loop is cut the same way.
    Prefs::SetString("chainB_next", "chainA");
    auto b = Fetch<ChainRecord>("chainB");
    ASSERT_TRUE(b->next());
    EXPECT_EQ(b->next()->Key(), "chainA");
    EXPECT_EQ(b->next()->next()->Key(), "");
}

TEST_F(RecordTest, AnItemReadAsAnotherSchemaIsReported) {
    // The record is still built and reads fields by name, so isunlcok comes from the car's data.
    // The mismatch leads to a warning, not to null.
    auto wrong = Fetch<StuntRecord>("car1");
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(wrong->isunlcok());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GameData: car1 is an item of schema \"Car\", read as StuntRecord"));
}

}  // namespace
