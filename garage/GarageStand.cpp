#include "garage/GarageStand.h"

#include "engine/core/Registration.h"
#include "engine/time/Time.h"

using namespace engine;

void GarageStand::Update() {
    // Kept as one angle: reading Euler angles back from the rotation would jump near the poles.
    if (!started_) angle_ = transform()->localEulerAngles().y;
    started_ = true;
    angle_ += degreesPerSecond * Time::unscaledDeltaTime();
    transform()->SetLocalRotation(Quaternion::Euler({0, angle_, 0}));
}

void GarageStand::Reflect(TypeInfo<GarageStand>& t) { t.field("degreesPerSecond", &GarageStand::degreesPerSecond); }

ENGINE_COMPONENT(GarageStand)
