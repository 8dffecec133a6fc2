#pragma once
#include <string>
#include <vector>

#include "driving/stunts/AnimatorIKControl.h"
#include "engine/core/Vector2.h"

class StuntSkillConfigure;

// A goal a stunt changes: its stunt target and weight, the goal's own (kept on first use), and
// the time windows [x, y] in which the stunt target holds.
struct SkillIkConfigureChild {
    IKConfigure targetIkConfigure;
    IKConfigure oldIkConfigure;
    int configureIndex = -1;
    std::vector<engine::Vector2> ikConfigureTime;

    bool IsInIkTime(float t) const;
    static void Reflect(engine::TypeInfo<SkillIkConfigureChild>& t);
};

// The IK timeline of one animated stunt: during its windows goals take the stunt's targets and
// weights, and the rider's body can be pulled toward a pelvis target.
struct SkillIkConfigure {
    std::string ikConfigureStateName;
    float ikWeightMoveSpeed = 1;
    float currentTime = 0;
    float length = 0;
    engine::Ref<engine::Transform> targetPelvisTransform;
    engine::Vector2 pelvisTransformTime;
    float pelvisTransformMoveSpeed = 5;
    float pelvisTransformRotateSpeed = 90;
    float playInCrossFadeTime = 0.1f;
    float playOutCrossFadeTime = 0.1f;
    std::vector<SkillIkConfigureChild> ikConfigureList;
    engine::Ref<StuntSkillConfigure> targetSkillConfigure;

    // Advances (flag on) or releases (flag off); true in the frame the time ran past `length`.
    bool RunIkTimeline(AnimatorIKControl* targetIkControl, bool flag, StuntSkillConfigure* stuntSkillConfigure);
    void SetTargetIkControl(const IKConfigure& source, IKConfigure& goal, bool immediately);
    std::vector<engine::GameObject*> SelectConfigureItems() const;
    static void Reflect(engine::TypeInfo<SkillIkConfigure>& t);
};
