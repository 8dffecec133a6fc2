/*
 * Flies a helicopter by forces on its rigid body, and derives the rotor's sound and spin from the
 * same power value. FixedUpdate switches between the two states: on the ground powerValue has to
 * reach 1 before Fly takes over, and the ground probe leads back to Land. Stick values come
 * through Stick, which puts in the autopilot's while autoLand is set. HelicopterAudioCtrl and
 * Airscrew only read powerValue, each in its own Update.
 */
#include "driving/vehicles/Helicopter.h"

#include <string_view>

#include "core/sound/SoundSetting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

ENGINE_ENUM_NAMES(Helicopter::HelicoperState, {"Land", Helicopter::HelicoperState::Land},
                  {"Fly", Helicopter::HelicoperState::Fly})

void Helicopter::Start() { rigibody = GetComponent<Rigidbody>(); }

namespace {
// The autopilot's sink rate: quick up high, gentle for the touch-down.
constexpr float kLandFastSink = 8, kLandSlowSink = 1.5f, kLandSinkPerMetre = 0.5f, kLandGain = 4;
// Also the height assumed when the ray finds no ground, which gives the fast sink rate.
constexpr float kGroundSearch = 500;
}  // namespace

// Under the autopilot only the lift axis carries a value; yaw, forward and sideways read 0.
float Helicopter::Stick(const char* axis) const {
    if (!autoLand) return Input::GetAxis(axis);
    return std::string_view(axis) == "LeftVertical" ? LandingLift() : 0.f;
}

// Picks a sink rate from the height, then turns the gap between it and the present vertical speed
// into a stick value.
float Helicopter::LandingLift() const {
    RaycastHit hit;
    float height = Physics::Raycast(transform()->position(), Vector3::down(), hit, kGroundSearch) ? hit.distance
                                                                                               : kGroundSearch;
    // At height 10 the rate is 10 * 0.5 = 5. From 16 up it is held at 8, and below 3 at 1.5, so
    // the descent does not fade out above the ground.
    float sink = Mathf::Clamp(height * kLandSinkPerMetre, kLandSlowSink, kLandFastSink);
    // Positive sinks: the lift pushes along the down axis.
    float wantedAcceleration = (-sink - rigibody->velocity().y) * kLandGain;
    // Wanting a sink of 5 while falling at 3 gives (-5 + 3) * 4 = -8, and 8 / 200 = 0.04, a light
    // push down. Falling at 8 gives -0.06, which brakes. upAcceleration must not be 0.
    return Mathf::Clamp(-wantedAcceleration / upAcceleration, -1.f, 1.f);
}

void Helicopter::FixedUpdate() {
    if (!rigibody) return;
    float dt = Time::fixedDeltaTime();
    if (!isCanUse) {
        // Nobody aboard: a landed rotor runs down instead of turning on for ever.
        if (state == HelicoperState::Land) powerValue = Mathf::MoveTowards(powerValue, 0, powerSpeed * dt);
        // This skips the autopilot too, so isCanUse has to stay true until an automatic landing is
        // over.
        return;
    }
    float lv = Stick("LeftVertical");
    if (state == HelicoperState::Land) {
        if (lv < 0) {
            // At the default powerSpeed of 0.1 the climb stick must be held for ten seconds from
            // rest; letting go runs the power down at the same rate.
            powerValue = Mathf::MoveTowards(powerValue, 1, powerSpeed * dt);
            if (powerValue == 1) {
                state = HelicoperState::Fly;
                // Without gravity a centred stick adds no vertical push, so the lift never has to
                // make up for weight.
                rigibody->SetUseGravity(false);
                if (body) Tween::LocalMoveY(body.get(), 0.5f, 1)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo);
            }
        } else {
            powerValue = Mathf::MoveTowards(powerValue, 0, powerSpeed * dt);
        }
    }
    // Tested apart from the block above, so the step that reaches full power already flies.
    if (state == HelicoperState::Fly) Fly(dt);

    RaycastHit hit;
    // The probe still hits the ground at take-off. Asking for a downward stick or the autopilot
    // keeps the helicopter from landing again in the same step.
    if (Physics::Raycast(transform()->position(), Vector3::down(), hit, landDetectDistance) &&
        (lv > 0 || autoLand) && state == HelicoperState::Fly) {
        // The bobbing started at take-off loops without end and has to be stopped here.
        if (body) Tween::Kill(body.get());
        state = HelicoperState::Land;
        rigibody->SetUseGravity(true);
        autoLand = false;
    }
}

void Helicopter::Fly(float dt) {
    Transform* me = transform();
    float lv = Stick("LeftVertical");
    float lh = Stick("LeftHorizontal");
    float v = Stick("Vertical");
    float h = Stick("Horizontal");
    rigibody->AddForce(-me->up() * (upAcceleration * lv), ForceMode::Acceleration);
    // This tilts the model only, not the rigid body. With h at 1 and dt 0.02, the first step goes
    // 0.04 of the way from 0 to -30, which is -1.2 degrees.
    bodyAngle.z = Mathf::Lerp(bodyAngle.z, h * -30, 2 * dt);
    bodyAngle.x = Mathf::Lerp(bodyAngle.x, v * 30, dt);
    if (body) body->SetLocalEulerAngles(bodyAngle);
    rigibody->AddForce(me->right() * (h * sideAcceleration), ForceMode::Acceleration);
    rigibody->AddForce(me->forward() * (v * forwardAcceleration), ForceMode::Acceleration);
    rigibody->AddTorque({0, lh, 0}, ForceMode::Acceleration);
    // Self-levelling pushes the tilt back toward level, the far way round never.
    Vector3 e = me->eulerAngles();
    // A tilt read as 350 degrees becomes -10, so the torque turns it forward by the short way to
    // 360.
    float dz = Mathf::DeltaAngle(0, e.z), dx = Mathf::DeltaAngle(0, e.x);
    if (dz != 0) rigibody->AddTorque(me->forward() * (-dz * stableValue), ForceMode::VelocityChange);
    if (dx != 0) rigibody->AddTorque(me->right() * (-dx * stableValue), ForceMode::VelocityChange);
    Vector3 vel = rigibody->velocity();
    // The limit covers climbing and sinking as well as level flight, and keeps the direction.
    if (vel.magnitude() > maxSpeed) rigibody->SetVelocity(vel.normalized() * maxSpeed);
}

void Helicopter::Reflect(TypeInfo<Helicopter>& t) {
    t.field("isCanUse", &Helicopter::isCanUse)
        .field("powerSpeed", &Helicopter::powerSpeed)
        .field("powerValue", &Helicopter::powerValue)
        .field("upAcceleration", &Helicopter::upAcceleration)
        .field("sideAcceleration", &Helicopter::sideAcceleration)
        .field("forwardAcceleration", &Helicopter::forwardAcceleration)
        .field("maxSpeed", &Helicopter::maxSpeed)
        .field("stableValue", &Helicopter::stableValue)
        .field("landDetectDistance", &Helicopter::landDetectDistance)
        .field("bodyAngle", &Helicopter::bodyAngle)
        .field("rigibody", &Helicopter::rigibody)
        .field("body", &Helicopter::body)
        .field("state", &Helicopter::state)
        .field("autoLand", &Helicopter::autoLand);
}

void HelicopterAudioCtrl::Start() {
    helicopter = GetComponent<Helicopter>();
    AudioSource* s = gameObject()->AddComponent<AudioSource>();
    s->clip = audioClip.get();
    // Starts silent; Update raises volume and pitch with the power.
    s->SetVolume(0);
    s->SetPitch(0);
    s->loop = true;
    s->SetSpatialBlend(effect3D);
    SoundSetting::AdditionSoundAudio(s, true);
    s->Play();
    audioSound = s;
}

void HelicopterAudioCtrl::Update() {
    if (!audioSound) return;
    // The level is full from a power of about 0.83 up, because of the factor 1.2.
    float level = helicopter ? Mathf::Clamp01(helicopter->powerValue * 1.2f) : 0.f;
    audioSound->SetPitch(level);
    audioSound->SetVolume(Time::timeScale() == 0 ? 0.f : level);
}

void HelicopterAudioCtrl::Reflect(TypeInfo<HelicopterAudioCtrl>& t) {
    t.field("audioClip", &HelicopterAudioCtrl::audioClip)
        .field("effect3D", &HelicopterAudioCtrl::effect3D)
        .field("audioSound", &HelicopterAudioCtrl::audioSound)
        .field("helicopter", &HelicopterAudioCtrl::helicopter);
}

void Airscrew::Start() {
    // The helicopter has to sit on the root object itself; the rotor may be at any depth below it.
    helicopter = transform()->root()->gameObject()->GetComponent<Helicopter>();
    if (!helicopter) Log::Warning("Airscrew: no helicopter on the root of " + gameObject()->name);
}

void Airscrew::Update() {
    // Half power gives 0.5 * 1.1 * 2000 = 1100 degrees per second at the default maxSpeed.
    nowSpeed = helicopter ? Mathf::Clamp01(helicopter->powerValue * 1.1f) * maxSpeed : 0.f;
    transform()->Rotate(Vector3::forward(), nowSpeed * Time::deltaTime(), Space::Self);
}

void Airscrew::Reflect(TypeInfo<Airscrew>& t) {
    t.field("maxSpeed", &Airscrew::maxSpeed).field("helicopter", &Airscrew::helicopter).field("nowSpeed", &Airscrew::nowSpeed);
}

ENGINE_COMPONENT(Helicopter)
ENGINE_COMPONENT(HelicopterAudioCtrl)
ENGINE_COMPONENT(Airscrew)
