#include "world/dressing/MovePlane.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {

// A platform of 4 x 0.5 x 4 m (its top at y 0.25) with a trigger above it, three points in a
// loop that climbs a little, and a box body tagged "Player" standing in for the vehicle.
class MovePlaneTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* deck = engine::GameObject::Create("Platform");
        deck->AddComponent<engine::BoxCollider>()->SetSize({4, 0.5f, 4});
        auto* zone = deck->AddComponent<engine::BoxCollider>();
        zone->SetIsTrigger(true);
        zone->SetSize({3.6f, 2, 3.6f});
        zone->SetCenter({0, 1.2f, 0});
        plane = deck->AddComponent<MovePlane>();
        plane->speed = 0.4f;
        for (engine::Vector3 p : {engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 3), engine::Vector3(0, 0.5f, 1.5f)}) {
            auto* point = engine::GameObject::Create("Point");
            point->transform()->SetPosition(p);
            plane->points.push_back(point->transform());
        }
        rider = engine::GameObject::Create("Bus");
        rider->tag = "Player";
        rider->transform()->SetPosition({0, 0.76f, 0.5f});
        rider->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 2});
        body = rider->AddComponent<engine::Rigidbody>();
        body->SetMass(1200);
    }
    engine::Vector3 Offset() const { return rider->transform()->position() - plane->transform()->position(); }

    MovePlane* plane = nullptr;
    engine::GameObject* rider = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(MovePlaneTest, TheRiderKeepsItsPlaceWithinACentimetreOverAWholeLoop) {
    Frames(45, 0.02);  // settled on the deck; the platform waits a second after the rider came on
    EXPECT_EQ(plane->target.get(), rider);
    EXPECT_FALSE(plane->move);
    engine::Vector3 start = Offset();
    Frames(10, 0.02);
    ASSERT_TRUE(plane->move);

    std::vector<int> visited{plane->nowIndex};  // it starts on point 0, so already heads for 1
    float worst = 0;
    // One loop is 3 + 2 x 1.58 m at 0.4 m/s: about 15.4 s.
    for (int frame = 0; frame < 800 && visited.size() < 4; ++frame) {
        Frames(1, 0.02);
        if (plane->nowIndex != visited.back()) visited.push_back(plane->nowIndex);
        worst = std::max(worst, (Offset() - start).magnitude());
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));  // from point 0 round to it and on
    EXPECT_LT(worst, 0.01f);
    EXPECT_NEAR(plane->transform()->position().z, 0, 0.15f);
}

TEST_F(MovePlaneTest, ARiderWhoLeavesIsNoLongerCarriedWhileThePlatformGoesOn) {
    Frames(110, 0.02);
    ASSERT_TRUE(plane->move);
    body->SetPosition({6, 0.76f, 0});  // driven off to the side, onto nothing
    body->SetUseGravity(false);
    Frames(5, 0.02);
    EXPECT_EQ(plane->target.get(), nullptr);
    float z = plane->transform()->position().z;
    engine::Vector3 left = rider->transform()->position();
    Frames(50, 0.02);
    EXPECT_GT(plane->transform()->position().z, z + 0.3f);
    EXPECT_NEAR((rider->transform()->position() - left).magnitude(), 0, 1e-3);
}

}  // namespace
