/*
 * Turns the height grid of the Terrain on the same object into a Bullet height field wrapped in a
 * compound shape. Enabling subscribes to the terrain's changes, and each one calls ShapeChanged.
 * CreateShape copies the heights into samples_, which the field reads in place, so the vector must
 * not be resized or freed while that field is in use. It returns null, with a log line, when there
 * is no terrain, the body is dynamic or the grid is malformed.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Terrain.h"

namespace engine {

void TerrainCollider::OnEnable() {
    Collider::OnEnable();
    // Enabling again must not add a second listener. If no Terrain was found the flag stays false,
    // so the next enable tries again.
    if (listening_) return;
    if (auto* terrain = GetComponent<Terrain>()) {
        terrain->AddChangeListener(this, [this] { ShapeChanged(); });
        listening_ = true;
    }
}

btCollisionShape* TerrainCollider::CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) {
    auto* terrain = GetComponent<Terrain>();
    if (!terrain) {
        Log::Warning("TerrainCollider on " + gameObject()->name + " has no Terrain beside it");
        return nullptr;
    }
    if (forDynamicBody) {
        Log::Error("TerrainCollider on " + gameObject()->name + ": a height field cannot move with a body; no shape");
        return nullptr;
    }
    const TerrainData& d = terrain->terrainData;
    const int res = d.heightmapResolution;
    if (res < 2 || d.heights.size() != static_cast<size_t>(res) * res) {
        Log::Error("TerrainCollider on " + gameObject()->name + ": the terrain's grid is not in shape; no shape");
        return nullptr;
    }
    samples_.resize(d.heights.size());
    float lo = 0, hi = 0;
    for (size_t i = 0; i < d.heights.size(); ++i) {
        samples_[i] = d.heights[i] * d.size.y;
        // The range starts from the first sample, not zero: heights from 50 to 60 must give 50 to
        // 60, because the centre below is taken from it.
        if (i == 0) lo = hi = samples_[i];
        lo = std::min(lo, samples_[i]);
        hi = std::max(hi, samples_[i]);
    }
    // Bullet keeps a flat field apart from its own margin only with some thickness.
    if (hi - lo < 1e-3f) hi = lo + 1e-3f;
    auto field = std::make_unique<btHeightfieldTerrainShape>(res, res, samples_.data(), 1.f, lo, hi, 1, PHY_FLOAT, false);
    // The samples are corner points, so 5 of them across 100 units make 4 cells of 25.
    const float cellX = d.size.x / (res - 1), cellZ = d.size.z / (res - 1);
    field->setLocalScaling(btVector3(cellX * scale.x, scale.y, cellZ * scale.z));
    // Bullet centres the field on its box; the terrain's corner is its object's origin.
    btVector3 centre(0.5f * d.size.x * scale.x, 0.5f * (lo + hi) * scale.y, 0.5f * d.size.z * scale.z);
    auto* compound = new btCompoundShape(false, 1);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(centre);
    compound->addChildShape(pose, field.get());
    // The compound keeps only a raw pointer to its child; extras takes ownership, and the move
    // leaves the field's address unchanged.
    extras.parts.push_back(std::move(field));
    return compound;
}

void TerrainCollider::Reflect(TypeInfo<TerrainCollider>& t) { t.base<Collider>(); }

}  // namespace engine

ENGINE_COMPONENT_AS(engine::TerrainCollider, "TerrainCollider")
