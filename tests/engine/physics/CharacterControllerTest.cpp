/*
 * Walks a CharacterController over flat ground, against a wall, onto a step and up slopes, and
 * checks where it ends. WalkTest puts a walker slightly above a ground slab, and Walk pairs each
 * SimpleMove with one frame so that moves and time go forward together.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {
class WalkTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground(0);
        walker = GameObject::Create("Walker");
        walker->transform()->SetPosition({0, 1.1f, 0});
        cc = walker->AddComponent<CharacterController>();
    }
    // A minute's worth of small moves, as a walking script makes them.
    void Walk(Vector3 perSecond, float seconds) {
        // The cast drops any fraction of a move; 2 seconds give 120 moves.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            cc->SimpleMove(perSecond);
            Frames(1);
        }
    }
    GameObject* walker = nullptr;
    CharacterController* cc = nullptr;
};
}  // namespace

TEST_F(WalkTest, FallsToTheGroundAndStandsThere) {
    walker->transform()->SetPosition({0, 4, 0});
    Walk({}, 2);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(walker->transform()->position().y, 1.0f, 0.05f);
}

TEST_F(WalkTest, WallsStopItAndStepsAreClimbed) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({5, 2, 0});
    wall->AddComponent<BoxCollider>()->SetSize({1, 4, 10});
    GameObject* step = GameObject::Create("Step");
    step->transform()->SetPosition({0, 0.1f, 4});
    step->AddComponent<BoxCollider>()->SetSize({4, 0.2f, 2});
    Walk({4, 0, 0}, 2);
    // The wall's near face is at 4.5 and the walker keeps 0.5 off it. Unhindered it would have
    // gone 8 units.
    EXPECT_NEAR(walker->transform()->position().x, 4.5f - 0.5f, 0.1f);
    EXPECT_TRUE(Has(cc->collisionFlags(), CollisionFlags::Sides));
    walker->transform()->SetPosition({0, 1.05f, 0});
    Walk({0, 0, 2}, 2.1f);
    // The step covers z from 3 to 5 with its top at 0.2, so a walk of about 4.2 ends on it, at the
    // standing height of 1.0 plus 0.2.
    EXPECT_NEAR(walker->transform()->position().z, 4.2f, 0.3f);
    EXPECT_NEAR(walker->transform()->position().y, 1.2f, 0.05f);  // up on the step
}

TEST_F(WalkTest, SlopesBeyondTheLimitAreWalls) {
    for (float angle : {30.f, 60.f}) {
        GameObject* slope = GameObject::Create("Slope");
        Quaternion q = Quaternion::Euler(-angle, 0, 0);
        // The offset, turned with the box, puts the upper near edge at z = 3 on the ground for
        // both angles, so the slope starts without a lip.
        slope->transform()->SetPositionAndRotation(Vector3(0, 0, 3) + q * Vector3(0, -0.25f, 5), q);
        slope->AddComponent<BoxCollider>()->SetSize({6, 0.5f, 10});
        walker->transform()->SetPosition({0, 1.05f, 0});
        Walk({}, 0.2f);
        Walk({0, 0, 3}, 2);
        float y = walker->transform()->position().y;
        if (angle < cc->slopeLimit) {
            EXPECT_GT(y, 2.5f) << angle;
        }
        else EXPECT_LT(y, 1.6f) << angle;
        // Removed before the next angle, or both slopes would stand in the same place.
        DestroyImmediate(slope);
    }
}
