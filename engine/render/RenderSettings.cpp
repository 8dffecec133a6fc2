/*
 * Works out the sky and ambient colours from static values that are set directly and a skybox
 * reference held in this file. A startup hook registers Reset with the frame hooks, so a reset
 * also lets go of that material.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
struct State {
    Ref<Material> skybox;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { RenderSettings::Reset(); });
}

Material* RenderSettings::skybox() { return S().skybox.get(); }
void RenderSettings::SetSkybox(Material* m) { S().skybox = m; }

Color RenderSettings::SkyColor() {
    if (Material* m = S().skybox.get()) {
        if (m->HasProperty("_Tint")) return m->GetColor("_Tint");
        return m->color();
    }
    return skyboxColor;
}

// Flat and Custom ignore the normal. In the other modes 0.5 lands halfway from equator to sky: red
// (0.114 + 0.212) / 2 = 0.163, then times ambientIntensity.
Color RenderSettings::AmbientFor(float normalY) {
    Color c;
    if (ambientMode == AmbientMode::Trilight || ambientMode == AmbientMode::Skybox) {
        c = normalY >= 0 ? Color::Lerp(ambientEquatorColor, ambientSkyColor, normalY)
                         : Color::Lerp(ambientEquatorColor, ambientGroundColor, -normalY);
    } else {
        c = ambientSkyColor;
    }
    return c * ambientIntensity;
}

// These values repeat the initialisers in the header: change both together, or a reset scene
// differs from a fresh start.
void RenderSettings::Reset() {
    ambientMode = AmbientMode::Skybox;
    ambientSkyColor = {0.212f, 0.227f, 0.259f, 1};
    ambientEquatorColor = {0.114f, 0.125f, 0.133f, 1};
    ambientGroundColor = {0.047f, 0.043f, 0.035f, 1};
    ambientIntensity = 1;
    skyboxColor = {0.45f, 0.58f, 0.75f, 1};
    S().skybox = nullptr;
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
}

}  // namespace engine
