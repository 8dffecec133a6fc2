/*
 * Checks splines built from control points, and the merging of static meshes by material. Spline
 * tests create an object with points, call Refresh to compute segments and lengths, and then query
 * positions by TF, the fraction from 0 to 1 of the total length. Values measured along the curve
 * are read after Refresh, since that is the step that computes them. The batching test stands
 * apart and uses cubes under a common root.
 */
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/StaticBatching.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SplineTest : public enginetest::EngineTest {
protected:
    // Sets the shape options before adding points and does not refresh. Tests that measure the
    // curve call Refresh(true) themselves.
    Spline* Make(const std::vector<Vector3>& pts, bool closed = false,
                 SplineInterpolation kind = SplineInterpolation::Linear) {
        GameObject* go = GameObject::Create("Road");
        auto* s = go->AddComponent<Spline>();
        s->closed = closed;
        s->interpolation = kind;
        for (auto& p : pts) s->Add(p);
        return s;
    }
};

// A spline without usable length or tangents must refuse the refresh and still answer queries with
// neutral values: length 0, no segment, the zero vector.
TEST_F(SplineTest, DegenerateSplinesAreRefusedWithALog) {
    struct Case {
        const char* name;
        std::vector<Vector3> pts;
        SplineInterpolation kind;
        Vector3 outTangent;
    } cases[] = {
        {"empty", {}, SplineInterpolation::Linear, {}},
        {"one point", {{1, 2, 3}}, SplineInterpolation::CatmulRom, {}},
        {"zero length", {{4, 0, 4}, {4, 0, 4}}, SplineInterpolation::Linear, {}},
        {"zero-length tangent", {{0, 0, 0}, {0, 0, 10}}, SplineInterpolation::Bezier, {0, 0, 3}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a warning from an earlier case cannot satisfy the check
        // for this one.
        Log::Capture log;
        Spline* s = Make(c.pts, false, c.kind);
        // The other cases have a zero tangent here and skip this, which also keeps the empty
        // spline from being indexed at 0.
        if (c.outTangent.sqrMagnitude() > 0) s->ControlPoints()[0]->outTangent = c.outTangent;  // in stays zero
        EXPECT_FALSE(s->Refresh(true));
        EXPECT_EQ(s->length(), 0);
        EXPECT_EQ(s->TFToSegment(0.5f), nullptr);
        EXPECT_EQ(s->InterpolateByTF(0.5f), Vector3::zero());
        EXPECT_GE(log.Count(LogLevel::Warning), 1u);
    }
}

// The points give segments of 10 and 20 units, 30 in total. TF 0.5 is 15 units, which lies (15 -
// 10) / 20 = 0.25 into the second segment, and SegmentToTF must turn that back into 0.5.
TEST_F(SplineTest, EvaluatesByRelativePositionAlongTheLength) {
    Spline* s = Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
    ASSERT_TRUE(s->Refresh(true));
    EXPECT_FLOAT_EQ(s->length(), 30);
    ASSERT_EQ(s->segments().size(), 2u);
    EXPECT_FLOAT_EQ(s->segments()[1].distance, 10);
    EXPECT_FLOAT_EQ(s->ControlPoints()[2]->distance, 30);
    float f = 0;
    const SplineSegment* seg = s->TFToSegment(0.5f, &f);  // 15 units: 5 into the second segment
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->index, 1);
    EXPECT_NEAR(f, 0.25f, 1e-5);
    EXPECT_NEAR(s->InterpolateByTF(0.5f).z, 15, 1e-4);
    EXPECT_NEAR(s->SegmentToTF(*seg, f), 0.5f, 1e-5);
    EXPECT_NEAR(s->TangentByTF(0.9f).z, 1, 1e-4);

    // Moved and turned spline object: world positions follow its transform.
    s->transform()->SetPosition({5, 0, 0});
    EXPECT_NEAR(s->WorldPosition(1).x, 5, 1e-4);
    // The query point is in world space. The spline now runs along x = 5, so the nearest point is
    // at z = 20, which is 20 of 30 units.
    EXPECT_NEAR(s->NearestPointTF({9, 0, 20}), 20.0f / 30, 1e-3);
}

TEST_F(SplineTest, ClosedCurvesJoinTheLastPointToTheFirstAndReportChanges) {
    // A square with sides of 10. Closing it adds the fourth segment from the last point back to
    // the first, so the length is 40 rather than 30.
    Spline* s = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, SplineInterpolation::Linear);
    int changes = 0;
    s->AddChangeListener([&](Spline&) { ++changes; });
    ASSERT_TRUE(s->Refresh(true));
    EXPECT_EQ(s->segments().size(), 4u);
    EXPECT_FLOAT_EQ(s->length(), 40);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(s->Refresh());  // nothing moved: nothing recomputed
    EXPECT_EQ(changes, 1);
    // Moving a point through its transform must be noticed by a plain Refresh. The sides become
    // 20, about 14.1, 10 and 10, so the curve grows to roughly 54.
    s->ControlPoints()[1]->transform()->SetLocalPosition({20, 0, 0});
    s->Refresh();
    EXPECT_EQ(changes, 2);
    EXPECT_GT(s->length(), 40);

    // A Catmull-Rom curve passes through its points.
    Spline* c = Make({{0, 0, 0}, {10, 0, 5}, {20, 0, 0}}, false, SplineInterpolation::CatmulRom);
    ASSERT_TRUE(c->Refresh(true));
    // The start of the second segment is the middle control point, so its TF must evaluate to that
    // point.
    float tf = c->SegmentToTF(c->segments()[1], 0);
    EXPECT_NEAR((c->InterpolateByTF(tf) - Vector3(10, 0, 5)).magnitude(), 0, 1e-3);
}

// No frame runs between the calls and the checks, so both insertion and deletion must take effect
// on the point list immediately.
TEST_F(SplineTest, InsertAfterStartsHalfWayAndDeleteRemovesAtOnce) {
    Spline* s = Make({{0, 0, 0}, {0, 0, 25}});
    SplineControlPoint* mid = s->InsertAfter(s->ControlPoints()[0]);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(s->ControlPoints()[1], mid);
    EXPECT_NEAR(mid->position().z, 12.5f, 1e-3);
    s->Delete(mid);
    EXPECT_EQ(s->ControlPointCount(), 2);
}

// Ten cubes alternate between two materials, so Combine must report two merged meshes. The source
// renderers end up disabled, and the enabled ones together must hold the vertices of ten cubes,
// none lost or doubled.
TEST_F(SplineTest, StaticBatchingFoldsMeshesPerMaterial) {
    GameObject* root = GameObject::Create("Level");
    root->transform()->SetPosition({100, 0, 0});
    Material red, blue;
    for (int i = 0; i < 10; ++i) {
        GameObject* go = Primitives::CreateObject(PrimitiveType::Cube);
        go->transform()->SetParent(root->transform(), false);
        // The last cube is centred at 9 * 2 = 18 and reaches half a unit further, which gives the
        // 18.5 limit below.
        go->transform()->SetLocalPosition({0, 0, i * 2.0f});
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(i % 2 ? &red : &blue);
    }
    EXPECT_EQ(StaticBatchingUtility::Combine(root), 2);
    int enabled = 0, vertices = 0;
    for (auto* r : root->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled()) continue;
        ++enabled;
        vertices += r->GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
    }
    EXPECT_EQ(enabled, 2);
    EXPECT_EQ(vertices, 10 * Primitives::Get(PrimitiveType::Cube)->vertexCount());
    // Combined meshes live in the root's space: the last cube ends near z = 18.5.
    for (auto* r : root->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled()) {
            EXPECT_LE(r->GetComponent<MeshFilter>()->sharedMesh()->bounds().max().z, 18.5f + 1e-3f);
        }
}

}  // namespace
