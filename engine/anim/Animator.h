#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

class AnimatorController;
struct AnimatorStateDef;
class Transform;

// A trigger that moves the animator to a state.
struct AnimatorTransition {
    std::string trigger;
    std::string state;
    float duration = 0.1f;  // cross-fade seconds
    static void Reflect(TypeInfo<AnimatorTransition>& t);
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

// The three bones of a limb by name (thigh, shin, foot or upper arm, forearm, hand).
struct AnimatorLimb {
    std::string upper, middle, end;
    static void Reflect(TypeInfo<AnimatorLimb>& t);
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // 1 per clip length played; grows past 1 on loops
    float length = 0;          // seconds at speed 1
    float speed = 1;
    bool IsName(const std::string& n) const { return name == n; }
};

// Named states with cross-fades on layers (layer 0 and, from a graph, layers that override it by
// weight, optionally on a bone mask). Without a graph it keeps only the bookkeeping (any
// listed name is a state; trigger transitions). With a graph ("controller": a file under
// data/anim/) the states play keyframed clips on the bones below this object, transitions follow
// parameters, conditions and exit times, clip events are called by name, and after the pose
// an IK pass lets components (OnAnimatorIK) set goals and hints that a two-bone solver meets.
class Animator : public Behaviour {
public:
    std::vector<std::string> states;  // known states without a graph; empty: any name is a state
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;
    float speed = 1;
    std::string controller;  // graph path under data/anim/, without ".controller.json"
    AnimatorLimb leftFoot, rightFoot, leftHand, rightHand;
    std::string pelvis;  // the body bone that SetBodyPosition moves
    std::string head, chest;  // the bones look-at turns

    // Starts a state at once; an unknown state logs and changes nothing.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    // Blends into a state over `seconds` of scaled time (times speed).
    void CrossFade(const std::string& state, float seconds, int layer = 0);
    // Fires the transitions of that trigger (at the next update, once).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float v);
    void SetInt(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    bool GetBool(const std::string& name) const;

    const std::string& currentState() const { return layers_[0].current.name; }
    // The state being faded into; empty when none.
    const std::string& nextState() const { return layers_[0].next.name; }
    bool IsInState(const std::string& state, int layer = 0) const {
        return ValidLayer(layer) && layers_[layer].current.name == state;
    }
    bool IsInTransition(int layer = 0) const { return ValidLayer(layer) && !layers_[layer].next.name.empty(); }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // -1 for an unknown name.
    int GetLayerIndex(const std::string& name) const;
    // Layer 0 always weighs 1; weights are kept within 0..1.
    void SetLayerWeight(int layer, float w);
    float GetLayerWeight(int layer) const { return ValidLayer(layer) ? layers_[layer].weight : 0; }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    // 0 outside a cross-fade, else how far the fade has come (0..1).
    float transitionWeight(int layer = 0) const;
    // Times a trigger was fired since the start, for tools and tests.
    int TriggerCount(const std::string& name) const;
    bool HasState(const std::string& state, int layer = 0) const;
    // The loaded graph; null without one or when it was refused.
    const AnimatorController* graph() const { return graph_.get(); }
    // Uses a graph built in code (tools, tests); false (logged) when its clips name missing bones.
    bool SetController(std::shared_ptr<const AnimatorController> graph);
    Transform* FindBone(const std::string& name) const;

    // IK, valid inside OnAnimatorIK of this pass (goals and hints start each pass switched off).
    void SetIKPosition(AvatarIKGoal goal, const Vector3& p) { goals_[int(goal)].position = p; }
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& q) { goals_[int(goal)].rotation = q; }
    void SetIKPositionWeight(AvatarIKGoal goal, float w) { goals_[int(goal)].positionWeight = w; }
    void SetIKRotationWeight(AvatarIKGoal goal, float w) { goals_[int(goal)].rotationWeight = w; }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[int(goal)].position; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[int(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[int(goal)].rotationWeight; }
    void SetIKHintPosition(AvatarIKHint hint, const Vector3& p) { hints_[int(hint)].position = p; }
    void SetIKHintPositionWeight(AvatarIKHint hint, float w) { hints_[int(hint)].weight = w; }
    float GetIKHintPositionWeight(AvatarIKHint hint) const { return hints_[int(hint)].weight; }
    // Look-at: the chest takes part of the turn (bodyWeight), the head the rest (headWeight), both
    // scaled by weight; clampWeight limits the turn (0 free, 0.5 up to 90 degrees, 1 none). There
    // are no eye bones, so eyesWeight is kept but moves nothing.
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    void SetLookAtPosition(const Vector3& p) { lookAtPosition_ = p; }
    float GetLookAtWeight() const { return lookAt_[0]; }
    void SetBodyPosition(const Vector3& p);
    void SetBodyRotation(const Quaternion& q);

    // One step of `dt` scaled seconds (before `speed`): states, transitions, events, pose, IK.
    void Step(float dt);

    void Awake() override;
    void LateUpdate() override;
    static void Reflect(TypeInfo<Animator>& t);

private:
    struct Playing {
        std::string name;
        int layer = 0;
        int index = -1;  // graph state of that layer
        float time = 0;  // seconds into the state, at its speed
        float prevTime = 0;
    };
    struct Goal {
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        float positionWeight = 0, rotationWeight = 0;
    };
    struct Hint {
        Vector3 position;
        float weight = 0;
    };
    struct Layer {
        Playing current, next;
        float fadeDuration = 0, fadeElapsed = 0;
        float weight = 1;
        std::vector<std::vector<int>> trackToBone;  // per state, clip track to bone
        std::vector<char> masked;                  // per bone; empty: every bone
    };
    struct Limb {
        Transform *upper = nullptr, *middle = nullptr, *end = nullptr;
    };

    bool Bind();
    void BindLimbs();
    void PlayByName(const std::string& state) { Play(state); }
    int ParameterIndex(const std::string& name, const char* what) const;
    void EnterState(Playing& p, const std::string& state, float normalizedTime);
    float StateLength(const Playing& p) const;
    float StateSpeed(const Playing& p) const;
    void Advance(Playing& p, float dt, bool fireEvents);
    void CheckTransitions(int layer, float prevNormalized);
    bool ValidLayer(int layer) const { return layer >= 0 && layer < static_cast<int>(layers_.size()); }
    const AnimatorStateDef* StateDef(const Playing& p) const;
    void Sample(const Layer& l, const Playing& p, std::vector<BonePose>& into);
    void ApplyPose();
    void IkPass();

    std::vector<Layer> layers_ = std::vector<Layer>(1);
    std::vector<std::string> pending_;
    std::map<std::string, int> fired_;
    std::shared_ptr<const AnimatorController> graph_;
    std::vector<float> params_;
    std::map<std::string, bool> looseBools_;
    bool bound_ = false, limbsBound_ = false;
    // Bones the graph's clips move, their rest poses, and per state a map of clip track to bone.
    std::vector<Transform*> bones_;
    std::vector<BonePose> rest_, pose_, blend_, layerPose_, scratch_;
    Goal goals_[4];
    Hint hints_[4];
    Limb limbs_[4];
    Transform* pelvis_ = nullptr;
    Transform *head_ = nullptr, *chest_ = nullptr;
    Quaternion headRest_, chestRest_;  // for bones no clip poses, so turns do not pile up
    float lookAt_[5] = {0, 0, 1, 0, 0.5f};  // weight, body, head, eyes, clamp
    Vector3 lookAtPosition_;
    void LookAt();
    bool bodyPositionSet_ = false, bodyRotationSet_ = false;
    Vector3 bodyPosition_;
    Quaternion bodyRotation_ = Quaternion::identity();
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AvatarIKGoal, {"LeftFoot", engine::AvatarIKGoal::LeftFoot},
                  {"RightFoot", engine::AvatarIKGoal::RightFoot}, {"LeftHand", engine::AvatarIKGoal::LeftHand},
                  {"RightHand", engine::AvatarIKGoal::RightHand})
ENGINE_ENUM_NAMES(engine::AvatarIKHint, {"LeftKnee", engine::AvatarIKHint::LeftKnee},
                  {"RightKnee", engine::AvatarIKHint::RightKnee}, {"LeftElbow", engine::AvatarIKHint::LeftElbow},
                  {"RightElbow", engine::AvatarIKHint::RightElbow})
