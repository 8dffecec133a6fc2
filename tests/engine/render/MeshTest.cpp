/*
 * Checks that a Mesh refuses edits that would leave its lists out of step, keeps triangles apart
 * by sub-mesh, combines pieces, and gets its normals right. Much of it rests on one winding rule:
 * for a triangle a, b, c the cross product (b - a) x (c - a) points to the side the face is seen
 * from. The built-in shapes are shared through Primitives, so the tests only read them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// The triangle uses all three vertices, so any shorter vertex list would leave an index pointing
// at nothing.
std::unique_ptr<Mesh> Triangle() {
    auto m = std::make_unique<Mesh>();
    m->name = "tri";
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->SetTriangles({0, 1, 2});
    return m;
}

TEST(MeshTest, EditsThatWouldBreakTheMeshAreRefused) {
    Log::Capture log;
    auto m = Triangle();
    // The version changes with an accepted edit and stays put on a refused one, so comparing it
    // shows that the five calls below changed nothing.
    uint64_t before = m->version();
    EXPECT_FALSE(m->SetTriangles({0, 1, 3}));  // no vertex 3
    EXPECT_FALSE(m->SetTriangles({0, 1}));     // not a whole triangle
    EXPECT_FALSE(m->SetVertices({{0, 0, 0}, {1, 1, 0}}));  // the triangle uses vertex 2
    // Two coordinates for three vertices: the list must match the vertex count.
    EXPECT_FALSE(m->SetUV({{0, 0}, {1, 1}}));
    EXPECT_FALSE(m->SetTriangles({0, 1, 2}, 1));  // there is one sub-mesh
    EXPECT_EQ(m->version(), before);
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_GE(log.Count(LogLevel::Error), 5u);

    // Growing the vertex list pads the other lists so they stay usable.
    ASSERT_TRUE(m->SetUV({{0, 0}, {0, 1}, {1, 0}}));
    ASSERT_TRUE(m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(m->uv().size(), 4u);
    EXPECT_NE(m->version(), before);
    EXPECT_TRUE(Vector3::Approximately(m->bounds().max(), {1, 1, 0}));
}

TEST(MeshTest, SubMeshesKeepTheirOwnTrianglesAndPiecesCombine) {
    auto m = std::make_unique<Mesh>();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    m->SetSubMeshCount(2);
    ASSERT_TRUE(m->SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(m->SetTriangles({2, 1, 3}, 1));
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{2, 1, 3}));
    // triangles() joins the lists of both sub-meshes, 3 + 3 indices.
    EXPECT_EQ(m->triangles().size(), 6u);

    Mesh combined;
    Mesh* cube = Primitives::Get(PrimitiveType::Cube);
    // Both pieces land in one sub-mesh by default. The unit cube moved to x = -2 spans -2.5 to
    // -1.5 and the other 1.5 to 2.5, which gives the bounds checked below.
    combined.CombineMeshes({{cube, 0, Matrix4x4::Translate({-2, 0, 0})}, {cube, 0, Matrix4x4::Translate({2, 0, 0})}});
    EXPECT_EQ(combined.vertexCount(), 2 * cube->vertexCount());
    EXPECT_EQ(combined.subMeshCount(), 1);
    EXPECT_EQ(combined.triangles().size(), 2 * cube->triangles().size());
    EXPECT_TRUE(Vector3::Approximately(combined.bounds().min(), {-2.5f, -0.5f, -0.5f}));
    EXPECT_TRUE(Vector3::Approximately(combined.bounds().max(), {2.5f, 0.5f, 0.5f}));
    // The second piece's triangles name its own vertices.
    EXPECT_GE(combined.GetTriangles(0).back(), cube->vertexCount());

    Mesh apart;
    // With false, each piece gets a sub-mesh of its own. Only sub-mesh 1 of m is taken, {2, 1, 3},
    // and its indices are shifted by the cube's vertex count N to N+2, N+1, N+3. They are not
    // renumbered from N, though vertex 0 is unused.
    apart.CombineMeshes({{cube, 0, Matrix4x4::identity()}, {m.get(), 1, Matrix4x4::identity()}}, false);
    EXPECT_EQ(apart.subMeshCount(), 2);
    EXPECT_EQ(apart.GetTriangles(1), (std::vector<int>{cube->vertexCount() + 2, cube->vertexCount() + 1,
                                                       cube->vertexCount() + 3}));
}

TEST(MeshTest, ClockwiseFacesFaceTheViewer) {
    auto m = Triangle();  // clockwise when seen from -Z
    // For this triangle the edges are (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1),
    // towards a viewer on the -Z side.
    m->RecalculateNormals();
    for (auto& n : m->normals()) {
        EXPECT_TRUE(Vector3::Approximately(n, {0, 0, -1}));
    }
}

TEST(MeshTest, BuiltInShapesAreClosedOutwardsAndSized) {
    // Plane and Quad are left out because the outward test needs a solid around the origin; they
    // get their own direction checks further down.
    for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        Mesh* m = Primitives::Get(type);
        SCOPED_TRACE(m->name);
        const auto& v = m->vertices();
        const auto& n = m->normals();
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(m->uv().size(), v.size());
        ASSERT_EQ(m->tangents().size(), v.size());
        auto tris = m->triangles();
        ASSERT_FALSE(tris.empty());
        for (size_t i = 0; i < tris.size(); i += 3) {
            Vector3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
            // a + b + c is three times the triangle's centre, so on a convex shape around the
            // origin it points outwards. The face vector is left unnormalized: a triangle with no
            // area gives zero and fails the check too.
            Vector3 face = Vector3::Cross(b - a, c - a);
            ASSERT_GT(Vector3::Dot(face, a + b + c), 0) << "triangle " << i / 3 << " faces inwards";
            // Stored normals agree with the faces they belong to.
            ASSERT_GT(Vector3::Dot(face, n[tris[i]] + n[tris[i + 1]] + n[tris[i + 2]]), 0);
        }
    }
    EXPECT_TRUE(Vector3::Approximately(Primitives::Get(PrimitiveType::Cube)->bounds().size(), {1, 1, 1}));
    EXPECT_TRUE(Vector3::Approximately(Primitives::Get(PrimitiveType::Sphere)->bounds().size(), {1, 1, 1}, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(Primitives::Get(PrimitiveType::Capsule)->bounds().size(), {1, 2, 1}, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(Primitives::Get(PrimitiveType::Cylinder)->bounds().size(), {1, 2, 1}, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(Primitives::Get(PrimitiveType::Plane)->bounds().size(), {10, 0, 10}));

    Mesh* plane = Primitives::Get(PrimitiveType::Plane);
    auto t = plane->triangles();
    const auto& pv = plane->vertices();
    EXPECT_GT(Vector3::Cross(pv[t[1]] - pv[t[0]], pv[t[2]] - pv[t[0]]).y, 0);  // seen from above
    Mesh* quad = Primitives::Get(PrimitiveType::Quad);
    auto q = quad->triangles();
    const auto& qv = quad->vertices();
    EXPECT_LT(Vector3::Cross(qv[q[1]] - qv[q[0]], qv[q[2]] - qv[q[0]]).z, 0);  // faces -Z
    // Tangents run along +u: on the quad that is +X.
    EXPECT_TRUE(Vector3::Approximately(Vector3(quad->tangents()[0].x, quad->tangents()[0].y, quad->tangents()[0].z),
                                       {1, 0, 0}, 1e-4f));

    // Find wants the "Primitive/" prefix and knows Box as another name for the cube. An unknown
    // shape, or a known one under another folder, gives null.
    EXPECT_EQ(Primitives::Find("Primitive/Box"), Primitives::Get(PrimitiveType::Cube));
    EXPECT_EQ(Primitives::Find("Primitive/Teapot"), nullptr);
    EXPECT_EQ(Primitives::Find("Meshes/Cube"), nullptr);
}

}  // namespace
