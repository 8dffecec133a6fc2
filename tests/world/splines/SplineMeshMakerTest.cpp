/*
 * Checks the mesh makers that turn a spline into tubes, planes, fences and section profiles. A
 * maker is placed on a spline, its fields are set, and UpdateMesh is called; the tests then
 * compare vertex and index counts, positions and texture coordinates with values worked out by
 * hand. Other tests cover input that must yield no mesh, and the refresh flag that decides whether
 * a frame rebuilds one.
 */
#include "world/splines/SplineMeshMaker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/world/splines/SplineFixture.h"

using namespace engine;

namespace {

class SplineMeshMakerTest : public worldtest::SplineFixture {};

// A section ring has 6 vertices, and a segment has 6 quads of 6 indices, 36 in all. The closed
// path of 3 points repeats its first ring: 4 * 6 = 24 vertices and 3 * 36 = 108 indices. Caps add
// indices but reuse the ring's vertices: 4 triangles for a solid end, 12 between the outer and
// inner ring of a hollow one.
TEST_F(SplineMeshMakerTest, TubeCountsFollowFacesCapsAndHollow) {
    struct Case {
        const char* name;
        int points;
        bool closed;
        NormalDirection dir;
        Vector2 hollow;
        bool caps;
        int vertices;
        int indices;
    } cases[] = {
        {"open, solid, front", 2, false, NormalDirection::Front, {0, 0}, false, 12, 36},
        {"closed of 3", 3, true, NormalDirection::Front, {0, 0}, false, 24, 108},
        // Back faces get their own copy of the vertices.
        {"both faces", 2, false, NormalDirection::Both, {0, 0}, false, 24, 72},
        {"solid with caps", 2, false, NormalDirection::Front, {0, 0}, true, 12, 36 + 2 * 4 * 3},
        {"hollow", 2, false, NormalDirection::Front, {0.5f, 0.5f}, false, 24, 72},
        {"hollow with caps", 2, false, NormalDirection::Front, {0.5f, 0.5f}, true, 24, 72 + 2 * 12 * 3},
        {"none: inner tube only, both sides", 2, false, NormalDirection::None, {0.5f, 0.5f}, false, 12 + 24, 72},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector3> pts;
        // Gives (0, 0, 0), (0, 0, 10) and (10, 0, 0): a straight line for two points, a triangle
        // for three.
        for (int i = 0; i < c.points; ++i) pts.push_back({i == 2 ? 10.f : 0.f, 0, i == 1 ? 10.f : 0.f});
        auto* m = MakerOn<SplineRectangleMaker>(MakeSpline(pts, c.closed));
        m->normalDirection = c.dir;
        m->hollowShapePercent = c.hollow;
        m->capFlag = c.caps;
        m->UpdateMesh();
        const Mesh* mesh = MeshOf(m);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->triangles().size(), static_cast<size_t>(c.indices));
        EXPECT_FALSE(m->refresh);
        // Opposite faces that shared a vertex would add up to a normal of length zero, which is
        // why the back faces need their own vertices.
        if (!c.closed && c.dir != NormalDirection::None) {
            for (auto& n : mesh->normals()) EXPECT_GT(n.magnitude(), 0.5f);  // no cancelled normals
        }
    }
}

TEST_F(SplineMeshMakerTest, TubeUvsRunAlongTheLengthAndAroundTheSection) {
    auto* m = MakerOn<SplineRectangleMaker>(MakeSpline({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}));
    m->textureUnitSize = {2, 1};
    m->UpdateMesh();
    const auto& uv = MeshOf(m)->uv();
    ASSERT_EQ(uv.size(), 18u);
    // The values mirror within the ring: entries 0 and 2 share 0 with -0.5 between them, entries 3
    // and 5 share 1 with 1.5 between them.
    const float v[6] = {0, -0.5f, 0, 1, 1.5f, 1};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(uv[k].y, v[k], 1e-5) << k;
        EXPECT_NEAR(uv[k].x, 0, 1e-5);
        EXPECT_NEAR(uv[6 + k].x, 2, 1e-5);   // 4 units at 2 per repeat
        EXPECT_NEAR(uv[12 + k].x, 5, 1e-5);  // then 6 more
    }
}

TEST_F(SplineMeshMakerTest, MitredCornerKeepsTheTubeWidth) {
    auto* m = MakerOn<SplineRectangleMaker>(MakeSpline({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}));
    m->pointDirectionType = PointDirectionType::CaculateDirection;
    // Half the width is 1. At a right-angled turn the corner lies along the bisector at 1 / cos
    // 45° = 1.41421, which keeps both arms 2 wide. The checks below first take off the half height
    // of 1, leaving the sideways offset.
    m->rectangeSize = {2, 2};
    m->UpdateMesh();
    const auto& v = MeshOf(m)->vertices();
    // Corner section (6..11): left and right top corners lie on the bisector, 1.41421 out.
    Vector3 centre{0, 0, 10};
    EXPECT_NEAR((v[6] - centre - Vector3(0, 1, 0)).magnitude(), 1.41421f, 1e-3);
    EXPECT_NEAR((v[8] - centre - Vector3(0, 1, 0)).magnitude(), 1.41421f, 1e-3);
    EXPECT_NEAR(std::fabs(v[8].x - v[6].x), 2, 1e-3);
    // End sections are plain perpendiculars.
    EXPECT_NEAR(v[2].x - v[0].x, 2, 1e-4);
}

TEST_F(SplineMeshMakerTest, TooFewPointsLogAndKeepRefresh) {
    Log::Capture log;
    auto* tube = MakerOn<SplineRectangleMaker>(MakeSpline({{0, 0, 0}}));
    tube->UpdateMesh();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Point Count Limit Large Than 1"));
    // A refused build leaves the flag set, so the maker still counts as due for a rebuild.
    EXPECT_TRUE(tube->refresh);
    // A plane needs three points to span a triangle, one more than a tube.
    auto* plane = MakerOn<SplinePlaneMaker>(MakeSpline({{0, 0, 0}, {1, 0, 0}}));
    plane->UpdateMesh();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Point Count Limit Large Than 2"));
    EXPECT_EQ(MeshOf(plane), nullptr);
}

TEST_F(SplineMeshMakerTest, TextureUnitsOfZeroOrLessMakeNoMesh) {
    const std::vector<Vector3> pts{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    // Both components are tried. NaN compares false with everything, so a check for "0 or less"
    // would let it through; it has to fail a test for "above 0".
    for (Vector2 unit : {Vector2(0, 1), Vector2(1, 0), Vector2(-2, 1), Vector2(1, std::nanf(""))}) {
        // New makers for each unit start without a mesh; a mesh left from the previous round would
        // hide a refusal.
        std::vector<SplineMeshMaker*> makers{MakerOn<SplineRectangleMaker>(MakeSpline(pts)),
                                             MakerOn<SplinePlaneMaker>(MakeSpline(pts)),
                                             MakerOn<SplineFenceMaker>(MakeSpline(pts)),
                                             MakerOn<SplineSectionAssetMaker>(MakeSpline(pts))};
        for (SplineMeshMaker* maker : makers) {
            // A capture per maker ties the warning to this one and not to an earlier maker.
            Log::Capture log;
            maker->textureUnitSize = unit;
            maker->UpdateMesh();
            EXPECT_EQ(MeshOf(maker), nullptr) << maker->GetTypeDesc()->name << " " << unit.x << "," << unit.y;
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "the texture unit size and tile value must be above 0"));
            // The same maker with a usable unit builds a mesh whose texture coordinates are numbers.
            maker->textureUnitSize = {2, 3};
            maker->UpdateMesh();
            ASSERT_NE(MeshOf(maker), nullptr) << maker->GetTypeDesc()->name;
            for (const Vector2& uv : MeshOf(maker)->uv()) {
                ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y)) << maker->GetTypeDesc()->name;
            }
        }
    }
}

TEST_F(SplineMeshMakerTest, PlaneFanAndFenceStrip) {
    auto* plane = MakerOn<SplinePlaneMaker>(MakeSpline({{3, 0, 4}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}));
    plane->normalDirection = NormalDirection::Both;
    plane->textureUnitSize = {2, 2};
    plane->textureUVOffset = {0.5f, 0};
    plane->UpdateMesh();
    // A fan from point 0. The back faces repeat the triangles in reverse order on the same four
    // vertices, unlike the tube, which copies them.
    EXPECT_EQ(MeshOf(plane)->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 2, 1, 0, 3, 2, 0}));
    // Point 0 is at x = 3, z = 4: 3 / 2 + 0.5 = 2 and 4 / 2 + 0 = 2.
    EXPECT_NEAR(MeshOf(plane)->uv()[0].x, 2, 1e-5);
    EXPECT_NEAR(MeshOf(plane)->uv()[0].y, 2, 1e-5);

    auto* fence = MakerOn<SplineFenceMaker>(MakeSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
    fence->fenceHeight = 2;
    fence->UpdateMesh();
    const Mesh* f = MeshOf(fence);
    ASSERT_EQ(f->vertexCount(), 6);
    // Vertices come in pairs, bottom then top, for each spline point. u is the distance along the
    // fence and v the height, here in plain units.
    const float u[6] = {0, 0, 10, 10, 20, 20}, vv[6] = {0, 2, 0, 2, 0, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(f->uv()[i].x, u[i], 1e-4) << i;
        EXPECT_NEAR(f->uv()[i].y, vv[i], 1e-4) << i;
    }
    EXPECT_EQ(f->triangles().size(), 12u);

    auto* closed = MakerOn<SplineFenceMaker>(MakeSpline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true));
    closed->UpdateMesh();
    // The start is repeated to close the strip: (3 + 1) * 2 = 8 vertices, and vertex 6 is the
    // bottom of that second start.
    EXPECT_EQ(MeshOf(closed)->vertexCount(), 8);
    EXPECT_EQ(MeshOf(closed)->vertices()[6], Vector3(0, 0, 0));
}

// The profile is 10 long and the texture width passed in is 20. Stretching divides by the
// profile's own length, so u runs from 0 to 1. A fixed length covers 10 / 20 = 0.5 of the texture,
// starting at 0 for left, (1 - 0.5) / 2 = 0.25 for middle and 0.5 for right.
TEST_F(SplineMeshMakerTest, SectionProfileUvModes) {
    Spline* s = MakeSpline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    struct Case {
        SectionHorizontalUvMode mode;
        SectionHorizontalUvAlign align;
        bool mirror;
        std::vector<float> u;
    } cases[] = {
        {SectionHorizontalUvMode::StretchingFill, SectionHorizontalUvAlign::Middle, false, {0, 0.5f, 1}},
        {SectionHorizontalUvMode::StretchingFill, SectionHorizontalUvAlign::Middle, true, {1, 0.5f, 0}},
        {SectionHorizontalUvMode::FixLength, SectionHorizontalUvAlign::Left, false, {0, 0.25f, 0.5f}},
        {SectionHorizontalUvMode::FixLength, SectionHorizontalUvAlign::Middle, false, {0.25f, 0.5f, 0.75f}},
        {SectionHorizontalUvMode::FixLength, SectionHorizontalUvAlign::Right, false, {0.5f, 0.75f, 1}},
    };
    for (auto& c : cases) {
        std::vector<float> uvList;
        auto mesh = SplineSectionAssetMaker::CreateSectionMesh(s, c.mirror, false, false, uvList, c.align, c.mode, 20, 1, 0);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(uvList.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(uvList[i], c.u[i], 1e-5);
        }
        // The section is a row of points without faces; those appear once a maker extrudes it.
        EXPECT_TRUE(mesh->triangles().empty());
        if (c.mirror) {
            // Mirroring negates x and reverses the order, so the far end at 10 comes first as -10.
            EXPECT_EQ(mesh->vertices()[0], Vector3(-10, 0, 0));
        }
    }
    // A custom list is kept when it has one value per point. The shorter list below is overwritten
    // with the stretched values.
    std::vector<float> custom{7, 8, 9};
    SplineSectionAssetMaker::CreateSectionMesh(s, false, false, false, custom, SectionHorizontalUvAlign::Middle,
                                              SectionHorizontalUvMode::Custom, 1, 1, 0);
    EXPECT_EQ(custom, (std::vector<float>{7, 8, 9}));
    std::vector<float> shortList{7, 8};
    SplineSectionAssetMaker::CreateSectionMesh(s, false, false, false, shortList, SectionHorizontalUvAlign::Middle,
                                              SectionHorizontalUvMode::Custom, 1, 1, 0);
    EXPECT_EQ(shortList, (std::vector<float>{0, 0.5f, 1}));

    auto* maker = MakerOn<SplineSectionAssetMaker>(MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    maker->UpdateMesh();
    // Two rows of 4 vertices with 3 quads between them, 18 indices. A preview distance of 0 leaves
    // a single row of 4.
    EXPECT_EQ(MeshOf(maker)->vertexCount(), 8);
    EXPECT_EQ(MeshOf(maker)->triangles().size(), 18u);
    maker->preViewDistance = 0;
    maker->UpdateMesh();
    EXPECT_EQ(MeshOf(maker)->vertexCount(), 4);
}

TEST_F(SplineMeshMakerTest, MakerMovesOntoItsSplineAndRefreshRules) {
    Spline* s = MakeSpline({{10, 0, 20}, {10, 0, 30}});
    s->transform()->SetPosition({10, 0, 20});
    GameObject* go = GameObject::Create("Tube");
    go->transform()->SetPosition({0, 5, 0});
    go->AddComponent<MeshFilter>();
    auto* m = go->AddComponent<SplineRectangleMaker>();
    m->meshColliderFlag = false;
    m->GetRequireComponent();
    m->targetSpline = s;
    Frames(1);
    // x and z come from the spline, while the maker keeps its own height of 5.
    EXPECT_EQ(go->transform()->position(), Vector3(10, 5, 20));
    ASSERT_NE(MeshOf(m), nullptr);
    const Mesh* built = MeshOf(m);
    // Moving a control point does not cause a rebuild by itself; the mesh pointer must stay the
    // same until refresh is set.
    s->ControlPoints()[1]->transform()->SetLocalPosition({0, 0, 50});
    Frames(2);
    EXPECT_EQ(MeshOf(m), built);  // refresh clear: nothing rebuilt
    m->refresh = true;
    Frames(1);
    EXPECT_NE(MeshOf(m), built);

    // World to local must undo local to world. The rotation and the uneven scale make a skipped or
    // wrongly ordered step show up in the result.
    for (Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 9)}) {
        s->transform()->SetRotation(Quaternion::Euler(10, 70, 0));
        s->transform()->SetLocalScale({2, 1, 3});
        EXPECT_NEAR((SplineMeshMaker::GetLocalPosition(s, SplineMeshMaker::GetWorldPosition(s, p)) - p).magnitude(), 0, 1e-4);
        EXPECT_NEAR((SplineMeshMaker::GetLocalDirection(s, SplineMeshMaker::GetWorldDirection(s, p)) - p).magnitude(), 0, 1e-4);
    }
}

}  // namespace
