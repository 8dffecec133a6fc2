/*
 * Turns the screen size or its DPI into one scale factor and hands it to the root canvas on the
 * same object. This happens on enabling and whenever ApplyScale is called, so a changed field or
 * screen size takes effect only with the next such call. Disabling puts the factor back to 1.
 */
#include "engine/canvas/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/device/Screen.h"

namespace engine {

// On a 1600 x 600 screen with an 800 x 600 reference, sx is 2 and sy is 1: Expand gives 1, Shrink
// gives 2, and matching at 0.5 gives 2^0.5, about 1.41.
float CanvasScaler::ComputeScaleFactor() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0 ? scaleFactor : 1.0f;
        case ScaleMode::ScaleWithScreenSize: {
            // Both sides are divisors below, so a zero or negative reference falls back to no
            // scaling.
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
            float sx = w / referenceResolution.x;
            float sy = h / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::Expand:
                    return std::min(sx, sy);
                case ScreenMatchMode::Shrink:
                    return std::max(sx, sy);
                case ScreenMatchMode::MatchWidthOrHeight:
                default: {
                    // Blend in log space so 2x wider and 2x narrower weigh the same.
                    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                    float logBlend = std::log2(sx) * (1 - t) + std::log2(sy) * t;
                    return std::exp2(logBlend);
                }
            }
        }
        case ScaleMode::ConstantPhysicalSize: {
            // The fallback steps in when the screen reports no positive DPI; 96 dots per inch
            // gives 96 / 72, about 1.33.
            float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI;
            return dpi / 72.0f;
        }
    }
    return 1.0f;
}

void CanvasScaler::ApplyScale() {
    Canvas* c = GetComponent<Canvas>();
    // A nested canvas is left alone because it reports its root's factor.
    if (!c || !c->isRootCanvas()) return;
    c->referencePixelsPerUnit = referencePixelsPerUnit;
    c->SetScaleFactor(ComputeScaleFactor());
}

void CanvasScaler::OnEnable() { ApplyScale(); }

void CanvasScaler::OnDisable() {
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) c->SetScaleFactor(1);
}

void CanvasScaler::Reflect(TypeInfo<CanvasScaler>& t) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
        .field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::CanvasScaler, "CanvasScaler")
