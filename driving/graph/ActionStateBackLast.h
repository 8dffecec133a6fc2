#pragma once
#include "engine/graph/StateMachine.h"

// An action state that, once its actions have ended, goes back to the state it was entered from.
class ActionStateBackLast : public engine::State {
public:
    bool repeatStateActions = false;
    static void Reflect(engine::StateInfo<ActionStateBackLast>& t);

    void OnValidate() override;
    void OnEnter() override;
    void OnUpdate() override;
};
