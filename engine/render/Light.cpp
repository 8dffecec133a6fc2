#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/core/FrameHooks.h"

namespace engine {

namespace {
std::vector<Ref<Light>>& EnabledLights() {
    static std::vector<Ref<Light>> lights;
    return lights;
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { EnabledLights().clear(); });
}

void Light::OnEnable() {
    std::erase_if(EnabledLights(), [this](const Ref<Light>& l) { return !l || l.get() == this; });
    EnabledLights().push_back(this);
}

void Light::OnDisable() {
    std::erase_if(EnabledLights(), [this](const Ref<Light>& l) { return !l || l.get() == this; });
}

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    for (auto& l : EnabledLights())
        if (l && l->isActiveAndEnabled()) out.push_back(l.get());
    return out;
}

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
