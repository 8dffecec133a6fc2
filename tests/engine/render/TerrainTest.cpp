/*
 * Checks a terrain against a small height grid whose answers can be worked out by hand. Ramp
 * places a sloping grid in the world, and the tests ask it for its mesh, bounds, material and
 * heights; the last test mends a bare TerrainData with no object behind it. Mesh and bounds are in
 * the terrain's own space, while sampled heights include its world position.
 */
#include "engine/render/Terrain.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TerrainTest : public enginetest::EngineTest {
protected:
    // 5 x 5 samples over 40 x 20, rising along x from 0 to the full 10.
    Terrain* Ramp(Vector3 at = {100, 2, 50}) {
        GameObject* go = GameObject::Create("Ground");
        go->transform()->SetPosition(at);
        auto* t = go->AddComponent<Terrain>();
        t->terrainData.size = {40, 10, 20};
        t->terrainData.heightmapResolution = 5;
        t->terrainData.heights.clear();
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 5; ++x) t->terrainData.heights.push_back(x / 4.f);
        // The fields above were written directly, so the terrain is told of the change before a
        // test reads its mesh.
        t->DataChanged();
        return t;
    }
};

TEST_F(TerrainTest, MeshCoversTheGridFacingUp) {
    Terrain* t = Ramp();
    Mesh* m = t->DrawMesh();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount(), 25);
    // Five samples a side make 4 x 4 = 16 cells, each two triangles of three indices.
    EXPECT_EQ(m->triangles().size(), 16u * 6);
    EXPECT_EQ(m->vertices().back(), Vector3(40, 10, 20));
    for (const Vector3& n : m->normals()) {
        EXPECT_GT(n.y, 0.5f);
    }
    EXPECT_EQ(t->DrawMesh(), m);  // unchanged data keeps the mesh
    Bounds b;
    ASSERT_TRUE(t->LocalBounds(b));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(40, 10, 20));
}

TEST_F(TerrainTest, DrawsWithItsMaterialOrItsFirstGroundLayer) {
    Terrain* t = Ramp();
    Material* grass = t->DrawMaterial();
    EXPECT_EQ(grass->mainTexture(), nullptr);
    Texture2D sand(2, 2);
    t->terrainData.terrainLayers = {{nullptr}, {&sand}};
    EXPECT_EQ(t->DrawMaterial()->mainTexture(), &sand);
    // The layer without a texture is passed over; sand repeats once per 10 units, so 40 x 20 gives
    // 4 x 2.
    EXPECT_EQ(t->DrawMaterial()->mainTextureScale(), Vector2(4, 2));
    Material own;
    t->SetSharedMaterial(&own);
    EXPECT_EQ(t->DrawMaterial(), &own);
}

TEST_F(TerrainTest, SamplesHeightsInsideAndClampsAtTheEdges) {
    Terrain* t = Ramp();
    struct Case { Vector3 world; float height; };
    // x = 125 is 25 of 40 along the ramp: 0.625 * 10 = 6.25, plus the terrain's own y of 2, is
    // 8.25.
    for (const Case& c : {Case{{100, 0, 50}, 2}, {{140, 0, 70}, 12}, {{120, 0, 60}, 7}, {{125, 0, 55}, 8.25f},
                          {{90, 0, 50}, 2}, {{200, 0, 60}, 12}})
        EXPECT_NEAR(t->SampleHeight(c.world), c.height, 1e-4f) << c.world.x << ", " << c.world.z;
}

TEST_F(TerrainTest, BlocksAtTheGridEdgesAreCut) {
    Terrain* t = Ramp();
    // Of the columns and rows 3 to 6 asked for, 3 and 4 exist, leaving a 2 x 2 block.
    auto corner = t->terrainData.GetHeights(3, 3, 4, 4);
    ASSERT_EQ(corner.size(), 2u);
    EXPECT_EQ(corner[0], (std::vector<float>{0.75f, 1.f}));
    EXPECT_TRUE(t->terrainData.GetHeights(5, 0, 1, 1).empty());
    t->SetHeights(4, -1, {{0.1f}, {2.f, 0.5f}});  // row -1 and column 5 fall outside
    EXPECT_FLOAT_EQ(t->terrainData.GetHeight(4, 0), 1.f);  // clamped
    EXPECT_FLOAT_EQ(t->terrainData.GetHeight(0, 0), 0.f);
    EXPECT_FLOAT_EQ(t->terrainData.GetHeight(5, 0), 0.f);
}

TEST_F(TerrainTest, BrokenGridsAreMended) {
    TerrainData d;
    d.heightmapResolution = 3;
    d.heights = {0.5f, -1.f, 7.f};
    d.size = {10, 0, 10};
    d.Validate("Test");
    // Values are clamped to 0..1 and the six absent samples of the 3 x 3 grid become 0.
    EXPECT_EQ(d.heights, (std::vector<float>{0.5f, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.size.y, 1);
    d.heightmapResolution = 1;
    d.Validate("Test");
    EXPECT_EQ(d.heightmapResolution, 33);
    EXPECT_EQ(d.heights.size(), 33u * 33);
}

}  // namespace
