/*
 * Turns driver input into wheel torque, braking and steering for a wheel-collider car. Update
 * gathers input, times an overturned car and places the wheel models; FixedUpdate works out speed,
 * gear and engine speed, then writes torques and steer angle to the colliders. speed_ is set in
 * the fixed step and read by the overturn check, and gear_ carries over from step to step.
 * Unassigned wheels are left out, and without a rigidbody the fixed step does nothing.
 */
#include "driving/vehicles/CarControllerV2.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

using namespace engine;

void CallbackList::operator()() const {
    // Growing fns_ during the loop would invalidate its iterators. Running a copy also means that
    // a callback added, or a Clear made, meanwhile takes effect from the next call.
    auto copy = fns_;  // a callback may add another
    for (auto& fn : copy) fn();
}

ENGINE_ENUM_NAMES(WheelType, {"FWD", WheelType::FWD}, {"RWD", WheelType::RWD}, {"AWD", WheelType::AWD})

engine::Rigidbody* CarControllerV2::Rigidbody() {
    // Inside this class the plain name Rigidbody means this method, so the type has to be written
    // engine::Rigidbody. The result is null when the object has no body.
    if (!body_) body_ = GetComponent<engine::Rigidbody>();
    return body_.get();
}

std::vector<WheelCollider*> CarControllerV2::Wheels() const {
    std::vector<WheelCollider*> out;
    for (auto* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(), RearLeftWheelCollider.get(),
                    RearRightWheelCollider.get()})
        if (w) out.push_back(w);
    return out;
}

std::vector<WheelCollider*> CarControllerV2::DrivenWheels() const {
    std::vector<WheelCollider*> out;
    bool front = _wheelTypeChoise != WheelType::RWD;
    bool rear = _wheelTypeChoise != WheelType::FWD;
    if (front) {
        if (FrontLeftWheelCollider) out.push_back(FrontLeftWheelCollider.get());
        if (FrontRightWheelCollider) out.push_back(FrontRightWheelCollider.get());
    }
    if (rear) {
        if (RearLeftWheelCollider) out.push_back(RearLeftWheelCollider.get());
        if (RearRightWheelCollider) out.push_back(RearRightWheelCollider.get());
    }
    return out;
}

bool CarControllerV2::GetIsHitGround() const {
    for (auto* w : Wheels())
        if (w->isGrounded()) return true;
    return false;
}

void CarControllerV2::Awake() { Rigidbody(); }

void CarControllerV2::Start() {
    // The centre of mass is given in the body's local space, so the marker's world position is
    // converted. This happens once; moving the marker later has no effect.
    if (auto* rb = Rigidbody(); rb && COM) rb->SetCenterOfMass(transform()->InverseTransformPoint(COM->position()));
}

void CarControllerV2::ReadInput() {
    float v = Mathf::Clamp(Input::GetAxis("Vertical"), -1.f, 1.f);
    float h = Mathf::Clamp(Input::GetAxis("Horizontal"), -1.f, 1.f);
    float forward = 0;
    if (auto* rb = Rigidbody()) forward = Vector3::Dot(rb->velocity(), transform()->forward());
    // Pulling back while rolling forward is braking, not reversing (and the other way round).
    if (v < 0 && forward > 0.5f) {
        // At 10 m/s forward, full back gives brake 1 and gas 0; once the car is down to 0.5 m/s
        // the last branch gives gas -1 and it can reverse.
        gasInput = 0;
        brakeInput = -v;
    } else if (v > 0 && forward < -0.5f) {
        gasInput = 0;
        brakeInput = v;
    } else {
        gasInput = v;
        brakeInput = 0;
    }
    steerInput = h;
    handbrakeInput = Input::GetButton("Jump") || Input::GetKey(KeyCode::Space) ? 1.f : 0.f;
}

void CarControllerV2::Update() {
    if (!canControl) {
        // Steering and handbrake keep their last values here, so a set handbrake goes on holding
        // the car after control is taken away.
        gasInput = 0;
        brakeInput = 0;
    } else if (!AIController) {
        ReadInput();
    }
    if (canControl) CheckOverturned();
    else overturnedTime_ = 0;
    AlignWheels();
}

void CarControllerV2::CheckOverturned() {
    engine::Rigidbody* rb = Rigidbody();
    if (!autoResetCar || !rb || rb->isKinematic()) {
        overturnedTime_ = 0;
        return;
    }
    Vector3 e = transform()->eulerAngles();
    // Euler angles come in 0..360, so 350 has to read as -10, not as tipped.
    auto signedAngle = [](float a) { return a > 180 ? a - 360 : a; };
    bool tipped = std::fabs(signedAngle(e.x)) > 60 || std::fabs(signedAngle(e.z)) > 60;
    // The three seconds must be unbroken: coming upright or reaching 5 units, about 1.7 m/s,
    // restarts the count.
    if (!tipped || speed_ >= 5) {
        overturnedTime_ = 0;
        return;
    }
    overturnedTime_ += Time::deltaTime();
    if (overturnedTime_ <= 3) return;
    overturnedTime_ = 0;
    // Identity rotation resets the heading as well as the tilt, and the lift gives the car room to
    // drop onto its wheels. Spin is cleared afterwards so that it does not roll over again.
    transform()->SetPositionAndRotation(transform()->position() + Vector3(0, 3, 0), Quaternion::identity());
    rb->SetAngularVelocity(Vector3::zero());
}

void CarControllerV2::AlignWheels() {
    std::pair<WheelCollider*, Transform*> pairs[] = {
        {FrontLeftWheelCollider.get(), FrontLeftWheelTransform.get()},
        {FrontRightWheelCollider.get(), FrontRightWheelTransform.get()},
        {RearLeftWheelCollider.get(), RearLeftWheelTransform.get()},
        {RearRightWheelCollider.get(), RearRightWheelTransform.get()}};
    for (auto [wheel, model] : pairs) {
        if (!wheel || !model) continue;
        Vector3 pos;
        Quaternion rot;
        wheel->GetWorldPose(pos, rot);
        // The model sits on what the alignment ray finds, within the suspension's reach.
        Transform* wt = wheel->transform();
        Vector3 top = wt->TransformPoint(wheel->center);
        Vector3 down = -wt->up();
        RaycastHit hit;
        // The rotation from the collider's pose is kept; just the position is replaced, one radius
        // up from the hit. Without a hit, or when the ray meets the car's own body, the collider's
        // pose stands.
        if (Physics::Raycast(top, down, hit, wheel->suspensionDistance + wheel->radius, wheelDetechLayerMask,
                             QueryTriggerInteraction::Ignore) &&
            hit.rigidbody() != Rigidbody())
            pos = hit.point - down * wheel->radius;
        model->SetPositionAndRotation(pos, rot);
    }
    if (wheelAlignCallBack) wheelAlignCallBack();
}

void CarControllerV2::FixedUpdate() {
    engine::Rigidbody* rb = Rigidbody();
    if (!rb) return;
    speed_ = rb->velocity().magnitude() * 3;
    float forward = Vector3::Dot(rb->velocity(), transform()->forward()) * 3;
    auto wheels = Wheels();
    auto driven = DrivenWheels();
    if (!canControl) {
        // Fixed steps come before Update, so input written since the last frame has to be cleared
        // here as well.
        gasInput = 0;
        brakeInput = 0;
    }
    float gas = Mathf::Clamp(gasInput, -1.f, 1.f);
    float brake = Mathf::Clamp01(brakeInput);

    // Engine speed from the driven wheels, gear by gear.
    float wheelRpm = 0;
    for (auto* w : driven) wheelRpm += w->rpm();
    if (!driven.empty()) wheelRpm /= static_cast<float>(driven.size());
    // Reverse needs negative gas and a forward speed below 1 unit, and is left for first gear once
    // either condition fails.
    if (gas < 0 && forward < 1) gear_ = -1;
    else if (gear_ < 0) gear_ = 0;
    int gearCount = static_cast<int>(gearRatios.size());
    float ratio = gear_ < 0 ? reverseRatio : (gearCount ? gearRatios[std::min(gear_, gearCount - 1)] : 1.f);
    // At 560 wheel rpm in first gear, 560 * 3.2 * 3.4 is about 6093, which shifts up; the next
    // ratio of 2.1 then gives about 3998, well above the downshift point, so the gears do not
    // hunt. The upshift point must stay below maxEngineRPM, or the clamp would keep it out of
    // reach.
    engineRPM_ = Mathf::Clamp(std::fabs(wheelRpm) * ratio * finalDrive, minEngineRPM, maxEngineRPM);
    if (gear_ >= 0 && gearCount) {
        if (engineRPM_ > gearShiftUpRPM && gear_ < gearCount - 1) ++gear_;
        else if (engineRPM_ < gearShiftDownRPM && gear_ > 0) --gear_;
        ratio = gearRatios[gear_];
    }

    // The engine drives only up to the speed cap (the reverse one backwards).
    bool underCap = gas >= 0 ? speed_ <= maxspeed : std::fabs(forward) <= reverseMaxSpeed || forward > 0;
    float curve = engineTorqueCurve.Evaluate(engineRPM_ / std::max(1.f, maxEngineRPM));
    // Damage takes away at most half the torque: 50 of 100 leaves 0.75.
    float health = useDamage && maxDamage > 0 ? 1.f - 0.5f * Mathf::Clamp01(damage / maxDamage) : 1.f;
    float wheelTorque = 0;
    // At full gas in first gear, with curve 1, no damage and two driven wheels, each gets 350 *
    // 3.2 * 3.4 / 2 = 1904. Negative gas carries its sign into the torque, since the reverse ratio
    // is positive.
    if (underCap && brake <= 0.01f && !driven.empty())
        wheelTorque = gas * engineTorque * curve * health * ratio * finalDrive / static_cast<float>(driven.size());
    // Ease off over the last few units before the cap: switching full torque on and off
    // there would rock the car on its springs.
    if (gas > 0 && maxspeed > 0) wheelTorque *= Mathf::Clamp01((maxspeed - speed_) / std::min(3.f, maxspeed));
    for (auto* w : wheels) {
        bool isDriven = std::find(driven.begin(), driven.end(), w) != driven.end();
        float torque = isDriven ? wheelTorque : 0;
        WheelHit hit;
        bool onGround = w->GetGroundHit(hit);
        // Load times peak friction times radius is the torque the tyre can pass to the ground. An
        // airborne wheel has no load to go by, so both grip limits are skipped for it.
        float grip = onGround ? hit.force * w->forwardFriction.extremumValue * w->forwardFriction.stiffness * w->radius : 0;
        if (torque != 0 && tractionControl && onGround) torque = Mathf::Clamp(torque, -grip, grip);
        w->SetMotorTorque(torque);
        float b = brake * brakeTorque;
        if (antiLock && onGround) b = std::min(b, grip);
        // Handbrake and engine brake come after the grip limit, so the handbrake can exceed grip
        // on the rear wheels even with antiLock on. The larger torque wins; they do not add up.
        if (w == RearLeftWheelCollider.get() || w == RearRightWheelCollider.get())
            b = std::max(b, Mathf::Clamp01(handbrakeInput) * handbrakeTorque);
        if (isDriven && std::fabs(gas) < 0.01f) b = std::max(b, engineBrakeTorque);
        w->SetBrakeTorque(b);
    }
    // Steering narrows with speed; without control the front wheels stay as they are.
    if (canControl) {
        float t = maxspeed > 0 ? Mathf::Clamp01(speed_ / maxspeed) : 0;
        // At half of maxspeed the default limit is 21.5 degrees, midway between 35 and 8.
        float angle = Mathf::Lerp(steerAngle, highspeedsteerAngle, t) * Mathf::Clamp(steerInput, -1.f, 1.f);
        if (FrontLeftWheelCollider) FrontLeftWheelCollider->SetSteerAngle(angle);
        if (FrontRightWheelCollider) FrontRightWheelCollider->SetSteerAngle(angle);
    }
}

void CarControllerV2::OnCollisionEnter(const Collision& c) {
    if (!useDamage) return;
    float hit = c.relativeVelocity.magnitude();
    if (hit < minimumCollisionSpeed) return;
    // Just the excess over the minimum counts: with the defaults a 12 m/s hit adds (12 - 5) * 1 =
    // 7.
    damage = std::min(maxDamage, damage + (hit - minimumCollisionSpeed) * damageMultiplier);
}

// Speed, gear, engine speed and the overturn timer are not registered, nor is wheelAlignCallBack,
// so its listeners have to be added from code.
void CarControllerV2::Reflect(TypeInfo<CarControllerV2>& t) {
    t.field("canControl", &CarControllerV2::canControl)
        .field("AIController", &CarControllerV2::AIController)
        .field("autoResetCar", &CarControllerV2::autoResetCar)
        .field("gasInput", &CarControllerV2::gasInput)
        .field("brakeInput", &CarControllerV2::brakeInput)
        .field("steerInput", &CarControllerV2::steerInput)
        .field("handbrakeInput", &CarControllerV2::handbrakeInput)
        .field("maxspeed", &CarControllerV2::maxspeed)
        .field("FrontLeftWheelCollider", &CarControllerV2::FrontLeftWheelCollider)
        .field("FrontRightWheelCollider", &CarControllerV2::FrontRightWheelCollider)
        .field("RearLeftWheelCollider", &CarControllerV2::RearLeftWheelCollider)
        .field("RearRightWheelCollider", &CarControllerV2::RearRightWheelCollider)
        .field("_wheelTypeChoise", &CarControllerV2::_wheelTypeChoise)
        .field("FrontLeftWheelTransform", &CarControllerV2::FrontLeftWheelTransform)
        .field("FrontRightWheelTransform", &CarControllerV2::FrontRightWheelTransform)
        .field("RearLeftWheelTransform", &CarControllerV2::RearLeftWheelTransform)
        .field("RearRightWheelTransform", &CarControllerV2::RearRightWheelTransform)
        .field("wheelDetechLayerMask", &CarControllerV2::wheelDetechLayerMask)
        .field("COM", &CarControllerV2::COM)
        .field("engineTorque", &CarControllerV2::engineTorque)
        .field("engineTorqueCurve", &CarControllerV2::engineTorqueCurve)
        .field("minEngineRPM", &CarControllerV2::minEngineRPM)
        .field("maxEngineRPM", &CarControllerV2::maxEngineRPM)
        .field("gearRatios", &CarControllerV2::gearRatios)
        .field("reverseRatio", &CarControllerV2::reverseRatio)
        .field("finalDrive", &CarControllerV2::finalDrive)
        .field("gearShiftUpRPM", &CarControllerV2::gearShiftUpRPM)
        .field("gearShiftDownRPM", &CarControllerV2::gearShiftDownRPM)
        .field("reverseMaxSpeed", &CarControllerV2::reverseMaxSpeed)
        .field("brakeTorque", &CarControllerV2::brakeTorque)
        .field("handbrakeTorque", &CarControllerV2::handbrakeTorque)
        .field("engineBrakeTorque", &CarControllerV2::engineBrakeTorque)
        .field("tractionControl", &CarControllerV2::tractionControl)
        .field("antiLock", &CarControllerV2::antiLock)
        .field("steerAngle", &CarControllerV2::steerAngle)
        .field("highspeedsteerAngle", &CarControllerV2::highspeedsteerAngle)
        .field("useDamage", &CarControllerV2::useDamage)
        .field("minimumCollisionSpeed", &CarControllerV2::minimumCollisionSpeed)
        .field("damageMultiplier", &CarControllerV2::damageMultiplier)
        .field("maxDamage", &CarControllerV2::maxDamage)
        .field("damage", &CarControllerV2::damage);
}

ENGINE_COMPONENT(CarControllerV2)
