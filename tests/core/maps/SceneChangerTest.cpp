/*
 * Checks that SceneChanger dresses a scene for the map record it is given: looks whose sceneName
 * matches the record are switched on, the others off, and the map's lighting and textures are
 * applied. Two tests use looks built by hand in the fixture, and the last uses the shipped game
 * data and materials. In each, the record and the looks or materials are assigned first, and
 * FreashScene then applies them in one call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/maps/SceneChanger.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/SceneDataRecord.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "tests/core/records/RecordTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SceneChangerTest : public enginetest::EngineTest {
protected:
    // A look with its own sun, terrain and one prop, and an ambient colour to tell it by.
    SceneChanger::SceneSetting Look(const std::string& name, float grey) {
        SceneChanger::SceneSetting s;
        s.sceneName = name;
        s.sunDirectionLight = GameObject::Create(name + "Sun", scene)->AddComponent<Light>();
        s.terrain = GameObject::Create(name + "Terrain", scene);
        // The second item is an empty reference, so switching a look has to step over missing
        // props.
        s.items = {Ref<GameObject>(GameObject::Create(name + "Prop", scene)), Ref<GameObject>()};
        s.ambientMode = AmbientMode::Flat;
        s.ambientSkyColor = Color(grey, grey, grey, 1);
        return s;
    }
    static bool On(const SceneChanger::SceneSetting& s) {
        return s.sunDirectionLight->gameObject()->activeSelf() && s.terrain->activeSelf() && s.items[0]->activeSelf();
    }
    // Not the negation of On: each asks that sun, terrain and prop agree, so a look that is only
    // half switched fails both.
    static bool Off(const SceneChanger::SceneSetting& s) {
        return !s.sunDirectionLight->gameObject()->activeSelf() && !s.terrain->activeSelf() && !s.items[0]->activeSelf();
    }
    SceneChanger* Changer(const std::string& mapSetting, int skin) {
        auto* c = GameObject::Create("Changer", scene)->AddComponent<SceneChanger>();
        // The setters below save under this record's key, which is why SetUp opens an in-memory
        // preference store first.
        auto map = std::make_shared<SceneDataRecord>("sceneX");
        map->set_sceneName(mapSetting);
        map->set_itemSkin(skin);
        c->data = map;
        return c;
    }
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::OpenInMemory();
    }
    void TearDown() override {
        // The scene is torn down while the preference store is still open, so records held by
        // components do not outlive it.
        EngineTest::TearDown();
        Prefs::Close();
    }
};

TEST_F(SceneChangerTest, TheMatchingLooksComeOnAndTheOthersGoOff) {
    SceneChanger* c = Changer("Snow", 2);
    c->sceneSettings = {Look("City", 0.1f), Look("Snow", 0.7f), Look("Snow", 0.7f)};
    c->FreashScene();
    EXPECT_TRUE(Off(c->sceneSettings[0]));
    EXPECT_TRUE(On(c->sceneSettings[1]));
    EXPECT_TRUE(On(c->sceneSettings[2]));  // two looks of one name are both switched on
    EXPECT_EQ(RenderSettings::ambientMode, AmbientMode::Flat);
    // 0.7 is the grey of the Snow looks; lighting taken from City would show 0.1.
    EXPECT_FLOAT_EQ(RenderSettings::ambientSkyColor.r, 0.7f);
    EXPECT_EQ(SceneChanger::index, 2);
}

TEST_F(SceneChangerTest, AMapWithoutALookSwitchesAllOffAndKeepsTheLighting) {
    // 0.3 is the grey of neither look, so finding it afterwards shows that FreashScene left the
    // lighting alone.
    RenderSettings::ambientSkyColor = Color(0.3f, 0.3f, 0.3f, 1);
    SceneChanger* c = Changer("Moon", 1);
    c->sceneSettings = {Look("City", 0.1f), Look("Snow", 0.7f)};
    Log::Capture log;
    c->FreashScene();
    EXPECT_TRUE(Off(c->sceneSettings[0]));
    EXPECT_TRUE(Off(c->sceneSettings[1]));
    EXPECT_FLOAT_EQ(RenderSettings::ambientSkyColor.r, 0.3f);
    c->GetSkinIDSceneData();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error Skin ID"));
}

// Every shipped map puts pictures of its own on the five shared scenery materials the courses
// draw with (the road's also on the cliff's).
TEST_F(SceneChangerTest, EveryShippedMapDressesTheSceneryMaterialsWithItsOwnTextures) {
    recordtest::UseDocument(recordtest::GameResources());
    auto* c = GameObject::Create("Changer", scene)->AddComponent<SceneChanger>();
    c->road = Resources::Load<Material>("Materials/MapRoad");
    c->cliff = Resources::Load<Material>("Materials/MapCliff");
    c->two = Resources::Load<Material>("Materials/MapTwo");
    c->ground = Resources::Load<Material>("Materials/MapGround");
    c->bottom = Resources::Load<Material>("Materials/MapBottom");
    // Checked before the loop because the material pointers are dereferenced there.
    ASSERT_TRUE(c->road && c->cliff && c->two && c->ground && c->bottom);
    auto maps = RecordDataExtensions::GetDataList<SceneDataRecord>();
    ASSERT_EQ(maps.size(), 4u);
    std::set<Texture2D*> grounds;
    for (const auto& map : maps) {
        SCOPED_TRACE(map->Key());
        c->data = map;
        // The same changer and materials serve one map after another, so each pass must replace
        // the textures of the previous one.
        c->FreashScene();
        for (auto [material, path] : {std::pair{c->road.get(), map->roadTexture()}, {c->cliff.get(), map->roadTexture()},
                                      {c->two.get(), map->twoTexture()}, {c->ground.get(), map->groundTexture()},
                                      {c->bottom.get(), map->bottomTexture()}}) {
            // Tested first because a texture that failed to load would be null on both sides of
            // the next comparison and pass. That comparison relies on Load returning the same
            // object for a repeated path.
            ASSERT_NE(material->mainTexture(), nullptr) << path;
            EXPECT_EQ(material->mainTexture(), Resources::Load<Texture2D>(path));
        }
        grounds.insert(c->ground->mainTexture());
    }
    // Four maps must give four different ground textures; two maps sharing one would shrink the
    // set.
    EXPECT_EQ(grounds.size(), maps.size());
    Resources::SetRoot("data/Resources");
    RecordDataExtensions::ResetRecordStore();
}

}  // namespace
