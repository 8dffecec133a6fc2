/*
 * Spins parts such as wheels and pedals and swaps in a blur or trailing copies at speed. The base
 * piece is ScrewGhostEffect, which turns speedPercent into degrees per second and advances one
 * axis of its root each frame; the other components steer it or read it.
 * WheelColliderToScrewRotation feeds it from the nearest wheel, BikePedal picks a percentage from
 * driving state, and ScrewRotationGhostEffect reads its speed to place ghosts. They run in
 * separate Updates, so a value may take effect one frame later.
 */
#include "driving/parts/ScrewGhostEffect.h"

#include <algorithm>
#include <cmath>

#include "driving/stunts/StuntAreaCheck.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"

using namespace engine;

// ---- ScrewGhostEffect ------------------------------------------------------

Transform* ScrewGhostEffect::root() {
    // Falls back to this object's own transform when no root was assigned.
    if (!root_) root_ = transform();
    return root_.get();
}

void ScrewGhostEffect::SetRoot(Transform* t) {
    root_ = t;
    // The angles are read again from the new root; otherwise the next SetAngle would write the old
    // root's pose onto it.
    if (t) currentAngle = t->localEulerAngles();
}

float ScrewGhostEffect::speed() const {
    // A linear blend without clamping: limits of 100 and 500 with speedPercent 0.25 give 200
    // degrees a second, and a percentage outside 0 to 1 goes past the limits.
    return rotationSpeedLimit.x + (rotationSpeedLimit.y - rotationSpeedLimit.x) * speedPercent;
}

float ScrewGhostEffect::SpeedToPercent(float value) const {
    // Inverse of speed(), but clamped: with limits 100 and 500, 200 gives 0.25 and 700 gives 1.
    // Equal limits would divide by zero, so they give 0.
    float range = SpeedOffsetLength();
    if (range == 0) return 0;
    return Mathf::Clamp01((value - rotationSpeedLimit.x) / range);
}

void ScrewGhostEffect::SetAngle(float value) {
    // Only the chosen axis changes; the other two keep their values in currentAngle. Repeat wraps
    // into 0 to 360, so 370 becomes 10 and -10 becomes 350.
    VectorAxis::SetValue(currentAngle, rotaitonAxis, Mathf::Repeat(value, 360));
    root()->SetLocalEulerAngles(currentAngle);
}

void ScrewGhostEffect::OnEnable() {
    // Later enables keep the stored angle, so the part carries on from where it stopped.
    if (hasInited) return;
    currentAngle = root()->localEulerAngles();
    hasInited = true;
}

void ScrewGhostEffect::Update() { SetAngle(angle() + speed() * speedScale * Time::deltaTime()); }

void ScrewGhostEffect::Reflect(TypeInfo<ScrewGhostEffect>& t) {
    t.property("root", &ScrewGhostEffect::root_, &ScrewGhostEffect::SetRootRef)
        .field("speedScale", &ScrewGhostEffect::speedScale)
        .field("speedPercent", &ScrewGhostEffect::speedPercent)
        .field("rotationSpeedLimit", &ScrewGhostEffect::rotationSpeedLimit)
        .field("rotaitonAxis", &ScrewGhostEffect::rotaitonAxis)
        .field("currentAngle", &ScrewGhostEffect::currentAngle)
        .field("hasInited", &ScrewGhostEffect::hasInited);
}

// ---- ScrewRotationGhostEffect ---------------------------------------------

namespace {
void Show(GameObject* go, bool on) {
    // Skips the SetActive call when the state already matches, as this runs for each object on
    // every frame.
    if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void ScrewRotationGhostEffect::Start() {
    // From here on screwItem turns the source part itself, starting from that part's present
    // angles.
    if (screwItem && sourceRotation) screwItem->SetRoot(sourceRotation.get());
}

void ScrewRotationGhostEffect::UpdateGhosts() {
    // Objects destroyed elsewhere leave empty entries, which must go before the code below
    // dereferences back().
    std::erase_if(ghostItems, [](const Ref<GameObject>& g) { return !g; });
    std::erase_if(oldGhostItems, [](const Ref<GameObject>& g) { return !g; });
    int count = static_cast<int>(ghostItems.size());
    Transform* src = sourceRotation.get();
    // One call adds one ghost, removes one or poses them all. Going from 0 to 2 ghosts therefore
    // takes two frames, and the poses follow on the third.
    if (count < targetGhostCount) {
        GameObject* copy = nullptr;
        if (!oldGhostItems.empty()) {
            copy = oldGhostItems.back().get();
            // Retired ghosts are reused before a new copy is made, which spares an Instantiate
            // whenever the speed wavers around a step.
            oldGhostItems.pop_back();
            copy->SetActive(true);
        } else {
            copy = Instantiate(src->gameObject(), src->parent(), false);
        }
        copy->transform()->SetParent(src->parent(), false);
        // A reused ghost still has the pose it had when it was retired, so the source's transform
        // is copied over in full.
        copy->transform()->SetLocalPosition(src->localPosition());
        copy->transform()->SetLocalRotation(src->localRotation());
        copy->transform()->SetLocalScale(src->localScale());
        ghostItems.insert(ghostItems.begin(), Ref<GameObject>(copy));
    } else if (count > targetGhostCount) {
        GameObject* last = ghostItems.back().get();
        ghostItems.pop_back();
        last->SetActive(false);
        oldGhostItems.emplace_back(last);
    } else if (!eulerFrames.empty()) {
        int frames = static_cast<int>(eulerFrames.size());
        for (int i = 0; i < count; ++i) {
            // Ghost i shows the source as it was (i + 1) * ghostFrameInterval frames ago. With 6
            // frames and an interval of 2, ghost 0 takes frame 3 and ghost 1 frame 1, the newest
            // being 5. The clamp covers a history that is still too short by using the oldest
            // frame.
            int at = std::clamp(frames - ghostFrameInterval * (i + 1) - 1, 0, frames - 1);
            ghostItems[i]->transform()->SetLocalEulerAngles(eulerFrames[at]);
        }
    }
}

void ScrewRotationGhostEffect::Update() {
    if (!screwItem || !sourceRotation) return;
    float s = screwItem->speed();
    float t = Mathf::Clamp01(Mathf::InverseLerp(rotationSpeedRange.x, rotationSpeedRange.y, s));
    // The fraction is cut off: for a range of 100 to 500, speed 300 gives t = 0.5, and ghostCount
    // 0 to 5 then gives 2.5, so 2 ghosts.
    targetGhostCount = static_cast<int>(std::trunc(ghostCount.x + (ghostCount.y - ghostCount.x) * t));
    eulerFrames.push_back(sourceRotation->localEulerAngles());
    // One frame is added and at most one dropped per update, so the history stops growing at the
    // limit. After the target count falls it may stay longer than needed, which does no harm
    // because ghosts index from the newest end.
    if (static_cast<int>(eulerFrames.size()) > targetGhostCount * ghostFrameInterval) eulerFrames.erase(eulerFrames.begin());
    UpdateGhosts();
    currentSpeed = s;
    // The magnitude is compared, so a fast reverse spin switches over as well. Without an effect
    // object the state stays false and the real part remains visible.
    inGhostEffectState = ghostEffectItemRoot && std::fabs(s) > speedLimit;
    if (ghostEffectItemRoot) {
        Show(ghostEffectItemRoot->gameObject(), inGhostEffectState);
        // The blur object has its own speed limits, so the speed is converted into its percentage
        // instead of copying screwItem's.
        ghostEffectItemRoot->speedPercent = ghostEffectItemRoot->SpeedToPercent(s);
    }
    Show(sourceRotation->gameObject(), !inGhostEffectState);
    // Runs after UpdateGhosts because a ghost just created or reused there may be active and has
    // to be hidden again while the blur shows.
    for (auto& g : ghostItems) Show(g.get(), !inGhostEffectState);
}

void ScrewRotationGhostEffect::Reflect(TypeInfo<ScrewRotationGhostEffect>& t) {
    t.field("sourceRotation", &ScrewRotationGhostEffect::sourceRotation)
        .field("screwItem", &ScrewRotationGhostEffect::screwItem)
        .field("rotationSpeedRange", &ScrewRotationGhostEffect::rotationSpeedRange)
        .field("ghostCount", &ScrewRotationGhostEffect::ghostCount)
        .field("ghostFrameInterval", &ScrewRotationGhostEffect::ghostFrameInterval)
        .field("speedLimit", &ScrewRotationGhostEffect::speedLimit)
        .field("ghostEffectItemRoot", &ScrewRotationGhostEffect::ghostEffectItemRoot);
}

// ---- WheelColliderToScrewRotation -----------------------------------------

void WheelColliderToScrewRotation::Start() {
    targetRigidBody = GetComponentInParent<Rigidbody>();
    // A list filled in beforehand is kept; otherwise the wheels under the vehicle's body are
    // collected, leaving out inactive ones.
    if (wheelColliderList.empty() && targetRigidBody)
        for (auto* w : targetRigidBody->GetComponentsInChildren<WheelCollider>(false)) wheelColliderList.emplace_back(w);
    float best = Mathf::Infinity;
    Vector3 me = transform()->position();
    for (auto& w : wheelColliderList) {
        if (!w) continue;
        float d = (w->transform()->position() - me).magnitude();
        // The nearest wheel is chosen once and kept for good. The strict comparison leaves the
        // earlier entry in place when two are equally far away.
        if (d < best) {
            best = d;
            wheel = w;
        }
    }
    // Dividing by 60 gives turns per second and 360 makes that degrees: 120 rpm is 720 degrees a
    // second before the ratio is applied.
    if (lightScrew) lightScrew->SetSpeed(wheel ? wheel->rpm() / 60 * 360 * rpmToRoationSpeedRatio : 0.f);
}

void WheelColliderToScrewRotation::Update() {
    if (wheel && lightScrew) lightScrew->SetSpeed(wheel->rpm() / 60 * 360 * rpmToRoationSpeedRatio);
}

void WheelColliderToScrewRotation::Reflect(TypeInfo<WheelColliderToScrewRotation>& t) {
    t.field("wheel", &WheelColliderToScrewRotation::wheel)
        .field("lightScrew", &WheelColliderToScrewRotation::lightScrew)
        .field("rpmToRoationSpeedRatio", &WheelColliderToScrewRotation::rpmToRoationSpeedRatio)
        .field("wheelColliderList", &WheelColliderToScrewRotation::wheelColliderList)
        .field("targetRigidBody", &WheelColliderToScrewRotation::targetRigidBody);
}

// ---- BikePedal ---------------------------------------------------------------

void BikePedal::Reset() {
    // Fills just the empty references, so those already assigned stay as they are.
    if (!targetCar) targetCar = GetComponentInParent<CarControllerV2>();
    if (!carBlackBoard) carBlackBoard = GetComponentInParent<Blackboard>();
    if (!stuntAreaCheck) stuntAreaCheck = GetComponentInParent<StuntAreaCheck>();
    if (!pedalScrew) pedalScrew = GetComponent<ScrewGhostEffect>();
}

void BikePedal::Start() {
    Reset();
    // Starting at the brake percentage avoids a visible ramp from some other value in the first
    // frames.
    if (Ready()) pedalScrew->speedPercent = brakeStatePercent;
}

void BikePedal::Update() {
    // Past this check the car, blackboard and screw are used without further tests, while
    // stuntAreaCheck may be missing and then counts as outside a stunt area.
    if (!Ready()) return;
    CarControllerV2* car = targetCar.get();
    Rigidbody* rb = car->Rigidbody();
    velocity = rb ? rb->velocity() : Vector3{};
    // In the vehicle's own axes z is forward, so localVelocity.z below is positive when driving
    // ahead and negative when rolling back.
    localVelocity = car->transform()->InverseTransformDirection(velocity);
    airTime = carBlackBoard->GetValue<float>("airTime");
    inStuntArea = stuntAreaCheck && carBlackBoard->GetValue<int>("triggerInStuntAreaCount") > 0;
    inSpeedRoad = carBlackBoard->GetValue<bool>("isInSpeedRoad") || carBlackBoard->GetValue<bool>("isInStuntSpeedRoad");
    handbrakeInput = car->handbrakeInput;
    brakeInput = car->brakeInput;
    gasInput = car->gasInput;
    steerInput = car->steerInput;
    // Averages the wheels that exist: 100 and 200 rpm give 150, and a bike with one driven wheel
    // gets that wheel's own value. With none the result is 0, avoiding a division by zero.
    auto avg = [](std::initializer_list<WheelCollider*> ws) {
        float sum = 0;
        int n = 0;
        for (auto* w : ws)
            if (w) sum += w->rpm(), ++n;
        return n ? sum / n : 0.f;
    };
    WheelCollider *fl = car->FrontLeftWheelCollider.get(), *fr = car->FrontRightWheelCollider.get();
    WheelCollider *rl = car->RearLeftWheelCollider.get(), *rr = car->RearRightWheelCollider.get();
    switch (car->_wheelTypeChoise) {
        case WheelType::FWD: rpm = avg({fl, fr}); break;
        case WheelType::RWD: rpm = avg({rl, rr}); break;
        case WheelType::AWD: rpm = avg({fl, fr, rl, rr}); break;
    }

    float fwd = localVelocity.z;
    // Steering past 0.1 either way counts as a flip if the flag for that direction is set. With
    // onlyKeepSameRotationInAirFlip the vehicle must also have been airborne for over 0.5 s, so
    // steering on the ground leaves the pedals turning.
    bool flipping = (!onlyKeepSameRotationInAirFlip || airTime > 0.5f) &&
                    ((steerInput < -0.1f && keepSameRotationInBackwardFlip) ||
                     (steerInput > 0.1f && keepSameRotationInForwardFlip));
    // The order sets priority: a stunt area, the handbrake, no gas or braking while moving forward
    // holds the pedals even on a speed road. Gas while rolling backward and flips come next, then
    // the speed road. Wheel speed decides only when none of these apply, and std::clamp then needs
    // backwardSpeedPercent to be no greater than forwardStatePercent.
    if (inStuntArea || handbrakeInput > 0.1f || std::fabs(gasInput) < 0.05f || (fwd > 0.1f && brakeInput > 0.1f))
        targetPercent = brakeStatePercent;
    else if ((fwd < -0.1f && gasInput > 0.1f) || flipping)
        targetPercent = brakeStatePercent;
    else if (inSpeedRoad && gasInput > 0.1f)
        targetPercent = inSpeedRoadStatePercent;
    else
        targetPercent = std::clamp(pedalScrew->SpeedToPercent(rpm / 60 * 360 * rpmToRoationSpeedRatio),
                                   backwardSpeedPercent, forwardStatePercent);

    // The exact float comparison works because the branches above assign brakeStatePercent
    // unchanged.
    if (keepSameRotationInBrake && targetPercent == brakeStatePercent) {
        float current = pedalScrew->angle();
        targetRoationValue = brakeRoationValue;
        if (allowKeepInverseRoation) {
            // Half a turn away the two pedals have swapped places, so that pose may serve too.
            // With brakeRoationValue 30 the inverse is 210; from 190 it is 20 degrees off against
            // 160, so 210 becomes the target.
            float inverse = Mathf::Repeat(brakeRoationValue + 180, 360);
            if (std::fabs(Mathf::DeltaAngle(current, inverse)) < std::fabs(Mathf::DeltaAngle(current, brakeRoationValue)))
                targetRoationValue = inverse;
        }
        targetAngleOffset = Mathf::DeltaAngle(current, targetRoationValue);
        // Within the tolerance the plain brake percentage stands. Outside it, the percentage is
        // shifted so the pedal turns toward the target angle; the sign of speedScale is included
        // because ScrewGhostEffect::Update multiplies by it, and a negative scale would otherwise
        // push the wrong way.
        if (std::fabs(targetAngleOffset) >= sameRotationMaxOffet)
            targetPercent += std::fabs(adjustSpeedPercentOffset) * Mathf::Sign(targetAngleOffset) *
                             Mathf::Sign(pedalScrew->speedScale);
    }
    // The change is limited per second rather than per frame: with movePercentSpeed 2, going from
    // 0.5 to 1 takes 0.25 s at any frame rate.
    pedalScrew->speedPercent =
        Mathf::MoveTowards(pedalScrew->speedPercent, targetPercent, movePercentSpeed * Time::deltaTime());
}

void BikePedal::Reflect(TypeInfo<BikePedal>& t) {
    t.field("targetCar", &BikePedal::targetCar)
        .field("carBlackBoard", &BikePedal::carBlackBoard)
        .field("stuntAreaCheck", &BikePedal::stuntAreaCheck)
        .field("pedalScrew", &BikePedal::pedalScrew)
        .field("rpmToRoationSpeedRatio", &BikePedal::rpmToRoationSpeedRatio)
        .field("movePercentSpeed", &BikePedal::movePercentSpeed)
        .field("backwardSpeedPercent", &BikePedal::backwardSpeedPercent)
        .field("brakeStatePercent", &BikePedal::brakeStatePercent)
        .field("inSpeedRoadStatePercent", &BikePedal::inSpeedRoadStatePercent)
        .field("forwardStatePercent", &BikePedal::forwardStatePercent)
        .field("keepSameRotationInBackwardFlip", &BikePedal::keepSameRotationInBackwardFlip)
        .field("keepSameRotationInForwardFlip", &BikePedal::keepSameRotationInForwardFlip)
        .field("onlyKeepSameRotationInAirFlip", &BikePedal::onlyKeepSameRotationInAirFlip)
        .field("keepSameRotationInBrake", &BikePedal::keepSameRotationInBrake)
        .field("sameRotationMaxOffet", &BikePedal::sameRotationMaxOffet)
        .field("allowKeepInverseRoation", &BikePedal::allowKeepInverseRoation)
        .field("brakeRoationValue", &BikePedal::brakeRoationValue)
        .field("adjustSpeedPercentOffset", &BikePedal::adjustSpeedPercentOffset)
        .method("Reset", &BikePedal::Reset);
}

ENGINE_COMPONENT(ScrewGhostEffect)
ENGINE_COMPONENT(ScrewRotationGhostEffect)
ENGINE_COMPONENT(WheelColliderToScrewRotation)
ENGINE_COMPONENT(BikePedal)
