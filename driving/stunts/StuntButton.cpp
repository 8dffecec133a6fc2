#include "driving/stunts/StuntButton.h"

#include "engine/core/Registration.h"

void StuntButton::Reflect(engine::TypeInfo<StuntButton>& t) { t.field("leftTime", &StuntButton::leftTime); }

ENGINE_COMPONENT(StuntButton)
