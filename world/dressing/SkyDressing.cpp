/*
 * Two separate sky components: one turns the skybox material, the other renders a camera into a
 * cube map for reflections. SkyBoxRotationControl writes to a material it shares with others, so
 * it notes the first rotation in oldValue and puts it back later; a negative oldValue means
 * nothing has been noted yet. RenderSkyboxCubemap owns its cube map and gives the materials a
 * plain pointer to it.
 */
#include "world/dressing/SkyDressing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"

namespace {
constexpr const char* kRotation = "_Rotation";
}

void SkyBoxRotationControl::ChangeSkyBox(engine::Material* target) {
    // With detection on, this is called every frame; the early return keeps the noted rotation and
    // the current angle while the sky is unchanged.
    if (target == skybox.get()) return;
    // The old material must be restored before skybox is replaced. Setting oldValue to -1 then
    // makes the next update read the new material's own rotation.
    if (auto* held = skybox.get(); held && oldValue >= 0) held->SetFloat(kRotation, oldValue);
    skybox = target;
    oldValue = -1;
}

void SkyBoxRotationControl::UpdateSkypboxRotation() {
    engine::Material* m = skybox.get();
    if (!m) return;
    if (oldValue < 0) {
        oldValue = m->GetFloat(kRotation);
        currentValue = oldValue;
    }
    float v = currentValue + speed * engine::Time::deltaTime();
    // A NaN or infinity would survive the wrap below and stay in currentValue for good.
    if (!std::isfinite(v)) v = 0;
    // Wraps into one turn for either direction: 360.5 becomes 0.5 and -10 becomes 350.
    currentValue = v - 360.0f * std::floor(v / 360.0f);
    m->SetFloat(kRotation, currentValue);
}

void SkyBoxRotationControl::Update() {
    if (detectRenderSettingSkybox) ChangeSkyBox(engine::RenderSettings::skybox());
    UpdateSkypboxRotation();
}

void SkyBoxRotationControl::OnDestroy() {
    if (auto* m = skybox.get(); m && oldValue >= 0) m->SetFloat(kRotation, oldValue);
}

void SkyBoxRotationControl::Reflect(engine::TypeInfo<SkyBoxRotationControl>& t) {
    t.field("detectRenderSettingSkybox", &SkyBoxRotationControl::detectRenderSettingSkybox)
        .field("speed", &SkyBoxRotationControl::speed)
        .field("skybox", &SkyBoxRotationControl::skybox)
        .field("oldValue", &SkyBoxRotationControl::oldValue)
        .field("currentValue", &SkyBoxRotationControl::currentValue);
}

engine::Cubemap* RenderSkyboxCubemap::RenderCubemap() {
    // Only a changed format leads to a new map, and only with alwayCreatNew set; a later change of
    // textureSize alone keeps the existing one.
    if (cubemap_ && cubemap_->format != targetFormat && alwayCreatNew) cubemap_.reset();
    if (!cubemap_) {
        // A size of 0 becomes 1, and 4096 becomes 2048.
        int size = std::clamp(textureSize, 1, 2048);
        cubemap_ = std::make_unique<engine::Cubemap>(size, targetFormat, false);
        cubemap_->name = gameObject()->name + " Reflection";
    }
    if (auto* cam = renderCamera.get()) cam->RenderToCubemap(cubemap_.get());
    if (targetProprotyNames.size() < targetMaterials.size())
        engine::Log::Warning("RenderSkyboxCubemap: fewer property names than materials on " + gameObject()->name);
    // Materials and names pair up by index, so with 3 materials and 2 names the third material is
    // left alone.
    for (size_t i = 0; i < targetMaterials.size() && i < targetProprotyNames.size(); ++i)
        if (auto* m = targetMaterials[i].get()) m->SetTexture(targetProprotyNames[i], cubemap_.get());
    return cubemap_.get();
}

void RenderSkyboxCubemap::Update() {
    if (!useRealtimeReflection) return;
    int frame = engine::Time::frameCount();
    // An interval of 30 renders on frames 30, 60, 90 and so on. Zero or less renders every frame,
    // and testing it first avoids a modulo by zero.
    if (frameCountInterval <= 0 || frame % frameCountInterval == 0) RenderCubemap();
}

void RenderSkyboxCubemap::Reflect(engine::TypeInfo<RenderSkyboxCubemap>& t) {
    t.field("useRealtimeReflection", &RenderSkyboxCubemap::useRealtimeReflection)
        .field("frameCountInterval", &RenderSkyboxCubemap::frameCountInterval)
        .field("textureSize", &RenderSkyboxCubemap::textureSize)
        .field("renderCamera", &RenderSkyboxCubemap::renderCamera)
        .field("alwayCreatNew", &RenderSkyboxCubemap::alwayCreatNew)
        .field("targetFormat", &RenderSkyboxCubemap::targetFormat)
        .field("targetMaterials", &RenderSkyboxCubemap::targetMaterials)
        .field("targetProprotyNames", &RenderSkyboxCubemap::targetProprotyNames)
        .field("saveTexturesPath", &RenderSkyboxCubemap::saveTexturesPath)
        .method("RenderCubemap", &RenderSkyboxCubemap::RenderByName);
}

ENGINE_COMPONENT(SkyBoxRotationControl)
ENGINE_COMPONENT(RenderSkyboxCubemap)
