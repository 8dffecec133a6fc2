/*
 * Runs its action list on each update and, when the list has ended, returns through the incoming
 * transition whose status is Success; with no such transition the state finishes and stays.
 */
#include "driving/graph/ActionStateBackLast.h"

void ActionStateBackLast::OnValidate() {
    // Files that give no list get an empty parallel one.
    if (actions.actions.empty()) actions.mode = engine::ActionList::Mode::Parallel;
}

void ActionStateBackLast::OnEnter() { OnUpdate(); }

void ActionStateBackLast::OnUpdate() {
    if (isFinished()) return;  // stayed: nothing to go back to
    actions.Execute();
    // With repeatStateActions on, this returns every time, so the state never goes back by itself.
    if (actions.isRunning() || repeatStateActions) return;
    for (engine::Transition* t : incoming()) {
        if (t->from && t->status == engine::TaskStatus::Success) {
            // The mark is cleared so that a later entry through another transition is not mistaken
            // for this one.
            t->status = engine::TaskStatus::Failure;
            machine()->RequestEnter(t->from);
            return;
        }
    }
    Finish(true);
}

void ActionStateBackLast::Reflect(engine::StateInfo<ActionStateBackLast>& t) {
    t.field("repeatStateActions", &ActionStateBackLast::repeatStateActions);
}

ENGINE_GRAPH_STATE(ActionStateBackLast)
