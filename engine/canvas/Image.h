#pragma once
#include "engine/canvas/Graphic.h"
#include "engine/canvas/ILayoutElement.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite on a canvas, stretched, nine-sliced, tiled or partly filled.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // Radial90 BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3;
    // Radial180 Bottom 0, Left 1, Top 2, Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3.

    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* s);
    // Shown instead of sprite while set.
    Sprite* overrideSprite() const { return overrideSprite_ ? overrideSprite_.get() : sprite_.get(); }
    void SetOverrideSprite(Sprite* s);

    // "imageType" in scene files ("type" there names the component).
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    // The sprite's size in canvas units; the anchors close onto their minimum.
    void SetNativeSize() override;

    float LayoutValue(LayoutProperty property) const override;

    static void Reflect(TypeInfo<Image>& t);

private:
    Ref<Sprite> sprite_;
    Ref<Sprite> overrideSprite_;
    float fillAmount_ = 1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Image::Type, {"Simple", engine::Image::Type::Simple}, {"Sliced", engine::Image::Type::Sliced},
                  {"Tiled", engine::Image::Type::Tiled}, {"Filled", engine::Image::Type::Filled})
ENGINE_ENUM_NAMES(engine::Image::FillMethod, {"Horizontal", engine::Image::FillMethod::Horizontal},
                  {"Vertical", engine::Image::FillMethod::Vertical}, {"Radial90", engine::Image::FillMethod::Radial90},
                  {"Radial180", engine::Image::FillMethod::Radial180},
                  {"Radial360", engine::Image::FillMethod::Radial360})
