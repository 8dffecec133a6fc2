// The free-drive scene as it comes with the game: traffic laps its loop, the helicopter flies.
#include <gtest/gtest.h>

#include <filesystem>

#include "driving/traffic/AICar.h"
#include "driving/vehicles/FreeDrive.h"
#include "driving/vehicles/Helicopter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class FreeDriveSceneTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::OpenInMemory();
        auto data = std::filesystem::path(GAME_SOURCE_DIR) / "data";
        Resources::SetRoot(data / "Resources");
        ASSERT_TRUE(SceneManager::Configure(data));
        ASSERT_TRUE(SceneManager::LoadSceneNow("FreeDrive"));
    }
    void TearDown() override {
        Input::SetAxis("LeftVertical", 0);
        EngineTest::TearDown();
        Prefs::Close();
    }
};
}  // namespace

TEST_F(FreeDriveSceneTest, TrafficLapsItsLoopOnTheRoad) {
    Log::Capture log;
    Frames(1);
    auto* car = GameObject::Find("Traffic/Traffic1")->GetComponent<AICar>();
    ASSERT_TRUE(car && car->point);
    RoadPoint* first = car->point.get();
    int changes = 0;
    RoadPoint* last = first;
    for (int i = 0; i < 60 * 20; ++i) {
        Frames(1);
        if (car->point.get() != last) ++changes, last = car->point.get();
    }
    EXPECT_GE(changes, 4) << "a full lap of 160 m";
    EXPECT_FALSE(car->stopped());
    EXPECT_NEAR(car->transform()->position().y, 0.f, 0.3f) << "on the road";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(FreeDriveSceneTest, TheHelicopterLiftsOffAfterItsRunUp) {
    auto* heli = GameObject::Find("Helicopter")->GetComponent<Helicopter>();
    heli->isCanUse = true;
    Input::SetAxis("LeftVertical", -1);
    Seconds(3.5);
    EXPECT_EQ(heli->state, Helicopter::HelicoperState::Land);
    Seconds(2);
    EXPECT_EQ(heli->state, Helicopter::HelicoperState::Fly);
    EXPECT_GT(heli->transform()->position().y, 3.f);
}
