#pragma once
#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Material;

// Carries a scene's lighting in its file and hands it to RenderSettings when enabled:
//   {"type": "LightingSettings", "ambientMode": "Flat", "ambientSkyColor": "#404040", "fog": true}
class LightingSettings : public Behaviour {
public:
    // Unset fields keep the defaults RenderSettings starts with.
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    float ambientIntensity = 1;
    Color skyboxColor{0.45f, 0.58f, 0.75f, 1};
    Ref<Material> skybox;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    void OnEnable() override { Apply(); }
    void Apply() const;

    static void Reflect(TypeInfo<LightingSettings>& t);
};

}  // namespace engine
