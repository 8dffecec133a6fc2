// Placement tools, positions in and positions out.
#include <gtest/gtest.h>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "tests/support/EngineFixture.h"
#include "world/tools/SetGroundPosition.h"
#include "world/tools/TransformTools.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure reports the component that is off. The tolerance of 1e-3
// absorbs the float rounding that rotations and ray hits bring in, and the label tells table rows
// apart.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

class PlacementToolsTest : public enginetest::EngineTest {
protected:
    // The position is the middle of the box, so its top lies at centre.y plus half of size.y. A
    // centre of -0.5 with a height of 1 puts the surface at 0.
    GameObject* Slab(const char* name, Vector3 centre, Vector3 size, bool trigger = false) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(centre);
        auto* c = g->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return g;
    }
    // Sets the layers and the reach but leaves positionType and upOffset at their defaults. The
    // 0.05 in the ground probe's expected heights is that default upOffset, so a test that wants
    // exact contact has to set it to 0.
    SetGroundPosition* Grounded(const char* name, Vector3 at, int reach = 1) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* s = g->AddComponent<SetGroundPosition>();
        s->groundLayer = Physics::AllLayers;
        s->groundDetectOffset = reach;
        return s;
    }
};

TEST_F(PlacementToolsTest, SnappingGoesToTheNearestStepAndHalvesTowardZero) {
    struct Case { float in, unit, out; };
    // The value is counted in steps, rounded and scaled back. 11 by 3 is 3.67 steps, so 4 steps
    // and 12; 1.25 by 0.5 is 2.5 steps, a half, which drops to 2 steps and gives 1. A unit of zero
    // or below returns the input unchanged, so there is no division by zero to handle.
    for (const Case& c : {Case{2.5f, 1, 2}, {-2.5f, 1, -2}, {2.6f, 1, 3}, {-2.6f, 1, -3}, {0.49f, 1, 0}, {-0.51f, 1, -1},
                          {1.25f, 0.5f, 1}, {-1.25f, 0.5f, -1}, {11, 3, 12}, {10, 3, 9}, {-10, 3, -9}, {7.3f, 0, 7.3f},
                          {7.3f, -1, 7.3f}})
        EXPECT_FLOAT_EQ(SnapTransformValue::snapFloat(c.in, c.unit), c.out) << c.in << " by " << c.unit;

    auto* snap = GameObject::Create("Post")->AddComponent<SnapTransformValue>();
    snap->transform()->SetLocalPosition({2.5f, 1.7f, -3.8f});
    snap->transform()->SetLocalEulerAngles({0, 52, 0});
    // The zero on y switches snapping off for that axis: y stays at 1.7 and a warning names it. On
    // z, -3.8 is 7.6 half steps below zero, which rounds to 8 and gives -4.
    snap->localPositionSnapUnit = {1, 0, 0.5f};
    snap->localRotationSnapUnit = {15, 15, 15};
    snap->localScaleSnapUnit = {0.5f, 0.5f, 0.5f};
    // The capture has to exist before SnapValue runs, or the warning checked below would not be in
    // it.
    Log::Capture log;
    snap->SnapValue();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no position snapping on y"));
    ExpectNear(snap->transform()->localPosition(), {2, 1.7f, -4}, "position");
    // 52 degrees is 3.47 steps of 15, so 3 steps and 45.
    EXPECT_NEAR(snap->transform()->localEulerAngles().y, 45, 1e-3f);
    ExpectNear(snap->transform()->localScale(), {1, 1, 1}, "scale");
}

TEST_F(PlacementToolsTest, GridLaysOutActiveChildrenInLayers) {
    auto* grid = GameObject::Create("Lot")->AddComponent<GridSetPosition>();
    grid->Reset();
    grid->startPosition = {1, 0, 1};
    grid->offset = {10, 3, 20};
    // Five columns by two rows make a layer of ten. Slot i has column i % 5, row (i / 5) % 2 and
    // layer i / 10, and these scale offset.x, offset.z and offset.y. Slot 7 is column 2, row 1,
    // hence (1 + 20, 0, 1 + 20); slot 11 is column 1 of the second layer, hence (11, 3, 1).
    grid->columnCount = 5;
    grid->rowCount = 2;
    grid->executeInEditModeFlag = true;
    std::vector<Transform*> kids;
    for (int i = 0; i < 12; ++i) {
        GameObject* c = GameObject::Create("Car" + std::to_string(i));
        c->transform()->SetParent(grid->transform());
        // Starts the children at a height that no slot has, so a layout that left y alone would
        // show.
        c->transform()->SetLocalPosition({0, 7, 0});
        kids.push_back(c->transform());
    }
    // Children are out of place until a frame has run; after it the same check has to report
    // false, or the grid would sort again without need.
    EXPECT_TRUE(grid->CheckNeedSortPosition());
    Frames(1);
    EXPECT_FALSE(grid->CheckNeedSortPosition());
    struct Case { int child; Vector3 at; };
    for (const Case& c : {Case{0, {1, 0, 1}}, {4, {41, 0, 1}}, {7, {21, 0, 21}}, {10, {1, 3, 1}}, {11, {11, 3, 1}}})
        ExpectNear(kids[c.child]->localPosition(), c.at, ("child " + std::to_string(c.child)).c_str());

    // One child fewer: the rest close the gap in the next frame.
    kids[2]->gameObject()->SetActive(false);
    // Slots count active children, not child indices. With child 2 off, child 3 takes slot 2 at x
    // = 1 + 20, and child 11 moves from slot 11 to slot 10, the first of the upper layer.
    Frames(1);
    ExpectNear(kids[3]->localPosition(), {21, 0, 1}, "after the gap");
    ExpectNear(kids[11]->localPosition(), {1, 3, 1}, "last");

    // With the height ignored, x and z still come from the slot while y stays what the child had.
    // Child 11 is in slot 10, so it returns to x = 1, z = 1 and keeps its 9 instead of the layer's
    // 3.
    grid->ignoreHeight = true;
    grid->offset = {10, 3, 30};
    kids[11]->SetLocalPosition({0, 9, 0});
    Frames(1);
    ExpectNear(kids[11]->localPosition(), {1, 9, 1}, "own height");

    // Zero columns leave no valid slot. The layout has to refuse this without flooding the log,
    // which is why three frames run against an expected single entry.
    grid->columnCount = 0;
    Log::Capture log;
    Frames(3);
    EXPECT_EQ(log.Entries().size(), 1u);  // reported once, nothing moved
    ExpectNear(kids[11]->localPosition(), {1, 9, 1}, "kept");
}

TEST_F(PlacementToolsTest, AdjustmentsBySpacePropertyAndCalculation) {
    using S = TransformAdjust::TransformAdjustSpace;
    using P = TransformAdjust::TransformProperties;
    using C = TransformAdjust::TransformAdjustCalculation;
    // The world flag says in which space the result is read back, independent of the space the
    // adjustment works in. Scale is read as local scale whatever the flag says.
    struct Case { const char* what; S space; P property; C calc; Vector3 value; bool world; Vector3 expected; };
    // The object sits at local (1, 0, 0) under a parent at (10, 0, 0), both turned 90 degrees about y.
    const Case cases[] = {
        {"world move", S::World, P::Position, C::Addition, {0, 0, 1}, true, {10, 0, 0}},
        {"own-axes move", S::Self, P::Position, C::Addition, {1, 0, 0}, true, {9, 0, -1}},
        {"local move", S::Local, P::Position, C::Addition, {1, 0, 0}, false, {2, 0, 0}},
        {"world set", S::World, P::Position, C::SetValue, {5, 5, 5}, true, {5, 5, 5}},
        {"local multiply", S::Self, P::Position, C::multiply, {3, 1, 1}, false, {3, 0, 0}},
        {"scale add", S::World, P::Scale, C::Addition, {1, 1, 1}, false, {2, 2, 2}},
        {"scale multiply", S::World, P::Scale, C::multiply, {2, 3, 4}, false, {2, 3, 4}},
        {"world turn", S::World, P::Rotaition, C::Addition, {0, 90, 0}, true, {0, 270, 0}},
        {"local set turn", S::Local, P::Rotaition, C::SetValue, {0, 30, 0}, false, {0, 30, 0}},
    };
    // The object starts at world (10, 0, -1), because the parent's quarter turn carries local +x
    // to world -z. Its own world turn is 180 degrees, so its own +x points along world -x and the
    // own-axes move ends at (9, 0, -1). The world turn adds 90 to that 180 and gives 270.
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetPosition({10, 0, 0});
        parent->transform()->SetEulerAngles({0, 90, 0});
        auto* a = GameObject::Create("Thing")->AddComponent<TransformAdjust>();
        // Attaching with false keeps the local values rather than the world pose. The local
        // position and angles set next then fully define the start.
        a->transform()->SetParent(parent->transform(), false);
        a->transform()->SetLocalPosition({1, 0, 0});
        a->transform()->SetLocalEulerAngles({0, 90, 0});
        a->targetSpace = c.space;
        a->targetProperties = c.property;
        a->targetCaculation = c.calc;
        a->adjustValue = c.value;
        a->Adjust();
        Transform* t = a->transform();
        // Nested choice by property first, then by space; a row whose flag does not match its
        // expected vector would compare values from two different spaces.
        Vector3 got = c.property == P::Position   ? (c.world ? t->position() : t->localPosition())
                      : c.property == P::Scale    ? t->localScale()
                      : c.world                   ? t->eulerAngles()
                                                  : t->localEulerAngles();
        ExpectNear(got, c.expected, c.what);
        DestroyImmediate(parent);
    }
}

TEST_F(PlacementToolsTest, RandomAdjustmentDrawsInsideItsRange) {
    auto* r = GameObject::Create("Rock")->AddComponent<TransformAdjustRandom>();
    r->targetProperties = TransformAdjust::TransformProperties::Scale;
    r->targetCaculation = TransformAdjust::TransformAdjustCalculation::SetValue;
    // Start and end agree on y, so that axis has no freedom and must come out as exactly 2, while
    // x and z may fall anywhere within their bounds.
    r->randomStartValue = {1, 2, 3};
    r->randomEndValue = {1.5f, 2, 4};
    Frames(1);  // adjusts when the scene starts
    Vector3 s = r->transform()->localScale();
    // The draw is stored in adjustValue before it is applied. Under SetValue the scale must
    // therefore equal it exactly, which also shows that both come from one draw.
    EXPECT_EQ(s, r->adjustValue);
    EXPECT_TRUE(s.x >= 1 && s.x <= 1.5f && s.y == 2 && s.z >= 3 && s.z <= 4) << s.x << " " << s.y << " " << s.z;
}

TEST_F(PlacementToolsTest, GroundProbeByPositionType) {
    using G = SetGroundPosition::GroundPositionType;
    // The ground's surface is at 0. The shelf covers x and z from -1 to 1 only, so the rows that
    // start at x = 5 have nothing above them.
    Slab("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Slab("Shelf", {0, 0.9f, 0}, {2, 0.2f, 2});       // top at 1.0, within reach above
    Slab("Mist", {0, 0.3f, 0}, {2, 0.2f, 2}, true);  // a trigger in between
    struct Case { G type; Vector3 from; float y; };
    // From 0.5 a reach of 1 finds both the shelf top at 1 and the ground at 0, and Both settles on
    // the shelf. A probe that finds nothing keeps its height but still gains the 0.05: Higher at x
    // = 5 ends at 0.55, and a start at height 5, too far above the ground, ends at 5.05. If the
    // trigger counted, Lower would stop on its top at 0.4 instead of reaching 0.
    for (const Case& c : {Case{G::Both, {0, 0.5f, 0}, 1.05f}, {G::Lower, {0, 0.5f, 0}, 0.05f}, {G::Higher, {0, 0.5f, 0}, 1.05f},
                          {G::Both, {5, 0.5f, 0}, 0.05f}, {G::Higher, {5, 0.5f, 0}, 0.55f}, {G::Both, {5, 5, 0}, 5.05f}}) {
        auto* s = Grounded("Sign", c.from);
        s->positionType = c.type;
        s->SetTOGround();
        EXPECT_NEAR(s->transform()->position().y, c.y, 1e-3f) << static_cast<int>(c.type) << " from " << c.from.x << ", " << c.from.y;
        // A failed probe must not switch the object off either; two of the rows find no ground.
        EXPECT_TRUE(s->gameObject()->activeSelf());
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(PlacementToolsTest, StackedObjectsGroundTheLowerOneFirst) {
    Slab("Ground", {0, -0.5f, 0}, {20, 1, 20});
    // Without the check the cone lands on the crate where it hangs: 3 plus half a box is 3.5. With
    // it, the crate is grounded first and drops to 0, so the cone follows to 0.5. SetTOGround is
    // called on the cone alone, so any move of the crate comes from the check.
    for (bool check : {false, true}) {
        auto* lower = Grounded("Crate", {0, 3, 0}, 5);
        lower->upOffset = 0;
        lower->gameObject()->AddComponent<BoxCollider>();
        auto* upper = Grounded("Cone", {0, 4.2f, 0}, 5);
        upper->upOffset = 0;
        upper->checkGroudObject = check;
        // The cone now has a box of its own around its position. The expected heights hold only if
        // the probe does not take that box for ground.
        upper->gameObject()->AddComponent<BoxCollider>();
        upper->SetTOGround();
        EXPECT_NEAR(lower->transform()->position().y, check ? 0 : 3, 1e-3f);
        EXPECT_NEAR(upper->transform()->position().y, check ? 0.5f : 3.5f, 1e-3f);
        // Both go at once, before the next pass. A crate left over from the first pass would be
        // ground for the second.
        DestroyImmediate(lower->gameObject());
        DestroyImmediate(upper->gameObject());
    }
}

TEST_F(PlacementToolsTest, CentreIsTheMiddleOfTheBox) {
    auto* track = GameObject::Create("Centre")->AddComponent<TransformCenterPositionTrack>();
    track->Reset();
    track->transform()->SetPosition({7, 7, 7});
    // With an empty list there is no box to take the middle of, so the object has to stay where it
    // was.
    Frames(1);
    ExpectNear(track->transform()->position(), {7, 7, 7}, "no items");
    struct Case { std::vector<Vector3> items; Vector3 centre; };
    // The middle of the bounds is not the average of the points. The three items span x 0 to 4, y
    // -2 to 2 and z 0 to 8, which gives (2, 0, 4); their mean would have x at 1.67 and z at 2.67.
    for (const Case& c : {Case{{{3, 1, 2}}, {3, 1, 2}}, {{{0, 0, 0}, {4, 2, 0}, {1, -2, 8}}, {2, 0, 4}}}) {
        // Items of the previous row stay in the scene, so the list must be emptied or they would
        // stretch the next box.
        track->itemList.clear();
        for (auto& p : c.items) {
            GameObject* g = GameObject::Create("Item");
            g->transform()->SetPosition(p);
            track->itemList.emplace_back(g->transform());
        }
        Frames(1);
        ExpectNear(track->transform()->position(), c.centre, "centre");
        ExpectNear(track->position, c.centre, "stored");
    }
}

TEST_F(PlacementToolsTest, PivotAndAnchorMoves) {
    GameObject* box = Primitives::CreateObject(PrimitiveType::Cube);
    box->transform()->SetPosition({1, 5, 2});
    auto* pivot = box->AddComponent<PivotBottomOffset>();
    pivot->CaculateOffset();
    // The cube's lowest point is half a unit under its pivot. The offset is the height of the
    // pivot minus that value: 5 - (-0.5) = 5.5.
    EXPECT_FLOAT_EQ(pivot->lowest, -0.5f);
    EXPECT_FLOAT_EQ(pivot->offset, 5.5f);
    pivot->SetGroudPosition();
    ExpectNear(box->transform()->position(), {1, 0.5f, 2}, "on the ground");
    EXPECT_NE(box->GetComponent<TransformAdjust>(), nullptr);
    // Adds the offset stored by CaculateOffset: 0.5 + 5.5 = 6. It is not worked out again from the
    // new height, which would give 1 and end at 1.5.
    pivot->MoveOffset();
    ExpectNear(box->transform()->position(), {1, 6, 2}, "moved by the offset");

    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({2, 0, 4});
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    // Set in world space after the parenting, so the child's local position is (1, 1, 1) before
    // the parent moves.
    child->transform()->SetPosition({3, 1, 5});
    auto* anchor = parent->AddComponent<AnchorLocalPosition>();
    // The anchor scales the parent's local position per axis: (2 * 0, 0 * 1, 4 * 0.5) = (0, 0, 2).
    // For the child to stay at (3, 1, 5), its local position has to become (3, 1, 3).
    anchor->anchorValue = {0, 1, 0.5f};
    anchor->SetToAnchorPositionWithoutChangeChildren();
    ExpectNear(parent->transform()->localPosition(), {0, 0, 2}, "anchored");
    ExpectNear(child->transform()->position(), {3, 1, 5}, "child stays");
}

TEST_F(PlacementToolsTest, CounterMoveFollowsTheWatchedElement) {
    GameObject* a = GameObject::Create("Watched");
    GameObject* b = GameObject::Create("Moved");
    auto* mover = a->AddComponent<RelativePositionMove>();
    mover->MoveT = RectTransform::Ensure(a);
    mover->relativeMoveT = RectTransform::Ensure(b);
    mover->MoveT->SetAnchoredPosition({10, 10});
    // This frame records (10, 10) as the starting point and moves nothing. Without it there would
    // be no earlier position to measure the next move from.
    Frames(1);
    mover->MoveT->SetAnchoredPosition({40, 0});
    Frames(1);
    // The watched element went by (30, -10), so the other goes by the opposite. The further frame
    // without a move checks that the same difference is not applied twice.
    EXPECT_EQ(mover->relativeMoveT->anchoredPosition(), Vector2(-30, 10));
    Frames(1);
    EXPECT_EQ(mover->relativeMoveT->anchoredPosition(), Vector2(-30, 10));
}

}  // namespace
