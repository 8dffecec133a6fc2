/*
 * Five small behaviours share this file and mostly run on their own. The centre-of-mass keeper
 * also lends its static check to the sleeping prop, and the volume switches on the prop keeper it
 * refers to. Contact callbacks only set a flag, which the prop's next fixed step reads to decide
 * whether its body may stay awake. The air turn probes the ground each frame, and its button
 * handlers use the last result. The ghost car moves every frame but changes its target in fixed
 * steps.
 */
#include "driving/vehicles/VehiclePhysicsComponents.h"

#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// The marker in the body's unscaled local frame, as the body keeps its centre.
Vector3 LocalTo(Rigidbody* rigid, Transform* marker) {
    // Only the rotation is undone, not the scale: a marker at local (0, -1, 0) under a body scaled
    // by 2 gives (0, -2, 0).
    Transform* t = rigid->transform();
    return Quaternion::Inverse(t->rotation()) * (marker->position() - t->position());
}
}  // namespace

// ---- SetCenterOfMass ------------------------------------------------------

void SetCenterOfMass::CheckRigidodyCenterOfMass(Rigidbody* rigid, Transform* marker) {
    if (!rigid || !marker) return;
    Vector3 local = LocalTo(rigid, marker);
    // Float noise from the moving body is not a change.
    if (!Vector3::Approximately(rigid->centerOfMass(), local, 1e-4f)) rigid->SetCenterOfMass(local);
}

void SetCenterOfMass::CheckRigidodyCenter() { CheckRigidodyCenterOfMass(rigid.get(), COM.get()); }

// References already set in the scene are kept; only empty ones are looked up, so calling this
// again is harmless.
void SetCenterOfMass::Reset() {
    if (!rigid) rigid = GetComponent<Rigidbody>();
    if (!COM) COM = transform()->Find("COM");
}

void SetCenterOfMass::Start() { Reset(); }

// Checked every frame, so moving the marker at run time moves the centre of mass with it.
void SetCenterOfMass::Update() { CheckRigidodyCenter(); }

void SetCenterOfMass::Reflect(TypeInfo<SetCenterOfMass>& t) {
    t.field("rigid", &SetCenterOfMass::rigid)
        .field("COM", &SetCenterOfMass::COM)
        .method("CheckRigidodyCenter", &SetCenterOfMass::CheckRigidodyCenter)
        .method("Reset", &SetCenterOfMass::Reset);
}

// ---- SetMassCenter --------------------------------------------------------

void SetMassCenter::Start() {
    // This replaces whatever body the scene had set; with no body on the object, the fixed step
    // does nothing.
    rigidbody = GetComponent<Rigidbody>();
    if (rigidbody) {
        rigidbody->Sleep();
        SetCenterOfMass::CheckRigidodyCenterOfMass(rigidbody.get(), center.get());
    }
    hasTriggerIn = false;
}

// Until something has touched the prop, any wake-up is undone at the start of the step, so the
// push below is meant for a released prop. The release is permanent here: only Start clears the
// flag.
void SetMassCenter::FixedUpdate() {
    Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    if (!hasTriggerIn && !rb->IsSleeping()) rb->Sleep();
    if (addForce && !rb->IsSleeping()) {
        // The push repeats on every step the body is awake, while isAwake lets the log line out
        // just once.
        rb->AddForce({0, -5, 0});
        if (!isAwake) {
            // The level clock is optional; without one the engine's time is logged.
            float clock = levelClock ? levelClock() : Time::time();
            std::ostringstream line;
            line << "Time =================>" << clock;
            Log::Info(line.str(), this);
            isAwake = true;
        }
    }
}

// Triggers and collisions both end here. A prop is recognised on the collider's own object or on
// the body it belongs to, so a child collider of a prop counts, but the "Player" tag is read from
// the collider's object alone. Because props release each other, one touch can run through a whole
// stack.
void SetMassCenter::Touched(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    Rigidbody* body = other->attachedRigidbody();
    bool prop = go->GetComponent<SetMassCenter>() || (body && body->gameObject()->GetComponent<SetMassCenter>());
    if (go->CompareTag("Player") || prop) hasTriggerIn = true;
}

void SetMassCenter::OnTriggerEnter(Collider* other) { Touched(other); }
void SetMassCenter::OnCollisionEnter(const Collision& c) { Touched(c.collider); }

void SetMassCenter::Reflect(TypeInfo<SetMassCenter>& t) {
    t.field("center", &SetMassCenter::center)
        .field("addForce", &SetMassCenter::addForce)
        .field("isAwake", &SetMassCenter::isAwake)
        .field("rigidbody", &SetMassCenter::rigidbody)
        .field("hasTriggerIn", &SetMassCenter::hasTriggerIn);
}

// ---- PlayerCheck ----------------------------------------------------------

void PlayerCheck::Awake() {
    // The keeper starts switched off and the volume turns it on; leaving the volume does not turn
    // it off again.
    if (mass) mass->SetEnabled(false);
}

void PlayerCheck::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject()->CompareTag("Player") && mass) mass->SetEnabled(true);
}

void PlayerCheck::Reflect(TypeInfo<PlayerCheck>& t) { t.field("mass", &PlayerCheck::mass); }

// ---- CarNewFunction -------------------------------------------------------

void CarNewFunction::Start() { foot = transform()->Find("COM"); }

void CarNewFunction::Update() {
    m_y = transform()->localRotation().y;
    // A ray of half a unit straight down from the marker; without a marker the flag keeps its last
    // value.
    if (foot) jump = Physics::Raycast(foot->position(), Vector3::down(), 0.5f);
}

// The flag means ground contact, so a press is ignored while the probe hits something.
void CarNewFunction::ClickLeft() {
    if (jump) return;
    transform()->Rotate(Vector3(0, m_y - rotateSpeed * Time::deltaTime(), 0));
}

void CarNewFunction::ClickRight() {
    if (jump) return;
    transform()->Rotate(Vector3(0, m_y + rotateSpeed * Time::deltaTime(), 0));
}

void CarNewFunction::Reflect(TypeInfo<CarNewFunction>& t) {
    t.field("foot", &CarNewFunction::foot)
        .field("jump", &CarNewFunction::jump)
        .field("rotateSpeed", &CarNewFunction::rotateSpeed)
        .field("m_y", &CarNewFunction::m_y)
        .method("ClickLeft", &CarNewFunction::ClickLeft)
        .method("ClickRight", &CarNewFunction::ClickRight);
}

// ---- ShadowCar ------------------------------------------------------------

void ShadowCar::NextLeg() {
    int n = static_cast<int>(positions.size());
    if (nowIndex < 0 || nowIndex >= n) return;
    if (nowIndex + 1 >= n) {
        // The last point: finish the leg there and stay.
        nowTarget = positions[nowIndex];
        return;
    }
    oldTarget = positions[nowIndex];
    nowTarget = positions[nowIndex + 1];
    ++nowIndex;
    // A leg lasts half a second, so the speed is twice its length: points 10 units apart give 20
    // units per second.
    speed = 2 * Vector3::Distance(oldTarget, nowTarget);
}

void ShadowCar::Start() {
    if (positions.empty()) {
        Log::Warning("ShadowCar on " + gameObject()->name + " has no points to replay");
        return;
    }
    // The index can come from the scene; one outside the list restarts the path at its first
    // point.
    if (nowIndex < 0 || nowIndex >= static_cast<int>(positions.size())) nowIndex = 0;
    transform()->SetPosition(positions[nowIndex]);
    nowTarget = positions[nowIndex];
    NextLeg();
}

void ShadowCar::Update() {
    if (positions.empty()) return;
    // MoveTowards stops at the target, so a long frame cannot carry the car past the point.
    transform()->SetPosition(Vector3::MoveTowards(transform()->position(), nowTarget, speed * Time::deltaTime()));
}

void ShadowCar::FixedUpdate() {
    // Legs are counted in fixed steps, not by arrival, which keeps the replay's pace independent
    // of the frame rate.
    if (++stepCounter < 25) return;
    stepCounter = 0;
    NextLeg();
}

void ShadowCar::Reflect(TypeInfo<ShadowCar>& t) {
    t.field("positions", &ShadowCar::positions)
        .field("nowIndex", &ShadowCar::nowIndex)
        .field("nowTarget", &ShadowCar::nowTarget)
        .field("oldTarget", &ShadowCar::oldTarget)
        .field("speed", &ShadowCar::speed);
}

ENGINE_COMPONENT(SetCenterOfMass)
ENGINE_COMPONENT(SetMassCenter)
ENGINE_COMPONENT(PlayerCheck)
ENGINE_COMPONENT(CarNewFunction)
ENGINE_COMPONENT(ShadowCar)
