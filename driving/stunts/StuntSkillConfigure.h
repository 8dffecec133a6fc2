#pragma once
#include <memory>
#include <string>
#include <vector>

#include "driving/stunts/SkillIkConfigure.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Ease.h"

namespace engine {
class Blackboard;
class Rigidbody;
}  // namespace engine
class StuntRecord;
class StuntMan;

// Settings of a stunt that spins the vehicle's motor body instead of animating the rider.
struct SkillRotationConfigure {
    std::string rotationName;
    engine::Ref<engine::Transform> applyPointAndForceDirection;
    engine::ForceMode applyForceMode = engine::ForceMode::Force;
    float forceValue = 10;
    float angleReback = 50;
    float length = 0;
    float applyTime = 0;
    float angleVelocityBackSpeed = 30;
    engine::Vector3 maxRotationSpeed;
    engine::Vector3 targetRotation;  // Euler degrees added about the body's own axes
    engine::Ease easeTyp = engine::Ease::OutBack;

    void Reset();
    static void Reflect(engine::TypeInfo<SkillRotationConfigure>& t);
};

// The rider's stunt player on the player vehicle: a stunt is an animator state of the rider
// with its IK timeline, or (names with "Moto" and "Rotation") a tweened spin of the motor body.
// Every frame it tells the blackboard whether a stunt is being performed and hands the rider back
// to the riding pose when a timeline has run once. A vehicle without a rider's animator still
// times its stunts by the stunt record's length.
class StuntSkillConfigure : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> targetAnimator;
    engine::Ref<AnimatorIKControl> targetIkControl;
    std::vector<SkillIkConfigure> skillIkconfigureList;
    engine::AnimatorStateInfo currentAnimatorState, nextAnimatorState;
    int previewIndex = -1;
    float currentTime = 0;
    bool inStuntSkillState = false;
    engine::Ref<StuntMan> stuntManControl;
    float defaultCrossFadeTime = 0.2f;
    std::string defaultStateName = "MotorbikeIdle";
    engine::Ref<engine::Blackboard> carBlackBoard;
    std::vector<std::string> oldStrings, newStrings;
    SkillRotationConfigure currentRotationConfigure;
    std::vector<SkillRotationConfigure> rotationSkillConfigureList;
    std::shared_ptr<StuntRecord> currentStuntData;
    engine::Ref<engine::Rigidbody> targetRigidbody;
    engine::Ref<engine::Transform> motorRoot;

    // Plays (actionFlag) or only measures the named stunt; its length in seconds at animator speed 1.
    float OnCurrentAction(const std::string& stuntName, bool actionFlag);
    float OnCurrentAction(bool actionFlag);
    float OnTargetAction(const std::shared_ptr<StuntRecord>& stunt, bool actionFlag);
    float OnCurrentAction(const std::shared_ptr<StuntRecord>& stunt, bool actionFlag) {
        return OnTargetAction(stunt, actionFlag);
    }
    // Plays a stunt by name (the vehicle graph's stunt task, the finish trigger).
    void PlayStunt(const std::string& stuntName) { OnCurrentAction(stuntName, true); }
    void CrossFade(const std::string& state, float fadeTime);
    void BeginRotation(const SkillRotationConfigure* settings);
    void EndRotation();
    bool InRotationTween() const;
    SkillIkConfigure* GetStuntIkConfigure(const std::string& stuntName);
    // How long the rider counts as performing the named stunt, at animator speed 1, without
    // playing it: its timeline and the cross-fade out of it, its spin, or its record's length.
    float PerformanceLength(const std::string& stuntName);
    std::vector<engine::GameObject*> GetConfigureItems();
    void SetAnimatorSpeed();
    // Back to the riding pose at once.
    void PlayDefault();
    engine::Rigidbody* Body() const;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<StuntSkillConfigure>& t);

private:
    void SetState(bool on);
    float left_ = 0;  // the timed stunt of a vehicle without a rider
};
