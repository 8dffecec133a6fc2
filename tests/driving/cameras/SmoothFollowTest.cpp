#include <gtest/gtest.h>

#include "core/flow/FadeEffect.h"
#include "driving/cameras/SmoothFollow.h"
#include "engine/device/Screen.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

const char* kMissing = "没有这个名字的摄像头.";

SmoothFollowData Preset(const std::string& name, float distance, float height) {
    SmoothFollowData d;
    d.name = name;
    d.distance = distance;
    d.height = height;
    d.rotationDamping = 3;
    d.heightDamping = 2;
    d.positionOffset = Vector3(0, 1, 0);
    return d;
}

class SmoothFollowTest : public enginetest::EngineTest {
protected:
    SmoothFollow* follow = nullptr;
    Transform* anchor = nullptr;
    Transform* car = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data/Resources");
        car = GameObject::Create("Car")->transform();
        car->SetPosition({10, 2, 0});
        car->SetEulerAngles({0, 90, 0});  // heading along +x
        GameObject* rig = GameObject::Create("Follow");
        anchor = GameObject::Create("AnchorPoint")->transform();
        anchor->SetParent(rig->transform(), false);
        follow = rig->AddComponent<SmoothFollow>();
        follow->target = car;
        follow->cameraList = {Preset("Near", 4, 2), Preset("Far", 20, 8), Preset("Near", 99, 99)};
    }
};

TEST_F(SmoothFollowTest, PresetsSwitchByNameAndAMissingNameKeepsTheView) {
    follow->crossWallOffset = Vector3(1, 1, 1);
    follow->ChangeCameraByName("Far");
    EXPECT_EQ(follow->cameraName, "Far");
    EXPECT_FLOAT_EQ(follow->distance, 20);
    EXPECT_FLOAT_EQ(follow->height, 8);
    EXPECT_FLOAT_EQ(follow->heightDamping, 2);
    EXPECT_EQ(follow->positionOffset, Vector3(0, 1, 0));
    EXPECT_EQ(follow->crossWallOffset, Vector3::zero());

    // Two presets share a name: the first is applied, both are replaced.
    follow->ChangeCameraByName("Near");
    EXPECT_FLOAT_EQ(follow->distance, 4);
    follow->FreashCameraData("Near", Preset("Near", 7, 3));
    EXPECT_FLOAT_EQ(follow->cameraList[0].distance, 7);
    EXPECT_FLOAT_EQ(follow->cameraList[2].distance, 7);
    EXPECT_FLOAT_EQ(follow->distance, 4);  // the live view waits for the next change

    for (auto list : {follow->cameraList, std::vector<SmoothFollowData>{}}) {
        follow->cameraList = list;
        Log::Capture log;
        follow->ChangeCameraByName("Nowhere");
        EXPECT_TRUE(log.Contains(kMissing));
        EXPECT_EQ(follow->cameraName, "Near");
        EXPECT_FLOAT_EQ(follow->distance, 4);
    }
}

TEST_F(SmoothFollowTest, AFadedChangeLandsAtBlackAndAFadeInProgressDropsTheNext) {
    Frames(1);
    follow->ChangeCameraByNameWithFade("Far", 0.5f, 0.2f);
    ASSERT_TRUE(FadeEffect::single);
    // A second request while the screen fades stores its preset but starts nothing.
    follow->ChangeCameraByNameWithFade("Near", 0.5f, 0.2f);
    EXPECT_EQ(follow->sfdsave->name, "Near");
    Seconds(0.3);
    EXPECT_EQ(follow->cameraName, "Camera1");
    Seconds(0.4);
    EXPECT_EQ(follow->cameraName, "Near");  // at black the stored preset is the latest
    Seconds(1.5);
    EXPECT_FALSE(FadeEffect::single);

    // A missing name is only noticed when the screen is black.
    Log::Capture log;
    follow->ChangeCameraByNameWithFade("Nowhere", 0.5f, 0);
    Seconds(0.3);
    EXPECT_FALSE(log.Contains(kMissing));
    Seconds(0.4);
    EXPECT_TRUE(log.Contains(kMissing));
    EXPECT_EQ(follow->cameraName, "Near");
}

TEST_F(SmoothFollowTest, TrailsBehindTheHeadingAndEasesTowardIt) {
    follow->ChangeCameraByName("Near");
    Frames(1);  // the first step finds the anchor child
    EXPECT_EQ(follow->AnchorPoint.get(), anchor);
    follow->UpdateCamera(true);
    Transform* self = follow->transform();
    EXPECT_TRUE(Vector3::Approximately(self->position(), Vector3(6, 4, 0), 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(self->forward(), (car->position() - self->position()).normalized(), 1e-3f));
    EXPECT_EQ(anchor->localPosition(), Vector3(0, 1, 0));

    // The car turns to head along +z and climbs: heading and height follow at their damping.
    car->SetEulerAngles({0, 0, 0});
    car->SetPosition({10, 6, 0});
    Frames(1);
    float dt = 1.0f / 60;
    float heading = Mathf::LerpAngle(90, 0, 3 * dt);
    // Eased, but never below half the wanted height over the car: it keeps looking down at it.
    float height = Mathf::Max(Mathf::Lerp(4, 8, 2 * dt), 7.f);
    Vector3 want = car->position() - Quaternion::Euler(0, heading, 0) * Vector3::forward() * 4;
    want.y = height;
    EXPECT_TRUE(Vector3::Approximately(self->position(), want, 1e-3f));
    Seconds(5);
    EXPECT_TRUE(Vector3::Approximately(self->position(), Vector3(10, 8, -4), 1e-2f));

    // Without a wall check the last correction stays; a lost target stops the follow quietly.
    follow->crossWallOffset = Vector3(0, 0, 2);
    Frames(2);
    EXPECT_EQ(follow->crossWallOffset, Vector3(0, 0, 2));
    Destroy(car->gameObject());
    Frames(1);
    Vector3 before = self->position();
    Frames(3);
    EXPECT_EQ(self->position(), before);
}

TEST_F(SmoothFollowTest, RunsInTheChosenStepOnly) {
    follow->ChangeCameraByName("Near");
    follow->updateType = SmoothFollowUpdateType::FixedUpdate;
    Transform* self = follow->transform();
    Frames(1, 0.01);  // shorter than a physics step
    EXPECT_EQ(self->position(), Vector3::zero());
    Frames(2, 0.01);
    EXPECT_NE(self->position(), Vector3::zero());
}

TEST_F(SmoothFollowTest, TheWallCheckPullsTheCameraInFrontOfAWall) {
    SmoothFollowData d = Preset("Walled", 4, 2);
    d.isDetectWall = true;
    d.cullLayer = 1 << 8;
    follow->cameraList.push_back(d);
    follow->ChangeCameraByName("Walled");
    GameObject* wall = GameObject::Create("Wall");
    wall->layer = 8;
    wall->transform()->SetPosition({8, 0, 0});
    wall->AddComponent<BoxCollider>()->SetSize({0.2f, 20, 20});
    Frames(1);
    follow->UpdateCamera(true);  // straight to (6, 4, 0) behind the car, the wall in between

    // The line from the car to the camera's anchor meets the wall's near face at x = 8.1.
    Vector3 car(10, 2, 0), eye(6, 5, 0);
    Vector3 hit = car + (eye - car) * ((10 - 8.1f) / 4);
    Transform* self = follow->transform();
    EXPECT_TRUE(Vector3::Approximately(self->InverseTransformPoint(hit) - Vector3(0, 1, 0), follow->crossWallOffset, 1e-2f));
    Seconds(2);
    EXPECT_TRUE(Vector3::Approximately(anchor->position(), hit, 2e-2f))
        << anchor->position().x << " " << anchor->position().y << " " << anchor->position().z;

    // A wall on a layer the check leaves out does not count: the anchor goes back to its offset.
    wall->layer = 9;
    Seconds(2);
    EXPECT_EQ(follow->crossWallOffset, Vector3::zero());
    EXPECT_TRUE(Vector3::Approximately(anchor->localPosition(), Vector3(0, 1, 0), 1e-2f));
}

}  // namespace
