#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Terrain;

// The heights of the Terrain on the same object as a static height field. Follows the terrain
// when its heights change.
class TerrainCollider : public Collider {
public:
    void OnEnable() override;
    static void Reflect(TypeInfo<TerrainCollider>& t);

protected:
    btCollisionShape* CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) override;

private:
    // Bullet reads the heights from here for as long as the shape lives.
    std::vector<float> samples_;
    bool listening_ = false;
};

}  // namespace engine
