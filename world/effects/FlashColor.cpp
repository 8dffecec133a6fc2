/*
 * Turns time into a blend factor and spreads the blended colour over many targets. FlashColor
 * advances tempValue as the phase, derives lerpValue from it and passes that to every ColorLerp,
 * which works out its own colour and writes it to its materials, lights, sprites and flares.
 */
#include "world/effects/FlashColor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

engine::Color ColorLerp::Lerp(float t) {
    lerpValue = t;
    return Lerp();
}

engine::Color ColorLerp::Lerp() {
    float t = std::clamp(lerpValue, 0.0f, 1.0f);
    // std::clamp lets a NaN through, so it is caught here; an infinite value also gives the start
    // colour.
    if (!std::isfinite(lerpValue)) t = 0;
    color = engine::Color(start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t,
                          start.b + (end.b - start.b) * t, start.a + (end.a - start.a) * t);
    for (size_t i = 0; i < materialList.size(); ++i) {
        engine::Material* m = materialList[i].get();
        if (!m || colorPropertyNames.empty()) continue;
        // With 2 names and 4 materials, materials 1, 2 and 3 all use the second name. The empty
        // check above keeps size() - 1 from wrapping round.
        m->SetColor(colorPropertyNames[std::min(i, colorPropertyNames.size() - 1)], color);
    }
    for (auto& l : lights)
        if (l) l->color = color;
    for (auto& s : sprites)
        if (s) s->SetColor(color);
    for (auto& f : lens)
        if (f) f->color = color;
    return color;
}

void ColorLerp::Reflect(engine::TypeInfo<ColorLerp>& t) {
    t.field("lerpValue", &ColorLerp::lerpValue)
        .field("color", &ColorLerp::color)
        .field("start", &ColorLerp::start)
        .field("end", &ColorLerp::end)
        .field("colorPropertyNames", &ColorLerp::colorPropertyNames)
        .field("materialList", &ColorLerp::materialList)
        .field("lights", &ColorLerp::lights)
        .field("sprites", &ColorLerp::sprites)
        .field("lens", &ColorLerp::lens);
}

void FlashColor::Update() {
    if (animate) {
        float v = tempValue + changeSpeed * engine::Time::deltaTime();
        if (!std::isfinite(v)) v = 0;
        // The phase stays within a period of 2, so a changeSpeed of 2 gives one full flash per
        // second.
        tempValue = v - 2.0f * std::floor(v / 2.0f);
        // Phase 0 gives 1, phase 1 gives 0 and phase 1.5 gives 0.5, which makes the triangle.
        lerpValue = std::fabs(1.0f - tempValue);
    }
    lerpValue = std::clamp(lerpValue, 0.0f, 1.0f);
    // Taken by reference, because Lerp stores its factor and colour in the element.
    for (ColorLerp& c : colorLerps) c.Lerp(lerpValue);
}

void FlashColor::Reflect(engine::TypeInfo<FlashColor>& t) {
    t.field("lerpValue", &FlashColor::lerpValue)
        .field("changeSpeed", &FlashColor::changeSpeed)
        .field("tempValue", &FlashColor::tempValue)
        .field("colorLerps", &FlashColor::colorLerps)
        .field("animate", &FlashColor::animate);
}

ENGINE_COMPONENT(FlashColor)
