/*
 * Keeps the list of enabled lights that allLights reads, with OnEnable and OnDisable adding and
 * removing each light through its own slot number. With A, B and C in slots 0 to 2, disabling A
 * moves C into slot 0, and the next allLights sorts the list back to B, C.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/core/FrameHooks.h"
#include "engine/render/EnabledList.h"

namespace engine {

namespace {
// Built on first use, so no caller depends on the order in which static objects start.
EnabledList<Light>& EnabledLights() {
    static EnabledList<Light> lights;
    return lights;
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { EnabledLights().Clear(); });
}

void Light::OnEnable() { EnabledLights().Add(this, enabledSlot_); }

void Light::OnDisable() { EnabledLights().Remove(this, enabledSlot_); }

std::vector<Light*> Light::allLights() { return EnabledLights().InOrder(); }

void Light::Reflect(TypeInfo<Light>& t) {
    // "type" names the component in files, so the kind of light goes by "lightType".
    t.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("bounceIntensity", &Light::bounceIntensity)
        .field("cullingMask", &Light::cullingMask);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Light, "Light")
