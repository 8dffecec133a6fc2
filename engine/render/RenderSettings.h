#pragma once
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Material;

enum class AmbientMode { Skybox, Trilight, Flat, Custom };
enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene's lighting: ambient light, sky and fog. A scene sets them with a LightingSettings
// component; GameLoop::ResetAll puts them back to these defaults.
class RenderSettings {
public:
    RenderSettings() = delete;

    static inline AmbientMode ambientMode = AmbientMode::Skybox;
    static inline Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    static inline Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    static inline Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    static inline float ambientIntensity = 1;
    // Flat ambient; the same colour as the sky colour.
    static Color ambientLight() { return ambientSkyColor; }
    static void SetAmbientLight(const Color& c) { ambientSkyColor = c; }

    // Cameras clearing to the skybox fill with this colour (the skybox material's "_Tint" or
    // "_Color" when one is set).
    static inline Color skyboxColor{0.45f, 0.58f, 0.75f, 1};
    static Material* skybox();
    static void SetSkybox(Material* m);
    static Color SkyColor();

    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;

    // The ambient colour a surface facing `normalY` (-1 down .. 1 up) receives.
    static Color AmbientFor(float normalY);

    static void Reset();
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AmbientMode, {"Skybox", engine::AmbientMode::Skybox}, {"Trilight", engine::AmbientMode::Trilight},
                  {"Flat", engine::AmbientMode::Flat}, {"Custom", engine::AmbientMode::Custom})
ENGINE_ENUM_NAMES(engine::FogMode, {"Linear", engine::FogMode::Linear}, {"Exponential", engine::FogMode::Exponential},
                  {"ExponentialSquared", engine::FogMode::ExponentialSquared})
