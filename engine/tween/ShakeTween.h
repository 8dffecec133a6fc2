#pragma once
// Shakes and punches: a value wanders through a path of offsets around where it was when the
// tween started, and comes back there at the end.
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tweener.h"

namespace engine {

class ShakeTween final : public Tweener {
public:
    // Offsets added to a vector read through getter and written through setter.
    ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> path,
               float duration);
    // Offsets as Euler angles applied on top of the transform's local rotation.
    ShakeTween(Transform* transform, std::vector<Vector3> path, float duration);

    TweenHandle SetSnapping(bool snapping) override;
    const std::vector<Vector3>& path() const { return path_; }

    // `vibrato` shakes per second, each in a random direction turned up to `randomness`
    // degrees (0..180) away from straight back; components scaled by `strength`. With fadeOut
    // the shakes shrink to nothing by the end. The last point is zero.
    static std::vector<Vector3> ShakePath(float duration, const Vector3& strength, int vibrato, float randomness,
                                          bool fadeOut);
    // Out to `punch`, then back and forth through the start with shrinking swings;
    // elasticity (0..1) is how far the swings go past the start.
    static std::vector<Vector3> PunchPath(float duration, const Vector3& punch, int vibrato, float elasticity);

protected:
    bool Startup() override;
    void Apply(int loop, double pos, bool callbacks) override;
    void ReleasePayload() override;

private:
    Vector3 OffsetAt(float ratio) const;

    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    Transform* transform_ = nullptr;  // rotation shakes: the target, checked alive before every write
    std::vector<Vector3> path_;
    Vector3 base_;
    Quaternion baseRotation_;
    bool snapping_ = false;
};

}  // namespace engine
