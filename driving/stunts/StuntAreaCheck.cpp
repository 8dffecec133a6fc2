/*
 * Takes a vehicle through stunt ramps: it notices the ramp, takes control from the player, carries
 * the vehicle along a path and lets it go with speed again. StuntAreaCheck handles the contacts
 * and, when a stunt may begin, asks the ramp's StuntTrigger to choose a path; the ramp's Update
 * then moves the vehicle frame by frame. The two share oldVelocity and moveSpeed, and a zero
 * oldVelocity means that no ride has begun. Landing is settled once per takeoff, with hasAddNosOff
 * as the latch.
 */
#include "driving/stunts/StuntAreaCheck.h"

#include <algorithm>
#include <cmath>

#include "core/records/RecordDataExtensions.h"
#include "core/records/StuntRecord.h"
#include "driving/stunts/StuntMan.h"
#include "driving/stunts/StuntSkillConfigure.h"
#include "driving/stunts/StuntUIControl.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// Null when there is no control, no rider is set or the rider is of another type, so callers have
// to test the result.
StuntSkillConfigure* RiderOf(const StuntUIControl* c) {
    return c ? dynamic_cast<StuntSkillConfigure*>(c->motoStuntSkillConfigure.get()) : nullptr;
}
// The result is in degrees, 0 to 180; a zero vector gives 0 instead of a division by zero.
float AngleBetween(const Vector3& a, const Vector3& b) {
    float la = a.magnitude(), lb = b.magnitude();
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    float c = Mathf::Clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}
}  // namespace

void StuntAreaCheck::Start() {
    if (!targetRigidbody) targetRigidbody = GetComponent<Rigidbody>();
    CheckMyCarState();
}

void StuntAreaCheck::CheckMyCarState() { haveCarState_ = true; }

// The rider's own state decides when there is a rider; the blackboard is asked just when there is
// none. With neither, the answer is false.
bool StuntAreaCheck::InSkill() const {
    if (auto* p = RiderOf(stuntUiControl.get())) return p->inStuntSkillState;
    if (stuntUiControl && stuntUiControl->carBlackBoard)
        return stuntUiControl->carBlackBoard->GetValue<bool>("inStuntSkillState", false);
    return false;
}

// trigger is written even when the result is false, for example when the tag does not match, so
// callers test the result before using it.
bool StuntAreaCheck::TriggerCondition(Collider* other, StuntTrigger*& trigger) const {
    trigger = other ? other->GetComponent<StuntTrigger>() : nullptr;
    return other && other->gameObject()->CompareTag(targetTag) && trigger;
}

// The inputs are zeroed for either value of flag, so throttle or steering held at the moment of
// the switch does not carry on. Vehicle and stunt control are handled apart, as either may be
// missing.
void StuntAreaCheck::SetUserCarEnableState(bool flag) {
    if (auto* car = gameObject()->GetComponentInChildren<CarControllerV2>(true)) {
        car->autoResetCar = flag;
        car->canControl = flag;
        car->gasInput = 0;
    }
    if (stuntUiControl) {
        stuntUiControl->carMotorInput(0);
        stuntUiControl->carSteerInput(0);
    }
}

// Does not wreck the vehicle by itself: it writes the configured state to the blackboard and
// raises a flag beside it. Without a blackboard just the log line remains.
void StuntAreaCheck::SetSkillFailDeath() {
    CheckMyCarState();
    if (stuntUiControl && stuntUiControl->carBlackBoard) {
        stuntUiControl->carBlackBoard->SetValue<Car::CarState>("myCarState", deathHitGroudtargetCarState);
        stuntUiControl->carBlackBoard->SetValue<bool>("needToFreshCarState", true);
    }
    Log::Info("Set Death" + std::to_string(Time::time()));
}

void StuntAreaCheck::OnTriggerEnter(Collider* other) {
    if (!other) return;
    // A collider already inside is ignored, so a repeated enter cannot count an area or settle a
    // landing twice.
    for (auto& c : triggerInList)
        if (c.get() == other) return;
    triggerInList.push_back(other);
    if (!stuntUiControl) return;

    StuntTrigger* ramp = nullptr;
    // A ramp disables itself after its ride, so touching it again neither counts an area nor
    // starts a stunt.
    if (TriggerCondition(other, ramp) && ramp->enabled()) {
        countedAreas.push_back(other);
        stuntUiControl->TriggerEnterStuntArea();
        if (stuntUiControl->CheckStuntCondition()) {
            // Arms the landing check below for this takeoff.
            hasAddNosOff = false;
            currentStuntTrigger = ramp;
            // Must come before RideTime, which returns 0 until the ramp has a path and knows this
            // vehicle.
            ramp->CheckPath(this);
            // Carried along a path, the vehicle stays up for the ride, however it took off.
            stuntUiControl->currentStuntAreaTime =
                std::max(stuntUiControl->currentStuntAreaTime, ramp->RideTime(this));
            SetUserCarEnableState(false);
        }
    }
    // A landing needs an armed latch, no stunt area still counted, and a solid collider on the
    // ground layer.
    if (!hasAddNosOff && stuntUiControl->triggerInStuntAreaCount() == 0 &&
        other->gameObject()->layer == LayerMask::NameToLayer(groundLayer) && !other->isTrigger()) {
        if (deathHitGroudWhileInSkillState && InSkill()) {
            // The landing is decided once: further contacts of the same landing wreck nothing again.
            SetSkillFailDeath();
            hasAddNosOff = true;
        } else {
            // A landing that does not wreck the vehicle changes the nos by nosValueAdjustOffset.
            // If a skill is still running, the rider can be sent back to the default animation.
            stuntUiControl->SetCarNosValue(stuntUiControl->carNosValue() + stuntUiControl->nosValueAdjustOffset);
            hasAddNosOff = true;
            if (playIdleWhenHitGroudInSkillState && InSkill())
                if (auto* p = RiderOf(stuntUiControl.get())) p->PlayDefault();
        }
    }
    if (other->gameObject()->CompareTag("StuntSpeedRoad") && stuntUiControl->carBlackBoard) {
        auto state = stuntUiControl->carBlackBoard->GetValue<Car::CarState>("myCarState", Car::CarState::Ground);
        // The speed road takes effect just in the states listed in carStates; with an empty list
        // it does nothing. Ground is assumed when the blackboard has no state.
        if (std::find(carStates.begin(), carStates.end(), state) != carStates.end()) {
            stuntUiControl->carBlackBoard->SetValue<bool>("isInStuntSpeedRoad", true);
            stuntUiControl->DecreaseNosValueOffset();
        }
    }
}

// Mirrors OnTriggerEnter: the contact list is cleaned first, then the area is uncounted if it had
// been counted, then the speed road flag is cleared whatever the car state.
void StuntAreaCheck::OnTriggerExit(Collider* other) {
    auto it = std::find_if(triggerInList.begin(), triggerInList.end(), [&](auto& c) { return c.get() == other; });
    // Only what was counted in leaves: the area count stays symmetric.
    if (it == triggerInList.end()) return;
    triggerInList.erase(it);
    if (!stuntUiControl || !other) return;
    StuntTrigger* ramp = nullptr;
    // An area leaves the count only when it was counted in (a used ramp was not), and only such
    // an exit hands control back.
    auto counted = std::find_if(countedAreas.begin(), countedAreas.end(), [&](auto& c) { return c.get() == other; });
    if (TriggerCondition(other, ramp) && counted != countedAreas.end()) {
        countedAreas.erase(counted);
        currentStuntTrigger = ramp;
        stuntUiControl->TriggerExitStuntArea();
        if (auto* p = RiderOf(stuntUiControl.get())) p->currentRotationConfigure.Reset();
        // Control returns here directly, not through SetUserCarEnableState, which would also zero
        // the gas, motor and steering inputs.
        if (auto* car = gameObject()->GetComponentInChildren<CarControllerV2>(true)) {
            car->autoResetCar = true;
            car->canControl = true;
        }
    }
    if (other->gameObject()->CompareTag("StuntSpeedRoad") && stuntUiControl->carBlackBoard)
        stuntUiControl->carBlackBoard->SetValue<bool>("isInStuntSpeedRoad", false);
}

void StuntAreaCheck::Update() {
    // Drop colliders that went away without an exit.
    triggerInList.erase(std::remove_if(triggerInList.begin(), triggerInList.end(), [](auto& c) { return !c; }),
                        triggerInList.end());
    countedAreas.erase(std::remove_if(countedAreas.begin(), countedAreas.end(), [](auto& c) { return !c; }),
                       countedAreas.end());
    bool stuntTime = stuntUiControl && stuntUiControl->currentStuntState;
    Rigidbody* body = targetRigidbody.get();
    // With useStaticPoint the vehicle hangs in the air: as soon as it starts to fall in stunt time
    // its whole velocity is cleared, sideways motion included.
    if (body && useStaticPoint && stuntTime && body->velocity().y < 0) body->SetVelocity(Vector3::zero());
    // Reset before the early return, so outside stunt time it reads 0.
    inAdjustDirectionState = 0;
    if (!stuntTime || !body) return;
    if (!InSkill() || autoAdjustInStuntSkillState) {
        Transform* t = transform();
        float a = AngleBetween(t->up(), Vector3::up());
        // Either limit can start the correction, and a limit of 0 or less is switched off. With
        // limits of 30 and 60, a tilt of 45 degrees already starts it.
        if ((a > autoAdjustRotaionUpAngle && autoAdjustRotaionUpAngle > 0) ||
            (a > autoAdjustRotaionUpAngleStuntAngle && autoAdjustRotaionUpAngleStuntAngle > 0)) {
            body->SetMaxAngularVelocity(3);
            float b = AngleBetween(t->forward(), Vector3::up());
            // A nose above the horizon gives 1, a level or lower one -1, which flips the torque
            // about the vehicle's right axis.
            inAdjustDirectionState = b < 90 ? 1 : -1;
            body->AddTorque(t->right() * (stuntUiControl->carRotateForceValue() * adjustDirectionInput *
                                          static_cast<float>(inAdjustDirectionState)),
                            ForceMode::Force);
        }
    }
    // Spin is damped just when no correction is running, as damping would work against the torque.
    // This also applies during a skill without automatic correction.
    if (inAdjustDirectionState == 0)
        body->SetAngularVelocity(
            Vector3::MoveTowards(body->angularVelocity(), Vector3::zero(), angleVelocitySpeedBackZero * Time::deltaTime()));
}

// Calls the methods by name, because the lists hold plain behaviours; which list an entry is in
// decides the method. GetWheelAxisForwars must have filled the lists, and entries that have since
// gone are skipped.
void StuntAreaCheck::RefreshWheelAxisForwards() {
    ++wheelAxisRefreshes;
    for (auto* list : {&transformTrack, &wheelAxisForwars, &lineAxisItems})
        for (auto& c : *list) {
            if (!c) continue;
            const char* method = list == &transformTrack ? "TrackInfo"
                                 : list == &wheelAxisForwars ? "LookForwardWithAxis"
                                                             : "FreshLine";
            CallMethod(c.get(), method, nullptr);
        }
}

// Rebuilds the three lists from the behaviours on this object and its children, sorted by type
// name. Clearing first keeps a second call from adding duplicates.
void StuntAreaCheck::GetWheelAxisForwars() {
    transformTrack.clear();
    wheelAxisForwars.clear();
    lineAxisItems.clear();
    for (auto* b : gameObject()->GetComponentsInChildren<Behaviour>()) {
        std::string n = b->GetTypeName();
        if (n == "TransformTrack") transformTrack.push_back(b);
        if (n == "AxisForward") wheelAxisForwars.push_back(b);
        if (n == "LineItemTrack") lineAxisItems.push_back(b);
    }
}

// The contact lists and oldVelocity are not registered; they are filled while the vehicle drives.
void StuntAreaCheck::Reflect(TypeInfo<StuntAreaCheck>& t) {
    t.field("groundLayer", &StuntAreaCheck::groundLayer)
        .field("targetTag", &StuntAreaCheck::targetTag)
        .field("targetComponentName", &StuntAreaCheck::targetComponentName)
        .field("stuntUiControl", &StuntAreaCheck::stuntUiControl)
        .field("hasAddNosOff", &StuntAreaCheck::hasAddNosOff)
        .field("carStates", &StuntAreaCheck::carStates)
        .field("targetRigidbody", &StuntAreaCheck::targetRigidbody)
        .field("nosRequire", &StuntAreaCheck::nosRequire)
        .field("speedRequire", &StuntAreaCheck::speedRequire)
        .field("speedDecreaseSpeed", &StuntAreaCheck::speedDecreaseSpeed)
        .field("minMoveSpeed", &StuntAreaCheck::minMoveSpeed)
        .field("moveSpeed", &StuntAreaCheck::moveSpeed)
        .field("outSideStuntTirggerSpeedScale", &StuntAreaCheck::outSideStuntTirggerSpeedScale)
        .field("rotationSpeed", &StuntAreaCheck::rotationSpeed)
        .field("followCamera", &StuntAreaCheck::followCamera)
        .field("useStaticPoint", &StuntAreaCheck::useStaticPoint)
        .field("adjustDirectionInput", &StuntAreaCheck::adjustDirectionInput)
        .field("angleVelocitySpeedBackZero", &StuntAreaCheck::angleVelocitySpeedBackZero)
        .field("autoAdjustRotaionUpAngle", &StuntAreaCheck::autoAdjustRotaionUpAngle)
        .field("autoAdjustInStuntSkillState", &StuntAreaCheck::autoAdjustInStuntSkillState)
        .field("deathHitGroudWhileInSkillState", &StuntAreaCheck::deathHitGroudWhileInSkillState)
        .field("deathHitGroudtargetCarState", &StuntAreaCheck::deathHitGroudtargetCarState)
        .field("autoAdjustRotaionUpAngleStuntAngle", &StuntAreaCheck::autoAdjustRotaionUpAngleStuntAngle)
        .field("playIdleWhenHitGroudInSkillState", &StuntAreaCheck::playIdleWhenHitGroudInSkillState)
        .field("usePhysicControls", &StuntAreaCheck::usePhysicControls)
        .method("RefreshWheelAxisForwards", &StuntAreaCheck::RefreshWheelAxisForwards)
        .method("GetWheelAxisForwars", &StuntAreaCheck::GetWheelAxisForwars)
        .method("SetSkillFailDeath", &StuntAreaCheck::SetSkillFailDeath);
}

ENGINE_COMPONENT(StuntAreaCheck)

// ---- ramps ----

void StuntPath::Reflect(TypeInfo<StuntPath>& t) { t.field("points", &StuntPath::points); }

void StuntTrigger::Start() {
    // Ramps without their own tempForward share one scene object found by name. That works because
    // Update sets its rotation right before reading its forward direction.
    if (!tempForward) {
        GameObject* go = GameObject::Find("TriggerOutForward");
        if (!go) go = GameObject::Create("TriggerOutForward");
        tempForward = go->transform();
    }
}

// Adds up the segments in the ramp's own space and scales by z, so it matches the world distances
// of PointAt when the scale is uniform. Points (0,0,0), (0,0,3), (0,4,3) at scale 2 give (3 + 4) *
// 2 = 14. A bad index or fewer than two points gives 0.
float StuntTrigger::PathLength(int i) const {
    if (i < 0 || i >= static_cast<int>(paths.size())) return 0;
    float len = 0;
    auto& p = paths[i].points;
    for (size_t k = 1; k < p.size(); ++k) len += (p[k] - p[k - 1]).magnitude();
    return len * transform()->lossyScale().z;
}

// Walks the segments in world space, using up distance as it goes. On two segments of 10, a
// distance of 14 leaves 4 for the second and lands 0.4 of the way along it. Distances past the end
// stop at the last point.
Vector3 StuntTrigger::PointAt(int i, float distance, Vector3* direction) const {
    // Set before the early return, so the caller gets a usable direction even without a path.
    if (direction) *direction = transform()->forward();
    if (i < 0 || i >= static_cast<int>(paths.size()) || paths[i].points.empty()) return transform()->position();
    auto& p = paths[i].points;
    Vector3 here = transform()->TransformPoint(p[0]);
    for (size_t k = 1; k < p.size(); ++k) {
        Vector3 a = transform()->TransformPoint(p[k - 1]), b = transform()->TransformPoint(p[k]);
        float seg = (b - a).magnitude();
        // A segment of zero length keeps the previous direction and avoids dividing by zero.
        if (seg > 0 && direction) *direction = (b - a) / seg;
        if (distance <= seg || k + 1 == p.size()) return seg > 0 ? a + (b - a) * Mathf::Clamp01(distance / seg) : b;
        distance -= seg;
        here = b;
    }
    return here;
}

// Keeps the last path whose requirements are met, not the first, so paths belong in order from
// least to most demanding. Both comparisons are strict: a path without listed requirements still
// needs nos and speed above 0. If none fits, targetIndex stays -1 and Update does nothing.
void StuntTrigger::CheckPath(StuntAreaCheck* areaCheck) {
    targetIndex = -1;
    if (!areaCheck || !areaCheck->stuntUiControl) return;
    float nos = areaCheck->stuntUiControl->carNosValue();
    // The requirement is compared with three times the body's speed, so a velocity of 10 passes a
    // speedRequire of 29 but not 30.
    float speed = areaCheck->targetRigidbody ? areaCheck->targetRigidbody->velocity().magnitude() * 3 : 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        float needNos = i < areaCheck->nosRequire.size() ? areaCheck->nosRequire[i] : 0;
        float needSpeed = i < areaCheck->speedRequire.size() ? areaCheck->speedRequire[i] : 0;
        if (nos > needNos && speed > needSpeed) {
            targetIndex = static_cast<int>(i);
            currentDistance = 0;
            targetAreaCheck = areaCheck;
        }
    }
}

// True while this ramp is moving, or about to move, this very vehicle: stunt state on, a path
// chosen and some of it left. A ramp driven by physics or already used carries nobody.
bool StuntTrigger::Carries(const StuntAreaCheck* areaCheck) const {
    return areaCheck && !usePhysicControls && enabled() && targetAreaCheck.get() == areaCheck && targetIndex >= 0 &&
           areaCheck->stuntUiControl && areaCheck->stuntUiControl->currentStuntState &&
           currentDistance < PathLength(targetIndex);
}

// Plays the ride ahead in steps of 1/60 s with the same slowing rule as Update. With 20 units left
// and a speed of 10 already at the minimum, it returns about 2 s.
float StuntTrigger::RideTime(const StuntAreaCheck* areaCheck) const {
    if (!Carries(areaCheck) || !areaCheck->targetRigidbody) return 0;
    const float length = PathLength(targetIndex), dt = 1.0f / 60;
    float speed = areaCheck->targetRigidbody->velocity().magnitude(), distance = currentDistance, t = 0;
    if (speed <= 0) return 0;
    // The limit of 60 s ends the loop when the speed drops to zero before the path is finished.
    while (distance < length && t < 60) {
        if (speed > areaCheck->minMoveSpeed) speed -= dt * areaCheck->speedDecreaseSpeed;
        distance += dt * std::max(speed, 0.0f);
        t += dt;
    }
    return t;
}

// Has two phases: while stunt time lasts and path remains, the vehicle is moved along it; after
// that, one frame gives it a velocity and switches the ramp off.
void StuntTrigger::Update() {
    if (usePhysicControls || !targetAreaCheck || targetIndex < 0) return;
    StuntAreaCheck* check = targetAreaCheck.get();
    Rigidbody* body = check->targetRigidbody.get();
    if (!body) return;
    bool stuntTime = check->stuntUiControl && check->stuntUiControl->currentStuntState;
    float dt = Time::deltaTime();
    Vector3 dir;
    if (stuntTime && currentDistance < PathLength(targetIndex)) {
        // Carried along the path, the rider is not jolted.
        if (StuntSkillConfigure* rider = RiderOf(check->stuntUiControl.get()))
            if (StuntMan* man = rider->stuntManControl.get(); man && man->collisionForward)
                man->collisionForward->SetLocalPosition(Vector3::zero());
        // The first frame of a ride. The velocity must be saved before it is cleared below, or the
        // release would have no speed to give back.
        if (check->oldVelocity == Vector3::zero()) {
            check->oldVelocity = body->velocity();
            check->moveSpeed = check->oldVelocity.magnitude();
        }
        if (check->moveSpeed > check->minMoveSpeed) check->moveSpeed -= dt * check->speedDecreaseSpeed;
        check->positionMoveSpeed = check->moveSpeed;
        currentDistance += dt * check->moveSpeed;
        // The position is set directly from here on, so the body's own velocity would move the
        // vehicle a second time.
        body->SetVelocity(Vector3::zero());
        Vector3 target = PointAt(targetIndex, currentDistance, &dir);
        Transform* car = check->transform();
        // The step is no longer than the path advanced this frame, so a vehicle that entered off
        // the path glides toward it instead of jumping.
        car->SetPosition(Vector3::MoveTowards(car->position(), target, check->positionMoveSpeed * dt));
        float len = PathLength(targetIndex);
        nowTf = len > 0 ? currentDistance / len : 1;
        if (tempForward) tempForward->SetRotation(Quaternion::LookRotation(dir, Vector3::up()));
        // Updated right after the move, so the camera works from the vehicle's new position in the
        // same frame.
        if (check->followCamera) check->followCamera->Update();
        StuntSkillConfigure* rider = RiderOf(check->stuntUiControl.get());
        // Left alone while the rider's rotation tween runs, since turning toward the path would
        // fight it.
        if (followPathRotation && !(rider && rider->InRotationTween()))
            car->SetRotation(Quaternion::RotateTowards(car->rotation(), Quaternion::LookRotation(dir, Vector3::up()),
                                                       check->rotationSpeed * dt));
    } else if (check->oldVelocity != Vector3::zero()) {
        // Uses the velocity saved at the start, not the slowed moveSpeed, and drops its vertical
        // part. A saved (0, 6, 8) gives 8, and with a scale of 1.5 the vehicle leaves at 12 along
        // the path's direction.
        Vector3 v = check->oldVelocity;
        v.y = 0;
        float speed = v.magnitude() * check->outSideStuntTirggerSpeedScale;
        PointAt(targetIndex, currentDistance, &dir);
        if (tempForward) tempForward->SetRotation(Quaternion::LookRotation(dir, Vector3::up()));
        body->SetVelocity((tempForward ? tempForward->forward() : dir) * speed);
        // Clearing it makes this branch run once and lets the next ramp save a fresh velocity.
        check->oldVelocity = Vector3::zero();
        SetEnabled(false);
    }
}

// currentDistance and targetAreaCheck are not registered; CheckPath sets them when it picks a
// path.
void StuntTrigger::Reflect(TypeInfo<StuntTrigger>& t) {
    t.field("paths", &StuntTrigger::paths)
        .field("targetIndex", &StuntTrigger::targetIndex)
        .field("followPathRotation", &StuntTrigger::followPathRotation)
        .field("usePhysicControls", &StuntTrigger::usePhysicControls);
}

ENGINE_COMPONENT(StuntTrigger)
