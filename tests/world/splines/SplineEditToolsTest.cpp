/*
 * Checks the tools that edit splines in place: joining two splines, thinning and filling control
 * points, and finding splines or points. The splines run mostly along z, so a list of z values is
 * enough to show which points are left and in what order. Distances are chosen close to the tools'
 * limits, on both sides of them.
 */
#include "world/splines/SplineEditTools.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/world/splines/SplineFixture.h"

using namespace engine;

namespace {

class SplineEditToolsTest : public worldtest::SplineFixture {
protected:
    // Reads the control points in spline order, so a reversed or misplaced run shows up in the
    // comparison.
    std::vector<float> Zs(Spline* s) {
        std::vector<float> out;
        for (auto* p : s->ControlPoints()) out.push_back(p->position().z);
        return out;
    }
    std::vector<Vector3> Line(std::vector<float> zs, float x = 0, float y = 0) {
        std::vector<Vector3> out;
        for (float z : zs) out.push_back({x, y, z});
        return out;
    }
};

TEST_F(SplineEditToolsTest, ConnectorJoinsTouchingEnds) {
    struct Case {
        const char* name;
        float gapX, gapY;
        bool ignoreHeight;
        bool joined;
    } cases[] = {
        {"0.3 apart", 0.3f, 0, true, true},
        {"0.5 apart is not below the limit", 0.5f, 0, true, false},
        {"3 up, height ignored", 0.2f, 3, true, true},
        {"3 up, height counted", 0.2f, 3, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::Get().CreateScene(c.name);
        Log::Capture log;
        Spline* a = MakeSpline(Line({0, 1, 2, 3, 4}), false, "A");
        Spline* b = MakeSpline({{c.gapX, c.gapY, 4}, {0, 0, 5}, {0, 0, 6}}, false, "B");
        GameObject* tool = GameObject::Create("Connector");
        auto* con = tool->AddComponent<SplineConnector>();
        con->ignoreHeighOffset = c.ignoreHeight;
        con->sourceSplineList = {Ref<Spline>(a), Ref<Spline>(b)};
        con->ConnectSplines();
        // The two touching points become one: 5 + 3 - 1 = 7. The donor B also leaves the source
        // list, while a refused join leaves both splines listed.
        EXPECT_EQ(a->ControlPointCount(), c.joined ? 7 : 5);
        EXPECT_EQ(con->sourceSplineList.size(), c.joined ? 1u : 2u);
        EXPECT_EQ(log.Contains(LogLevel::Info, "Connect : A --> B"), c.joined);
    }
}

TEST_F(SplineEditToolsTest, FirstConnectFirstPutsTheDonorReversedInFront) {
    Spline* r = MakeSpline(Line({0, 10, 20, 30, 40}), false, "R");
    Spline* d = MakeSpline(Line({0.1f, -1, -2, -3}), false, "D");
    auto* con = GameObject::Create("C")->AddComponent<SplineConnector>();
    con->targetConnectType = SplineConnectorType::FirstConnectFirst;
    con->sourceSplineList = {Ref<Spline>(r), Ref<Spline>(d)};
    con->ConnectSplines();
    // D reversed reads -3, -2, -1, 0.1. Its touching point 0.1 is dropped and R's own 0 is kept,
    // so 5 + 4 points become 8.
    EXPECT_EQ(Zs(r), (std::vector<float>{-3, -2, -1, 0, 10, 20, 30, 40}));
}

TEST_F(SplineEditToolsTest, SegmentManagerThinsAndFills) {
    auto* mgr = GameObject::Create("M")->AddComponent<SplineSegmentManager>();
    Spline* s = MakeSpline(Line({0, 5, 10, 15, 20}));
    mgr->CullSegment(s);
    // Both end points survive the thinning; the inner points 5 and 15 go.
    EXPECT_EQ(Zs(s), (std::vector<float>{0, 10, 20}));

    mgr->maxDistance = 10;
    struct Case {
        float end;
        std::vector<float> zs;
    } cases[] = {{25, {0, 10, 13.75f, 25}}, {17, {0, 4.25f, 17}}, {14, {0, 14}}};
    for (auto& c : cases) {
        Spline* f = MakeSpline(Line({0, c.end}));
        mgr->AddSegment(f);
        auto zs = Zs(f);
        ASSERT_EQ(zs.size(), c.zs.size()) << c.end;
        for (size_t i = 0; i < zs.size(); ++i) {
            EXPECT_NEAR(zs[i], c.zs[i], 1e-3) << c.end;
        }
    }

    Log::Capture log;
    mgr->maxDistance = 0;
    Spline* z = MakeSpline(Line({0, 100}));
    mgr->AddSegment(z);  // would never finish: refused
    EXPECT_EQ(z->ControlPointCount(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "maxDistance"));
}

TEST_F(SplineEditToolsTest, SelectorNearestPointAndAdapter) {
    GameObject* root = GameObject::Create("Root");
    GameObject* roads = GameObject::Create("Roads_Main");
    roads->transform()->SetParent(root->transform(), false);
    Spline* a = MakeSpline(Line({0, 10}), false, "a");
    a->transform()->SetParent(roads->transform(), false);
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetParent(root->transform(), false);
    MakeSpline(Line({0, 10}), false, "b")->transform()->SetParent(other->transform(), false);
    auto* sel = root->AddComponent<SplineSelector>();
    sel->root = root->transform();
    // The key matches part of the parent's name, "Roads_Main". Spline b hangs under Other and must
    // be left out.
    sel->parentKeyStr = "Roads";
    sel->SearchChildrenSpline();
    ASSERT_EQ(sel->childrenSpline.size(), 1u);
    EXPECT_EQ(sel->childrenSpline[0].get(), a);

    Spline* s = MakeSpline(Line({0, 10, 20}));
    auto* custom = s->gameObject()->AddComponent<SplineCustom>();
    custom->Reset();
    // Distance is measured to control points, not to the line, which passes through this spot: 12
    // is 2 away from the point at 10 and 8 from the one at 20.
    custom->paintedPosition = {0, 0, 12};
    custom->CheckNearestPoint();
    EXPECT_EQ(custom->nearstPoint.get(), s->ControlPoints()[1]);
    EXPECT_FLOAT_EQ(custom->minDistance, 2);

    // For a spline heading along +z, rightward comes out as -x.
    EXPECT_EQ(SplineAdapter::TfToRightward(s, 0.3f), Vector3(-1, 0, 0));
    // Two equal segments: 0.75 * 2 = 1.5, halfway along the second, from 10 to 20.
    EXPECT_NEAR(SplineAdapter::WorldPosition(s, 0.75f).z, 15, 1e-4);
    // A spline without points yields zero instead of failing.
    EXPECT_EQ(SplineAdapter::LocalPosition(MakeSpline({}), 0.5f), Vector3::zero());
}

}  // namespace
