/*
 * Filters collisions by relative speed and by tag, then saves the speed and reports true from the
 * callback itself.
 */
#include "driving/graph/CheckHitImpact.h"

#include "engine/physics/PhysicsTypes.h"

namespace Car {

std::string CheckHitImpact::info() const { return "Hit harder than " + engine::ValueTraits<float>::ToString(minImpact); }

void CheckHitImpact::OnCollisionEnter(const engine::Collision& c) {
    float speed = c.relativeVelocity.magnitude();
    // A hit at exactly minImpact counts: with 5, a speed of 4.9 is dropped and 5.0 passes.
    if (speed < minImpact) return;
    if (!ignoreTag.empty() && c.gameObject() && c.gameObject()->tag == ignoreTag) return;
    // Saved before the report so that whatever runs on the result can read the speed of this hit.
    saveImpactAs.set(speed);
    YieldReturn(true);
}

void CheckHitImpact::Reflect(engine::TaskInfo<CheckHitImpact>& t) {
    t.field("minImpact", &CheckHitImpact::minImpact)
        .field("ignoreTag", &CheckHitImpact::ignoreTag)
        .param("saveImpactAs", &CheckHitImpact::saveImpactAs);
}

}  // namespace Car

ENGINE_TASK_AS(Car::CheckHitImpact, "Car.CheckHitImpact")
