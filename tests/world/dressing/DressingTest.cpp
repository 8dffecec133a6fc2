// Scene dressing: the turning sky, the reflection cube map, batching, lamps, turntables, the
// scrolling belt and the random props and skins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/maps/SceneChanger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "world/dressing/SceneDressing.h"
#include "world/dressing/SkyDressing.h"

namespace fs = std::filesystem;

namespace {

// Adds nothing to the engine fixture; it gives these tests their own suite name and SkinTest a
// base.
class DressingTest : public enginetest::EngineTest {};

TEST_F(DressingTest, TheSkyTurnsWrapsAndLeavesSharedMaterialsAsFound) {
    engine::Material day, night;
    day.SetFloat("_Rotation", 350);
    night.SetFloat("_Rotation", 10);
    engine::RenderSettings::SetSkybox(&day);
    auto* go = engine::GameObject::Create("Sky");
    auto* sky = go->AddComponent<SkyBoxRotationControl>();
    // With this set the component follows whatever skybox the render settings hold, which the swap
    // from day to night below relies on.
    sky->detectRenderSettingSkybox = true;
    sky->speed = 10;
    Seconds(1.5);
    EXPECT_NEAR(day.GetFloat("_Rotation"), 5, 0.3);  // 350 + 15, wrapped
    engine::RenderSettings::SetSkybox(&night);
    Frames(1);
    EXPECT_EQ(day.GetFloat("_Rotation"), 350);  // the old sky gets its value back
    // One second at 10 degrees per second takes night from 10 to 20; the tolerance of 0.3 covers
    // 0.03 s of extra turning, such as the frame run just before.
    Seconds(1);
    EXPECT_NEAR(night.GetFloat("_Rotation"), 20, 0.3);
    // The removal needs a frame to take effect, and with it the current sky gets its starting
    // angle back too.
    engine::Destroy(go);
    Frames(1);
    EXPECT_EQ(night.GetFloat("_Rotation"), 10);
    // Both materials are locals, so the settings must let go of the pointer before they leave
    // scope.
    engine::RenderSettings::SetSkybox(nullptr);
}

TEST_F(DressingTest, TheCubeMapIsRenderedEveryIntervalFramesAndHandedToTheMaterials) {
    auto* cam = engine::GameObject::Create("Probe")->AddComponent<engine::Camera>();
    cam->SetEnabled(false);  // draws only into the cube map
    engine::Material chrome;
    struct Case {
        int interval;
        int frames;
        int renders;
    };
    // With interval 30, 61 frames starting on a multiple hit three of them (0, 30, 60). Zero and
    // negative intervals render in every frame, as 1 does. The alignment loop below skips them,
    // which also keeps the modulo from dividing by zero.
    for (Case c : {Case{30, 61, 3}, Case{0, 10, 10}, Case{-5, 4, 4}, Case{1, 5, 5}}) {
        auto* go = engine::GameObject::Create("Reflection");
        auto* probe = go->AddComponent<RenderSkyboxCubemap>();
        probe->useRealtimeReflection = true;
        probe->frameCountInterval = c.interval;
        probe->renderCamera = cam;
        probe->targetMaterials = {&chrome};
        probe->targetProprotyNames = {"_Cube"};
        int first = engine::Time::frameCount();
        // Count frames from a multiple of the interval: frames 0, 30, 60 of the scene.
        while (c.interval > 0 && (engine::Time::frameCount() + 1) % c.interval != 0) Frames(1);
        (void)first;
        Frames(c.frames);
        // An assertion rather than an expectation, since the lines below dereference the cube map.
        ASSERT_NE(probe->cubemap(), nullptr);
        EXPECT_EQ(probe->cubemap()->renderCount, c.renders) << "interval " << c.interval;
        EXPECT_EQ(chrome.GetTexture("_Cube"), probe->cubemap());
        // No size was set on this probe, so 128 is what the component uses by default.
        EXPECT_EQ(probe->cubemap()->size(), 128);
        // Gone before the next case, so that two probes never write to the same chrome material.
        engine::Destroy(go);
        Frames(1);
    }
}

TEST_F(DressingTest, ACubeMapOfAnotherFormatIsMadeAnewOnlyWhenAskedTo) {
    auto* probe = engine::GameObject::Create("Reflection")->AddComponent<RenderSkyboxCubemap>();
    probe->textureSize = 64;
    // Called directly, with no frame run and no camera assigned: the first call makes the cube
    // map, and later ones decide whether it can be kept.
    engine::Cubemap* first = probe->RenderCubemap();
    probe->targetFormat = engine::TextureFormat::RGBA32;
    // The format no longer matches, yet with the flag off the old cube map comes back, the same
    // pointer. With it on, the same mismatch yields a new one in the new format at the old size of
    // 64.
    probe->alwayCreatNew = false;
    EXPECT_EQ(probe->RenderCubemap(), first);
    probe->alwayCreatNew = true;
    engine::Cubemap* second = probe->RenderCubemap();
    EXPECT_EQ(second->format, engine::TextureFormat::RGBA32);
    EXPECT_EQ(second->size(), 64);
    EXPECT_FALSE(second->mipmap);
}

TEST_F(DressingTest, BatchingFoldsTheSubtreeIntoOneMeshPerMaterialAtOnceOrLater) {
    engine::Material red, blue;
    struct Case {
        bool inAwake;
        float delay;
        double stillWhole;  // seconds after which it is not batched yet (0: not checked)
        double batchedBy;
    };
    // A delay of -1 batches not on waking but within the next 0.02 s. The second case is done
    // inside SetActive itself. The third is still loose after 0.45 s and batched by 0.55 s, either
    // side of its 0.5 s delay.
    for (Case c : {Case{false, -1, 0, 0.02}, Case{true, 0, 0, 0}, Case{false, 0.5f, 0.45, 0.1}}) {
        auto* root = engine::GameObject::Create("Scenery");
        // Must be inactive while the pieces and settings go in, or the component would wake before
        // batchInAwake and delayTime are set.
        root->SetActive(false);
        for (int i = 0; i < 6; ++i) {
            auto* piece = engine::Primitives::CreateObject(engine::PrimitiveType::Cube);
            piece->transform()->SetParent(root->transform(), false);
            piece->transform()->SetLocalPosition({static_cast<float>(i) * 2, 0, 0});
            // Odd pieces are red and even ones blue, three of each, hence the two batches expected
            // below.
            piece->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(i % 2 ? &red : &blue);
        }
        auto* batch = root->AddComponent<BatchScene>();
        batch->batchInAwake = c.inAwake;
        batch->delayTime = c.delay;
        root->SetActive(true);  // wakes
        // A batchedBy of 0 marks the case that must be finished on waking, before a single frame
        // has run.
        EXPECT_EQ(batch->batches, c.batchedBy == 0 ? 2 : 0);
        if (c.stillWhole > 0) {
            Seconds(c.stillWhole);
            EXPECT_EQ(batch->batches, 0);
        }
        Seconds(c.batchedBy);
        EXPECT_EQ(batch->batches, 2);
        // The batch count alone would not show that the loose cubes stopped drawing. Counting
        // enabled renderers does: were the six originals still on, their geometry would be drawn
        // twice.
        int drawing = 0;
        for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>())
            if (r->enabled()) ++drawing;
        EXPECT_EQ(drawing, 2);
        engine::Destroy(root);
        Frames(1);
    }
}

TEST_F(DressingTest, ALampThrowsItsLightOnlyWhileSeen) {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->AddComponent<engine::Camera>();
    // The camera looks along +z from z = -10, so the lamp at the origin is in view and one at -30
    // is not.
    camGo->transform()->SetPosition({0, 0, -10});
    auto* lamp = engine::Primitives::CreateObject(engine::PrimitiveType::Cube);
    auto* projector = engine::GameObject::Create("Pool")->AddComponent<engine::Projector>();
    lamp->AddComponent<LampCull>()->light = projector;
    Frames(2);
    EXPECT_TRUE(projector->enabled());
    lamp->transform()->SetPosition({0, 0, -30});  // behind the camera
    Frames(1);
    EXPECT_FALSE(projector->enabled());
    lamp->transform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(projector->enabled());
    // Off from the start when nobody looks.
    auto* far = engine::Primitives::CreateObject(engine::PrimitiveType::Cube);
    // At z = -50 this lamp has never been in view, so the case covers the initial state and not a
    // change from seen to unseen.
    far->transform()->SetPosition({0, 0, -50});
    auto* unseen = engine::GameObject::Create("Pool2")->AddComponent<engine::Projector>();
    far->AddComponent<LampCull>()->light = unseen;
    Frames(2);
    EXPECT_FALSE(unseen->enabled());
}

TEST_F(DressingTest, TurntablesTurnAndBeltsJumpBackPastOne) {
    auto* table = engine::GameObject::Create("Turntable");
    table->AddComponent<CarRotate>()->autoRotationSpeed = 20;
    engine::Material belt;
    auto* scroll = engine::GameObject::Create("Belt")->AddComponent<Cartest>();
    scroll->material = &belt;
    scroll->speed = 0.4f;
    scroll->nowoffset = {0.6f, 0.25f};
    // The table turns 20 x 0.5 = 10 degrees; the belt goes from 0.6 to 0.6 + 0.4 x 0.5 = 0.8, and
    // its y offset stays as given.
    Frames(25, 0.02);  // 0.5 s
    EXPECT_NEAR(table->transform()->localEulerAngles().y, 10, 0.01);
    EXPECT_NEAR(belt.mainTextureOffset().x, 0.8f, 1e-4);
    EXPECT_EQ(belt.mainTextureOffset().y, 0.25f);
    scroll->speed = 20;  // 0.4 in one frame: 1.2 is past one, so back to 0, not 0.2
    Frames(1, 0.02);
    EXPECT_EQ(belt.mainTextureOffset().x, 0);
}

// Skin templates written to a resources folder of the test's own.
class SkinTest : public DressingTest {
protected:
    void SetUp() override {
        DressingTest::SetUp();
        // The process id in the name keeps test runs going on at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("skins-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Skin");
        std::ofstream(dir / "Rock.json") << R"({"name": "Rock"})";
        std::ofstream(dir / "Pine.json") << R"({"name": "Pine"})";
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before anything loads them. City has density 0.3 and one prop, Desert density 1
        // and two; the references name templates relative to the resource root.
        std::ofstream(dir / "Skin" / "Tree.json") << R"({"name": "TreeSkins", "components": [{"type": "ItemSkin",
            "skinList": [{"skinName": "City", "density": 0.3, "skinList": [{"$res": "Pine"}]},
                         {"skinName": "Desert", "density": 1, "skinList": [{"$res": "Rock"}, {"$res": "Pine"}]}]}]})";
        // Read before SetRoot replaces it, so that TearDown can put it back for later tests.
        oldRoot = engine::Resources::Root();
        engine::Resources::SetRoot(dir);
        // Placeholders are replaced in the scene of this name; a later test renames the scene to
        // see them stay.
        scene->name = "Garage";
    }
    // The base fixture comes down first, while the resource root and its files still exist; only
    // then is the root restored and the folder deleted.
    void TearDown() override {
        DressingTest::TearDown();
        engine::Resources::SetRoot(oldRoot);
        fs::remove_all(dir);
    }
    fs::path dir, oldRoot;
};

TEST_F(SkinTest, PlaceholdersTakeTheMapSkinsPropsAtItsDensity) {
    struct Case {
        int skin;
        int placeholders;
        int minReplaced, maxReplaced;
    };
    // At density 0.3, 100 placeholders give about 30 props with a standard deviation near 4.6, so
    // 18 to 42 is a wide band. At density 1 all 10 must be replaced.
    for (Case c : {Case{0, 100, 18, 42}, Case{1, 10, 10, 10}}) {
        SCOPED_TRACE(c.skin);
        // A fixed seed gives both cases a repeatable draw.
        engine::Random::InitState(7);
        // Picks the entry of the template's skin list: 0 is City, 1 is Desert. It is static and
        // outlives the test, so it is set back to 0 at the end.
        SceneChanger::index = c.skin;
        auto* row = engine::GameObject::Create("Backdrop");
        for (int i = 0; i < c.placeholders; ++i) {
            auto* p = engine::GameObject::Create("Placeholder");
            p->transform()->SetParent(row->transform(), false);
            p->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
            p->transform()->SetLocalScale({2, 2, 2});
            // The type stays at its default, which has to lead to Skin/Tree, the one template in
            // that folder.
            p->AddComponent<ItemSkin>();
        }
        Frames(2);
        // Counts what is left under the row. Since no child may still be called Placeholder, those
        // that drew no prop must have been removed as well.
        int made = row->transform()->childCount();
        EXPECT_GE(made, c.minReplaced);
        EXPECT_LE(made, c.maxReplaced);
        for (int i = 0; i < made; ++i) {
            engine::Transform* t = row->transform()->GetChild(i);
            EXPECT_NE(t->gameObject()->name, "Placeholder");
            EXPECT_EQ(t->localScale(), engine::Vector3(2, 2, 2));
        }
        engine::Destroy(row);
        Frames(1);
    }
    SceneChanger::index = 0;
}

TEST_F(SkinTest, OutsideTheGarageOrWithoutATemplatePlaceholdersStay) {
    engine::Log::Capture log;
    // The Ref turns false once its object is destroyed, so it can be tested after the frames where
    // a plain pointer would dangle.
    engine::Ref<engine::GameObject> p = engine::GameObject::Create("Placeholder");
    p->AddComponent<ItemSkin>()->type = "Cloud";  // no Skin/Cloud
    Frames(2);
    EXPECT_TRUE(p);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ItemSkin: no template Skin/Cloud"));
    scene->name = "ingame";
    engine::Ref<engine::GameObject> q = engine::GameObject::Create("Placeholder");
    // Same default type as in the density test, so a template exists and the scene's name is the
    // one thing that keeps this placeholder.
    q->AddComponent<ItemSkin>();
    Frames(2);
    EXPECT_TRUE(q);
}

TEST_F(SkinTest, ARandomPropReplacesItsMarkerAndTheRiderGetsATexture) {
    engine::Ref<engine::GameObject> marker = engine::GameObject::Create("PropMarker");
    marker->transform()->SetPosition({5, 1, 2});
    auto* creator = marker->AddComponent<ItemCreator>();
    creator->itemList = {engine::Resources::Load<engine::Template>("Rock"), engine::Resources::Load<engine::Template>("Pine")};
    engine::Texture2D red(1, 1), blue(1, 1);
    engine::Material rider;
    auto* skin = engine::GameObject::Create("Rider")->AddComponent<bikerSkin>();
    skin->bikerTextures = {&red, &blue};
    skin->bikerMaterial = &rider;
    Frames(2);
    EXPECT_FALSE(marker);
    auto* rock = engine::GameObject::Find("Rock(Clone)");
    auto* pine = engine::GameObject::Find("Pine(Clone)");
    // The choice is random, so either prop will do; the assertion guards the dereference that
    // follows.
    ASSERT_TRUE(rock || pine);
    EXPECT_EQ((rock ? rock : pine)->transform()->position(), engine::Vector3(5, 1, 2));
    EXPECT_TRUE(rider.mainTexture() == &red || rider.mainTexture() == &blue);
}

}  // namespace
