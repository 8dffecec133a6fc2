/*
 * Copies one component's lighting values into the global RenderSettings, and names those values
 * for scene files. Enabling the component runs Apply, so the settings applied last win, and
 * nothing here restores earlier ones on disabling.
 */
#include "engine/render/LightingSettings.h"

#include "engine/core/Registration.h"
#include "engine/render/Material.h"

namespace engine {

// Overwrites every setting listed here, including those the file left at their defaults. A field
// changed after enabling has no effect until Apply runs again.
void LightingSettings::Apply() const {
    RenderSettings::ambientMode = ambientMode;
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientEquatorColor = ambientEquatorColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::skyboxColor = skyboxColor;
    // The skybox goes through a setter instead of an assignment, as null when none is set.
    RenderSettings::SetSkybox(skybox.get());
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
}

void LightingSettings::Reflect(TypeInfo<LightingSettings>& t) {
    // "ambientSkyColor" and "ambientLight" are two file keys for the same member.
    t.field("ambientMode", &LightingSettings::ambientMode)
        .field("ambientSkyColor", &LightingSettings::ambientSkyColor)
        .field("ambientLight", &LightingSettings::ambientSkyColor)
        .field("ambientEquatorColor", &LightingSettings::ambientEquatorColor)
        .field("ambientGroundColor", &LightingSettings::ambientGroundColor)
        .field("ambientIntensity", &LightingSettings::ambientIntensity)
        .field("skyboxColor", &LightingSettings::skyboxColor)
        .field("skybox", &LightingSettings::skybox)
        .field("fog", &LightingSettings::fog)
        .field("fogMode", &LightingSettings::fogMode)
        .field("fogColor", &LightingSettings::fogColor)
        .field("fogDensity", &LightingSettings::fogDensity)
        .field("fogStartDistance", &LightingSettings::fogStartDistance)
        .field("fogEndDistance", &LightingSettings::fogEndDistance);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::LightingSettings, "LightingSettings")
