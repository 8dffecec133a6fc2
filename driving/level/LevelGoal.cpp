/*
 * Finds the goal carried by a course and registers the component with its reflected text field.
 */
#include "driving/level/LevelGoal.h"

#include "engine/core/Registration.h"

using namespace engine;

LevelGoal* LevelGoal::Of(GameObject* course) { return course ? course->GetComponentInChildren<LevelGoal>(true) : nullptr; }

void LevelGoal::Reflect(TypeInfo<LevelGoal>& t) { t.field("text", &LevelGoal::text); }

ENGINE_COMPONENT(LevelGoal)
