/*
 * Animates one value by reading it through a getter and writing eased values through a setter.
 * Startup, or From ahead of it, fixes the start, end and change; Apply then computes each write
 * from those three, so rounding errors do not build up from frame to frame. From reads the
 * relative and snapping settings when called, so they must be set before it.
 */
#pragma once
// A tween of one value read and written through a getter and a setter:
// float, Vector2, Vector3 or Color.
#include <cmath>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tweener.h"

namespace engine {

namespace tweenvalue {
// One NaN or infinite component rejects the whole value.
inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
inline float Snap(float v) { return std::round(v); }
inline Vector2 Snap(const Vector2& v) { return {std::round(v.x), std::round(v.y)}; }
inline Vector3 Snap(const Vector3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color Snap(const Color& c) { return c; }  // colours are never whole numbers
}  // namespace tweenvalue

template <class T>
class ValueTween final : public Tweener {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, const T& endValue, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), endParam_(endValue) {
        duration_ = SanitizeSeconds(duration, "duration");
        if (!getter_ || !setter_) {
            Log::Error("tween: a value tween needs both a getter and a setter");
            MarkDead();
        }
    }

    TweenHandle SetSnapping(bool snapping) override {
        snapping_ = snapping;
        return Self();
    }

    TweenHandle From() override {
        // The inactive check also protects the getter call below, as a dead tween may have no
        // getter.
        if (started_ || from_ || !IsActive()) {
            if (started_) Log::Warning("tween: From must be set before the tween starts");
            return Self();
        }
        from_ = true;
        T current = getter_();
        // With a current value of 5 and a parameter of 2 it plays from 2 to 5, or from 7 to 5 when
        // relative.
        T start = relative_ ? current + endParam_ : endParam_;
        if (!tweenvalue::Finite(start)) {
            Log::Error("tween: from value is not a number; the tween holds its value");
            start = current;
        }
        start_ = start;
        end_ = current;
        change_ = current - start;
        Write(start_);
        return Self();
    }

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    bool Startup() override {
        // The property already sits at the start value, so reading it again would lose the real
        // end.
        if (from_) return true;
        T current = getter_();
        T end = relative_ ? current + endParam_ : endParam_;
        if (!tweenvalue::Finite(end)) {
            Log::Error("tween: end value is not a number; the tween holds its start value");
            // Start and end become equal, so the change is zero.
            end = current;
        }
        start_ = current;
        end_ = end;
        change_ = end - current;
        return true;
    }

    // Incremental loops shift by whole changes: from 2 to 10, loop 2 at half way writes 2 + 8 *
    // 2.5 = 22 and ends at 26, where loop 3 begins.
    void Apply(int loop, double pos, bool) override {
        const float e = EasedRatio(loop, pos);
        const float inc = static_cast<float>(IncrementFor(loop));
        // The ends are written exactly, not as start + change * 1.
        if (e == 1.0f) Write(inc == 0 ? end_ : end_ + change_ * inc);
        else if (e == 0.0f) Write(inc == 0 ? start_ : start_ + change_ * inc);
        else Write(start_ + change_ * (e + inc));
    }

    void ReleasePayload() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    void Write(const T& v) {
        // Only the written value is rounded; the stored ends keep their fractions, so motion stays
        // on the true path.
        if (setter_) setter_(snapping_ ? tweenvalue::Snap(v) : v);
    }

    Getter getter_;
    Setter setter_;
    T endParam_{};
    T start_{};
    T end_{};
    T change_{};
    bool from_ = false;
    bool snapping_ = false;
};

}  // namespace engine
