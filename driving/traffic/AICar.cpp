/*
 * Moves a car along linked waypoints: the frame update turns it and advances the waypoint, while
 * the fixed step sets its speed from the free road ahead. ClearAhead measures that road, and
 * stopped_ carries the end of the chain from Update to FixedUpdate. The heading is set directly on
 * the transform, whereas speed changes go through the rigidbody.
 */
#include "driving/traffic/AICar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

using namespace engine;

Rigidbody* AICar::Body() {
    if (!targetRigidbody) targetRigidbody = GetComponent<Rigidbody>();
    return targetRigidbody.get();
}

void AICar::Update() {
    if (!point) return;
    Transform* me = transform();
    Vector3 to = point->transform()->position() - me->position();
    Vector3 flat{to.x, 0, to.z};
    // Directly above or below the waypoint there is no heading to take, and atan2(0, 0) would turn
    // the car toward +z.
    if (flat.sqrMagnitude() > 1e-6f) {
        float yaw = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;
        me->SetRotation(Quaternion::RotateTowards(me->rotation(), Quaternion::Euler(0, yaw, 0), Time::deltaTime() * 100));
    }
    if (to.magnitude() < 3) {
        point = point->next;
        if (!point) stopped_ = true;
    }
}

float AICar::ClearAhead() {
    Transform* me = transform();
    Collider* own = GetComponent<Collider>();
    Vector3 fwd = me->forward(), right = me->right();
    // The car's own box in its local frame: half width, half height, half length.
    Vector3 half{0.9f, 0.5f, 2};
    Vector3 centre = me->position();
    if (auto* box = dynamic_cast<BoxCollider*>(own)) {
        half = box->size() * 0.5f;
        centre = me->TransformPoint(box->center());
    }
    // Three sweeps across the car's width, held clear of the road below and the bumper behind.
    float radius = std::min(half.x, half.y) * 0.8f;
    float clear = kLookAhead;
    for (float side : {-1.f, 0.f, 1.f}) {
        // With the default box the radius is 0.4 and the outer sweeps sit 0.5 to each side, so
        // together they span the full 1.8 width. Each sphere starts 0.05 clear of the bumper.
        Vector3 from = centre + fwd * (half.z + radius + 0.05f) + right * (side * (half.x - radius));
        for (Collider* c : Physics::OverlapSphere(from, radius, Physics::DefaultRaycastLayers,
                                                  QueryTriggerInteraction::Ignore))
            if (c != own && c->attachedRigidbody() != Body()) return 0;
        RaycastHit hit;
        if (Physics::SphereCast(from, radius, fwd, hit, kLookAhead, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore) &&
            hit.normal.y < 0.7f)  // a wall or a body, not the road rising
            clear = std::min(clear, hit.distance);
    }
    return clear;
}

void AICar::FixedUpdate() {
    Rigidbody* rb = Body();
    if (!rb) return;
    // A waypoint assigned after the chain ended sets the car going again.
    if (!(stopped_ && !point)) stopped_ = false;
    float dt = Time::fixedDeltaTime();
    Transform* me = transform();
    Vector3 fwd = me->forward(), right = me->right();
    float wanted = 0;
    waiting_ = false;
    if (!stopped_) {
        // The square root makes the slowing close to a constant braking rate. At 5.375 m free,
        // room is 2.875 / 11.5 = 0.25, so wanted is 5 m/s; any less room and waiting_ is set.
        float room = Mathf::Clamp01((ClearAhead() - kStopGap) / (kLookAhead - kStopGap));
        wanted = kSpeed * std::sqrt(room);  // eases off late, stops short of the gap
        waiting_ = wanted < kSpeed * 0.5f;
    }
    Vector3 v = rb->velocity();
    if (!started_) {
        // A car joins the traffic at its pace rather than from a standstill.
        started_ = true;
        rb->SetVelocity(fwd * wanted + Vector3(0, v.y, 0));
        v = rb->velocity();
    }
    float along = Vector3::Dot(v, fwd), slip = Vector3::Dot(v, right);
    float nextAlong = Mathf::MoveTowards(along, wanted, (wanted > along ? kAcceleration : kBraking) * dt);
    float nextSlip = Mathf::MoveTowards(slip, 0, kSideGrip * dt);
    // Speed and slip each change by no more than their rate times dt, whatever the car's mass.
    rb->AddForce(fwd * (nextAlong - along) + right * (nextSlip - slip), ForceMode::VelocityChange);
    rb->AddForce(-me->up() * 10000, ForceMode::Force);
}

void AICar::Reflect(TypeInfo<AICar>& t) {
    t.field("point", &AICar::point).field("targetRigidbody", &AICar::targetRigidbody);
}

ENGINE_COMPONENT(AICar)
