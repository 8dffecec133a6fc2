#include <gtest/gtest.h>

#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SightProbe : public Behaviour {
public:
    int seen = 0, lost = 0;
    void OnBecameVisible() override { ++seen; }
    void OnBecameInvisible() override { ++lost; }
};

class VisibilityTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* c = GameObject::Create("Cam");
        camera = c->AddComponent<Camera>();
        box = Primitives::CreateObject(PrimitiveType::Cube);
        box->transform()->SetPosition({0, 0, 5});
        probe = box->AddComponent<SightProbe>();
        renderer = box->GetComponent<MeshRenderer>();
    }
    Camera* camera = nullptr;
    GameObject* box = nullptr;
    SightProbe* probe = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(VisibilityTest, ObjectsHearWhenACameraStartsAndStopsSeeingThem) {
    Frames(1);
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_EQ(probe->seen, 1);
    Frames(3);
    EXPECT_EQ(probe->seen, 1);  // once per change, not per frame

    box->transform()->SetPosition({0, 0, -5});  // behind the camera
    Frames(1);
    EXPECT_FALSE(renderer->isVisible());
    EXPECT_EQ(probe->lost, 1);

    box->transform()->SetPosition({30, 0, 5});  // far off to the side
    Frames(1);
    EXPECT_EQ(probe->seen, 1);
    // A big enough object is seen although its centre is outside the view.
    box->transform()->SetLocalScale({52, 1, 1});
    Frames(1);
    EXPECT_EQ(probe->seen, 2);
}

TEST_F(VisibilityTest, LayersCullDistancesAndSwitchedOffRenderersAreNotSeen) {
    Frames(1);
    ASSERT_EQ(probe->seen, 1);
    box->layer = 8;
    camera->cullingMask = ~(1 << 8);
    Frames(1);
    EXPECT_EQ(probe->lost, 1);
    camera->cullingMask = -1;
    camera->layerCullDistances[8] = 3;  // the box's near face is 4.5 away
    Frames(1);
    EXPECT_EQ(probe->seen, 1);
    camera->layerCullDistances[8] = 5;
    Frames(1);
    EXPECT_EQ(probe->seen, 2);

    renderer->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(renderer->isVisible());
    EXPECT_EQ(probe->lost, 2);
    renderer->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(probe->seen, 3);

    camera->SetEnabled(false);  // no camera, nothing seen
    Frames(1);
    EXPECT_EQ(probe->lost, 3);
    // An object switched off while seen hears nothing: its components are asleep.
    camera->SetEnabled(true);
    Frames(1);
    box->SetActive(false);
    Frames(1);
    EXPECT_EQ(probe->lost, 3);
    EXPECT_FALSE(renderer->isVisible());
}

}  // namespace

ENGINE_COMPONENT(SightProbe)
