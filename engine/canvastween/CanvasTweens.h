#pragma once
// Tweens of canvas elements and sprites. Each tween's target is the component it animates, so
// Tween::Kill(rectTransform) also stops a LocalMove of that object (a rect transform is its
// transform). The settings, loops and callbacks are those of every tween (Tween.h).
#include "engine/core/Color.h"
#include "engine/core/Gradient.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tweener.h"

namespace engine {

class RectTransform;
class Graphic;
class Image;
class CanvasGroup;
class SpriteRenderer;

class CanvasTweens {
public:
    // Anchored position (2D, 3D, one axis) and size delta of a rect transform.
    static TweenHandle AnchorPos(RectTransform* rect, const Vector2& endValue, float duration,
                                 bool snapping = false);
    static TweenHandle AnchorPos3D(RectTransform* rect, const Vector3& endValue, float duration,
                                   bool snapping = false);
    static TweenHandle AnchorPosX(RectTransform* rect, float endValue, float duration);
    static TweenHandle AnchorPosY(RectTransform* rect, float endValue, float duration);
    static TweenHandle SizeDelta(RectTransform* rect, const Vector2& endValue, float duration, bool snapping = false);
    // Shake and punch of the anchored position, in the rect's plane.
    static TweenHandle ShakeAnchorPos(RectTransform* rect, float duration, const Vector2& strength, int vibrato = 10,
                                      float randomness = 90, bool snapping = false, bool fadeOut = true);
    static TweenHandle PunchAnchorPos(RectTransform* rect, const Vector2& punch, float duration, int vibrato = 10,
                                      float elasticity = 1, bool snapping = false);

    // Colour, alpha alone, and a run along a gradient (0 to 1 over the duration) of images,
    // texts and raw images.
    static TweenHandle ColorTo(Graphic* graphic, const Color& endValue, float duration);
    static TweenHandle Fade(Graphic* graphic, float endAlpha, float duration);
    static TweenHandle GradientColor(Graphic* graphic, const Gradient& gradient, float duration);
    // The same for 2D sprite renderers.
    static TweenHandle ColorTo(SpriteRenderer* sprite, const Color& endValue, float duration);
    static TweenHandle Fade(SpriteRenderer* sprite, float endAlpha, float duration);
    static TweenHandle GradientColor(SpriteRenderer* sprite, const Gradient& gradient, float duration);

    static TweenHandle Fade(CanvasGroup* group, float endAlpha, float duration);
    static TweenHandle FillAmount(Image* image, float endValue, float duration);

    CanvasTweens() = delete;
};

}  // namespace engine
