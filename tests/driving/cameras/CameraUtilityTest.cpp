#include <gtest/gtest.h>

#include "driving/cameras/CameraCullByDistanceWithLayer.h"
#include "driving/cameras/CameraRotation.h"
#include "driving/cameras/OrthoCameraSetter.h"
#include "engine/core/Bounds.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CameraUtilityTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Reset();  // 1280 x 720
    }
};

TEST_F(CameraUtilityTest, OrthoSetterShowsTheCanvasFromTheOrigin) {
    EXPECT_EQ(OrthoCameraSetter::screenSize(), Vector2(0, 0));
    GameObject* go = GameObject::Create("Ortho");
    auto* camera = go->AddComponent<Camera>();
    auto* setter = go->AddComponent<OrthoCameraSetter>();
    Frames(1);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 384);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 10000);
    EXPECT_EQ(go->transform()->position(), Vector3(512, 384, -1500));
    EXPECT_EQ(OrthoCameraSetter::screenSize(), Vector2(1024, 768));
    EXPECT_EQ(setter->camera.get(), camera);
    // The canvas's bottom and top edges are the view's; its middle is the screen's middle.
    EXPECT_NEAR(camera->WorldToViewportPoint({512, 0, 0}).y, 0, 1e-4);
    EXPECT_NEAR(camera->WorldToViewportPoint({512, 768, 0}).y, 1, 1e-4);
    EXPECT_NEAR(camera->WorldToViewportPoint({512, 384, 0}).x, 0.5, 1e-4);

    // A later setter's canvas is the one every setter reports; one without a camera only moves.
    GameObject* other = GameObject::Create("Bare");
    auto* bare = other->AddComponent<OrthoCameraSetter>();
    bare->targetWidth = 200;
    bare->targetHeight = 100;
    Log::Capture log;
    Frames(1);
    EXPECT_EQ(OrthoCameraSetter::screenSize(), Vector2(200, 100));
    EXPECT_EQ(other->transform()->position(), Vector3(100, 50, -1500));
    EXPECT_TRUE(log.Contains("no camera"));
}

TEST_F(CameraUtilityTest, CullDistancesPerLayerReachTheCamera) {
    GameObject* go = GameObject::Create("Cam");
    auto* camera = go->AddComponent<Camera>();
    camera->farClipPlane = 500;
    auto* cull = go->AddComponent<CameraCullByDistanceWithLayer>();
    cull->cullDistance[8] = 40;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[8], 40);
    Bounds far(Vector3(0, 0, 100), Vector3::one());
    EXPECT_FALSE(camera->Sees(far, 8));
    EXPECT_TRUE(camera->Sees(far, 0));  // 0: the far plane decides

    cull->cullDistance[3] = -5;
    cull->FreashData();
    EXPECT_FLOAT_EQ(cull->cullDistance[8], 40);
    EXPECT_FLOAT_EQ(cull->cullDistance[3], 500);
    EXPECT_FLOAT_EQ(cull->cullDistance[0], 500);
    cull->DefaultData();
    EXPECT_FLOAT_EQ(cull->cullDistance[8], 500);
    EXPECT_EQ(cull->cullDistance.size(), 32u);

    // A short list from a scene counts the rest as 0.
    cull->cullDistance = {10};
    cull->ApplyConfugration();
    EXPECT_FLOAT_EQ(camera->layerCullDistances[0], 10);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[8], 0);
}

class CameraRotationTest : public CameraUtilityTest {
protected:
    CameraRotation* orbit = nullptr;
    void SetUp() override {
        CameraUtilityTest::SetUp();
        GameObject* go = GameObject::Create("Pivot");
        orbit = go->AddComponent<CameraRotation>();
    }
    // A drag by (dx, dy) screen pixels with the left button, as the mouse moves.
    void DragBy(float dx, float dy) {
        Vector2 start(640, 360);
        Input::SetMousePosition(start);
        Frames(1);
        Press(start);
        MoveTo(start + Vector2(dx, dy));
        Release(start + Vector2(dx, dy));
    }
};

TEST_F(CameraRotationTest, StartsAtItsAnglesAndDragsTurnIt) {
    orbit->X = 30;
    orbit->Y = 20;
    Frames(1);
    EXPECT_TRUE(Quaternion::Approximately(orbit->transform()->rotation(),
                                          Quaternion::Euler(20, 30, 0), 1e-2f));
    // Right turns the yaw up; a drag up the screen (down in GUI rows) lowers the pitch.
    DragBy(50, 25);
    EXPECT_NEAR(orbit->X, 40, 1e-3);
    EXPECT_NEAR(orbit->Y, 15, 1e-3);
    EXPECT_TRUE(Quaternion::Approximately(orbit->transform()->rotation(), CameraRotation::Orbit(40, 15), 1e-2f));
}

TEST_F(CameraRotationTest, YawWrapsAndPitchStopsAtItsLimits) {
    struct Case {
        float x, y, dx, dy, wantX, wantY;
    } cases[] = {
        {5, 0, -50, 0, 355, 0},     // below 0 wraps into [0, 360)
        {350, 0, 100, 0, 10, 0},    // past 360 too
        {0, 55, 0, -100, 0, 60},    // up to MaxY
        {0, -5, 0, 100, 0, -10},    // down to MinY
    };
    for (const Case& c : cases) {
        orbit->X = c.x;
        orbit->Y = c.y;
        DragBy(c.dx, c.dy);
        EXPECT_NEAR(orbit->X, c.wantX, 1e-3) << c.x << " + " << c.dx;
        EXPECT_NEAR(orbit->Y, c.wantY, 1e-3) << c.y << " + " << c.dy;
    }
}

TEST_F(CameraRotationTest, TheWheelScalesThePivot) {
    Frames(1);
    Input::AddScroll({0, -2});  // two steps toward the player
    Frames(1);
    EXPECT_NEAR(orbit->transform()->localScale().x, 1 / (0.99f * 0.99f), 1e-4);
    Input::AddScroll({0, 2});
    Frames(1);
    EXPECT_NEAR(orbit->transform()->localScale().y, 1, 1e-4);
}

}  // namespace
