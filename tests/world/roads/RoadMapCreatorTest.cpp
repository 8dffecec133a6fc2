/*
 * Checks how a road is laid from tile quotas, recorded, and rebuilt from the record. While
 * editing, CrearWorld picks tiles at random and writes names, positions and angles into parallel
 * lists; CreatLevel places such a record at once. In play, activating the builder rebuilds the
 * record over several frames and reports each tile's safe point to the panel. The tiles come from
 * fixture resources, and the edit flag and the random source are global, so the fixture sets and
 * restores them. Table loading, the road report, single tiles and the level card are covered as
 * well.
 */
#include "world/roads/RoadMapCreator.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "tests/support/EngineFixture.h"
#include "world/tools/EditTime.h"

using namespace engine;

// Stand-ins for the save-me panel and its checkpoints, which live with the driving code.
class safePoint : public Behaviour {};
// Records the safe points in the order they arrive. The list is static, so tests read it without
// finding the panel, and SetUp has to empty it between tests.
class SavemePanel : public Behaviour {
public:
    static inline std::vector<Component*> received;
    void AddSafePoint(Component* point) { received.push_back(point); }
    // Registers the method under its name, so it can be reached without the caller knowing this
    // class.
    static void Reflect(TypeInfo<SavemePanel>& t) { t.method("AddSafePoint", &SavemePanel::AddSafePoint); }
};
ENGINE_COMPONENT(safePoint)
ENGINE_COMPONENT(SavemePanel)

namespace {

class RoadMapCreatorTest : public enginetest::EngineTest {
protected:
    // The cache is emptied after the root changes, so templates loaded from another root are not
    // reused. Editing is on by default here; tests of play switch it off before they build
    // anything.
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(GAME_SOURCE_DIR "/tests/world/roads/fixtures/Resources");
        Resources::UnloadAll();
        SavemePanel::received.clear();
        EditTime::SetEditing(true);
    }
    // Undoes the global edit flag and any random source a test has set, so neither reaches the
    // next test.
    void TearDown() override {
        EditTime::SetEditing(false);
        Random::ResetSource();
        EngineTest::TearDown();
    }
    // The order of the tile names matters: it is the order in which play compares templates, and a
    // random source of zeros picks the first. A play test activates the object itself once the
    // record is filled in.
    RoadMapCreator* Builder(std::vector<std::string> tiles) {
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);  // no play-time start while the test fills it in
        auto* b = go->AddComponent<RoadMapCreator>();
        for (auto& t : tiles) b->maps.emplace_back(Resources::Load<Template>("Tiles/" + t));
        b->startMap = Resources::Load<Template>("Tiles/Start");
        b->endMap = Resources::Load<Template>("Tiles/End");
        return b;
    }
    static void Near(Vector3 a, Vector3 b) { EXPECT_LT((a - b).magnitude(), 1e-3f) << a.x << "," << a.y << "," << a.z; }
};

// Tiles are 220 apart and the start piece occupies the origin, so the first tile lies at z = 220.
// A Turn sends the road sideways: the second one lies at x = 220 with the same z, and the third
// goes forward again. With no tiles the end piece takes the first place.
TEST_F(RoadMapCreatorTest, LayingFromQuotas) {
    Random::SetSource([] { return 0u; });  // every pick takes the first choice
    struct Case {
        const char* name;
        std::vector<std::string> tiles;
        int easy, medium;
        std::vector<Vector3> positions;
        std::vector<float> yAngles;
        Vector3 endPosition;
        float endAngle;
    } cases[] = {
        {"three straights", {"E"}, 3, 0, {{0, 0, 220}, {0, 0, 440}, {0, 0, 660}}, {0, 0, 0}, {0, 0, 880}, 180},
        {"turns", {"Turn"}, 0, 3, {{0, 0, 220}, {220, 0, 220}, {220, 0, 440}}, {0, 180, 0}, {440, 0, 440}, 270},
        {"negative quota lays nothing", {"E"}, -1, 0, {}, {}, {0, 0, 220}, 180},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadMapCreator* b = Builder(c.tiles);
        b->easyCount = c.easy;
        b->mediumCount = c.medium;
        b->CrearWorld();
        // Has to be an assertion that ends the test, because the loop below indexes the recorded
        // lists by the expected count.
        ASSERT_EQ(b->mapsName.size(), c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(b->mapsName[i], c.tiles[0]);
            Near(b->mapsPosition[i], c.positions[i]);
            EXPECT_NEAR(b->mapsAnlge[i].y, c.yAngles[i], 1e-3);
        }
        Near(b->endMapPosition, c.endPosition);
        EXPECT_NEAR(b->endMapAngle.y, c.endAngle, 1e-3);
        // The start and end pieces are listed in loadmap but not in mapsName, hence the 2.
        EXPECT_EQ(b->loadmap.size(), c.positions.size() + 2);
        // Every laid tile adds 13, so three tiles give 39 and an empty road 0.
        EXPECT_EQ(b->BestTime, 13.0f * c.positions.size());
    }
}

TEST_F(RoadMapCreatorTest, QuotasAreTakenFlagByFlag) {
    Random::InitState(11);
    RoadMapCreator* b = Builder({"E", "M", "H", "Free"});
    // The medium and hard quotas stay at zero, so M and H may be picked but never laid.
    b->easyCount = 3;
    b->CrearWorld();
    int easy = 0;
    for (auto& n : b->mapsName) {
        EXPECT_TRUE(n == "E" || n == "Free") << n;  // medium and hard picks place nothing
        easy += n == "E";
    }
    EXPECT_EQ(easy, 3);
    // Over 100 tiles against a quota of 3 also shows that the quotas do not cap the length of the
    // road.
    EXPECT_GT(b->mapsName.size(), 100u);  // a tile without flags goes down on every pick

    RoadMapCreator* em = Builder({"EM"});
    // The Save fields hold what is left of the quotas. They are set directly because CreatOne
    // makes a single try without CrearWorld.
    em->easyCountSave = 2;
    em->mediumCountSave = 0;
    em->CreatOne();
    EXPECT_TRUE(em->mapsName.empty());
    EXPECT_EQ(em->easyCountSave, 1);  // taken before the medium flag ended the try

    // A moved, turned and scaled builder lays the same local layout.
    Random::SetSource([] { return 0u; });
    RoadMapCreator* moved = Builder({"Turn"});
    moved->transform()->SetPosition({50, 3, -7});
    moved->transform()->SetEulerAngles({0, 30, 0});
    moved->transform()->SetLocalScale({2, 2, 2});
    moved->mediumCount = 2;
    moved->CrearWorld();
    ASSERT_EQ(moved->loadmap.size(), 4u);
    // Entry 0 is the start piece, so entry 2 is the second Turn. Its local position equals the one
    // in the turns case above, whatever the parent's transform.
    Near(moved->loadmap[2]->transform()->localPosition(), {220, 0, 220});
}

TEST_F(RoadMapCreatorTest, PlayRebuildsTheRecordedChainOverFrames) {
    Random::InitState(5);
    RoadMapCreator* laid = Builder({"E", "Turn"});
    laid->easyCount = 2;
    laid->mediumCount = 1;
    laid->CrearWorld();
    const size_t n = laid->mapsName.size();
    ASSERT_EQ(n, 3u);

    EditTime::SetEditing(false);
    // The panel has to exist before loading starts, or there is nothing to receive the safe
    // points.
    GameObject::Create("Panel")->AddComponent<SavemePanel>();
    RoadMapCreator* play = Builder({"E", "Turn", "M", "H", "EM", "Free"});  // loading outlasts the 0.2 s batch call
    // Name, position and angle belong together by index, so all three lists are copied as a set.
    play->mapsName = laid->mapsName;
    play->mapsPosition = laid->mapsPosition;
    play->mapsAnlge = laid->mapsAnlge;
    play->endMapPosition = laid->endMapPosition;
    play->endMapAngle = laid->endMapAngle;
    play->gameObject()->SetActive(true);
    Frames(1);  // start: the first comparison runs at once
    int frames = 0;
    while (play->IsLoading() && frames < 100) Frames(1), ++frames;
    // One comparison is made per frame, and every template is tried for each tile: 3 * 6 + 1 = 19
    // frames after the first. With only the two templates in use it would take 7 frames, about
    // 0.12 s.
    EXPECT_EQ(frames, static_cast<int>(n * 6 + 1));

    // Keeps only children that carry a Map and are not the start or end piece, in child order,
    // which is also the recorded order.
    std::vector<GameObject*> tiles;
    for (Transform* t : play->transform()->children())
        if (t->gameObject()->name != "Start" && t->gameObject()->name != "End" && t->gameObject()->GetComponent<Map>())
            tiles.push_back(t->gameObject());
    ASSERT_EQ(tiles.size(), n);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(tiles[i]->name, laid->mapsName[i]);
        Near(tiles[i]->transform()->localPosition(), laid->mapsPosition[i]);
        Near(tiles[i]->transform()->localEulerAngles(), laid->mapsAnlge[i]);
    }
    ASSERT_NE(play->transform()->Find("End"), nullptr);
    EXPECT_EQ(play->transform()->Find("Start")->localPosition(), Vector3::zero());

    // Safe points in loading order; the end piece's comes right after the first comparison.
    std::vector<std::string> owners;
    // A safe point is a direct child of its tile, so the parent's name tells which tile reported
    // it.
    for (Component* c : SavemePanel::received) owners.push_back(c->transform()->parent()->gameObject()->name);
    std::vector<std::string> expected;
    // E is the first template, so the first comparison loads a tile only when the chain begins
    // with E. E, E, Turn reports E, End, E, Turn, while Turn, E, E reports End, Turn, E, E.
    if (laid->mapsName[0] == "E") expected.push_back("E");
    expected.push_back("End");
    for (size_t i = 0; i < n; ++i)
        if (i > 0 || laid->mapsName[0] != "E") expected.push_back(laid->mapsName[i]);
    EXPECT_EQ(owners, expected);

    // One static batch of the whole road, once loading is over.
    int enabled = 0;
    // Batching leaves the tiles' own renderers in the hierarchy but disabled, so enabled ones are
    // counted, not all.
    for (auto* r : play->gameObject()->GetComponentsInChildren<MeshRenderer>()) enabled += r->enabled();
    EXPECT_EQ(enabled, 1);
}

TEST_F(RoadMapCreatorTest, EmptyLevelAndEditRebuild) {
    EditTime::SetEditing(false);
    GameObject::Create("Panel")->AddComponent<SavemePanel>();
    RoadMapCreator* b = Builder({"E", "M"});
    b->endMapPosition = {0, 0, 220};
    b->gameObject()->SetActive(true);
    Frames(1);
    // With no recorded tiles the frame count above becomes 0 * 6 + 1, so loading is still on after
    // the start frame and over one frame later.
    EXPECT_TRUE(b->IsLoading());
    Frames(1);
    EXPECT_FALSE(b->IsLoading());
    EXPECT_EQ(b->transform()->childCount(), 2);
    ASSERT_EQ(SavemePanel::received.size(), 1u);

    // While editing the recorded level is placed at once and listed in loadmap.
    EditTime::SetEditing(true);
    RoadMapCreator* e = Builder({"E"});
    // No template is called Nope, so that entry is skipped and two tiles remain; with start and
    // end that makes four.
    e->mapsName = {"E", "Nope", "E"};
    e->mapsPosition = {{0, 0, 220}, {0, 0, 440}, {0, 0, 660}};
    e->mapsAnlge = {{}, {}, {0, 90, 0}};
    e->CreatLevel();
    ASSERT_EQ(e->loadmap.size(), 4u);
    EXPECT_EQ(e->loadmap.front()->gameObject()->name, "Start");
    EXPECT_EQ(e->loadmap.back()->gameObject()->name, "End");
    e->CreatLevel();  // replaces, not adds
    // No frame has run between the two calls, so the old pieces must be gone from the parent at
    // once.
    EXPECT_EQ(e->transform()->childCount(), 4);
}

TEST_F(RoadMapCreatorTest, BadTableRowsAreRefusedByName) {
    // Must be in place before the table is loaded to catch its errors.
    Log::Capture log;
    auto rows = Map::LoadTable("Bad/Table");
    ASSERT_EQ(rows.size(), 1u);
    // Refused rows leave no gap, so this index is not the row number in the table.
    EXPECT_EQ(rows[0].inMap, Vector2(0, -1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad/Table row 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad/Table row 1"));
}

TEST_F(RoadMapCreatorTest, TileReportAndKeyWords) {
    struct Case {
        std::vector<std::string> words;
        bool all, any;
    } cases[] = {{{"Turn", "Big"}, false, true}, {{}, true, true}, {{"turn"}, false, false}};
    // All words must occur when the flag is true, one is enough when it is false. An empty list
    // passes both ways, and case counts.
    for (auto& c : cases) {
        EXPECT_EQ(CountRoadType::ContainWords("RoadTurn", c.words, true), c.all);
        EXPECT_EQ(CountRoadType::ContainWords("RoadTurn", c.words, false), c.any);
    }
    RoadMapCreator* a = Builder({});
    a->gameObject()->name = "L1";
    a->mapsName = {"Straight", "Turn", "Turn2"};
    RoadMapCreator* b = Builder({});
    b->gameObject()->name = "L2";
    auto* report = GameObject::Create("Report")->AddComponent<CountRoadType>();
    report->levels = {Ref<RoadMapCreator>(a), Ref<RoadMapCreator>(b)};
    report->roadTypeKeyWords = {"Turn"};
    // The number before each name is the tile's place in the level, so Turn is 1 because Straight
    // holds 0. A level without a match still gets its line.
    EXPECT_EQ(report->CountRoad(), "L1 < 2 >1:Turn -->2:Turn2 -->\n\nL2 < 0 >\n");
}

TEST_F(RoadMapCreatorTest, TileInPlayDetachesItsBusStopAndCardShowsLock) {
    // The stop is detached only in play, so editing has to be off before the tile is created.
    EditTime::SetEditing(false);
    GameObject* tile = Instantiate(Resources::Load<Template>("Tiles/Turn"));
    Map* map = tile->GetComponent<Map>();
    ASSERT_TRUE(map->busStop);
    EXPECT_EQ(map->busStop->parent(), nullptr);
    EXPECT_EQ(map->list.size(), 1u);  // the deck's renderer
    map->SetDisVisibal();
    EXPECT_FALSE(map->list[0]->enabled());
    // A detached stop no longer goes with its tile and needs this call; the reference reads as
    // empty a frame later.
    map->DestoryBusStop();
    Frames(1);
    EXPECT_FALSE(map->busStop);

    GameObject* card = GameObject::Create("Card");
    auto* info = card->AddComponent<MapViewInfo>();
    info->name = GameObject::Create("Label")->AddComponent<Text>();
    info->view = GameObject::Create("View")->AddComponent<Image>();
    info->lockImage = GameObject::Create("Lock")->AddComponent<Image>();
    // A locked card halves the picture's brightness and shows the lock. The second call proves
    // that both are undone, so a card can be used again.
    info->Show(nullptr, "Level 3", true);
    EXPECT_EQ(info->name->text(), "Level 3");
    EXPECT_EQ(info->view->color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(info->lockImage->enabled());
    info->Show(nullptr, "Level 3", false);
    EXPECT_EQ(info->view->color(), Color(1, 1, 1, 1));
    EXPECT_FALSE(info->lockImage->enabled());
}

}  // namespace
