#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

// A helicopter flown on four virtual axes: "LeftVertical" (power and climb, negative climbs),
// "LeftHorizontal" (yaw), "Vertical" (forward) and "Horizontal" (sideways). On the ground the
// rotor must run up to full power before it lifts off; a short ground probe lands it again.
// With nobody aboard a landed rotor runs down.
class Helicopter : public engine::Behaviour {
public:
    enum class HelicoperState { Land = 0, Fly = 1 };

    bool isCanUse = false;
    float powerSpeed = 0.1f;
    float powerValue = 0;
    float upAcceleration = 200;
    float sideAcceleration = 200;
    float forwardAcceleration = 200;
    float maxSpeed = 10;
    float stableValue = 0.0001f;
    float landDetectDistance = 1;
    engine::Vector3 bodyAngle;
    engine::Ref<engine::Rigidbody> rigibody;
    engine::Ref<engine::Transform> body;
    HelicoperState state = HelicoperState::Land;
    // Set by scene logic to bring it down by itself: the sticks are ignored, it sinks
    // straight down, slowing near the ground, and lands. Cleared on landing.
    bool autoLand = false;

    void Start() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeInfo<Helicopter>& t);

private:
    void Fly(float dt);
    // The stick value as flown: the autopilot's while it lands the helicopter.
    float Stick(const char* axis) const;
    float LandingLift() const;
};

// The rotor loop: pitch and volume follow the rotor power.
class HelicopterAudioCtrl : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> audioClip;
    float effect3D = 0.1f;
    engine::Ref<engine::AudioSource> audioSound;
    engine::Ref<Helicopter> helicopter;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<HelicopterAudioCtrl>& t);
};

// A rotor that spins with the power of the helicopter at its root.
class Airscrew : public engine::Behaviour {
public:
    float maxSpeed = 2000;  // degrees per second at full power
    engine::Ref<Helicopter> helicopter;
    float nowSpeed = 0;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<Airscrew>& t);
};
