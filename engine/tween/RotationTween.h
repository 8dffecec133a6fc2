#pragma once
// Rotation of a transform towards Euler angles (degrees), local or world.
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"

namespace engine {

enum class RotateMode {
    Fast,           // the shortest way to the end rotation (never more than 180 degrees per axis)
    FastBeyond360,  // the Euler angles themselves: 0 to 720 turns twice
    WorldAxisAdd,   // adds the angles about the world axes, on top of whatever else turns it
    LocalAxisAdd,   // adds the angles about the object's own axes
};

class RotationTween final : public Tweener {
public:
    RotationTween(Transform* transform, const Vector3& euler, float duration, RotateMode mode, bool local);

protected:
    bool Startup() override;
    void Apply(int loop, double pos, bool callbacks) override;

private:
    Quaternion Current() const;
    void Write(const Quaternion& q);
    Quaternion LoopStart(int increments);

    Transform* transform_;  // the target: checked alive before every write
    Vector3 endParam_;
    RotateMode mode_;
    bool local_;
    Quaternion q0_, q1_, delta_, loopStart_;
    int loopStartIndex_ = 0;
    Vector3 e0_, change_;
    float applied_ = 0.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RotateMode, {"Fast", engine::RotateMode::Fast},
                  {"FastBeyond360", engine::RotateMode::FastBeyond360},
                  {"WorldAxisAdd", engine::RotateMode::WorldAxisAdd},
                  {"LocalAxisAdd", engine::RotateMode::LocalAxisAdd})
