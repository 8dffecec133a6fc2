/*
 * Checks how world positions map to heightmap cells, which heights may be written, how ground is
 * flattened onto colliders, and what a viewer lists for a terrain. A setter needs its terrain
 * first and FreshUnit second, because that call derives the cell spacing all conversions use.
 * SetTerrainPlane then takes surface points of the colliders below the setter and writes their
 * heights under the chosen mode. Stored heights are fractions of the terrain's height, not world
 * units.
 */
#include "world/tools/TerrainTools.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Mode = TerrainPlaneSetter::TerrainSetterMode;
using Face = TerrainPlaneSetter::TerrainColliderDetectFace;

namespace {

class TerrainToolsTest : public enginetest::EngineTest {
protected:
    // The resolution counts samples, so a side has one cell step fewer: 65 samples over 64 units
    // are one unit apart. The product is formed in size_t to keep it out of int range limits.
    Terrain* MakeTerrain(Vector3 size, int resolution, Vector3 at = Vector3::zero(), float height = 0) {
        GameObject* go = GameObject::Create("Terrain");
        go->transform()->SetPosition(at);
        auto* t = go->AddComponent<Terrain>();
        t->terrainData.size = size;
        t->terrainData.heightmapResolution = resolution;
        t->terrainData.heights.assign(static_cast<size_t>(resolution) * resolution, height);
        return t;
    }
    TerrainPlaneSetter* Setter(Terrain* t) {
        auto* s = GameObject::Create("Setter")->AddComponent<TerrainPlaneSetter>();
        // Has to come before FreshUnit, which reads the size and resolution from this terrain.
        s->targetTerrain = t;
        s->FreshUnit();
        return s;
    }
};

TEST_F(TerrainToolsTest, UnitIsTheSpacingOfTheGridsSamples) {
    Terrain* t = MakeTerrain({1000, 600, 1000}, 513);
    auto* s = GameObject::Create("Setter")->AddComponent<TerrainPlaneSetter>();
    EXPECT_EQ(s->targetUnit, Vector3(1, 1, 0));
    s->Reset();
    EXPECT_EQ(s->targetTerrain.get(), t);
    s->FreshUnit();
    // 513 samples leave 512 steps, so the spacing is 1000 / 512 = 1.953. World x 100 is then 51.2
    // steps and becomes cell 51, z 50 is 25.6 and becomes 26, and height 300 of 600 is 0.5.
    EXPECT_EQ(s->targetUnit, Vector3(1000.f / 512, 600, 1000.f / 512));
    EXPECT_EQ(s->WorldToTerrainPostion({100, 300, 50}), Vector3(51, 0.5f, 26));
    // The last cell lies on the far edge.
    EXPECT_EQ(s->TerrainToWorldPosition(Vector3(512, 1, 512)), Vector3(1000, 600, 1000));
}

TEST_F(TerrainToolsTest, CellsAndWorldPointsAtTheGridEdges) {
    // 65 samples over 64 units: one unit a cell; the terrain stands away from the origin.
    Terrain* t = MakeTerrain({64, 10, 64}, 65, {10, 5, -20});
    auto* s = Setter(t);
    struct Case { float localX; float cell; bool inside; };
    const Case cases[] = {
        {0, 0, true},      {-0.5f, 0, true},   {-0.6f, -1, false},  // halves go to the even cell, 0
        {2.5f, 2, true},   {3.5f, 4, true},    {64, 64, true},       // the last cell is on the far edge
        {64.5f, 64, true}, {64.6f, 65, false},
    };
    for (const Case& c : cases) {
        // Moves the point by the terrain's own position, which the conversion has to take off
        // again. The height of 2.5 above its base is a quarter of 10.
        Vector3 world(10 + c.localX, 5 + 2.5f, -20 + c.localX);
        Vector3 cell = s->WorldToTerrainPostion(world);
        EXPECT_EQ(cell.x, c.cell) << c.localX;
        EXPECT_EQ(cell.z, c.cell) << c.localX;
        EXPECT_FLOAT_EQ(cell.y, 0.25f);
        EXPECT_EQ(TerrainPlaneSetter::IsAvailableIndex(cell.x, 65), c.inside) << c.localX;

        // Writing through the conversion touches that cell, or nothing outside the grid.
        auto grid = t->terrainData.GetHeights(0, 0, 65, 65);
        // Works on a copy of the heights, so each row starts from a flat zero grid and a single
        // non-zero cell gives the write away. Rows of the grid are z, columns are x.
        s->CheckTerrainHeightValue(grid, world, Mode::TargetHeight);
        int changed = 0;
        for (int z = 0; z < 65; ++z)
            for (int x = 0; x < 65; ++x)
                if (grid[z][x] != 0) {
                    ++changed;
                    EXPECT_EQ(x, static_cast<int>(c.cell));
                    EXPECT_EQ(z, static_cast<int>(c.cell));
                }
        EXPECT_EQ(changed, c.inside ? 1 : 0) << c.localX;
    }
    // The cell overload adds the stored height, here 0, so y is the base at 5. The vector overload
    // takes y as a fraction: 5 + 1 * 10 = 15.
    EXPECT_EQ(s->TerrainToWorldPosition(64, 64), Vector3(74, 5, 44));
    EXPECT_EQ(s->TerrainToWorldPosition(Vector3(0, 1, 0)), Vector3(10, 15, -20));
    // Index 65 is one past the last sample and gives 0 instead of reading beyond the grid.
    EXPECT_EQ(TerrainPlaneSetter::GetTerrainHeight(t->terrainData, 65, 0), 0.f);
}

TEST_F(TerrainToolsTest, ModesDecideWhichHeightsAreWritten) {
    Terrain* t = MakeTerrain({64, 10, 64}, 65, Vector3::zero(), 0.3f);
    auto* s = Setter(t);
    struct Case { Mode mode; float height; bool written; };
    // The ground is at 0.3 and the point's world height is ten times the fraction. In the last row
    // both heights agree, so the cell ends at 0.3 whether or not it is written.
    for (const Case& c : {Case{Mode::TargetHeight, 0.2f, true}, {Mode::TargetHeight, 0.4f, true},
                          {Mode::OnlyIncreaseHeight, 0.2f, false}, {Mode::OnlyIncreaseHeight, 0.4f, true},
                          {Mode::OnlyDecreaseHeigh, 0.2f, true}, {Mode::OnlyDecreaseHeigh, 0.4f, false},
                          {Mode::OnlyIncreaseHeight, 0.3f, false}}) {
        auto grid = t->terrainData.GetHeights(0, 0, 65, 65);
        s->CheckTerrainHeightValue(grid, {7, c.height * 10, 9}, c.mode);
        EXPECT_FLOAT_EQ(grid[9][7], c.written ? c.height : 0.3f) << static_cast<int>(c.mode) << " " << c.height;
    }
    // Of two candidate heights the upper face takes the larger and the lower face the smaller,
    // whatever the argument order suggests.
    EXPECT_EQ(TerrainPlaneSetter::CheckFacePoint(2, 5, Face::UpFace), 5);
    EXPECT_EQ(TerrainPlaneSetter::CheckFacePoint(2, 5, Face::DownFace), 2);
}

TEST_F(TerrainToolsTest, OnlyItsOwnCollidersCount) {
    auto* s = Setter(MakeTerrain({64, 10, 64}, 65));
    GameObject* child = GameObject::Create("Pad");
    child->transform()->SetParent(s->transform());
    GameObject* other = GameObject::Create("Other");
    // Filled in by hand with just a collider; the check depends on whose child that collider is,
    // not on a ray.
    RaycastHit hit;
    hit.collider = child->AddComponent<BoxCollider>();
    EXPECT_TRUE(s->IsAvailableCollider(hit));
    hit.collider = other->AddComponent<BoxCollider>();
    EXPECT_FALSE(s->IsAvailableCollider(hit));
}

TEST_F(TerrainToolsTest, FlattensTheGroundOntoItsColliders) {
    Terrain* t = MakeTerrain({64, 10, 64}, 65, Vector3::zero(), 0.5f);
    struct Case { Face face; Mode mode; float boxY; float expected; };
    // A 4 x 2 x 4 pad centred on cell (20, 30).
    for (const Case& c : {Case{Face::UpFace, Mode::TargetHeight, 2, 0.3f}, {Face::DownFace, Mode::TargetHeight, 2, 0.1f},
                          {Face::UpFace, Mode::OnlyIncreaseHeight, 2, 0.5f}, {Face::UpFace, Mode::OnlyIncreaseHeight, 7, 0.8f}}) {
        // Undoes what the previous row wrote, since all rows share one terrain.
        t->SetHeights(0, 0, std::vector<std::vector<float>>(65, std::vector<float>(65, 0.5f)));
        auto* s = Setter(t);
        s->detectFace = c.face;
        s->setterMode = c.mode;
        GameObject* pad = GameObject::Create("Pad");
        pad->transform()->SetParent(s->transform());
        pad->transform()->SetPosition({20, c.boxY, 30});
        pad->AddComponent<BoxCollider>()->SetSize({4, 2, 4});
        s->SetTerrainPlane();
        EXPECT_NEAR(t->terrainData.GetHeight(20, 30), c.expected, 1e-3f);
        EXPECT_NEAR(t->terrainData.GetHeight(19, 29), c.expected, 1e-3f);
        // The pad covers x 18 to 22 and z 28 to 32. Cells 17 and 33 lie one step outside and must
        // keep the old height.
        EXPECT_FLOAT_EQ(t->terrainData.GetHeight(17, 30), 0.5f);
        EXPECT_FLOAT_EQ(t->terrainData.GetHeight(20, 33), 0.5f);
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(TerrainToolsTest, ViewerListsWhatTheTerrainHolds) {
    Terrain* t = MakeTerrain({100, 10, 50}, 3);
    Template pine("Trees/Pine", Json::object()), oak("Trees/Oak", Json::object()), rock("Props/Rock", Json::object());
    Texture2D grass(2, 2), sand(2, 2);
    TerrainData& d = t->terrainData;
    d.treePrototypes = {{&pine}, {&oak}};
    // Positions are fractions of the terrain's size, and the last number is the index of the
    // prototype.
    d.treeInstances = {{{0.5f, 0, 0.5f}, 1, 2, 90, 1}, {{0.1f, 0, 0.2f}, 1, 1, 0, 0}, {{0.9f, 0, 0.1f}, 1, 1, 0, 1}};
    d.terrainLayers = {{&grass}, {&sand}};
    // The third entry has both an object and a texture, yet the lists below still hold one of
    // each.
    d.detailPrototypes = {{&rock, nullptr}, {nullptr, &grass}, {&rock, &grass}};

    auto* v = t->gameObject()->AddComponent<TerrainDataViewer>();
    v->FreshData();  // nothing without a terrain
    EXPECT_EQ(v->treeCount, 0);
    // Picks up the terrain on the same object; before this the refresh has nothing to read and
    // leaves the count at 0.
    v->Reset();
    v->FreshData();
    EXPECT_EQ(v->treeCount, 3);
    EXPECT_EQ(v->treeId, (std::vector<int>{0, 1}));
    ASSERT_EQ(v->templates.size(), 2u);
    EXPECT_EQ(v->templates[1].get(), &oak);
    ASSERT_EQ(v->terrainTextures.size(), 2u);
    EXPECT_EQ(v->terrainTextures[1].get(), &sand);
    ASSERT_EQ(v->detailObject.size(), 1u);
    ASSERT_EQ(v->detailTexture.size(), 1u);

    auto tree = TerrainDataViewer::TerrainTree::From(d.treeInstances[0], d);
    // The name is the last part of the template's path followed by the prototype index. The
    // position is scaled to the terrain: 0.5 of 100 and 0.5 of 50 give (50, 0, 25).
    EXPECT_EQ(tree.name, "Oak --> 1");
    EXPECT_EQ(tree.position, Vector3(50, 0, 25));
    EXPECT_EQ(tree.heightScale, 2);
}

}  // namespace
