/*
 * Simulates a wheel as a downward ray with a spring, a damper and friction curves instead of a
 * rolling shape. For each step, Probe finds the ground and the compression, ApplyForces turns them
 * into a force on the body, and AfterStep advances the visible spin angle. All wheels of a body
 * have to be probed before forces are applied, since ApplyForces needs the number that touch the
 * ground. The contact lives in hit_ and hitCollider_, which GetGroundHit reports, and omega_
 * carries the wheel's speed in radians per second between steps.
 */
#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    // Also keeps the division below from meeting a zero slip.
    if (extremumSlip <= 0) return asymptoteValue;
    if (s <= extremumSlip) {
        // Smooth rise with zero slope at the extremum.
        float t = s / extremumSlip;
        // With extremumSlip 0.4 and a slip of 0.2, t is 0.5 and the result is 0.75 of
        // extremumValue.
        return extremumValue * (t * (2 - t));
    }
    // The second test covers curves whose asymptote does not lie beyond the extremum, where the
    // next division would be by zero or a negative number.
    if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    t = t * t * (3 - 2 * t);
    return extremumValue + (asymptoteValue - extremumValue) * t;
}

void WheelFrictionCurve::Reflect(TypeInfo<WheelFrictionCurve>& t) {
    t.field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .field("extremumValue", &WheelFrictionCurve::extremumValue)
        .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .field("stiffness", &WheelFrictionCurve::stiffness);
}

void JointSpring::Reflect(TypeInfo<JointSpring>& t) {
    t.field("spring", &JointSpring::spring)
        .field("damper", &JointSpring::damper)
        .field("targetPosition", &JointSpring::targetPosition);
}

void WheelCollider::SetMotorTorque(float t) {
    if (!std::isfinite(t)) {
        Log::Error("WheelCollider: refused a non-finite motor torque on " + GetName());
        return;
    }
    motorTorque_ = t;
}

void WheelCollider::SetBrakeTorque(float t) {
    if (!std::isfinite(t)) {
        Log::Error("WheelCollider: refused a non-finite brake torque on " + GetName());
        return;
    }
    // The brake is a magnitude that later serves as both ends of a clamp, so it must not be
    // negative.
    brakeTorque_ = std::max(0.f, t);
}

void WheelCollider::SetSteerAngle(float a) {
    if (!std::isfinite(a)) {
        Log::Error("WheelCollider: refused a non-finite steer angle on " + GetName());
        return;
    }
    steerAngle_ = a;
}

// Radians per second to turns per minute: 10 gives about 95.5.
float WheelCollider::rpm() const { return omega_ * 60.f / (2 * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) {
        hit = WheelHit{};
        return false;
    }
    hit = hit_;
    // The collider is taken from hitCollider_ at the time of the call; if that no longer yields
    // one, the result is false even though the wheel was grounded.
    hit.collider = hitCollider_.get();
    return hit.collider != nullptr;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    // Before Probe has stored a body, the parents are searched on each call.
    if (!body_ && gameObject()) return GetComponentInParent<Rigidbody>();
    return body_.get();
}

void WheelCollider::GetWorldPose(Vector3& pos, Quaternion& rot) const {
    Transform* t = transform();
    Vector3 top = t->TransformPoint(center);
    Vector3 down = -t->up();
    // Full compression puts the wheel at center; with a travel of 0.3 and a compression of 0.1 it
    // hangs 0.2 below.
    pos = top + down * (suspensionDistance - compression_);
    // The order matters: spin is applied innermost, so the wheel turns about its own axle after
    // steering.
    rot = t->rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up()) * Quaternion::AngleAxis(spin_, Vector3::right());
}

void WheelCollider::Probe() {
    grounded_ = false;
    hitCollider_ = nullptr;
    if (!isActiveAndEnabled()) return;
    if (!body_ || !bodyLooked_) {
        body_ = GetComponentInParent<Rigidbody>();
        bodyLooked_ = true;
    }
    Transform* t = transform();
    Vector3 down = -t->up();
    // The ray starts at the top of the wheel at full compression, so a ramp lip or kerb that
    // reaches into the wheel is still found (and pushes back hard) instead of being missed.
    Vector3 origin = t->TransformPoint(center) - down * radius;
    // One radius above center, the travel, and one radius below the hanging wheel. With radius 0.5
    // and travel 0.3 the reach is 1.3: a hit at 1.1 gives a compression of 0.2, while one at 0.9
    // gives 0.4, split into 0.3 of compression and 0.1 of over-travel.
    float reach = suspensionDistance + 2 * radius;
    PhysicsWorld::Filter f;
    f.mask = Physics::CollisionMaskOf(gameObject()->layer & 31);
    f.hitTriggers = false;
    // Without this the ray could hit the vehicle's own colliders.
    f.ignoreBody = body_.get();
    RaycastHit rh;
    if (!PhysicsWorld::Get().RayClosest(origin, down, reach, f, rh)) {
        compression_ = 0;
        overTravel_ = 0;
        return;
    }
    grounded_ = true;
    hitCollider_ = rh.collider;
    hit_.point = rh.point;
    hit_.normal = rh.normal;
    float raw = reach - rh.distance;
    compression_ = Mathf::Clamp(raw, 0.f, suspensionDistance);
    overTravel_ = std::max(0.f, raw - suspensionDistance);
    hit_.collider = rh.collider;
}

void WheelCollider::ApplyForces(float dt, int groundedOnBody) {
    Rigidbody* body = body_.get();
    if (!body || body->isKinematic()) {
        sprungMass_ = 0;
        return;
    }
    Transform* t = transform();
    Vector3 up = t->up();
    // Half m r squared is the inertia of a solid disc; the floor keeps a tiny or massless wheel
    // from dividing by almost nothing.
    float inertia = std::max(0.05f, 0.5f * mass * radius * radius);
    if (!grounded_) {
        // Free wheel: motor and brake spin it, damping slows it.
        omega_ += motorTorque_ / inertia * dt;
        float brake = brakeTorque_ / inertia * dt;
        // The brake ends at zero rather than pushing the wheel into reverse.
        omega_ = std::fabs(omega_) <= brake ? 0 : omega_ - Mathf::Sign(omega_) * brake;
        omega_ *= std::max(0.f, 1.f - wheelDampingRate * dt);
        hit_ = WheelHit{};
        sprungMass_ = 0;
        return;
    }
    // Each grounded wheel carries an equal part: 1200 on four wheels is 300 each. The stopping
    // forces below use this share so that together the wheels do not overcorrect.
    float share = body->mass() / std::max(1, groundedOnBody);
    sprungMass_ = share;
    Vector3 point = hit_.point + up * forceAppPointDistance;
    Vector3 v = body->GetPointVelocity(hit_.point);
    Rigidbody* ground = hitCollider_ ? hitCollider_->attachedRigidbody() : nullptr;
    // Speeds are relative to the ground's body, so a car parked on a moving platform is not braked
    // against the world.
    if (ground) v -= ground->GetPointVelocity(hit_.point);

    // Suspension: spring on the compression, damper on the closing speed (never more
    // than stops the closing within the step, so landings do not bounce the car off).
    float closing = -Vector3::Dot(v, up);
    float springF = suspensionSpring.spring * compression_;
    float damperF = suspensionSpring.damper * closing;
    // Mass times speed over time is the force that ends the motion in one step: 300 closing at 2
    // with a step of 0.02 gives 30000.
    float damperCap = share * std::fabs(closing) / dt;
    damperF = Mathf::Clamp(damperF, -damperCap, damperCap);
    // Past the end of travel a dead bump stop: it stops the closing within the step and
    // eases the wheel back out, giving nothing back (no bounce off a hard landing).
    if (overTravel_ > 0) {
        damperF = std::max(damperF, share * std::max(0.f, closing) / dt);
        springF += suspensionSpring.spring * overTravel_;
    }
    // The ground can push but not pull, so a rebounding damper cannot give a negative load.
    float load = std::max(0.f, springF + damperF);
    if (!std::isfinite(load)) load = 0;
    hit_.force = load;

    Quaternion steer = Quaternion::AngleAxis(steerAngle_, Vector3::up());
    Vector3 fwd = Vector3::ProjectOnPlane(t->rotation() * (steer * Vector3::forward()), hit_.normal).normalized();
    Vector3 side = Vector3::Cross(hit_.normal, fwd).normalized();
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    float vLong = Vector3::Dot(v, fwd);
    float vLat = Vector3::Dot(v, side);

    // Along the wheel: drive, then a brake that at most stops the wheel in this step.
    float drive = motorTorque_ / radius;
    float brakeLimit = brakeTorque_ / radius;
    float stop = -vLong * share / dt;
    float brakeF = Mathf::Clamp(stop, -brakeLimit, brakeLimit);
    float roll = -vLong * wheelDampingRate * share * 0.02f;
    float wantLong = drive + brakeF + roll;
    float peakLong = forwardFriction.extremumValue * forwardFriction.stiffness * load;
    // Slip is worked out from the force wanted against the peak, not from wheel speed. With a peak
    // of 3000, extremumSlip 0.4 and asymptoteSlip 0.8, wanting 1500 gives slip 0.2 and the full
    // force. Wanting 4500 is half a peak too much, so slip is 0.6 and the force drops to the
    // curve's value there.
    float slipLong = 0, fLong = wantLong;
    if (peakLong <= 0) {
        fLong = 0;
    } else if (std::fabs(wantLong) <= peakLong) {
        slipLong = forwardFriction.extremumSlip * std::fabs(wantLong) / peakLong;
    } else {
        float over = (std::fabs(wantLong) - peakLong) / peakLong;
        slipLong = forwardFriction.extremumSlip + over * (forwardFriction.asymptoteSlip - forwardFriction.extremumSlip);
        fLong = Mathf::Sign(wantLong) * forwardFriction.Evaluate(slipLong) * forwardFriction.stiffness * load;
    }
    // Locked means the brake is at its limit, stopping within the step would take more than the
    // tyre's peak, and no motor torque is applied.
    bool locked = brakeLimit > 0 && std::fabs(brakeF) >= brakeLimit && std::fabs(stop) > peakLong && drive == 0;
    hit_.forwardSlip = Mathf::Sign(wantLong) * slipLong;

    // Across the wheel: grip up to the curve's peak, sliding beyond.
    float wantLat = -vLat * share / dt;
    // The floor of 1 keeps the ratio from blowing up near standstill: 0.5 sideways at 10 forward
    // is 0.05, and at rest it is 0.5.
    float slipLat = vLat / std::max(1.f, std::fabs(vLong));
    // Below the extremum the full peak is available. The curve itself starts at 0 and would leave
    // a barely slipping wheel with almost no side grip.
    float latValue = std::fabs(slipLat) <= sidewaysFriction.extremumSlip ? sidewaysFriction.extremumValue
                                                                         : sidewaysFriction.Evaluate(slipLat);
    float peakLat = latValue * sidewaysFriction.stiffness * load;
    float fLat = Mathf::Clamp(wantLat, -peakLat, peakLat);
    hit_.sidewaysSlip = slipLat;

    // Both share one grip budget.
    float budget = std::max(peakLong, peakLat);
    float total = std::sqrt(fLong * fLong + fLat * fLat);
    if (total > budget && total > 0) {
        // Scaling both parts alike keeps the direction of the force: 3000 each way with a budget
        // of 3000 totals about 4243, so each drops to about 2121.
        fLong *= budget / total;
        fLat *= budget / total;
    }

    Vector3 force = up * load + fwd * fLong + side * fLat;
    if (IsFinite(force)) {
        body->AddForceAtPosition(force, point, ForceMode::Force);
        // The ground's body takes the opposite force at the same point, so a loose object under
        // the wheel is pressed down and pushed back.
        if (ground && !ground->isKinematic()) ground->AddForceAtPosition(-force, point, ForceMode::Force);
    }

    // The wheel turns with the ground, faster while it spins up, not at all when locked.
    if (locked) {
        omega_ = 0;
    } else {
        // Extra spin grows with the unmet demand: wanting 4500 with a peak of 3000 adds 0.5 * 5 =
        // 2.5 radians per second in the drive's direction.
        float spinUp = std::fabs(wantLong) > peakLong && peakLong > 0 && drive != 0
                           ? Mathf::Sign(drive) * (std::fabs(wantLong) - peakLong) / peakLong * 5.f
                           : 0.f;
        omega_ = vLong / radius + spinUp;
    }
}

void WheelCollider::AfterStep(float dt) {
    // Wrapping keeps the angle small so that float precision holds over a long drive; fmod keeps
    // the sign, so reversing gives negative angles.
    spin_ = std::fmod(spin_ + omega_ * dt * Mathf::Rad2Deg, 360.f);
}

void WheelCollider::OnEnable() { PhysicsWorld::Get().Register(this); }
void WheelCollider::OnDisable() {
    grounded_ = false;
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().Unregister(this);
}
void WheelCollider::OnDestroy() {
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().Unregister(this);
}
// Only marks the stored body as stale; the next Probe on an enabled wheel searches the new
// parents.
void WheelCollider::OnTransformParentChanged() { bodyLooked_ = false; }

void WheelCollider::Reflect(TypeInfo<WheelCollider>& t) {
    t.field("mass", &WheelCollider::mass)
        .field("radius", &WheelCollider::radius)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .field("center", &WheelCollider::center)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .property("motorTorque", &WheelCollider::motorTorque, &WheelCollider::SetMotorTorque)
        .property("brakeTorque", &WheelCollider::brakeTorque, &WheelCollider::SetBrakeTorque)
        .property("steerAngle", &WheelCollider::steerAngle, &WheelCollider::SetSteerAngle);
}

}  // namespace engine

ENGINE_COMPONENT(engine::WheelCollider)
