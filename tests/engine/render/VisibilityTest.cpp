#include <gtest/gtest.h>

#include "engine/core/Registration.h"
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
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

// Writes its object's name when seen, for the order objects hear in.
class SightOrder : public Behaviour {
public:
    static inline std::vector<std::string> heard;
    void OnBecameVisible() override { heard.push_back(gameObject()->name); }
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

// Kept bounds are worked out again after any change above them or to the mesh.
TEST_F(VisibilityTest, WorldBoundsFollowTheParentTheMeshAndItsEdits) {
    GameObject* parent = GameObject::Create("Parent");
    box->transform()->SetParent(parent->transform());
    EXPECT_EQ(renderer->bounds(), Bounds({0, 0, 5}, {1, 1, 1}));
    parent->transform()->SetPosition({1, 0, 0});
    EXPECT_EQ(renderer->bounds(), Bounds({1, 0, 5}, {1, 1, 1}));
    parent->transform()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(renderer->bounds(), Bounds({1, 0, 10}, {2, 2, 2}));
    box->transform()->SetParent(nullptr, false);  // the local values stay: the parent's part goes
    EXPECT_EQ(renderer->bounds(), Bounds({0, 0, 5}, {1, 1, 1}));

    auto* filter = box->GetComponent<MeshFilter>();
    filter->SetSharedMesh(Primitives::Get(PrimitiveType::Plane));
    EXPECT_EQ(renderer->bounds().size().x, 10);
    Mesh* own = filter->mesh();
    std::vector<Vector3> wider = own->vertices();
    for (Vector3& v : wider) v.x *= 3;
    own->SetVertices(wider);
    EXPECT_EQ(renderer->bounds().size().x, 30);
    // Seen from the side once the mesh reaches into view.
    box->transform()->SetPosition({18, 0, 5});
    Frames(1);
    EXPECT_TRUE(renderer->isVisible());
}

// Leaving an enabled list swaps the last member into the gap; callers still meet the members in
// the order they were enabled: visibility callbacks, lights, projectors, equal-depth cameras.
TEST_F(VisibilityTest, EnabledListsKeepTheEnablingOrderAfterMembersLeave) {
    SightOrder::heard.clear();
    std::vector<Ref<GameObject>> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        GameObject* go = Primitives::CreateObject(PrimitiveType::Cube);
        go->name = name;
        go->transform()->SetPosition({0, 0, -5});  // behind the camera
        go->AddComponent<SightOrder>();
        go->AddComponent<Light>();
        go->AddComponent<Projector>();
        auto* own = go->AddComponent<Camera>();
        own->depth = 1;
        own->cullingMask = 0;  // only the test's camera sees
        objects.emplace_back(go);
    }
    Frames(1);
    auto names = [](const auto& members) {
        std::string out;
        for (auto* m : members) out += m->gameObject()->name;
        return out;
    };
    auto leaveAndComeBack = [&](auto* member) {
        member->SetEnabled(false);
        member->SetEnabled(true);
    };
    for (int i : {1, 0}) {
        leaveAndComeBack(objects[i]->GetComponent<MeshRenderer>());
        leaveAndComeBack(objects[i]->GetComponent<Light>());
        leaveAndComeBack(objects[i]->GetComponent<Projector>());
        leaveAndComeBack(objects[i]->GetComponent<Camera>());
    }
    Destroy(objects[2]);
    Frames(1);
    for (auto& go : objects)
        if (go) go->transform()->SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_EQ(SightOrder::heard, (std::vector<std::string>{"d", "b", "a"}));
    auto renderers = Renderer::All();
    std::erase(renderers, renderer);
    EXPECT_EQ(names(renderers), "dba");
    EXPECT_EQ(names(Light::allLights()), "dba");
    EXPECT_EQ(names(Projector::allProjectors()), "dba");
    auto cameras = Camera::allCameras();
    std::erase(cameras, camera);
    EXPECT_EQ(names(cameras), "dba");
}

}  // namespace

ENGINE_COMPONENT(SightProbe)
ENGINE_COMPONENT(SightOrder)
