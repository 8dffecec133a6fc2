#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/SpriteRenderer.h"

// One colour blend handed to materials, lights, sprites and lens flares.
struct ColorLerp {
    float lerpValue = 0;
    engine::Color color = engine::Color::white();  // the last result
    engine::Color start = engine::Color::white();
    engine::Color end = engine::Color::white();
    std::vector<std::string> colorPropertyNames{"_Color"};
    std::vector<engine::Ref<engine::Material>> materialList;
    std::vector<engine::Ref<engine::Light>> lights;
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
    std::vector<engine::Ref<engine::LensFlare>> lens;

    engine::Color Lerp(float t);
    // Blends start to end at lerpValue (clamped) and hands the colour out; material i takes it
    // under colorPropertyNames[i], the last name serving every further material.
    engine::Color Lerp();

    static void Reflect(engine::TypeInfo<ColorLerp>& t);
};

// Flashes its colour blends in a triangle wave: end, start half a period later, end again.
class FlashColor : public engine::Behaviour {
public:
    float lerpValue = 0;
    float changeSpeed = 2;
    float tempValue = 0;
    std::vector<ColorLerp> colorLerps;
    // Off: the hand-set lerpValue is used (the scene editor's preview).
    bool animate = true;

    void Update() override;
    static void Reflect(engine::TypeInfo<FlashColor>& t);
};
