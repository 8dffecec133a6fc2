// The garage's showcase: the camera rig turned by drags, the glide to a view, the fire cans and
// the bystanders.
#include <gtest/gtest.h>

#include "core/bus/NotificationCenter.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "garage/showcase/CameraTouchCtrl.h"
#include "garage/showcase/GarageFireCan.h"
#include "garage/showcase/GaragePeopleAI.h"
#include "garage/showcase/ShowCarCameraInfo.h"
#include "garage/showcase/ShowcaseDragArea.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Fixture for the camera rig and the other showcase objects. Screen size and input axes are
// global, so SetUp fixes the first and TearDown clears the second; an axis left set could turn the
// next test's rig.
class ShowcaseTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
    CameraTouchCtrl* MakeRig(int screenWidth = 1280) {
        // The width has to be set before the rig's first frame, because the drag speed is worked
        // out from it.
        Screen::SetSize(screenWidth, 720);
        Input::SetAxisZero("TX");
        Input::SetAxisZero("TY");
        turntable = GameObject::Create("Turntable", scene);
        GameObject* rig = GameObject::Create("Rig", scene);
        auto* ctrl = rig->AddComponent<CameraTouchCtrl>();
        ctrl->lunPan = turntable;
        // The starting pitch of 10 degrees is set before the first frame, and ResetCamera later
        // returns the rig to it.
        ctrl->angle = {10, 0, 0};
        Frames(1);
        return ctrl;
    }
    float TurntableYaw() const { return turntable->transform()->localEulerAngles().y; }
    GameObject* turntable = nullptr;
};

TEST_F(ShowcaseTest, TheDragSpeedFollowsTheScreenWidth) {
    // Speed is 0.5 x 1280 / width, so a drag across the whole screen turns the rig equally far on
    // each: 640 gives 1.0 and 2560 gives 0.25.
    const std::pair<int, float> cases[] = {{1280, 0.5f}, {640, 1.0f}, {2560, 0.25f}};
    for (auto [width, speed] : cases) {
        EXPECT_FLOAT_EQ(MakeRig(width)->speed, speed) << width;
    }
}

TEST_F(ShowcaseTest, PitchStaysInItsRangeAndAHorizontalDragStopsTheTurntable) {
    CameraTouchCtrl* rig = MakeRig();
    Input::SetAxis("TY", -1000);  // a long drag down tilts up to the top of the range
    Seconds(1);
    EXPECT_FLOAT_EQ(rig->angle.x, 80);
    Input::SetAxis("TY", 1000);
    Seconds(1);
    EXPECT_FLOAT_EQ(rig->angle.x, 5);
    Input::SetAxis("TY", 0);

    float before = TurntableYaw();
    Seconds(1);
    EXPECT_NEAR(TurntableYaw() - before, 3, 0.2);  // spins by itself at 3 degrees a second
    Input::SetAxis("TX", 40);
    // Sampled again because the turntable turned during the last second; from here it must hold
    // still while TX is not zero.
    before = TurntableYaw();
    Seconds(1);
    EXPECT_NEAR(TurntableYaw(), before, 1e-3);
    EXPECT_NEAR(rig->angle.y, 20, 0.5);  // 40 x 0.5 degrees in one second
}

TEST_F(ShowcaseTest, ALimitedYawReversesTheSpinAtItsEndsButAFullTurnNeverClamps) {
    CameraTouchCtrl* rig = MakeRig();
    // 2000 x 0.5 is 1000 degrees in the second, well past a full turn, so a clamp at 360 would
    // show.
    Input::SetAxis("TX", 2000);
    Seconds(1);
    EXPECT_GT(rig->angle.y, 360);  // (0, 360): free
    EXPECT_FLOAT_EQ(rig->autoRotationSpeed, 3);

    // The axis is still held, so a yaw far over 360 is pulled back to the upper end, 30, and the
    // spin changes sign from 3 to -3.
    rig->horizontalAngleLimit = {-30, 30};
    Seconds(0.1);
    EXPECT_FLOAT_EQ(rig->angle.y, 30);
    EXPECT_FLOAT_EQ(rig->autoRotationSpeed, -3);
}

TEST_F(ShowcaseTest, TheViewFollowsSmoothlyAndResetCameraSnapsBack) {
    CameraTouchCtrl* rig = MakeRig();
    Input::SetAxis("TX", 20);
    Frames(1);
    const float first = rig->nowAngle.y;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, rig->angle.y);  // smoothed toward the wanted angle
    Seconds(1);
    Input::SetAxis("TX", 0);
    Seconds(2);
    EXPECT_NEAR(rig->nowAngle.y, rig->angle.y, 0.01);
    EXPECT_NEAR(rig->transform()->localEulerAngles().y, rig->angle.y, 0.01);

    // The reset writes both the wanted and the smoothed angle, so no frame has to pass before the
    // checks.
    NotificationCenter::DefaultCenter()->PostNotification(nullptr, "ResetCamera");
    EXPECT_EQ(rig->angle, (Vector3{10, 0, 0}));
    EXPECT_EQ(rig->nowAngle, (Vector3{10, 0, 0}));
}

// The pointer dragged across the touch area turns the rig through the "TX" axis.
TEST_F(ShowcaseTest, ADragOnTheTouchAreaTurnsTheRig) {
    CameraTouchCtrl* rig = MakeRig();
    GameObject* canvas = GameObject::Create("Canvas", scene);
    RectTransform::Ensure(canvas);
    canvas->AddComponent<Canvas>();
    GameObject* area = GameObject::Create("TouchArea", scene);
    auto* rt = RectTransform::Ensure(area);
    area->transform()->SetParent(canvas->transform(), false);
    // Anchors at opposite corners with no extra size stretch the area over the whole canvas, so
    // the pointer positions used below fall on it.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    area->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));
    area->AddComponent<ShowcaseDragArea>();
    Frames(1);
    Input::SetMousePosition({300, 360});
    Input::SetMouseButton(0, true);
    // The press gets a frame of its own, so the moves after it count as a drag from x = 300;
    // thirty steps of 20 end at 900, still inside the 1280 wide screen.
    Frames(1);
    for (int i = 1; i <= 30; ++i) {
        Input::SetMousePosition({300.0f + 20.0f * i, 360});
        Frames(1);
    }
    EXPECT_GT(Input::GetAxis("TX"), 0.1f);
    EXPECT_GT(rig->angle.y, 20);
    Input::SetMouseButton(0, false);
    Frames(2);
    EXPECT_EQ(Input::GetAxis("TX"), 0);
    const float after = rig->angle.y;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rig->angle.y, after);
}

TEST_F(ShowcaseTest, EnablingAViewGlidesTheMainCameraToIt) {
    GameObject* cam = GameObject::Create("Main Camera", scene);
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->SetLocalPosition({0, 1, -10});
    GameObject* view = GameObject::Create("CloseView", scene);
    // Kept inactive until the target and time are set, since enabling the view is what starts the
    // glide.
    view->SetActive(false);
    auto* info = view->AddComponent<ShowCarCameraInfo>();
    info->targetPosition = {2, 1.5f, -6};
    info->time = 1;
    view->SetActive(true);
    Seconds(0.5);
    Vector3 mid = cam->transform()->localPosition();
    EXPECT_GT(mid.x, 0.2f);
    EXPECT_LT(mid.x, 2);
    // 1.1 s in all, just past the glide's 1 s.
    Seconds(0.6);
    EXPECT_NEAR(cam->transform()->localPosition().x, 2, 1e-3);
    EXPECT_NEAR(cam->transform()->localPosition().z, -6, 1e-3);
}

TEST_F(ShowcaseTest, FireCansBurstOnPlayFire) {
    GameObject* go = GameObject::Create("FireCans", scene);
    auto* fire = go->AddComponent<GarageFireCan>();
    for (int i = 0; i < 2; ++i) {
        GameObject* flame = GameObject::Create("Flame", scene);
        // Inactive until playOnAwake is cleared; a flame that woke with it on could already be
        // playing before the notification.
        flame->SetActive(false);
        auto* p = flame->AddComponent<ParticleSystem>();
        p->main.playOnAwake = false;
        flame->SetActive(true);
        fire->list.emplace_back(p);
    }
    SoundGroups::Reset();
    Frames(1);
    EXPECT_FALSE(fire->list[0]->isPlaying());
    NotificationCenter::DefaultCenter()->PostNotification(nullptr, "PlayFire");
    EXPECT_TRUE(fire->list[0]->isPlaying());
    EXPECT_TRUE(fire->list[1]->isPlaying());
    EXPECT_EQ(SoundGroups::History(), (std::vector<std::string>{"Fireball"}));
}

TEST_F(ShowcaseTest, ABystanderHoldsOneGestureAndFacesAwayFromTheCamera) {
    GameObject* cam = GameObject::Create("Main Camera", scene);
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 2, -10});
    GameObject* figure = GameObject::Create("Bystander", scene);
    figure->transform()->SetPosition({5, 0, 0});
    auto* animator = figure->AddComponent<Animator>();
    auto* ai = figure->AddComponent<GaragePeopleAI>();
    Frames(2);
    int on = 0;
    for (const auto& p : ai->AnimParameters) on += animator->GetBool(p);
    EXPECT_EQ(on, 1);
    // With the camera at x 0, z -10 and the figure at x 5, z 0, away is along (5, 10), of length
    // sqrt(125): about 0.447 and 0.894. The camera's height of 2 is left out, so y is 0.
    Vector3 f = figure->transform()->forward();
    EXPECT_NEAR(f.y, 0, 1e-4);
    EXPECT_NEAR(f.x, 5 / std::sqrt(125.0f), 1e-3);
    EXPECT_NEAR(f.z, 10 / std::sqrt(125.0f), 1e-3);

    // A direction of -1 turns the figure round to face the camera, so x changes sign.
    ai->direction = -1;
    Seconds(0.2);
    EXPECT_NEAR(figure->transform()->forward().x, -5 / std::sqrt(125.0f), 1e-3);
    // Over time it changes gestures, one at a time.
    for (int i = 0; i < 10; ++i) {
        // Sampled once a second, whichever gesture is on. Exactly one flag must be set, so the old
        // one has to be cleared when a new one is chosen.
        Seconds(1);
        on = 0;
        for (const auto& p : ai->AnimParameters) on += animator->GetBool(p);
        EXPECT_EQ(on, 1);
    }
}

}  // namespace
