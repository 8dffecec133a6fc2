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
        go->AddComponent<BoxCollider>()->SetSize({1.8f, 1, 4});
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
    a->next = b;
    b->next = c;
    c->next = d;
    AICar* car = Car({0, 0.5f, 3}, a);
    // A lap of 120 m at 10 m/s, with the corners, then a second one.
    std::vector<RoadPoint*> seen;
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
