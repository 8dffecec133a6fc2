/*
 * Checks how a camera maps points between world, screen and viewport, how its rays run, and which
 * cameras count as main and in what order they are drawn. The expected numbers are pixels on the
 * 1280 x 720 screen set by the fixture. Several tests send a point through and back, or aim a ray
 * at a known target.
 */
#include <gtest/gtest.h>

#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The screen size is shared state and one test turns it to portrait, so it is put back
        // before each test.
        Screen::Reset();  // 1280 x 720
    }
    Camera* MakeCamera(Vector3 position, Vector3 euler = Vector3::zero(), const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create("Cam");
        go->tag = tag;
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenPointsFollowTheViewAndComeBackToTheSameWorldPoint) {
    Camera* cam = MakeCamera({0, 1, -10});
    // Straight ahead is the middle of the screen, z the distance in front.
    Vector3 ahead = cam->WorldToScreenPoint({0, 1, 5});
    EXPECT_NEAR(ahead.x, 640, 1e-3);
    EXPECT_NEAR(ahead.y, 360, 1e-3);
    EXPECT_NEAR(ahead.z, 15, 1e-4);
    // Right is right and up is up on screen.
    EXPECT_GT(cam->WorldToScreenPoint({2, 1, 5}).x, 640);
    EXPECT_GT(cam->WorldToScreenPoint({0, 3, 5}).y, 360);
    // The top edge of a 60 degree view at distance d is d * tan(30) above the axis.
    float d = 15, top = d * std::tan(30 * Mathf::Deg2Rad);
    // d is 15, from z = -10 to z = 5, so top is about 8.66 and the point at y = 9.66 lands on the
    // upper edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 1 + top, 5}).y, 720, 0.05);

    cam->transform()->SetEulerAngles({10, 35, 0});
    for (Vector3 p : {Vector3(3, -2, 8), Vector3(-5, 4, 20), Vector3(0.5f, 1, -3)}) {
        Vector3 s = cam->WorldToScreenPoint(p);
        // Points that are not in front of the camera are passed over.
        if (s.z <= 0) continue;
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_TRUE(Vector3::Approximately(back, p, 1e-3f)) << back.x << " " << back.y << " " << back.z;
        Vector3 v = cam->WorldToViewportPoint(p);
        EXPECT_TRUE(Vector3::Approximately(cam->ViewportToWorldPoint(v), p, 1e-3f));
    }
}

TEST_F(CameraTest, RaysLeaveTheNearPlaneThroughThePixel) {
    Camera* cam = MakeCamera({2, 0, -4}, {0, -20, 0});
    Vector3 target(1, 1.5f, 6);
    Vector3 s = cam->WorldToScreenPoint(target);
    Ray ray = cam->ScreenPointToRay(s);
    // Measured from the ray's origin and not from the camera, because the ray starts on the near
    // plane.
    Vector3 toTarget = target - ray.origin;
    EXPECT_NEAR(Vector3::Angle(ray.direction, toTarget), 0, 0.05);
    // The origin lies on the near plane.
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane, 1e-3);

    cam->orthographic = true;
    // A pixel far from the middle: orthographic rays are parallel, so it still points straight
    // forward.
    Ray flat = cam->ScreenPointToRay({100, 50, 0});
    EXPECT_TRUE(Vector3::Approximately(flat.direction, cam->transform()->forward(), 1e-4f));
}

TEST_F(CameraTest, OrthographicViewSpansItsSizeTimesTheAspectOfItsRect) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->orthographic = true;
    cam->orthographicSize = 5;
    // The half height is 5 and the half width 5 * 1280 / 720, about 8.89, so this is the top right
    // corner.
    Vector3 corner = cam->WorldToScreenPoint({5 * 1280.0f / 720, 5, 0});
    EXPECT_NEAR(corner.x, 1280, 1e-2);
    EXPECT_NEAR(corner.y, 720, 1e-2);
    // The right half of the screen: half as wide, placed from x = 640.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_NEAR(cam->aspect(), 640.0f / 720, 1e-5);
    // The rect begins at 640 and is 640 wide, so its middle is 640 + 320 = 960.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 960, 1e-2);
    cam->SetAspect(2);
    // With an aspect of 2 the half width is 10, so x = 10 is the right edge.
    EXPECT_NEAR(cam->WorldToViewportPoint({10, 5, 0}).x, 1, 1e-4);
    cam->ResetAspect();
    Screen::SetSize(720, 1280);  // turned to portrait: the aspect follows
    EXPECT_NEAR(cam->aspect(), 360.0f / 1280, 1e-5);
}

TEST_F(CameraTest, MainCameraAndDrawingOrder) {
    Camera* ui = MakeCamera({0, 0, 0}, {}, "Untagged");
    ui->depth = 5;
    Camera* first = MakeCamera({0, 0, 0});
    first->depth = 1;
    Camera* second = MakeCamera({0, 0, 0});
    second->depth = -1;
    // The main camera carries the MainCamera tag, so ui is passed over although its depth is
    // highest. The drawing order goes by rising depth: -1, 1, 5.
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, first, ui}));
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    // The one camera left is untagged, so there is no main camera, though it is still listed for
    // drawing.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui}));
    Destroy(ui->gameObject());
    Frames(1);
    EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
