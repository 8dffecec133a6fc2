// The free-drive scene as it comes with the game: traffic laps its loop, the helicopter flies.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/time/TimeManager.h"
#include "driving/crowds/Crowds.h"
#include "driving/traffic/AICar.h"
#include "driving/vehicles/FreeDrive.h"
#include "driving/vehicles/Helicopter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class FreeDriveSceneTest : public enginetest::EngineTest {
protected:
    // The order matters: the preferences and the resource root are in place before the scene
    // loads, so what it reads while loading comes from the in-memory store and the game's own
    // data. A failed ASSERT here makes gtest skip the test body, so the tests can take a loaded
    // scene for granted.
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::OpenInMemory();
        auto data = std::filesystem::path(GAME_SOURCE_DIR) / "data";
        Resources::SetRoot(data / "Resources");
        ASSERT_TRUE(SceneManager::Configure(data));
        ASSERT_TRUE(SceneManager::LoadSceneNow("FreeDrive"));
    }
    // Stick and time scale are static and would carry over into the next test. The preferences
    // close last, after the base class has torn down.
    void TearDown() override {
        Input::SetAxis("LeftVertical", 0);
        TimeManager::scale(1);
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
    // That is 1200 passes of one frame, 20 seconds at 60 frames a second. The target is compared
    // after each frame, and the count and the new last value change together under the same if. A
    // loop of four points, A to B to C to D and back to A, gives 4 changes.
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
    Frames(1);  // the scene starts with the stick centred
    Input::SetAxis("LeftVertical", -1);
    // Brackets the run-up: after 3.5 seconds of full stick it must still be on the ground, and
    // after 5.5 it must be flying and already above 3.
    Seconds(3.5);
    EXPECT_EQ(heli->state, Helicopter::HelicoperState::Land);
    Seconds(2);
    EXPECT_EQ(heli->state, Helicopter::HelicoperState::Fly);
    EXPECT_GT(heli->transform()->position().y, 3.f);
}

TEST_F(FreeDriveSceneTest, CrowdPosesRotorTurnsFlatAndTheHelicopterStandsOnItsSkids) {
    Log::Capture log;
    Seconds(1);
    // Bystanders idle and spectators pose in outfits of their own.
    for (const char* path : {"Crowd/Guy1", "Crowd/Guy2", "Crowd/Guy3"}) {
        auto* guy = GameObject::Find(path)->GetComponent<GuyAI>();
        ASSERT_TRUE(guy && guy->animator) << path;
        EXPECT_EQ(guy->animator->currentState(), "IdleStand") << path;
    }
    auto* fan = GameObject::Find("Crowd/Stand/Fan1")->GetComponent<Audience>();
    ASSERT_TRUE(fan && fan->animator);
    EXPECT_GE(fan->list.size(), 4u);
    for (auto& t : fan->list) EXPECT_TRUE(t);
    auto* shirt = fan->GetComponent<MeshRenderer>()->material();
    ASSERT_TRUE(shirt);
    EXPECT_TRUE(shirt->mainTexture());
    // Whichever pose it took, some limb of it moves.
    Transform* body = GameObject::Find("Crowd/Stand/Fan1")->transform();
    std::vector<Quaternion> before;
    for (const char* limb : {"ArmR", "ArmL", "Head"}) before.push_back(body->Find(limb)->localRotation());
    Seconds(0.3);
    float moved = 0;
    int k = 0;
    // The angles are summed because the pose is not known beforehand, and one moving limb is
    // enough. The limb order must match the loop that filled before, since k pairs the entries by
    // position.
    for (const char* limb : {"ArmR", "ArmL", "Head"}) moved += Quaternion::Angle(before[k++], body->Find(limb)->localRotation());
    EXPECT_GT(moved, 1.f) << "the pose moves";
    // The rotor spins about the helicopter's up axis, its blades level.
    Transform* rotor = GameObject::Find("Helicopter/Body/Rotor")->transform();
    // The rotor's local z axis is the one that points up; 0.99 allows a tilt of about 8 degrees.
    EXPECT_GT(Vector3::Dot(rotor->forward(), Vector3::up()), 0.99f);
    Bounds blades = rotor->GetComponent<MeshRenderer>()->bounds();
    // A wide but flat box means level blades; blades standing on edge would make it tall.
    EXPECT_LT(blades.size().y, 0.5f);
    EXPECT_GT(blades.size().x, 6.f);
    // Resting on its skids: the collider's bottom is where the skids touch the pad.
    auto* heli = GameObject::Find("Helicopter");
    Bounds box = heli->GetComponent<BoxCollider>()->bounds();
    Bounds model = GameObject::Find("Helicopter/Body")->GetComponent<MeshRenderer>()->bounds();
    // Two checks are needed: collider and model must end at the same height, and that height must
    // be the pad's, between -0.03 and 0.07.
    EXPECT_NEAR(box.min().y, model.min().y, 0.03f);
    EXPECT_NEAR(box.min().y, 0.02f, 0.05f) << "on the pad";
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << "not even about the e-brake";
}

TEST_F(FreeDriveSceneTest, BirdsFlyOnGameTime) {
    // Six frozen seconds are longer than the 4.5 that bring a flock below, so a timer running on
    // real time would show up here.
    TimeManager::scale(0);
    Seconds(6);
    EXPECT_FALSE(GameObject::Find("Birds(Clone)")) << "no flock while the game is frozen";
    TimeManager::scale(1);
    Seconds(4.5);
    GameObject* flock = GameObject::Find("Birds(Clone)");
    ASSERT_TRUE(flock);
    Transform* birds = flock->transform()->Find("Flock");
    Vector3 at = birds->position();
    Seconds(2);
    EXPECT_GT((birds->position() - at).magnitude(), 4.f) << "the flock flies on";
}
