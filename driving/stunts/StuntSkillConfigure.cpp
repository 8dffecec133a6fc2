/*
 * Plays a named stunt by one of three routes: an animator state of the rider with its IK timeline,
 * a tweened spin of motorRoot, or a bare countdown when there is no animator. OnCurrentAction
 * picks the route from the name and returns the length, and Update then follows the stunt frame by
 * frame. With an animator, Update reads the current and next states, runs the matching timeline
 * and fades back to the default state when it wraps. SetState mirrors the outcome to the vehicle's
 * blackboard.
 */
#include "driving/stunts/StuntSkillConfigure.h"

#include <algorithm>

#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/StuntRecord.h"
#include "driving/stunts/StuntMan.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
// The spin and the delayed call that ends it share this id, so one Kill addresses both.
const char* kRotationTween = "RotationTweening";
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

void SkillRotationConfigure::Reset() {
    // A reset entry differs from a newly built one: applyTime becomes 1 and angleVelocityBackSpeed
    // 0, while the member defaults are 0 and 30. angleReback, targetRotation and easeTyp keep
    // their values.
    rotationName.clear();
    applyPointAndForceDirection = nullptr;
    applyForceMode = ForceMode::Force;
    forceValue = 10;
    length = 0;
    applyTime = 1;
    angleVelocityBackSpeed = 0;
    maxRotationSpeed = Vector3::zero();
}

void SkillRotationConfigure::Reflect(TypeInfo<SkillRotationConfigure>& t) {
    t.field("rotationName", &SkillRotationConfigure::rotationName)
        .field("applyPointAndForceDirection", &SkillRotationConfigure::applyPointAndForceDirection)
        .field("applyForceMode", &SkillRotationConfigure::applyForceMode)
        .field("forceValue", &SkillRotationConfigure::forceValue)
        .field("angleReback", &SkillRotationConfigure::angleReback)
        .field("length", &SkillRotationConfigure::length)
        .field("applyTime", &SkillRotationConfigure::applyTime)
        .field("angleVelocityBackSpeed", &SkillRotationConfigure::angleVelocityBackSpeed)
        .field("maxRotationSpeed", &SkillRotationConfigure::maxRotationSpeed)
        .field("targetRotation", &SkillRotationConfigure::targetRotation)
        .field("easeTyp", &SkillRotationConfigure::easeTyp);
}

Rigidbody* StuntSkillConfigure::Body() const {
    // The assigned body wins; otherwise the parents are searched on every call. The result can be
    // null, so callers test it.
    return targetRigidbody ? targetRigidbody.get() : GetComponentInParent<Rigidbody>();
}

void StuntSkillConfigure::SetState(bool on) {
    inStuntSkillState = on;
    // The board is looked up on first use and kept. The value is written only where the board
    // already has the variable.
    if (!carBlackBoard) carBlackBoard = GetComponentInParent<Blackboard>();
    if (carBlackBoard && carBlackBoard->GetVariable("inStuntSkillState"))
        carBlackBoard->SetValue<bool>("inStuntSkillState", on);
}

// The first entry with this exact name wins. The pointer goes into the list itself, so it must not
// be kept across a change of the list.
SkillIkConfigure* StuntSkillConfigure::GetStuntIkConfigure(const std::string& stuntName) {
    for (auto& t : skillIkconfigureList)
        if (t.ikConfigureStateName == stuntName) return &t;
    return nullptr;
}

float StuntSkillConfigure::PerformanceLength(const std::string& stuntName) {
    // The branches follow the same order as OnCurrentAction, so a stunt is measured by the route
    // that would play it.
    if (Contains(stuntName, "Moto") && Contains(stuntName, "Rotation")) {
        // The entry's name has to contain the stunt's name, not equal it, and the first such entry
        // is taken.
        for (const auto& r : rotationSkillConfigureList)
            if (Contains(r.rotationName, stuntName.c_str())) return r.length;
        return 0;
    }
    if (targetAnimator) {
        SkillIkConfigure* t = GetStuntIkConfigure(stuntName);
        // A timeline of 1.5 with a fade-out of 0.2 counts as 1.7. A negative fade is a hard cut in
        // CrossFade and so adds nothing.
        return t ? t->length + std::max(0.0f, t->playOutCrossFadeTime) : 0;
    }
    for (auto& r : RecordDataExtensions::GetDataList<StuntRecord>())
        if (r && r->stuntName() == stuntName) return r->tweenTime();
    return 0;
}

void StuntSkillConfigure::CrossFade(const std::string& state, float fadeTime) {
    if (!targetAnimator) return;
    // A negative time means an immediate switch; zero still goes through the animator's
    // cross-fade.
    if (fadeTime < 0) targetAnimator->Play(state);
    else targetAnimator->CrossFade(state, fadeTime);
}

float StuntSkillConfigure::OnCurrentAction(const std::string& stuntName, bool actionFlag) {
    if (Contains(stuntName, "Moto") && Contains(stuntName, "Rotation")) {
        const SkillRotationConfigure* entry = nullptr;
        for (const auto& r : rotationSkillConfigureList)
            if (Contains(r.rotationName, stuntName.c_str())) {
                entry = &r;
                break;
            }
        if (!entry) return 0;
        if (Rigidbody* body = Body()) body->SetAngularVelocity(Vector3::zero());
        float length = entry->length;
        if (actionFlag) {
            // BeginRotation copies the entry and corrects the copy for the present pitch. The
            // tween below therefore reads currentRotationConfigure, and the listed entry stays
            // unchanged for the next spin.
            BeginRotation(entry);
            float speed = Main::animatorSpeed();
            if (motorRoot) {
                // The running spin is dropped first, because LocalAxisAdd adds to the present
                // rotation and two spins would pile up. A length of 1.2 at animator speed 1.5
                // turns for 0.8 seconds.
                Tween::Kill(kRotationTween);
                Tween::LocalRotate(motorRoot.get(), currentRotationConfigure.targetRotation, length / speed,
                                   RotateMode::LocalAxisAdd)
                    ->SetEase(currentRotationConfigure.easeTyp)
                    ->SetId(kRotationTween);
            }
            // The callback tests self because the component may be gone by the time the spin is
            // over.
            Ref<StuntSkillConfigure> self(this);
            Tween::DelayedCall(length / speed, [self] {
                if (self) self->EndRotation();
            }, true)->SetId(kRotationTween);
        }
        return length;
    }
    // No rider to animate: the stunt lasts its record's length.
    if (!targetAnimator) {
        float length = 0;
        for (auto& r : RecordDataExtensions::GetDataList<StuntRecord>())
            if (r && r->stuntName() == stuntName) length = r->tweenTime();
        if (actionFlag) {
            // Update counts this down. An unknown name gives length 0, which leaves the state off.
            left_ = length;
            SetState(length > 0);
        }
        return length;
    }
    SkillIkConfigure* t = GetStuntIkConfigure(stuntName);
    // A state without an IK entry can still play, with the default fade, but reports 0.
    // StuntUIControl then falls back to the record's own time.
    float result = t ? t->length : 0;
    if (actionFlag) {
        // The state flag is not raised here; Update raises it once the animator reports the stunt
        // as current or next.
        if (!targetAnimator->HasState(stuntName)) {
            Log::Warning("The rider has no stunt '" + stuntName + "'", this);
            return result;
        }
        CrossFade(stuntName, t ? t->playInCrossFadeTime : defaultCrossFadeTime);
    }
    return result;
}

float StuntSkillConfigure::OnCurrentAction(bool actionFlag) {
    return currentStuntData ? OnCurrentAction(currentStuntData->stuntName(), actionFlag) : 0;
}

float StuntSkillConfigure::OnTargetAction(const std::shared_ptr<StuntRecord>& stunt, bool actionFlag) {
    if (!stunt) return 0;
    // Measuring also makes this the current stunt. A null stunt leaves the previous one in place.
    currentStuntData = stunt;
    return OnCurrentAction(actionFlag);
}

void StuntSkillConfigure::BeginRotation(const SkillRotationConfigure* settings) {
    if (!settings) {
        currentRotationConfigure.rotationName.clear();
        return;
    }
    currentRotationConfigure = *settings;
    if (Contains(currentRotationConfigure.rotationName, "Forward")) {
        Rigidbody* body = Body();
        float x = body ? body->transform()->eulerAngles().x : transform()->eulerAngles().x;
        // Maps the angle from 0..360 to -180..180, so 350 becomes -10 and 20 stays 20. A forward
        // spin of 360 begun at pitch 20 then turns 340, making up for the tilt the body already
        // has.
        float pitch = Mathf::Repeat(x + 180, 360) - 180;
        currentRotationConfigure.targetRotation.x -= pitch;
    }
}

void StuntSkillConfigure::EndRotation() { currentRotationConfigure.rotationName.clear(); }

bool StuntSkillConfigure::InRotationTween() const {
    // Goes by currentStuntData, which OnTargetAction sets and playing by bare name does not.
    return currentStuntData && Contains(currentStuntData->stuntName(), "Rotation") && Tween::IsTweening(kRotationTween);
}

std::vector<GameObject*> StuntSkillConfigure::GetConfigureItems() {
    std::vector<GameObject*> out;
    // Objects shared by several stunts are listed once, in the order they are first met.
    for (const auto& t : skillIkconfigureList)
        for (GameObject* g : t.SelectConfigureItems())
            if (std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
    return out;
}

void StuntSkillConfigure::SetAnimatorSpeed() {
    if (targetAnimator) targetAnimator->speed = Main::animatorSpeed();
}

void StuntSkillConfigure::PlayDefault() {
    // Clearing the countdown first keeps Update from ending the same stunt a second time.
    left_ = 0;
    if (targetAnimator && targetAnimator->HasState(defaultStateName)) targetAnimator->Play(defaultStateName);
    SetState(false);
}

void StuntSkillConfigure::Start() { SetAnimatorSpeed(); }

void StuntSkillConfigure::Update() {
    if (!targetAnimator) {
        if (left_ <= 0) return;
        left_ -= Time::deltaTime();
        if (left_ <= 0) PlayDefault();
        return;
    }
    Animator* a = targetAnimator.get();
    bool performing = false;
    currentAnimatorState = a->GetCurrentAnimatorStateInfo(0);
    // During a cross-fade the stunt may be either the current or the next state. Testing both
    // makes it count from the start of the fade-in to the end of the fade-out.
    nextAnimatorState = a->GetNextAnimatorStateInfo(0);
    SkillIkConfigure* ended = nullptr;
    for (size_t i = 0; i < skillIkconfigureList.size(); ++i) {
        SkillIkConfigure& t = skillIkconfigureList[i];
        if (currentAnimatorState.IsName(t.ikConfigureStateName) || nextAnimatorState.IsName(t.ikConfigureStateName)) {
            bool wrapped = t.RunIkTimeline(targetIkControl.get(), true, this);
            previewIndex = static_cast<int>(i);
            currentTime = t.currentTime;
            performing = true;
            // The fade is left until after the loop, so each entry is tested against the same pair
            // of states.
            if (wrapped) ended = &t;
        } else if (static_cast<int>(i) == previewIndex) {
            // previewIndex is not cleared when a stunt ends, so the last stunt's timeline keeps
            // getting this inactive call until another takes its place.
            t.RunIkTimeline(targetIkControl.get(), false, this);
        }
    }
    if (performing) {
        // The pelvis sway is switched off during a stunt so that it does not move the rider
        // against the animation.
        if (stuntManControl) stuntManControl->SetEnabled(false);
    } else {
        currentTime = 0;
        if (stuntManControl) stuntManControl->SetEnabled(true);
        if (AnimatorIKControl* ik = targetIkControl.get()) {
            // Weights climb back by 1 per second at animator speed 1, so 0.4 needs 0.6 seconds.
            // Those at exactly 0 are left at 0.
            float step = Time::deltaTime() * Main::animatorSpeed();
            for (auto& g : ik->iKConfigures)
                if (g.weight != 0) g.weight = std::min(1.0f, g.weight + step);
        }
    }
    // A stunt ends when its timeline has run once.
    if (ended) CrossFade(defaultStateName, ended->playOutCrossFadeTime);
    SetState(performing);
}

void StuntSkillConfigure::Reflect(TypeInfo<StuntSkillConfigure>& t) {
    // The exposed OnCurrentAction is PlayStunt, which takes just a name and plays it, so a caller
    // by that name cannot ask for a mere measurement.
    t.field("targetAnimator", &StuntSkillConfigure::targetAnimator)
        .field("targetIkControl", &StuntSkillConfigure::targetIkControl)
        .field("skillIkconfigureList", &StuntSkillConfigure::skillIkconfigureList)
        .field("previewIndex", &StuntSkillConfigure::previewIndex)
        .field("inStuntSkillState", &StuntSkillConfigure::inStuntSkillState)
        .field("stuntManControl", &StuntSkillConfigure::stuntManControl)
        .field("defaultCrossFadeTime", &StuntSkillConfigure::defaultCrossFadeTime)
        .field("defaultStateName", &StuntSkillConfigure::defaultStateName)
        .field("carBlackBoard", &StuntSkillConfigure::carBlackBoard)
        .field("oldStrings", &StuntSkillConfigure::oldStrings)
        .field("newStrings", &StuntSkillConfigure::newStrings)
        .field("rotationSkillConfigureList", &StuntSkillConfigure::rotationSkillConfigureList)
        .field("targetRigidbody", &StuntSkillConfigure::targetRigidbody)
        .field("motorRoot", &StuntSkillConfigure::motorRoot)
        .method("OnCurrentAction", &StuntSkillConfigure::PlayStunt)
        .method("PlayDefault", &StuntSkillConfigure::PlayDefault)
        .method("SetAnimatorSpeed", &StuntSkillConfigure::SetAnimatorSpeed)
        .method("EndRotation", &StuntSkillConfigure::EndRotation);
}

ENGINE_COMPONENT(StuntSkillConfigure)
