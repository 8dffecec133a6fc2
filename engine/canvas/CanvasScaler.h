#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace engine {

// Sets the scale factor of the root canvas on its object from the screen size.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize.
    float scaleFactor = 1;
    // ScaleWithScreenSize.
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, in between a blend of both.
    float matchWidthOrHeight = 0;
    // ConstantPhysicalSize: sizes are in points (1/72 inch) at this many dots per inch of sprites.
    float defaultSpriteDPI = 96;
    float fallbackScreenDPI = 96;
    float referencePixelsPerUnit = 100;

    float ComputeScaleFactor() const;
    // Gives the factor to the canvas.
    void ApplyScale();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<CanvasScaler>& t);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasScaler::ScaleMode,
                  {"ConstantPixelSize", engine::CanvasScaler::ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", engine::CanvasScaler::ScaleMode::ScaleWithScreenSize},
                  {"ConstantPhysicalSize", engine::CanvasScaler::ScaleMode::ConstantPhysicalSize})
ENGINE_ENUM_NAMES(engine::CanvasScaler::ScreenMatchMode,
                  {"MatchWidthOrHeight", engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                  {"Expand", engine::CanvasScaler::ScreenMatchMode::Expand},
                  {"Shrink", engine::CanvasScaler::ScreenMatchMode::Shrink})
