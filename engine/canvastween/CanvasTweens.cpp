/*
 * Builds and starts tweens for canvas elements and sprites. Each factory turns a null component
 * into Tween::Missing under its own name; otherwise it wraps a getter and a setter of the
 * component in lambdas, which a ValueTween or ShakeTween drives over the duration. The shared
 * helpers set the component as target before starting the tween, and snapping is applied to the
 * returned handle.
 */
#include "engine/canvastween/CanvasTweens.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

template <class T>
TweenHandle Make(Object* target, std::function<T()> get, std::function<void(T)> set, const T& end, float duration) {
    // Callers spell out T, because it cannot be deduced from a lambda passed as a std::function.
    // The target is set first, so the tween already belongs to its component when it starts.
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    t->SetTarget(target);
    return Tween::Start(t);
}

// Leaves the handle's snapping setting alone unless snapping is asked for.
TweenHandle Snapped(TweenHandle h, bool snapping) { return snapping ? h->SetSnapping(true) : h; }

// Colour of anything with color() and SetColor().
template <class C>
TweenHandle ColorOf(C* c, const Color& end, float duration) {
    return Make<Color>(
        c, [c] { return c->color(); }, [c](Color v) { c->SetColor(v); }, end, duration);
}

template <class C>
TweenHandle AlphaOf(C* c, float end, float duration) {
    return Make<float>(
        c, [c] { return c->color().a; },
        [c](float a) {
            // Reads the colour afresh at each step and replaces only alpha, so red, green and blue
            // changed by other code in the meantime survive.
            Color v = c->color();
            v.a = a;
            c->SetColor(v);
        },
        end, duration);
}

// Position 0..1 along the gradient; the colour is written from it.
template <class C>
TweenHandle GradientOf(C* c, const Gradient& gradient, float duration) {
    // The tweened number is the position on the gradient, not a colour, so it starts at 0 whatever
    // the component's present colour. The gradient is captured by value, since the caller's may be
    // gone before the tween ends. At position 0.5 the colour written is Evaluate(0.5).
    return Make<float>(
        c, [] { return 0.0f; }, [c, gradient](float at) { c->SetColor(gradient.Evaluate(at)); }, 1.0f, duration);
}

TweenHandle PlaneShake(RectTransform* r, std::vector<Vector3> path, float duration, bool snapping) {
    // ShakeTween works on Vector3, so the 2D position is widened for reading and narrowed for
    // writing; the z of a path point never reaches the rect.
    auto s = std::make_shared<ShakeTween>([r] { return Vector3(r->anchoredPosition()); },
                                          [r](Vector3 v) { r->SetAnchoredPosition(Vector2(v)); }, std::move(path),
                                          duration);
    s->SetTarget(r);
    return Snapped(Tween::Start(s), snapping);
}

}  // namespace

TweenHandle CanvasTweens::AnchorPos(RectTransform* r, const Vector2& end, float duration, bool snapping) {
    if (!r) return Tween::Missing("AnchorPos");
    return Snapped(Make<Vector2>(
                       r, [r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); }, end,
                       duration),
                   snapping);
}

TweenHandle CanvasTweens::AnchorPos3D(RectTransform* r, const Vector3& end, float duration, bool snapping) {
    if (!r) return Tween::Missing("AnchorPos3D");
    // Goes through the 3D accessors, so unlike AnchorPos it moves depth as well.
    return Snapped(Make<Vector3>(
                       r, [r] { return r->anchoredPosition3D(); }, [r](Vector3 v) { r->SetAnchoredPosition3D(v); },
                       end, duration),
                   snapping);
}

TweenHandle CanvasTweens::AnchorPosX(RectTransform* r, float end, float duration) {
    if (!r) return Tween::Missing("AnchorPosX");
    // The other coordinate is read at each write instead of being kept from the start, so an
    // AnchorPosX and an AnchorPosY tween can run on one rect without undoing each other.
    return Make<float>(
        r, [r] { return r->anchoredPosition().x; },
        [r](float x) { r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, end, duration);
}

TweenHandle CanvasTweens::AnchorPosY(RectTransform* r, float end, float duration) {
    if (!r) return Tween::Missing("AnchorPosY");
    // Mirrors AnchorPosX: x is taken from the rect at each step.
    return Make<float>(
        r, [r] { return r->anchoredPosition().y; },
        [r](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, end, duration);
}

TweenHandle CanvasTweens::SizeDelta(RectTransform* r, const Vector2& end, float duration, bool snapping) {
    if (!r) return Tween::Missing("SizeDelta");
    return Snapped(Make<Vector2>(
                       r, [r] { return r->sizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, end, duration),
                   snapping);
}

TweenHandle CanvasTweens::ShakeAnchorPos(RectTransform* r, float duration, const Vector2& strength, int vibrato,
                                         float randomness, bool snapping, bool fadeOut) {
    if (!r) return Tween::Missing("ShakeAnchorPos");
    // Shake and punch differ only in how the path is computed in advance; PlaneShake plays both.
    return PlaneShake(r, ShakeTween::ShakePath(duration, Vector3(strength), vibrato, randomness, fadeOut), duration,
                      snapping);
}

TweenHandle CanvasTweens::PunchAnchorPos(RectTransform* r, const Vector2& punch, float duration, int vibrato,
                                         float elasticity, bool snapping) {
    if (!r) return Tween::Missing("PunchAnchorPos");
    return PlaneShake(r, ShakeTween::PunchPath(duration, Vector3(punch), vibrato, elasticity), duration, snapping);
}

TweenHandle CanvasTweens::ColorTo(Graphic* g, const Color& end, float duration) {
    // The null test has to come before ColorOf, whose lambdas use the pointer unchecked.
    return g ? ColorOf(g, end, duration) : Tween::Missing("ColorTo");
}

TweenHandle CanvasTweens::Fade(Graphic* g, float end, float duration) {
    return g ? AlphaOf(g, end, duration) : Tween::Missing("Fade");
}

TweenHandle CanvasTweens::GradientColor(Graphic* g, const Gradient& gradient, float duration) {
    return g ? GradientOf(g, gradient, duration) : Tween::Missing("GradientColor");
}

TweenHandle CanvasTweens::ColorTo(SpriteRenderer* s, const Color& end, float duration) {
    // Sprites share the helper templates with graphics, which need no common base, only color()
    // and SetColor().
    return s ? ColorOf(s, end, duration) : Tween::Missing("ColorTo");
}

TweenHandle CanvasTweens::Fade(SpriteRenderer* s, float end, float duration) {
    return s ? AlphaOf(s, end, duration) : Tween::Missing("Fade");
}

TweenHandle CanvasTweens::GradientColor(SpriteRenderer* s, const Gradient& gradient, float duration) {
    return s ? GradientOf(s, gradient, duration) : Tween::Missing("GradientColor");
}

TweenHandle CanvasTweens::Fade(CanvasGroup* group, float end, float duration) {
    if (!group) return Tween::Missing("Fade");
    // A group has an alpha of its own, so no colour has to be read and written back as in AlphaOf.
    return Make<float>(
        group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, end, duration);
}

TweenHandle CanvasTweens::FillAmount(Image* image, float end, float duration) {
    if (!image) return Tween::Missing("FillAmount");
    // A Slider whose fill rect holds this image as Filled also writes the amount in UpdateVisuals;
    // whichever writes last shows.
    return Make<float>(
        image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, end,
        duration);
}

}  // namespace engine
