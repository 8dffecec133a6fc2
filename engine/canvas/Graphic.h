#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;
class Tweener;

// Something a canvas draws: an image, a text. Headless nothing is drawn, but colours, tints and
// fades are kept so what would be drawn can be asked for.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    virtual void SetColor(const Color& c) { color_ = c; }
    // False: the pointer passes through this graphic.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;

    // Control states tint on top of the colour, reaching it over duration seconds (on unscaled
    // time when ignoreTimeScale); a new fade takes over from where the running one is.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tintColor() const { return tint_; }
    float fadeAlpha() const { return fadeAlpha_; }
    // Colour x tint x fade x the alpha of the canvas groups above.
    Color drawnColor() const;

    // Whether a screen point lands on this graphic: inside its rect, inside every mask above
    // it, and no canvas group above it lets the pointer through. Alpha does not matter.
    virtual bool Raycast(Vector2 screenPoint) const;
    virtual void SetNativeSize() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Graphic>& t);

protected:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    float fadeAlpha_ = 1;

private:
    std::shared_ptr<Tweener> tintFade_;
    std::shared_ptr<Tweener> alphaFade_;
};

}  // namespace engine
