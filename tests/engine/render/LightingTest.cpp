/*
 * Builds an object carrying lighting settings from JSON and checks that they reach the global
 * RenderSettings only on activation, and that resetting the game loop puts the defaults back.
 */
#include <gtest/gtest.h>

#include "engine/render/LightingSettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class LightingTest : public enginetest::EngineTest {};

TEST_F(LightingTest, SceneLightingIsAppliedAndResetWithTheWorld) {
    GameObject* go = ObjectBuilder::Build(Json::parse(R"({"name": "Lighting", "components": [{"type": "LightingSettings",
        "ambientMode": "Flat", "ambientSkyColor": [0.5, 0.25, 0, 1], "fog": true}]})"),
                                          scene, nullptr);
    EXPECT_FALSE(RenderSettings::fog);  // not before the scene comes to life
    World::Get().Activate(go);
    EXPECT_TRUE(RenderSettings::fog);
    // Flat mode gives the sky colour even for -1, the argument that picks the ground colour under
    // Trilight below.
    EXPECT_TRUE(Color::Approximately(RenderSettings::AmbientFor(-1), Color(0.5f, 0.25f, 0, 1)));
    RenderSettings::ambientMode = AmbientMode::Trilight;
    EXPECT_TRUE(Color::Approximately(RenderSettings::AmbientFor(-1), RenderSettings::ambientGroundColor));
    GameLoop::ResetAll();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientMode, AmbientMode::Skybox);
    // The old scene pointer dates from before the reset, so the fixture gets a new one.
    scene = World::Get().CreateScene("Test");
}

}  // namespace
