#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"

// Turns the sky material's "_Rotation" slowly; the shared material gets its old value back
// when the component goes or the sky changes.
class SkyBoxRotationControl : public engine::Behaviour {
public:
    bool detectRenderSettingSkybox = false;
    float speed = 0.5f;  // degrees per second
    engine::Ref<engine::Material> skybox;
    float oldValue = -1;
    float currentValue = 0;

    void ChangeSkyBox(engine::Material* target);
    void UpdateSkypboxRotation();

    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<SkyBoxRotationControl>& t);
};

// Renders a camera into a cube map every frameCountInterval frames and hands it to materials
// for their reflections.
class RenderSkyboxCubemap : public engine::Behaviour {
public:
    bool useRealtimeReflection = false;
    int frameCountInterval = 30;
    int textureSize = 128;
    engine::Ref<engine::Camera> renderCamera;
    bool alwayCreatNew = true;
    engine::TextureFormat targetFormat = engine::TextureFormat::RGB24;
    std::vector<engine::Ref<engine::Material>> targetMaterials;
    std::vector<std::string> targetProprotyNames;
    std::string saveTexturesPath;  // editor only

    engine::Cubemap* cubemap() const { return cubemap_.get(); }
    engine::Cubemap* RenderCubemap();

    void Update() override;
    static void Reflect(engine::TypeInfo<RenderSkyboxCubemap>& t);

private:
    void RenderByName() { RenderCubemap(); }
    std::unique_ptr<engine::Cubemap> cubemap_;
};
