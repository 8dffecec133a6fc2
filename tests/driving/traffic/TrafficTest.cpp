/*
 * Drives traffic cars over a flat slab along chains of linked waypoints and checks how they
 * follow, stop, queue and set off again. The fixture lays the ground; a test links points through
 * next, hands the first one to a car and lets frames run while the car moves its own point
 * reference along the chain. Splicing is tested on the points alone, without a car. Positions and
 * gaps are checked against a cruising speed of about 10 m/s.
 */
#include <gtest/gtest.h>

#include "driving/traffic/AICar.h"
#include "driving/traffic/RoadPoint.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class TrafficTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* g = GameObject::Create("Ground");
        // The slab is 1 m thick and centred at -0.5, so its top is at y = 0 and a car box 1 m high
        // rests with its centre at 0.5.
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    }
    RoadPoint* Point(Vector3 at, RoadPoint* next = nullptr) {
        auto* p = GameObject::Create("Point")->AddComponent<RoadPoint>();
        p->transform()->SetPosition(at);
        p->next = next;
        return p;
    }
    AICar* Car(Vector3 at, RoadPoint* first) {
        GameObject* go = GameObject::Create("Traffic");
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({1.8f, 1, 4});
        PhysicMaterial slick;  // it drives itself; the road does not brake it
        slick.dynamicFriction = slick.staticFriction = 0;
        // Minimum makes the car's zero friction win over whatever the ground has.
        slick.frictionCombine = PhysicMaterialCombine::Minimum;
        box->SetMaterial(slick);
        go->AddComponent<Rigidbody>()->SetMass(1000);
        auto* car = go->AddComponent<AICar>();
        car->point = first;
        return car;
    }
};
}  // namespace

TEST_F(TrafficTest, FollowsALoopRoundAndRound) {
    RoadPoint* a = Point({0, 0.5f, 30});
    RoadPoint* b = Point({30, 0.5f, 30}, nullptr);
    RoadPoint* c = Point({30, 0.5f, 0}, nullptr);
    RoadPoint* d = Point({0, 0.5f, 0}, a);
    // The links are closed afterwards because a point can only refer to one that already exists.
    a->next = b;
    b->next = c;
    c->next = d;
    AICar* car = Car({0, 0.5f, 3}, a);
    // A lap of 120 m at 10 m/s, with the corners, then a second one.
    std::vector<RoadPoint*> seen;
    // 30 s at about 10 m/s is some 300 m, two and a half laps. Only changes of target are noted,
    // so the list reads a, b, c, d, a, b and so on.
    for (int i = 0; i < 60 * 30; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != car->point.get()) seen.push_back(car->point.get());
    }
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], a);
    EXPECT_EQ(seen[1], b);
    EXPECT_EQ(seen[4], a) << "back to the start of the loop";
    EXPECT_FALSE(car->stopped());
    EXPECT_NEAR(car->GetComponent<Rigidbody>()->velocity().magnitude(), 10, 0.5f);
}

TEST_F(TrafficTest, StopsAtTheEndOfAChainAndDrivesOnWithoutOne) {
    RoadPoint* end = Point({0, 0.5f, 20});
    AICar* car = Car({0, 0.5f, 0}, end);
    AICar* free = Car({10, 0.5f, 0}, nullptr);
    Seconds(4);
    // Reaching the last point clears the reference and stops the car. The other car never had a
    // point and keeps going, so an empty reference alone does not mean stopped.
    EXPECT_TRUE(car->stopped());
    EXPECT_FALSE(car->point);
    EXPECT_LT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 0.5f);
    EXPECT_LT(car->transform()->position().z, 25.f);
    EXPECT_GT(free->transform()->position().z, 35.f);
}

TEST_F(TrafficTest, SplicesOnlyOpenEndsAndNeverIntoItself) {
    RoadPoint* x = Point({0, 0, 0});
    RoadPoint* y = Point({1, 0, 0});
    RoadPoint* z = Point({2, 0, 0});
    y->next = z;
    // The Ref turns false once its object is destroyed, which the bare pointer could not show.
    Ref<RoadPoint> yref(y);
    EXPECT_TRUE(x->Splice(y));
    EXPECT_EQ(x->next.get(), z);
    Frames(1);
    EXPECT_FALSE(yref) << "the spliced waypoint goes away";
    RoadPoint* p = Point({5, 0, 0});
    RoadPoint* q = Point({6, 0, 0}, p);
    EXPECT_FALSE(p->Splice(q)) << "p would become its own next";
    EXPECT_FALSE(p->next);
    EXPECT_FALSE(x->Splice(Point({7, 0, 0}))) << "x already has a next";
}

TEST_F(TrafficTest, WaitsBehindWhatStandsInTheLaneAndDrivesOnWhenItGoes) {
    // Two cars on one straight lane; a parked jeep (a loose body) stands in it.
    RoadPoint* end = Point({0, 0.5f, 400});
    AICar* first = Car({0, 0.5f, 0}, end);
    AICar* second = Car({0, 0.5f, -12}, end);
    GameObject* jeep = GameObject::Create("Jeep");
    jeep->transform()->SetPosition({0.6f, 0.6f, 40});
    jeep->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 3.8f});
    jeep->AddComponent<Rigidbody>()->SetMass(1200);
    Seconds(8);
    EXPECT_TRUE(first->waiting());
    EXPECT_TRUE(second->waiting());
    EXPECT_LT(first->GetComponent<Rigidbody>()->velocity().magnitude(), 0.3f);
    EXPECT_NEAR(jeep->transform()->position().z, 40, 0.2f) << "not shoved";
    // The jeep's rear is at 40 - 1.9 = 38.1 and the car's nose 2 m ahead of its centre, so a car
    // standing at z = 34 leaves 2.1 m. The gap behind takes off 4 for two half cars.
    float gapAhead = 40 - 1.9f - (first->transform()->position().z + 2);
    EXPECT_GT(gapAhead, 1.f);
    EXPECT_LT(gapAhead, 4.f);
    float gapBehind = first->transform()->position().z - second->transform()->position().z - 4;
    EXPECT_GT(gapBehind, 1.f) << "the second car does not ram the first";
    // The jeep drives off: both cars set off again and get back to their pace.
    Destroy(jeep);
    Seconds(5);
    EXPECT_FALSE(first->waiting());
    EXPECT_NEAR(first->GetComponent<Rigidbody>()->velocity().magnitude(), AICar::kSpeed, 0.5f);
    EXPECT_GT(second->GetComponent<Rigidbody>()->velocity().magnitude(), 8.f);
}
