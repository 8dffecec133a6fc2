#pragma once
#include "driving/traffic/RoadPoint.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

// A traffic car: drives at 10 m/s, steering toward its waypoint and taking the next one within
// 3 m. It slows for whatever stands or drives ahead in its lane and waits behind it, and speeds
// up again once the way is clear; its speed changes by bounded pushes, so collisions still act
// on it (its collider slides without friction: the car drives itself, the ground does not brake
// it). At the end of its chain it comes to rest; without any waypoint it drives on.
class AICar : public engine::Behaviour {
public:
    engine::Ref<RoadPoint> point;
    engine::Ref<engine::Rigidbody> targetRigidbody;
    static constexpr float kSpeed = 10;
    static constexpr float kAcceleration = 4;   // m/s per second, speeding up
    static constexpr float kBraking = 9;        // m/s per second, slowing down
    static constexpr float kLookAhead = 14;     // metres watched ahead of the bumper
    static constexpr float kStopGap = 2.5f;     // metres left to what it waits behind
    static constexpr float kSideGrip = 12;      // m/s per second of sideways slip the tyres take out

    // True once the car ran out of waypoints at a chain's end.
    bool stopped() const { return stopped_; }
    // True while something ahead holds it below its cruising speed.
    bool waiting() const { return waiting_; }
    // The free road ahead of the bumper, metres (kLookAhead when clear).
    float ClearAhead();

    void Update() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeInfo<AICar>& t);

private:
    engine::Rigidbody* Body();
    bool stopped_ = false;
    bool waiting_ = false;
    bool started_ = false;
};
