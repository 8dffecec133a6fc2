#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class Blackboard;
}

// The stunt quick-time controller of the level scene. What the level needs of it so far: the
// stunt score and combo the HUD shows and the cups are judged by, whether stunt time is on, and
// the vehicle's nitro, which lives on the vehicle's blackboard.
class StuntUIControl : public engine::Behaviour {
public:
    engine::Ref<engine::Blackboard> carBlackBoard;
    engine::Ref<engine::Behaviour> motoStuntSkillConfigure;
    float stuntTotalScore = 0;
    int stuntComboIndex = 0;
    bool currentStuntState = false;  // stunt time: buttons live, slow motion

    // "nosValue" and "MaxNosValue" of the blackboard.
    float carNosValue() const;
    float carMaxNosValue() const;
    // Clamped to 0..maximum.
    void SetCarNosValue(float value);

    // Without a vehicle blackboard (a scene under test).
    float nosValue = 0;
    float MaxNosValue = 100;

    static void Reflect(engine::TypeInfo<StuntUIControl>& t);
};
