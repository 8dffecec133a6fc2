/*
 * Casts rays straight down onto a terrain that slopes along x and compares the hit heights with
 * the samples, first for the slope and then after the heights are replaced.
 */
#include "engine/physics/TerrainCollider.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Terrain.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class TerrainColliderTest : public physicstest::PhysicsTest {};

TEST_F(TerrainColliderTest, RaysMeetTheHeightsUpToTheGridEdges) {
    GameObject* go = GameObject::Create("Ground");
    go->transform()->SetPosition({100, 2, 50});
    auto* t = go->AddComponent<Terrain>();
    t->terrainData.size = {40, 10, 20};
    t->terrainData.heightmapResolution = 5;
    t->terrainData.heights.clear();
    // The outer loop runs over z, so the samples go in row by row with x fastest, and a row climbs
    // from 0 to 1.
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) t->terrainData.heights.push_back(x / 4.f);
    go->AddComponent<TerrainCollider>();

    struct Case { float x, z, height; };
    // The expected height is 2 + 10 * (x - 100) / 40, so x = 130 gives 9.5. The first two cases
    // lie 0.01 inside opposite corners.
    for (const Case& c : {Case{100.01f, 50.01f, 2}, {139.99f, 69.99f, 12}, {120, 60, 7}, {130, 51, 9.5f}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.x, 50, c.z}, Vector3::down(), hit)) << c.x << ", " << c.z;
        EXPECT_NEAR(hit.point.y, c.height, 0.01f) << c.x << ", " << c.z;
        EXPECT_EQ(hit.collider->gameObject(), go);
    }
    EXPECT_FALSE(Physics::Raycast({141, 50, 60}, Vector3::down(), 100));

    // The field follows an edit of the heights.
    t->SetHeights(0, 0, std::vector<std::vector<float>>(5, std::vector<float>(5, 0.5f)));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({110, 50, 55}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 7, 0.01f);
}

}  // namespace
