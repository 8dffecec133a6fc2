/*
 * Turns a transform, starting from the rotation it has when the tween starts. Startup captures
 * that rotation or clears the running total, depending on the mode, and Apply combines this with
 * the eased ratio and the number of incremental loops. The two Fast modes write absolute
 * rotations, while the axis modes add differences and so depend on what earlier calls applied.
 */
#include "engine/tween/RotationTween.h"

#include "engine/core/Log.h"
#include "engine/tween/ValueTween.h"

namespace engine {

RotationTween::RotationTween(Transform* transform, const Vector3& euler, float duration, RotateMode mode, bool local)
    : transform_(transform), endParam_(euler), mode_(mode), local_(local) {
    duration_ = SanitizeSeconds(duration, "duration");
    if (!tweenvalue::Finite(euler)) {
        Log::Error("tween: rotation angles are not numbers; the rotation stays");
        endParam_ = Vector3::zero();
        // A zero offset only means "stay" when relative; otherwise these modes would turn to zero
        // angles. The axis modes add the angles anyway.
        if (mode_ == RotateMode::Fast || mode_ == RotateMode::FastBeyond360) relative_ = true;
    }
}

Quaternion RotationTween::Current() const { return local_ ? transform_->localRotation() : transform_->rotation(); }

void RotationTween::Write(const Quaternion& q) {
    if (local_) transform_->SetLocalRotation(q);
    else transform_->SetRotation(q);
}

bool RotationTween::Startup() {
    switch (mode_) {
        case RotateMode::Fast: {
            q0_ = Current();
            Vector3 end = relative_ ? q0_.eulerAngles() + endParam_ : endParam_;
            q1_ = Quaternion::Euler(end);
            // The turn that takes q0_ to q1_ when multiplied from the left, as LoopStart and Apply
            // do.
            delta_ = q1_ * Quaternion::Inverse(q0_);
            loopStart_ = q0_;
            loopStartIndex_ = 0;
            break;
        }
        case RotateMode::FastBeyond360:
            e0_ = Current().eulerAngles();
            change_ = relative_ ? endParam_ : endParam_ - e0_;
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            applied_ = 0.0f;
            break;
    }
    return true;
}

// Start of incremental loop n: the whole turn applied n times.
Quaternion RotationTween::LoopStart(int increments) {
    // The cached start only moves forwards, so a jump back to an earlier loop rebuilds it from
    // q0_.
    if (increments < loopStartIndex_) {
        loopStart_ = q0_;
        loopStartIndex_ = 0;
    }
    while (loopStartIndex_ < increments) {
        // Normalized at each step so rounding errors do not build up over many loops.
        loopStart_ = (delta_ * loopStart_).normalized();
        ++loopStartIndex_;
    }
    return loopStart_;
}

void RotationTween::Apply(int loop, double pos, bool) {
    const float e = EasedRatio(loop, pos);
    const int inc = IncrementFor(loop);
    switch (mode_) {
        case RotateMode::Fast: {
            if (inc == 0) {
                Write(Quaternion::SlerpUnclamped(q0_, q1_, e));
            } else {
                Quaternion a = LoopStart(inc);
                Write(Quaternion::SlerpUnclamped(a, (delta_ * a).normalized(), e));
            }
            break;
        }
        case RotateMode::FastBeyond360: {
            // Plain angle arithmetic keeps whole turns: a change of 720 at ratio 0.25 gives 180
            // degrees, and each incremental loop adds another 720.
            Vector3 angles = e0_ + change_ * (e + static_cast<float>(inc));
            if (local_) transform_->SetLocalEulerAngles(angles);
            else transform_->SetEulerAngles(angles);
            break;
        }
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: {
            // Only the change since the last write, so other rotations of the object survive.
            float total = e + static_cast<float>(inc);
            // For 90 degrees, going from 0.25 to 0.4 turns 13.5 degrees; a falling ratio turns it
            // back.
            Vector3 step = endParam_ * (total - applied_);
            applied_ = total;
            transform_->Rotate(step, mode_ == RotateMode::LocalAxisAdd ? Space::Self : Space::World);
            break;
        }
    }
}

}  // namespace engine
