#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// A trigger that moves the animator to a state.
struct AnimatorTransition {
    std::string trigger;
    std::string state;
    float duration = 0.1f;  // cross-fade seconds
    static void Reflect(TypeInfo<AnimatorTransition>& t);
};

// Named states on one layer with cross-fades and trigger transitions. It keeps the state
// machine's bookkeeping (what plays, what it fades to); poses come from the models' clips.
class Animator : public Behaviour {
public:
    std::vector<std::string> states;  // known states; empty: any name is a state
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;
    float speed = 1;

    // Starts a state at once; an unknown state logs and changes nothing.
    void Play(const std::string& state, int layer = 0);
    // Blends into a state over `seconds` of scaled time.
    void CrossFade(const std::string& state, float seconds, int layer = 0);
    // Fires the transitions of that trigger (at the next update, once).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Boolean parameters, read by the figures' own posing code; an unset one reads false.
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }

    const std::string& currentState() const { return current_; }
    // The state being faded into; empty when none.
    const std::string& nextState() const { return next_; }
    bool IsInState(const std::string& state, int layer = 0) const { return layer == 0 && current_ == state; }
    bool IsInTransition(int layer = 0) const { return layer == 0 && !next_.empty(); }
    // Times a trigger was fired since the start, for tools and tests.
    int TriggerCount(const std::string& name) const;
    bool HasState(const std::string& state) const;

    void Awake() override;
    void Update() override;
    static void Reflect(TypeInfo<Animator>& t);

private:
    std::string current_;
    std::string next_;
    float fadeLeft_ = 0;
    std::vector<std::string> pending_;
    std::map<std::string, int> fired_;
    std::map<std::string, bool> bools_;
};

}  // namespace engine
