/*
 * Checks how records are built from a document of items and overlaid with values saved in the
 * preference store. The tests rest on RecordTest, which opens an empty in-memory store and points
 * the records at the "basic" fixture, so expected keys and numbers come from that document unless
 * a test saves its own first. Two tests switch to another fixture folder. Most checks either
 * compare shared pointers, which tells whether two references are one object, or compare values,
 * which tells whether separate objects agree. The captured log matters as much as the results,
 * because a lookup that fails often still hands back a usable object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/records/Records.h"
#include "tests/core/records/RecordTestSupport.h"

using engine::LogLevel;
using engine::Prefs;
using engine::Vector3;
using recordtest::Fetch;
using recordtest::RecordTest;

namespace {

// Gives one key per entry in list order. An unbound record contributes an empty string instead of
// dropping out, so a test can see exactly where a missing item sits.
std::vector<std::string> Keys(const std::vector<std::shared_ptr<ItemRecord>>& list) {
    return RecordDataExtensions::GetKeysList<ItemRecord>(list);
}

// One fetch of a car must also load its paints, wheels and unlock item, and the types below that
// unlock item.
TEST_F(RecordTest, ReferencesAreBuiltDownTheWholeTreeAsFreshCopies) {
    auto car = Fetch<CarRecord>("car1");
    ASSERT_TRUE(car);
    EXPECT_EQ(Keys(car->paint_list), (std::vector<std::string>{"car1_Paint1", "car1_Paint2"}));
    EXPECT_EQ(Keys(car->wheel_list), (std::vector<std::string>{"car1_Wheel1"}));
    EXPECT_TRUE(car->borad_list.empty());
    // The whole chain is asserted in one condition because the next lines dereference it; a plain
    // EXPECT would carry on into a null pointer.
    ASSERT_TRUE(car->unLockItem() && car->unLockItem()->unlockType() && car->unLockItem()->itemType());
    EXPECT_EQ(car->unLockItem()->unlockType()->TypeName(), "Coin");
    EXPECT_EQ(car->unLockItem()->itemType()->TypeName(), "Vehicle");
    EXPECT_EQ(car->nowpaint()->unLockItem()->coin(), 30);
    EXPECT_EQ(car->nowpaint()->paintcolor(), engine::Color(1, 0.5f, 0.25f, 1));
    // Same item, separate objects.
    EXPECT_EQ(car->nowpaint()->Key(), car->paint_list[0]->Key());
    // Comparing shared pointers compares addresses. Together with the equal keys above, this shows
    // that a field and a list entry naming the same item each get an object of their own.
    EXPECT_NE(car->nowpaint(), car->paint_list[0]);
    EXPECT_NE(car->nowpaint(), car->temppaint());
    // The first car is still held here, so its paint's address cannot be reused by the second
    // fetch and make the comparison meaningless.
    EXPECT_NE(Fetch<CarRecord>("car1")->nowpaint(), car->nowpaint());
}

TEST_F(RecordTest, CopiesOfOneItemReachedThroughTwoVehiclesAreIndependent) {
    auto car1 = Fetch<CarRecord>("car1");
    auto car2 = Fetch<CarRecord>("car2");
    ASSERT_EQ(car1->upgradeItem()->Key(), car2->upgradeItem()->Key());

    // The setter writes to the store under the item's key but changes only car1's object. The
    // object car2 already holds keeps the 3 it was loaded with, and the fetch two lines down reads
    // the saved 2.
    EXPECT_TRUE(car1->upgradeItem()->set_goodCount(2));
    EXPECT_EQ(car2->upgradeItem()->goodCount(), 3);
    EXPECT_EQ(Fetch<CarRecord>("car2")->upgradeItem()->goodCount(), 2);
}

// A reference that cannot be resolved does not become null: the field or list entry holds an
// unbound record with an empty key, and the error names the type and the key that was looked for.
TEST_F(RecordTest, MissingReferencesBecomeUnboundRecordsWithAnError) {
    auto car2 = Fetch<CarRecord>("car2");
    ASSERT_TRUE(car2);
    // A list keeps one entry per key; the missing one is unbound.
    EXPECT_EQ(Keys(car2->paint_list), (std::vector<std::string>{"car1_Paint1", "", "car1_Paint2"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Null Item Of Target Key: (ItemRecord).(noSuchPaint)"));
    // A reference field the item does not name at all.
    ASSERT_TRUE(car2->temppaint());
    // The pointer itself is set, as asserted just before, so code that tests only for null would
    // take this record for a real one. IsNullOrEmpty covers both cases.
    EXPECT_TRUE(RecordDataExtensions::IsNullOrEmpty(car2->temppaint()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Null Item Of Target Key: (ItemRecord).()"));
}

TEST_F(RecordTest, AMissingItemIsUnboundHoldsItsSavedValuesAndSavesUnderUnderscore) {
    // Saved before the fetch, so the record can pick it up while it is being built, even though
    // the document has no such item.
    Prefs::SetInt("level41_nowStars", 2);
    std::shared_ptr<LevelDataRecord> level;
    // The two forms of this lookup differ on a missing item. This one returns false yet fills the
    // out parameter with an unbound record, while the form that returns the pointer gives nullptr,
    // as checked below.
    EXPECT_FALSE(RecordDataExtensions::TryGetCustom<LevelDataRecord>("level41", level));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Key(), "");
    // The saved value was found under the requested key "level41", although the record's own key
    // stays empty.
    EXPECT_EQ(level->nowStars(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Null Item Of Target Key: (LevelDataRecord).(level41)"));
    EXPECT_EQ(RecordDataExtensions::TryGetCustom<LevelDataRecord>("level41"), nullptr);

    // An unbound car keeps its references none: there was nothing to load them from.
    std::shared_ptr<CarRecord> car;
    EXPECT_FALSE(RecordDataExtensions::TryGetCustom<CarRecord>("car9", car));
    EXPECT_EQ(car->unLockItem(), nullptr);

    // A save key is the record's key, an underscore and the field name. With an empty key that
    // leaves "_isunlcok", so the value does not go back to the level41 entries it was loaded from.
    // The default of -1 keeps an absent entry from passing as a stored one.
    EXPECT_TRUE(level->set_isunlcok(true));
    EXPECT_EQ(Prefs::GetInt("_isunlcok", -1), 1);
    EXPECT_FALSE(Prefs::HasKey("level41_isunlcok"));

    // ExistKey reports a missing key itself, in a message of its own form without a record type.
    EXPECT_FALSE(RecordDataExtensions::ExistKey("level41"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Null Item Of Target Key:level41"));
    EXPECT_TRUE(RecordDataExtensions::ExistKey("level1"));
}

// A list asked for by keys leaves missing items out, unlike a reference list inside a car, which
// keeps an unbound entry for each. Positions in the result therefore need not match positions in
// the requested keys: "level1" was asked for third but sits at index 1.
TEST_F(RecordTest, ListsAreBuiltAndSearchedByKey) {
    auto levels = RecordDataExtensions::GetDataList<LevelDataRecord>(std::vector<std::string>{"level3", "level9", "level1"});
    ASSERT_EQ(levels.size(), 2u);  // level9 is skipped
    EXPECT_EQ(levels[0]->Key(), "level3");

    EXPECT_EQ(RecordDataExtensions::GetElementIndex<LevelDataRecord>(levels, "level1"), 1);
    EXPECT_EQ(RecordDataExtensions::GetElementIndex<LevelDataRecord>(levels, "level2"), -1);
    auto found = RecordDataExtensions::TryGetCustom<LevelDataRecord>(levels, "level1");
    EXPECT_EQ(found, levels[1]);
    // The out parameter starts with a real record so that the null check proves a failed search
    // clears it. Searching a list gives null here, where the lookup by key in the store gave an
    // unbound record.
    std::shared_ptr<LevelDataRecord> out = levels[0];
    EXPECT_FALSE(RecordDataExtensions::TryGetCustom<LevelDataRecord>(levels, "level2", out));
    EXPECT_EQ(out, nullptr);

    // Emptied so that the error expected below can only come from the two searches that follow,
    // one for a record without a key and one for a null pointer.
    log.Clear();
    EXPECT_EQ(RecordDataExtensions::GetElementIndex<LevelDataRecord>(levels, std::make_shared<LevelDataRecord>()), -1);
    EXPECT_EQ(RecordDataExtensions::GetElementIndex<LevelDataRecord>(levels, std::shared_ptr<LevelDataRecord>()), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Data Key is null"));

    // Index 0 is null, index 1 is an unbound record and index 2 is the one searched for. The
    // search reports both holes with the same wording, goes on past them, and returns 2, the
    // position in the list as given rather than among the usable entries.
    std::vector<std::shared_ptr<LevelDataRecord>> holey{nullptr, std::make_shared<LevelDataRecord>(), levels[1]};
    EXPECT_EQ(RecordDataExtensions::GetElementIndex<LevelDataRecord>(holey, "level1"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error : list[0] is null!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error : list[1] is null!"));

    EXPECT_TRUE(RecordDataExtensions::IsNullOrEmpty(std::shared_ptr<LevelDataRecord>()));
    EXPECT_TRUE(RecordDataExtensions::IsNullOrEmpty(std::make_shared<LevelDataRecord>()));
    EXPECT_FALSE(RecordDataExtensions::IsNullOrEmpty(levels[0]));
    // A record made with a key only is bound, but loads nothing.
    auto bare = std::make_shared<LevelDataRecord>("level2");
    EXPECT_FALSE(RecordDataExtensions::IsNullOrEmpty(bare));
    EXPECT_EQ(bare->Time(), 0.0f);
}

// Order must come from the document and not from sorting. An alphabetical sort would put level10
// right after level1, and the cars in the fixture stand as 2, 10, 1, which fits neither
// alphabetical nor numeric order.
TEST_F(RecordTest, KeysAndListsKeepDocumentOrder) {
    recordtest::UseDocument(recordtest::Fixture("order"));
    std::vector<std::string> levels;
    for (int n = 1; n <= 12; ++n) levels.push_back("level" + std::to_string(n));
    EXPECT_EQ(RecordDataExtensions::GetKeysList("LevelData"), levels);
    EXPECT_EQ(RecordDataExtensions::GetKeysList<CarRecord>(), (std::vector<std::string>{"car2", "car10", "car1"}));

    auto records = RecordDataExtensions::GetDataList<LevelDataRecord>();
    EXPECT_EQ(RecordDataExtensions::GetKeysList<LevelDataRecord>(records), levels);
    // Index 9 is level10, so its time shows that the records themselves, and not just their keys,
    // are in document order.
    EXPECT_EQ(records[9]->Time(), 110.0f);
    EXPECT_EQ(RecordDataExtensions::GetDataList<CarRecord>("Car").size(), 3u);
    // A schema name without items in this document gives an empty list.
    EXPECT_TRUE(RecordDataExtensions::GetKeysList("Stunt").empty());
}

TEST_F(RecordTest, SchemaDescriptionsAreNotItems) {
    // The document describes a schema under a key starting with "$schema:". Such an entry must
    // stay out of the item dictionary and out of the keys listed for that schema.
    EXPECT_EQ(RecordDataExtensions::GetDataDictionary().count("$schema:UnlockType"), 0u);
    EXPECT_EQ(RecordDataExtensions::GetKeysList("UnlockType"), (std::vector<std::string>{"Coin", "CoinAndWatchAd"}));
}

TEST_F(RecordTest, PositionsAreStoredAsBase64OfTypeFiveAndLittleEndianFloats) {
    auto level = Fetch<LevelDataRecord>("level1");
    // Positions is a plain field, so assigning it saves nothing. Only the Set_positions call that
    // follows writes it, unlike the set_ methods, which write at once.
    level->positions = {{1, 2, 3}, {-0.5f, 0.25f, 100}};
    EXPECT_TRUE(level->Set_positions());
    // The block is one type byte followed by three four-byte floats per point. Two points make 1 +
    // 2 * 12 = 25 bytes, which Base64 turns into 36 characters including two padding signs.
    EXPECT_EQ(Prefs::GetString("level1_positions"), "BQAAgD8AAABAAABAQAAAAL8AAIA+AADIQg==");
    EXPECT_EQ(Fetch<LevelDataRecord>("level1")->positions, level->positions);

    // An empty list is stored too, and wins over the document's points.
    auto level2 = Fetch<LevelDataRecord>("level2");
    level2->positions.clear();
    EXPECT_TRUE(level2->Set_positions());
    // With no points only the type byte is left, one byte or four Base64 characters. That keeps a
    // saved empty list distinct from nothing having been saved.
    EXPECT_EQ(Prefs::GetString("level2_positions"), "BQ==");
    EXPECT_TRUE(Fetch<LevelDataRecord>("level2")->positions.empty());

    // The failure switch is left on at the end of this test; the fixture's TearDown turns it off
    // again.
    Prefs::SetWriteFailureForTesting(true);
    EXPECT_FALSE(level->Set_positions());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "saving positions failed"));
}

// Each value breaks a different rule of the block, and every one must lead to the same result: the
// document's single point stays and the error names the save key. The empty string counts as
// broken too, unlike the stored empty list of the test before.
TEST_F(RecordTest, AStoredPointBlockOfTheWrongFormIsIgnored) {
    const char* broken[] = {
        "not base64!",                 // not Base64 at all
        "BQECAw=",                     // Base64 of the wrong length
        "BQECAw==",                    // type 5, but 3 bytes are not a point
        "BgAAAAAAAAAAAAAAAA==",        // one point, but type 6
        "AAAA",                        // type 0
        "",                            // nothing
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Every pass expects the same message, so without this an error from an earlier value
        // would satisfy the check for a later one.
        log.Clear();
        Prefs::SetString("level2_positions", text);
        EXPECT_EQ(Fetch<LevelDataRecord>("level2")->positions, (std::vector<Vector3>{{1, 2, 3}}));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "saved point list \"level2_positions\" is not a valid point block"));
    }
}

// An item's values as a fetch gives them, down its whole tree, and whether any object of that
// tree is one of `others`.
std::string LookupItemValues(const std::shared_ptr<ItemRecord>& item) {
    if (!item) return "none";
    std::string text = item->Key() + " owned=" + std::to_string(item->isunlcok()) + " res=" + item->resouce() +
                       " colour=" + RecordStore::EncodeColor(item->paintcolor());
    // Parts for absent references are left out of the text, so a record lacking its unlock item or
    // a type also differs in text from one that has it.
    if (const auto& unlock = item->unLockItem()) {
        text += " unlock=" + unlock->Key() + " count=" + std::to_string(unlock->goodCount()) +
                " coin=" + std::to_string(unlock->coin());
        if (unlock->unlockType()) text += " way=" + unlock->unlockType()->TypeName();
        if (unlock->itemType()) text += " kind=" + unlock->itemType()->TypeName();
    }
    return text;
}

// Walks the two trees in step: the items, their unlock items, then the two types below. A type
// must be present before it counts as shared, otherwise two absent ones would compare equal. Both
// arguments must be non-null, which the caller asserts first.
bool LookupSharesAnObject(const std::shared_ptr<ItemRecord>& a, const std::shared_ptr<ItemRecord>& b) {
    if (a == b) return true;
    const auto& ua = a->unLockItem();
    const auto& ub = b->unLockItem();
    return ua && (ua == ub || (ua->unlockType() && ua->unlockType() == ub->unlockType()) ||
                  (ua->itemType() && ua->itemType() == ub->itemType()));
}

TEST_F(RecordTest, EveryReferenceInAFetchIsItsOwnCopyOfWhatAFreshBuildGives) {
    // These values are saved before the fetch at three depths: on the car, on its paints and on
    // the unlock item the paints refer to. A copy that carried only document values would then
    // show up in the comparisons.
    Prefs::SetInt("car1_Paint2_isunlcok", 1);
    Prefs::SetInt("carPaintUnlock_goodCount", 5);
    Prefs::SetString("car1_nowpaint", "car1_Paint2");
    Prefs::SetString("car1_Paint1_paintcolor", RecordStore::EncodeColor({0, 1, 0, 1}));
    // Both cars come from one call, so references to the same item inside that call are compared
    // as well as references from separate fetches.
    auto cars = RecordDataExtensions::GetDataList<CarRecord>();
    ASSERT_EQ(cars.size(), 2u);
    const auto& car1 = cars[0];
    const auto& car2 = cars[1];
    ASSERT_EQ(car2->paint_list.size(), 3u);
    const struct {
        const char* name;
        std::shared_ptr<ItemRecord> a, b;
    } pairs[] = {
        {"saved reference and list entry", car1->nowpaint(), car1->paint_list[1]},
        {"two fields of one vehicle", car1->temppaint(), car1->paint_list[0]},
        {"two vehicles of one list", car2->paint_list[0], car1->paint_list[0]},
        {"a vehicle's field and another's list", car2->nowpaint(), car1->temppaint()},
    };
    // Every pair names one item reached by two routes. The two must agree with each other and with
    // a fetch of that item alone, yet share no object at any level.
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.a && p.b);
        EXPECT_EQ(LookupItemValues(p.a), LookupItemValues(p.b));
        EXPECT_EQ(LookupItemValues(p.a), LookupItemValues(Fetch<ItemRecord>(p.a->Key())));
        EXPECT_FALSE(LookupSharesAnObject(p.a, p.b));
    }
    // Spelled out in full because the comparisons above would also pass if every route gave the
    // same wrong values. The owned flag and the count of 5 are the saved ones.
    EXPECT_EQ(LookupItemValues(car1->nowpaint()),
              "car1_Paint2 owned=1 res=car1_02 colour=0,0,0,1 unlock=carPaintUnlock count=5 coin=30 way=Coin kind=Paint");
    EXPECT_EQ(RecordStore::EncodeColor(car1->paint_list[0]->paintcolor()), "0,1,0,1");
    EXPECT_NE(car1->upgradeItem(), car2->upgradeItem());

    // Changing one copy leaves the others as they were; the next fetch reads the change.
    EXPECT_TRUE(car1->paint_list[0]->unLockItem()->set_goodCount(4));
    EXPECT_EQ(car2->paint_list[0]->unLockItem()->goodCount(), 5);
    EXPECT_EQ(car1->nowpaint()->unLockItem()->goodCount(), 5);
    EXPECT_EQ(RecordDataExtensions::GetDataList<CarRecord>()[1]->paint_list[2]->unLockItem()->goodCount(), 4);
}

// A fetch may copy an earlier build; whatever changed since must still show in what it gives.
TEST_F(RecordTest, ALaterFetchShowsEveryChangeSinceAnEarlierOne) {
    // Each step runs its change between two fetches of car1, and the last three fields are what
    // the second fetch must give. The steps build on each other: the level of 3 saved in the third
    // still holds in the fourth, and opening a new store in the fifth brings back the document's
    // 1.
    const struct {
        const char* name;
        void (*change)(CarRecord& fetched);
        int nowLevel;
        std::string nowpaint;
        size_t paints;
    } steps[] = {
        // The first fetch builds: what it gives is the caller's to change.
        {"the caller's own copy emptied", [](CarRecord& car) { car.paint_list.clear(); }, 1, "car1_Paint1", 2},
        {"nothing", [](CarRecord&) {}, 1, "car1_Paint1", 2},
        {"saved around the records", [](CarRecord&) { Prefs::SetInt("car1_nowLevel", 3); }, 3, "car1_Paint1", 2},
        {"a referenced item's save", [](CarRecord&) { Prefs::SetString("car1_nowpaint", "car1_Paint2"); }, 3,
         "car1_Paint2", 2},
        {"another store opened", [](CarRecord&) { Prefs::OpenInMemory(); }, 1, "car1_Paint1", 2},
        {"a setter", [](CarRecord& car) { car.set_nowLevel(4); }, 4, "car1_Paint1", 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        auto before = Fetch<CarRecord>("car1");
        ASSERT_TRUE(before);
        step.change(*before);
        auto after = Fetch<CarRecord>("car1");
        ASSERT_TRUE(after && after->nowpaint());
        // The earlier car is still alive, so a different address proves that the fetch did not
        // hand out the same object again.
        EXPECT_NE(after, before);
        EXPECT_EQ(after->nowLevel(), step.nowLevel);
        EXPECT_EQ(after->nowpaint()->Key(), step.nowpaint);
        EXPECT_EQ(after->paint_list.size(), step.paints);
    }
}

// Reusing an earlier build must not swallow its errors, so the number of messages has to match the
// number of references and not the number of distinct bad items.
TEST_F(RecordTest, EveryReferenceThatMeetsAProblemReportsItAgain) {
    recordtest::UseDocument(recordtest::Fixture("repeated"));
    auto count = [this](const std::string& text) {
        size_t n = 0;
        // The comparison adds 1 for each log entry that contains the text, however often it occurs
        // inside that entry.
        for (const auto& e : log.Entries()) n += e.message.find(text) != std::string::npos;
        return n;
    };
    auto car = Fetch<CarRecord>("car1");
    ASSERT_TRUE(car && car->nowpaint() && car->unLockItem());
    // badPaint four times: two fields and two list entries; the wheel twice.
    EXPECT_EQ(count("GameData: badPaint.isunlcok is not true or false"), 4u);
    EXPECT_EQ(count("Null Item Of Target Key: (ItemRecord).(noSuchWheel)"), 2u);
    // Only the unreadable field falls back, to owned=0. The other fields of the same item are
    // still loaded, in each of the four copies.
    for (const auto& paint : {car->nowpaint(), car->temppaint(), car->paint_list[0], car->paint_list[1]}) {
        EXPECT_EQ(LookupItemValues(paint), "badPaint owned=0 res=p1 colour=0,0,0,1 unlock=goodUnlock count=2 coin=10 "
                                           "way=Coin kind=Paint");
    }
    EXPECT_NE(car->unLockItem(), car->upgradeItem());
    EXPECT_EQ(car->upgradeItem()->unlockType()->TypeName(), "Coin");
}

}  // namespace
