#pragma once
#include "driving/traffic/RoadPoint.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

// A traffic car: drives at a steady 10 m/s, steering toward its waypoint and taking the next
// one within 3 m. At the end of its chain it comes to rest; without any waypoint it drives on.
class AICar : public engine::Behaviour {
public:
    engine::Ref<RoadPoint> point;
    engine::Ref<engine::Rigidbody> targetRigidbody;
    static constexpr float kSpeed = 10;

    // True once the car ran out of waypoints at a chain's end.
    bool stopped() const { return stopped_; }

    void Update() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeInfo<AICar>& t);

private:
    engine::Rigidbody* Body();
    bool stopped_ = false;
};
