// The game's own data document: complete, consistent with the record types, and
// values a new player can live with.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/records/RecordFields.h"
#include "core/records/Records.h"
#include "tests/core/records/RecordTestSupport.h"

using engine::LogLevel;
using recordtest::Fetch;
using recordtest::RecordTest;

namespace {

// Runs each test on the shipped data document. Most tests read it through RecordDataExtensions,
// and the field comparison also parses the file itself, because names and order in the text are
// not visible through the records.
class GameDataTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        recordtest::UseDocument(recordtest::GameResources());
    }

    // Parses the file directly, past the record store. The table keeps members in document order,
    // which the field-by-field comparison depends on.
    static RecordFieldTable ReadDocument() {
        std::ifstream in(recordtest::GameResources() / "GameData.json");
        std::stringstream text;
        text << in.rdbuf();
        return RecordFieldTable::parse(text.str());
    }
};

// Both bounds are included: Numbered("car", 1, 8) gives car1 to car8, and a first above last gives
// an empty list. The tail follows the number.
std::vector<std::string> Numbered(const std::string& head, int first, int last, const std::string& tail = "") {
    std::vector<std::string> keys;
    for (int n = first; n <= last; ++n) keys.push_back(head + std::to_string(n) + tail);
    return keys;
}

// Collects the keys of the records of one type that are open, in the order GetDataList returns
// them, so callers can compare against an exact list.
template <class T>
std::vector<std::string> Unlocked() {
    std::vector<std::string> open;
    for (const auto& r : RecordDataExtensions::GetDataList<T>())
        if (r->isunlcok()) open.push_back(r->Key());
    return open;
}

// The log is cleared first so that only messages from building this type count. The check for an
// empty list keeps a schema without items from passing unnoticed, and messages at Info level are
// allowed.
template <class T>
void ExpectBuiltCleanly(engine::Log::Capture& log) {
    log.Clear();
    auto records = RecordDataExtensions::GetDataList<T>();
    EXPECT_FALSE(records.empty()) << T::kSchema;
    for (const auto& e : log.Entries())
        if (e.level != LogLevel::Info) ADD_FAILURE() << T::kSchema << ": " << e.message;
}

TEST_F(GameDataTest, HoldsEveryItemTheGameRelies) {
    // Eight vehicles with three kinds of five parts make 120 keys, from "car1_Paint1" to
    // "car8_Wheel5". The spelling of each kind is part of the key and must match the document.
    std::vector<std::string> items;
    for (const char* kind : {"_Paint", "_Borad", "_Wheel"})
        for (int car = 1; car <= 8; ++car)
            for (const auto& key : Numbered("car" + std::to_string(car) + kind, 1, 5)) items.push_back(key);
    // The three shared part prices plus 8, 8, 4 and 8 numbered entries make 31 unlock items.
    std::vector<std::string> unlocks = {"carPaintUnlock", "carWheelUnlock", "carBoardUnlock"};
    for (auto list : {Numbered("carUnlock", 1, 8), Numbered("carUpgrade", 1, 8), Numbered("sceneUnlock", 1, 4),
                      Numbered("stuntUnlock", 1, 8)})
        unlocks.insert(unlocks.end(), list.begin(), list.end());

    const std::map<std::string, std::vector<std::string>> expected = {
        {"UserData", {"UserData"}},
        {"Car", Numbered("car", 1, 8)},
        {"Item", items},
        {"LevelData", Numbered("level", 1, 40)},
        {"SceneData", Numbered("scene", 1, 4)},
        {"Stunt", Numbered("stunt", 1, 8)},
        {"UnLockItem", unlocks},
        {"UnlockType", {"Coin", "WatchAd", "CoinAndWatchAd", "Gift"}},
        {"ItemType", {"Vehicle", "Wheel", "Board", "Paint", "Scene", "GameMode", "Stunt"}},
    };
    // Compared as sets, so a missing or an extra key fails but the order does not matter here.
    for (const auto& [schema, keys] : expected) {
        auto listed = RecordDataExtensions::GetKeysList(schema);
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), std::set<std::string>(keys.begin(), keys.end()))
            << schema;
    }
    // Level lists and the level numbers agree in order.
    EXPECT_EQ(RecordDataExtensions::GetKeysList("LevelData"), Numbered("level", 1, 40));
    // The order of vehicles counts as well, because a later test expects each car's number to
    // equal its place in the list.
    EXPECT_EQ(RecordDataExtensions::GetKeysList("Car"), Numbered("car", 1, 8));
}

TEST_F(GameDataTest, MatchesTheRecordTypesFieldByField) {
    // Pairs each schema name in the document with the field names and types its record class
    // declares. A new record type needs an entry here, or its items fail the lookup below.
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> fields = {
        {"UserData", RecordFieldAccess::FieldTypes<UserDataRecord>()},
        {"Car", RecordFieldAccess::FieldTypes<CarRecord>()},
        {"Item", RecordFieldAccess::FieldTypes<ItemRecord>()},
        {"LevelData", RecordFieldAccess::FieldTypes<LevelDataRecord>()},
        {"SceneData", RecordFieldAccess::FieldTypes<SceneDataRecord>()},
        {"Stunt", RecordFieldAccess::FieldTypes<StuntRecord>()},
        {"UnLockItem", RecordFieldAccess::FieldTypes<UnLockItemRecord>()},
        {"UnlockType", RecordFieldAccess::FieldTypes<UnlockTypeRecord>()},
        {"ItemType", RecordFieldAccess::FieldTypes<ItemTypeRecord>()},
    };
    RecordFieldTable doc = ReadDocument();
    for (const auto& [schema, declared] : fields) {
        // The document's description of the schema is the record's field list, in order.
        std::vector<std::pair<std::string, std::string>> described;
        // A schema's description is stored as an item of its own, under the prefix plus the schema
        // name, mapping field name to type name.
        for (auto& [name, type] : doc.at(std::string(RecordStore::kSchemaPrefix) + schema).items())
            described.emplace_back(name, type.get<std::string>());
        EXPECT_EQ(described, declared) << schema;
    }
    // Every item gives every field of its schema, and no other.
    for (auto& [key, item] : doc.items()) {
        // Schema descriptions were compared above and are not data items, so they are passed over.
        if (key.starts_with(RecordStore::kSchemaPrefix)) continue;
        std::string schema = item.at(RecordStore::kSchemaMember).get<std::string>();
        // Stops with the offending key; without it, fields.at would throw for an unknown schema.
        ASSERT_TRUE(fields.count(schema)) << key;
        std::vector<std::string> names, declared;
        for (auto& [name, value] : item.items())
            if (name != RecordStore::kSchemaMember) names.push_back(name);
        // Names are compared as ordered lists, so a field that is missing, added or merely moved
        // within an item fails.
        for (const auto& f : fields.at(schema)) declared.push_back(f.first);
        EXPECT_EQ(names, declared) << key;
    }
}

TEST_F(GameDataTest, BuildsEveryRecordWithoutAnErrorOrWarning) {
    ExpectBuiltCleanly<UserDataRecord>(log);
    ExpectBuiltCleanly<CarRecord>(log);
    ExpectBuiltCleanly<ItemRecord>(log);
    ExpectBuiltCleanly<LevelDataRecord>(log);
    ExpectBuiltCleanly<SceneDataRecord>(log);
    ExpectBuiltCleanly<StuntRecord>(log);
    ExpectBuiltCleanly<UnLockItemRecord>(log);
    ExpectBuiltCleanly<UnlockTypeRecord>(log);
    ExpectBuiltCleanly<ItemTypeRecord>(log);
}

TEST_F(GameDataTest, ANewPlayerStartsWithTheFirstOfEverythingOpen) {
    auto user = Fetch<UserDataRecord>("UserData");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nowlevel(), 1);
    EXPECT_GE(user->money(), 0);
    EXPECT_GT(user->animatorSpeed(), 0.0f);
    // The user record names its car, scene and stunt by key, so each must resolve to a record
    // before its lock state can be read.
    auto car = Fetch<CarRecord>(user->nowcar());
    auto scene = Fetch<SceneDataRecord>(user->nowScene());
    auto stunt = Fetch<StuntRecord>(user->nowStunt());
    ASSERT_TRUE(car && scene && stunt);
    EXPECT_TRUE(car->isunlcok());
    EXPECT_TRUE(scene->isunlcok());
    EXPECT_TRUE(stunt->isunlcok());

    // Exact lists: a second open level, scene or vehicle fails just as a closed first one does.
    EXPECT_EQ(Unlocked<LevelDataRecord>(), std::vector<std::string>{"level1"});
    EXPECT_EQ(Unlocked<SceneDataRecord>(), std::vector<std::string>{"scene1"});
    EXPECT_EQ(Unlocked<CarRecord>(), std::vector<std::string>{"car1"});
    auto stunts = RecordDataExtensions::GetDataList<StuntRecord>();
    for (const auto& s : stunts) {
        // Stunts follow another rule: a stunt starts open exactly when it needs no stars, so more
        // than one may be open.
        EXPECT_EQ(s->isunlcok(), s->needStars() == 0) << s->Key();
    }
}

TEST_F(GameDataTest, VehiclesCostMoreTheFurtherDownTheListAndComeWithTheirFirstPartsOwned) {
    auto cars = RecordDataExtensions::GetDataList<CarRecord>();
    for (size_t i = 0; i < cars.size(); ++i) {
        const auto& car = cars[i];
        SCOPED_TRACE(car->Key());
        // Numbers count from 0 while keys count from 1, so car1 has number 0.
        EXPECT_EQ(car->number(), static_cast<int>(i));
        EXPECT_EQ(car->toshow(), car->Key());  // display model "ShowBus/" + toshow, template "Bus/" + key
        EXPECT_EQ(car->paint_list.size(), 5u);
        EXPECT_EQ(car->wheel_list.size(), 5u);
        EXPECT_EQ(car->borad_list.size(), 5u);
        // Both the fitted and the temporary parts must be owned, and the fitted ones must be the
        // first in their lists.
        for (const auto& part : {car->nowpaint(), car->temppaint(), car->nowwheel(), car->tempwheel()})
            EXPECT_TRUE(part->isunlcok()) << part->Key();
        EXPECT_EQ(car->nowpaint()->Key(), car->paint_list[0]->Key());
        EXPECT_EQ(car->nowwheel()->Key(), car->wheel_list[0]->Key());
        EXPECT_GT(car->speed(), 0.0f);
        EXPECT_EQ(car->upgradeItem()->coin(), car->upDateMoney());  // the price shown is the price paid
        // The first vehicle has no predecessor to compare with, but the checks above still apply
        // to it.
        if (i == 0) continue;
        const auto& prev = cars[i - 1];
        EXPECT_GT(car->unLockItem()->coin(), prev->unLockItem()->coin());
        EXPECT_GT(car->upgradeItem()->coin(), prev->upgradeItem()->coin());
        // Prices must rise strictly from one vehicle to the next, while speed may stay level but
        // not drop.
        EXPECT_GE(car->speed(), prev->speed());
    }
    auto scenes = RecordDataExtensions::GetDataList<SceneDataRecord>();
    for (size_t i = 1; i < scenes.size(); ++i)
        EXPECT_GT(scenes[i]->unLockItem()->coin(), scenes[i - 1]->unLockItem()->coin()) << scenes[i]->Key();
}

TEST_F(GameDataTest, LevelsCanBeWonAndTheirCupsComeInOrder) {
    for (const auto& level : RecordDataExtensions::GetDataList<LevelDataRecord>()) {
        SCOPED_TRACE(level->Key());
        EXPECT_GE(level->Time(), 30.0f);  // the shortest course still needs half a minute
        EXPECT_GT(level->g1st(), 0.0f);
        // The three limits rise strictly, so no two cups share the same one.
        EXPECT_LT(level->g1st(), level->g2st());
        EXPECT_LT(level->g2st(), level->g3st());
        EXPECT_GT(level->exmoney(), 0);  // the coin line divides by it
        EXPECT_GT(level->starMoney(), 0);
        EXPECT_EQ(level->nowStars(), 0);
        EXPECT_TRUE(Fetch<SceneDataRecord>(level->belongscene())) << level->belongscene();
    }
    // Below any valid star count, so a first stunt that needs 0 stars passes.
    int previousNeed = -1;
    for (const auto& stunt : RecordDataExtensions::GetDataList<StuntRecord>()) {
        SCOPED_TRACE(stunt->Key());
        // Neighbouring stunts may need the same number of stars, but a later one never fewer.
        EXPECT_GE(stunt->needStars(), previousNeed);
        // The ceiling is 120, where 40 is the number of levels the document must hold. Changing
        // the number of levels means revisiting this figure.
        EXPECT_LE(stunt->needStars(), 40 * 3);
        EXPECT_GT(stunt->tweenTime(), stunt->nextStuntTime());
        EXPECT_GT(stunt->buttonCount(), 0);
        EXPECT_GT(stunt->randomWeight(), 0);
        previousNeed = stunt->needStars();
    }
}

TEST_F(GameDataTest, SharedPartPricesNeverSellOut) {
    // One unlock item prices every paint (wheel, board) of every vehicle; a limited stock
    // would lock them all at once.
    for (const char* key : {"carPaintUnlock", "carWheelUnlock", "carBoardUnlock"})
        EXPECT_EQ(Fetch<UnLockItemRecord>(key)->goodCount(), -1) << key;
    for (const auto& item : RecordDataExtensions::GetDataList<UnLockItemRecord>()) {
        // Stock is either -1 for unlimited or at least 1; an item at 0 would be sold out before
        // the player ever saw it. A price of 0 is allowed.
        EXPECT_TRUE(item->goodCount() == -1 || item->goodCount() > 0) << item->Key();
        EXPECT_GE(item->coin(), 0) << item->Key();
    }
}

}  // namespace
