#include "driving/level/LevelGoal.h"

#include "engine/core/Registration.h"

void LevelGoal::Reflect(engine::TypeInfo<LevelGoal>& t) { t.field("text", &LevelGoal::text); }

ENGINE_COMPONENT(LevelGoal)
