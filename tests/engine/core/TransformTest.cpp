/*
 * Checks how transforms combine parent and child poses, and how hierarchy changes affect paths,
 * sibling order and lookup by name. A test builds its own few game objects on the engine fixture,
 * moves or links them, then reads world and local values back. Poses are compared within a
 * tolerance because they pass through floating-point rotations.
 */
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TransformTest : public enginetest::EngineTest {};

// The limit is strict, and angles are compared as plain numbers, so 359.99 and 0 count as far
// apart.
bool NearPos(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return Vector3::Distance(a, b) < eps; }

TEST_F(TransformTest, WorldPoseThroughParents) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetParent(parent->transform(), false);
    // The local offset is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by the parent's 10
    // to reach x = 12.
    child->transform()->SetLocalPosition({0, 0, 1});
    // Left-handed, Y up: turning 90 degrees about Y sends forward to the right.
    EXPECT_TRUE(NearPos(child->transform()->position(), {12, 0, 0}));
    EXPECT_TRUE(NearPos(parent->transform()->TransformDirection(Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(NearPos(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(NearPos(child->transform()->lossyScale(), {2, 2, 2}));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({5, 5, 5});
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 2, 3});
    // Without the second argument the world pose stays, so the local x becomes 1 - 5 = -4.
    a->transform()->SetParent(parent->transform());
    EXPECT_TRUE(NearPos(a->transform()->position(), {1, 2, 3}));
    EXPECT_TRUE(NearPos(a->transform()->localPosition(), {-4, -3, -2}));
    GameObject* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({1, 2, 3});
    // Passing false keeps the local values instead, so the world x becomes 5 + 1 = 6.
    b->transform()->SetParent(parent->transform(), false);
    EXPECT_TRUE(NearPos(b->transform()->position(), {6, 7, 8}));
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    GameObject* go = GameObject::Create("r");
    // Negative angles come back one full turn higher: -30 + 360 = 330 and -90 + 360 = 270.
    go->transform()->SetLocalEulerAngles({-30, -90, 0});
    EXPECT_TRUE(NearPos(go->transform()->localEulerAngles(), {330, 270, 0}, 1e-3f));
}

TEST_F(TransformTest, HierarchyOrderFindAndSiblings) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    panel->transform()->SetParent(root->transform());
    a->transform()->SetParent(panel->transform());
    b->transform()->SetParent(panel->transform());
    EXPECT_EQ(root->transform()->Find("Panel/B"), b->transform());
    EXPECT_EQ(root->transform()->Find("Panel/C"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/A"), a);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(panel->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetPath(), "Canvas/Panel/A");
    // A parent cannot go under its own child.
    Log::Capture cap;
    // Accepting this would close a loop through Canvas, Panel and A, so root must stay without a
    // parent.
    root->transform()->SetParent(a->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr);
    // Inactive objects are not found by name.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    // The search starts at the object itself, and true lets it succeed under the inactive Panel.
    EXPECT_EQ(a->GetComponentInParent<Transform>(true), a->transform());
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
    GameObject* go = GameObject::Create("eye");
    go->transform()->SetPosition({0, 0, 0});
    go->transform()->LookAt(Vector3{10, 0, 0});
    EXPECT_TRUE(NearPos(go->transform()->forward(), Vector3::right()));
}

}  // namespace
