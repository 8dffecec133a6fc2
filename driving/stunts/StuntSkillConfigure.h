#pragma once
#include <any>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Blackboard;
class Rigidbody;
}  // namespace engine
class StuntRecord;

// The rider's stunt player on the player vehicle. For now a stunt is its record's length of game
// time during which the vehicle's blackboard says a stunt is being performed.
class StuntSkillConfigure : public engine::Behaviour {
public:
    bool inStuntSkillState = false;
    std::string defaultStateName = "MotorbikeIdle";
    std::string currentStuntName;
    engine::Ref<engine::Blackboard> carBlackBoard;

    // Plays the stunt (actionFlag) or only measures it; its length in game seconds.
    float OnCurrentAction(const std::shared_ptr<StuntRecord>& stunt, bool actionFlag);
    // A stunt by its animation name (the vehicle graph's stunt task).
    void OnCurrentAction(const std::string& stuntName);
    // Back to the riding pose at once.
    void PlayDefault();
    engine::Rigidbody* Body() const;
    void Update() override;

    static void Reflect(engine::TypeInfo<StuntSkillConfigure>& t);

private:
    float left_ = 0;
    void SetState(bool on);
};
