#pragma once
// Tweens: values that move over time, advanced once a frame after delayed calls and coroutines.
//
//   TweenHandle t = Tween::LocalMove(transform, Vector3{0, 0, 0}, 0.5f)
//       ->SetDelay(0.2f)->SetEase(Ease::OutBack)->SetUpdate(true)->SetLoops(2, LoopType::Yoyo)
//       ->SetRelative(true)->SetId("show")->OnComplete([] { ... });
//   Tween::Kill(transform);             // every tween whose target is that object, not completing
//   Tween::Kill("show");                // every tween with that id
//   auto seq = Tween::Sequence();
//   seq->Append(t1)->Join(t2)->AppendInterval(0.3f)->AppendCallback(fn);
//   Tween::DelayedCall(1.0f, fn, /*unscaled*/ true)->SetId("retry");
//
// Making: To(getter, setter, end, duration) for float, Vector2, Vector3 and Color; Move, LocalMove
// (and their X/Y/Z forms), Scale, Rotate and LocalRotate (RotateMode: Fast = shortest way,
// FastBeyond360, WorldAxisAdd, LocalAxisAdd), ShakePosition/Rotation/Scale,
// PunchPosition/Rotation/Scale, Shake and Punch through a getter and setter, Sequence,
// DelayedCall. Canvas and sprite shortcuts live in CanvasTweens.h.
//
// Settings (Tweener.h, each returns the handle): SetDelay, SetLoops(count, Restart | Yoyo |
// Incremental; -1 endless), SetEase(Ease [, overshoot, period]) or SetEase(AnimationCurve),
// SetUpdate(true = unscaled time), SetRelative (end value = offset from the value read when the
// tween starts moving, i.e. after its delay), From (play from the end value to the current one),
// SetSnapping, SetId(string | int), SetTarget(Object*), SetAutoKill, OnStart, OnUpdate,
// OnStepComplete, OnComplete (once, after the last loop; never for endless loops, killed tweens or
// a lost target), OnKill (whenever it goes away).
// Control: Kill(complete = false), Complete, Pause, Play, TogglePause, Restart, Rewind, Goto;
// state: IsActive, IsPlaying, IsComplete, Elapsed, Duration, CompletedLoops.
//
// Rules worth knowing:
// - A new tween moves from the frame it is made in; values are written in creation order, so
//   when several tweens drive one property the later one wins each frame. Nothing kills a tween
//   on its own account except its end (auto-kill) or the loss of its target.
// - A shortcut's target is the component it animates (the transform for Move, Scale, Rotate and
//   shakes); a target that is destroyed stops its tweens quietly, with no on-complete.
// - Scaled tweens stand still at time scale 0; unscaled ones keep going.
// - Bad settings (a missing target, NaN or negative times) log and give a neutral result: a
//   handle that does nothing, a zero time, a value that stays put.
// - Main thread only, like the rest of the frame.
// - The default ease is OutQuad (SetDefaultEase changes it for tweens made afterwards);
//   sequences, shakes, punches and delayed calls ease linearly.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace engine {

class Scene;

class Tween {
public:
    // ---- any value through a getter and a setter ----
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                          const Vector2& endValue, float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          const Vector3& endValue, float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                          float duration);
    // Shake or punch of a vector read and written through a getter and setter (offsets around
    // the value read at the start; see the transform forms for the parameters).
    static TweenHandle Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                             const Vector3& strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                             const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);

    // ---- transforms ----
    static TweenHandle Move(Transform* transform, const Vector3& endValue, float duration, bool snapping = false);
    static TweenHandle MoveX(Transform* transform, float endValue, float duration);
    static TweenHandle MoveY(Transform* transform, float endValue, float duration);
    static TweenHandle MoveZ(Transform* transform, float endValue, float duration);
    static TweenHandle LocalMove(Transform* transform, const Vector3& endValue, float duration,
                                 bool snapping = false);
    static TweenHandle LocalMoveX(Transform* transform, float endValue, float duration);
    static TweenHandle LocalMoveY(Transform* transform, float endValue, float duration);
    static TweenHandle LocalMoveZ(Transform* transform, float endValue, float duration);
    // Local scale.
    static TweenHandle Scale(Transform* transform, const Vector3& endValue, float duration);
    static TweenHandle Scale(Transform* transform, float endValue, float duration);
    // World and local rotation to Euler angles in degrees.
    static TweenHandle Rotate(Transform* transform, const Vector3& endValue, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* transform, const Vector3& endValue, float duration,
                                   RotateMode mode = RotateMode::Fast);

    // Shakes of the local position, local rotation (degrees) and local scale: `vibrato` shakes a
    // second, each up to `strength` per axis, in a direction up to `randomness` degrees (0..180)
    // off straight back; fadeOut shrinks them to nothing. They end where they started.
    // Directions come from engine::Random.
    static TweenHandle ShakePosition(Transform* transform, float duration, const Vector3& strength,
                                     int vibrato = 10, float randomness = 90, bool snapping = false,
                                     bool fadeOut = true);
    static TweenHandle ShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                                     float randomness = 90, bool snapping = false, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform* transform, float duration, const Vector3& strength,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform* transform, float duration, float strength = 90, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform* transform, float duration, const Vector3& strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    // Out by `punch`, then swinging back through the start `vibrato` times a second with
    // shrinking swings; elasticity 0..1 is how far the swings pass the start.
    static TweenHandle PunchPosition(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1, bool snapping = false);
    static TweenHandle PunchRotation(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1);
    static TweenHandle PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1);

    // ---- sequences and delayed calls ----
    static SequenceHandle Sequence();
    // Runs fn after `seconds` (never inside this call, even for 0).
    static TweenHandle DelayedCall(float seconds, TweenCallback fn, bool unscaled = false);

    // ---- by target, by id, all ----
    // Each returns how many tweens it reached (nested tweens of sequences included for Kill).
    static int Kill(Object* target, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string(id ? id : ""), complete); }
    static int Kill(int64_t id, bool complete = false);
    static int Kill(int id, bool complete = false) { return Kill(static_cast<int64_t>(id), complete); }
    static int KillAll(bool complete = false);
    // Every tween whose target lives in the given scene (what a scene change leaves behind).
    static int KillTargetsInScene(const Scene* scene, bool complete = false);
    static int Complete(Object* target);
    static int Complete(const std::string& id);
    static int Pause(Object* target);
    static int Pause(const std::string& id);
    static int Play(Object* target);
    static int Play(const std::string& id);
    // A tween of that target or id is active and not complete (paused ones count with alsoPaused).
    static bool IsTweening(Object* target, bool alsoPaused = false);
    static bool IsTweening(const std::string& id, bool alsoPaused = false);
    static bool IsTweening(const char* id, bool alsoPaused = false) {
        return IsTweening(std::string(id ? id : ""), alsoPaused);
    }
    static bool IsTweening(int64_t id, bool alsoPaused = false);
    static bool IsTweening(int id, bool alsoPaused = false) { return IsTweening(static_cast<int64_t>(id), alsoPaused); }
    // Top-level tweens (sequences count once) that are running, delays included.
    static int TotalPlaying();

    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // Starts a tween made by hand (a ValueTween or a Tweener of one's own); starting one twice
    // does nothing.
    static TweenHandle Start(TweenHandle tween);
    // A handle that does nothing, after logging why (for shortcuts given nothing to animate).
    static TweenHandle Missing(const char* what);

    Tween() = delete;
};

}  // namespace engine
