#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };

// Shines along its transform's +Z (directional and spot lights) or all round (point lights).
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;      // point and spot lights reach this far
    float spotAngle = 30;  // full cone angle in degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    float bounceIntensity = 1;
    int cullingMask = -1;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled lights on active objects, in enabling order.
    static std::vector<Light*> allLights();

    static void Reflect(TypeInfo<Light>& t);

private:
    int enabledSlot_ = -1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LightType, {"Spot", engine::LightType::Spot}, {"Directional", engine::LightType::Directional},
                  {"Point", engine::LightType::Point}, {"Area", engine::LightType::Area})
ENGINE_ENUM_NAMES(engine::LightShadows, {"None", engine::LightShadows::None}, {"Hard", engine::LightShadows::Hard},
                  {"Soft", engine::LightShadows::Soft})
