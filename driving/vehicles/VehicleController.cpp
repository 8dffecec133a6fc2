/*
 * Drives a wheeled vehicle through its wheel colliders. Awake checks the setup, and after an error
 * initialized_ stays false and both update methods do nothing. Update turns input into torque,
 * braking and steering while isCanUse is set, parks the vehicle otherwise, and poses the wheel
 * models after their colliders. FixedUpdate limits the horizontal speed and chooses the drag. The
 * wheel entries hold settings and working state alike, such as the friction curve rewritten for
 * the e-brake.
 */
#include "driving/vehicles/VehicleController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// Puts a in place of each {0} and b in place of each {1}: "{0}'s wheel #{1}" with "Jeep" and "2"
// gives "Jeep's wheel #2". The search goes on behind the inserted text, so a value that contains
// its own key cannot loop for ever.
std::string Fill(std::string text, const std::string& a, const std::string& b = {}) {
    auto put = [&](const std::string& key, const std::string& v) {
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + v.size()))
            text.replace(at, key.size(), v);
    };
    put("{0}", a);
    put("{1}", b);
    return text;
}
}  // namespace

void WheelControl::Reflect(TypeInfo<WheelControl>& t) {
    t.field("Collider", &WheelControl::Collider)
        .field("nomralStiffness", &WheelControl::nomralStiffness)
        .field("fwheelFrinctionCure", &WheelControl::fwheelFrinctionCure)
        .field("Transform", &WheelControl::Transform)
        .field("Rotation", &WheelControl::Rotation)
        .field("SteerAngle", &WheelControl::SteerAngle)
        .field("Torque", &WheelControl::Torque)
        .field("HasSteering", &WheelControl::HasSteering)
        .field("HasTorque", &WheelControl::HasTorque)
        .field("HasEBrake", &WheelControl::HasEBrake);
}

// An empty name means that the vehicle lacks this control; it reads as 0 and Input is not asked.
float VehicleController::ReadAxis(const std::string& name) { return name.empty() ? 0.f : Input::GetAxis(name); }

float VehicleController::ReadButton(const std::string& name) {
    return !name.empty() && Input::GetButton(name) ? 1.f : 0.f;
}

// Refuses control characters and names without a visible character: "Fire 1" passes, an empty name
// or one of spaces does not. Reading the bytes as unsigned keeps those from 0x80 up from looking
// negative and failing the first test.
bool VehicleController::IsValidInputName(const std::string& name) {
    bool visible = false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return false;
        if (c != ' ') visible = true;
    }
    return visible;
}

// Logs the problems it finds in one pass instead of stopping at the first. Errors make the result
// false and keep the vehicle from running, while warnings only report. It also changes data: it
// trims Wheels and stores each wheel's normal friction.
bool VehicleController::Check() {
    bool ok = true;
    const std::string me = gameObject()->name;
    if (NumWheels < 0) NumWheels = 0;
    // With NumWheels at 4 and six entries, the last two are dropped. A shorter list is left as it
    // is. The cast keeps the comparison signed.
    if (static_cast<int>(Wheels.size()) > NumWheels) Wheels.resize(NumWheels);

    auto error = [&](const std::string& text) {
        Log::Error(text);
        ok = false;
    };
    // An empty name is no error, since a control may be left out; the warnings below report one
    // that does not fit the wheels.
    if (!ThrottleAxisName.empty() && !IsValidInputName(ThrottleAxisName))
        error(Fill("VehicleController: {0}'s throttle axis ({1}) is not a valid axis name.", me, ThrottleAxisName));
    if (!SteeringAxisName.empty() && !IsValidInputName(SteeringAxisName))
        error(Fill("VehicleController: {0}'s steering axis ({1}) is not a valid axis name.", me, SteeringAxisName));
    if (!EBrakeButtonName.empty() && !IsValidInputName(EBrakeButtonName))
        error(Fill("VehicleController: {0}'s e-brake button ({1}) is not a valid button name.", me, EBrakeButtonName));

    bool anyTorque = false, anySteer = false;
    for (size_t i = 0; i < Wheels.size(); ++i) {
        WheelControl& w = Wheels[i];
        // Messages count the wheels from 1.
        std::string n = std::to_string(i + 1);
        if (w.Collider) {
            // Read before any braking changes it, so that nomralStiffness is the grip to return to
            // when the e-brake is let go.
            w.fwheelFrinctionCure = w.Collider->forwardFriction;
            w.nomralStiffness = w.Collider->forwardFriction.stiffness;
        }
        if (w.HasTorque && w.Torque == 0)
            Log::Warning(Fill("VehicleController: {0}'s wheel #{1} is set to have torque but no torque value.", me, n));
        if (w.HasSteering && w.SteerAngle == 0)
            Log::Warning(Fill("VehicleController: {0}'s wheel #{1} is set to have steering but no steer angle.", me, n));
        if (!w.Transform) Log::Warning(Fill("VehicleController: {0}'s wheel #{1} does not have an object.", me, n));
        if (!w.Collider) error(Fill("VehicleController: {0}'s wheel #{1} does not have a wheel collider.", me, n));
        anyTorque = anyTorque || w.HasTorque;
        // Steering counts only with an angle other than 0, whereas torque counts by its flag
        // alone.
        anySteer = anySteer || (w.HasSteering && w.SteerAngle != 0);
    }
    bool airSpeeds = InAirYawSpeed != 0 || InAirPitchSpeed != 0 || InAirRollSpeed != 0;
    auto warn = [&](bool when, const char* text) {
        if (when) Log::Warning(Fill(text, me));
    };
    warn(!ThrottleAxisName.empty() && !anyTorque, "VehicleController: {0} has a throttle axis but no wheels with torque.");
    warn(ThrottleAxisName.empty() && anyTorque, "VehicleController: {0} has wheels with torque but no throttle axis.");
    warn(!SteeringAxisName.empty() && !anySteer,
         "VehicleController: {0} has a steering axis but no wheels with steering angles.");
    warn(SteeringAxisName.empty() && anySteer,
         "VehicleController: {0} has wheels with steering angles but no steering axis.");
    warn(EBrakeButtonName.empty() && EBrakePower != 0, "VehicleController: {0} has e-brake power but no e-brake button.");
    warn(!EBrakeButtonName.empty() && EBrakePower == 0, "VehicleController: {0} has an e-brake button but no e-brake power.");
    warn(HasInAirControl && !airSpeeds, "VehicleController: {0} has in-air control but has no in-air speeds.");
    warn(!HasInAirControl && airSpeeds, "VehicleController: {0} has in-air speeds but does not have in-air control.");
    warn(LimitHorizontalVelocity && MaxHorizontalVelocity == 0,
         "VehicleController: {0} has a maximum horizontal velocity of 0.");
    return ok;
}

void VehicleController::Awake() {
    rigibody = GetComponent<Rigidbody>();
    // Stored now because FixedUpdate overwrites the body's drag, and the driven value must be
    // known to be put back.
    if (rigibody) normalDrag = rigibody->drag();
    initialized_ = Check();
    // Tested after Check, so the setup messages are logged even when the body is missing.
    if (!rigibody) {
        Log::Error(Fill("VehicleController: {0} has no rigid body.", gameObject()->name));
        initialized_ = false;
    }
    if (!initialized_) {
        Log::Error(Fill("VehicleController: There were problems initializing {0}. This class will not run.",
                        gameObject()->name));
        return;
    }
    rigibody->SetCenterOfMass(CenterOfMass);
}

// Runs each frame while nobody drives. It takes back the last torque and steering angle, which
// would otherwise stay on the colliders, and brakes with full EBrakePower but with the normal
// stiffness.
void VehicleController::Park() {
    for (auto& w : Wheels) {
        WheelCollider* c = w.Collider.get();
        if (!c) continue;
        if (w.HasTorque) c->SetMotorTorque(0);
        if (w.HasSteering) c->SetSteerAngle(0);
        if (w.HasEBrake) {
            c->SetBrakeTorque(EBrakePower);
            w.fwheelFrinctionCure.stiffness = w.nomralStiffness;
            c->forwardFriction = w.fwheelFrinctionCure;
        }
    }
}

// A vehicle whose wheels all lack colliders counts as being in the air.
bool VehicleController::AnyWheelGrounded() const {
    for (const auto& w : Wheels)
        if (w.Collider && w.Collider->isGrounded()) return true;
    return false;
}

void VehicleController::Update() {
    if (!initialized_) return;
    float dt = Time::deltaTime();
    if (isCanUse) {
        float throttle = ReadAxis(ThrottleAxisName);
        float steer = ReadAxis(SteeringAxisName);
        float ebrake = ReadButton(EBrakeButtonName);
        for (auto& w : Wheels) {
            WheelCollider* c = w.Collider.get();
            if (!c) continue;
            if (w.HasTorque) c->SetMotorTorque(w.Torque * throttle);
            if (w.HasEBrake) {
                // ebrake is either 0 or 1, so this is no braking or the full EBrakePower.
                c->SetBrakeTorque(EBrakePower * ebrake);
                // Switches the grip together with the brake, and restores it in the first frame
                // after the button is released.
                w.fwheelFrinctionCure.stiffness = ebrake != 0 ? EBrakeStiffness : w.nomralStiffness;
                c->forwardFriction = w.fwheelFrinctionCure;
            }
            if (w.HasSteering) c->SetSteerAngle(w.SteerAngle * steer);
        }
    } else {
        Park();
    }
    Transform* me = transform();
    if (HasInAirControl && !AnyWheelGrounded()) {
        // Straight from the platform's axes, whoever sits in the vehicle.
        float steer = Input::GetAxis(SteeringAxisName);
        float throttle = Input::GetAxis(ThrottleAxisName);
        // A negative angle about the down axis equals a positive one about up. At steer 1,
        // InAirYawSpeed 50 and dt 0.02 the turn is 1 degree. The same steer value also rolls the
        // vehicle below.
        me->Rotate(Vector3::down(), -(steer * InAirYawSpeed * dt), Space::Self);
        me->Rotate(Vector3::right(), -(throttle * InAirPitchSpeed * dt), Space::Self);
        me->Rotate(Vector3::forward(), -(steer * InAirRollSpeed * dt), Space::Self);
    }
    Vector3 velocity = rigibody->velocity();
    float speed = velocity.magnitude();
    // Almost at rest the velocity has no useful direction and counts as ahead. Otherwise motion 50
    // degrees or more off the nose turns the wheels backwards, a sideways slide included.
    bool ahead = speed < 1e-4f || Vector3::Angle(me->forward(), velocity) < 50;
    for (auto& w : Wheels) {
        if (!w.Transform || !w.Collider) continue;
        Vector3 pos;
        Quaternion rot;
        w.Collider->GetWorldPose(pos, rot);
        w.Transform->SetPosition(pos);
        // A speed of 5 over 0.02 seconds adds 5 * 0.02 * 100 = 10 degrees, so 355 wraps round to
        // 5. The wheel's radius plays no part.
        w.Rotation = Mathf::Repeat(w.Rotation + speed * dt * (ahead ? 100.f : -100.f), 360.f);
        // The collider supplies the position and the steering angle, while the spin about x is the
        // one counted above.
        w.Transform->SetLocalEulerAngles({w.Rotation, w.Collider->steerAngle(), 0});
    }
}

void VehicleController::FixedUpdate() {
    if (!initialized_) return;
    Vector3 v = rigibody->velocity();
    if (LimitHorizontalVelocity) {
        Vector3 flat{v.x, 0, v.z};
        float len = flat.magnitude();
        // With a limit of 10, a velocity of x 12 and z 16 has length 20 and is halved to 6 and 8.
        // The vertical part is kept, so falling is not slowed.
        if (len > MaxHorizontalVelocity && len > 0) {
            flat = flat * (MaxHorizontalVelocity / len);
            rigibody->SetVelocity({flat.x, v.y, flat.z});
        }
    }
    // An empty vehicle coasts whatever keys are held: nobody is there to press them.
    bool driven = isCanUse && (ReadAxis(ThrottleAxisName) != 0 || ReadButton(EBrakeButtonName) != 0);
    // Steering alone does not count as driving; without throttle or e-brake the coasting drag
    // applies.
    rigibody->SetDrag(driven ? normalDrag : NotCtrlGrag);
}

void VehicleController::Reflect(TypeInfo<VehicleController>& t) {
    // initialized_ is left out because Awake works it out on each start.
    t.field("rigibody", &VehicleController::rigibody)
        .field("normalDrag", &VehicleController::normalDrag)
        .field("ThrottleAxisName", &VehicleController::ThrottleAxisName)
        .field("SteeringAxisName", &VehicleController::SteeringAxisName)
        .field("EBrakeButtonName", &VehicleController::EBrakeButtonName)
        .field("isCanUse", &VehicleController::isCanUse)
        .field("NumWheels", &VehicleController::NumWheels)
        .field("Wheels", &VehicleController::Wheels)
        .field("EBrakePower", &VehicleController::EBrakePower)
        .field("EBrakeStiffness", &VehicleController::EBrakeStiffness)
        .field("NotCtrlGrag", &VehicleController::NotCtrlGrag)
        .field("CenterOfMass", &VehicleController::CenterOfMass)
        .field("HasInAirControl", &VehicleController::HasInAirControl)
        .field("InAirYawSpeed", &VehicleController::InAirYawSpeed)
        .field("InAirPitchSpeed", &VehicleController::InAirPitchSpeed)
        .field("InAirRollSpeed", &VehicleController::InAirRollSpeed)
        .field("LimitHorizontalVelocity", &VehicleController::LimitHorizontalVelocity)
        .field("MaxHorizontalVelocity", &VehicleController::MaxHorizontalVelocity);
}

ENGINE_COMPONENT(VehicleController)
