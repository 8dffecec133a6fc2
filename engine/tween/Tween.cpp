/*
 * Turns each one-line request into a tween object and hands it to the TweenManager, which does the
 * advancing. The transform shortcuts wrap a getter and setter pair, or the transform itself for
 * rotations, set the transform as the target and then go through Start. A request with nothing to
 * animate goes to Missing and yields an inert handle, so callers can chain settings without a null
 * test. The functions that work by target use the manager's index, while those that work by id or
 * scene test the tweens in its list one after another. No state is kept here; even the default
 * ease lives in the manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// Missing returns one of these instead of null, so a chain such as ->SetDelay(...)->SetEase(...)
// still has an object to work on. It is marked dead from construction and writes nothing.
class NoTween final : public Tweener {
public:
    NoTween() { MarkDead(); }

protected:
    void Apply(int, double, bool) override {}
};

template <class T>
TweenHandle Value(Transform* target, std::function<T()> get, std::function<void(T)> set, const T& end,
                  float duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    // The getter and setter hold a bare Transform pointer, so the tween has to carry that
    // transform as its target: that is how the loss of the object stops it, and how Kill(target)
    // finds it.
    t->SetTarget(target);
    return Tween::Start(t);
}

// One axis of a vector property.
template <class Get, class Set>
TweenHandle Axis(Transform* t, int axis, float end, float duration, Get get, Set set) {
    return Value<float>(
        t, [t, axis, get] { return (t->*get)()[axis]; },
        [t, axis, get, set](float v) {
            // The whole vector is read again on every write and only one component is replaced.
            // That lets MoveX and MoveY run together on one transform, since each keeps what the
            // other has just written.
            Vector3 p = (t->*get)();
            p[axis] = v;
            (t->*set)(p);
        },
        end, duration);
}

// get and set may be null only when rotation is true, because that branch never uses them.
// Snapping has no effect on a rotation either, as ShakeTween::Apply returns before it gets to it.
TweenHandle Path(Transform* t, std::vector<Vector3> path, float duration, bool rotation, bool snapping,
                 Vector3 (Transform::*get)() const, void (Transform::*set)(const Vector3&)) {
    std::shared_ptr<ShakeTween> s;
    if (rotation) {
        s = std::make_shared<ShakeTween>(t, std::move(path), duration);
    } else {
        s = std::make_shared<ShakeTween>([t, get] { return (t->*get)(); }, [t, set](Vector3 v) { (t->*set)(v); },
                                         std::move(path), duration);
    }
    s->SetTarget(t);
    if (snapping) s->SetSnapping(true);
    return Tween::Start(s);
}

// The id is copied into the closure, so the predicate does not depend on the caller's string
// staying alive.
std::function<bool(const Tweener&)> ById(const std::string& id) {
    return [id](const Tweener& t) { return t.id().Matches(id); };
}

std::function<bool(const Tweener&)> ById(int64_t id) {
    return [id](const Tweener& t) { return t.id().Matches(id); };
}

bool Tweening(const std::function<bool(const Tweener&)>& match, bool alsoPaused) {
    return TweenManager::Get().AnyWhere([&](const Tweener& t) {
        // A finished tween can still be active, for example with auto-kill off, so completion is
        // tested separately from what AnyWhere already filters out.
        return match(t) && !t.IsComplete() && (alsoPaused || t.IsPlaying());
    });
}

}  // namespace

// Add ignores a tween that is inactive, already started or inside a sequence, and the same handle
// comes back either way.
TweenHandle Tween::Start(TweenHandle tween) {
    if (!tween) return Missing("Start");
    TweenManager::Get().Add(tween);
    return tween;
}

TweenHandle Tween::Missing(const char* what) {
    Log::Error(std::string("tween: ") + what + " has nothing to animate");
    // Made fresh for each call, so settings chained onto one caller's handle do not show up on
    // another's. It is not given to the manager and so is never advanced.
    return std::make_shared<NoTween>();
}

// ---- getter and setter ----

TweenHandle Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    // No target is set in the getter and setter forms. Unless the caller adds SetTarget, the
    // by-target functions cannot find the tween, and nothing ends it when an object captured by
    // the closures goes away.
    return Start(std::make_shared<ValueTween<float>>(std::move(g), std::move(s), end, duration));
}

TweenHandle Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, const Vector2& end,
                      float duration) {
    return Start(std::make_shared<ValueTween<Vector2>>(std::move(g), std::move(s), end, duration));
}

TweenHandle Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, const Vector3& end,
                      float duration) {
    return Start(std::make_shared<ValueTween<Vector3>>(std::move(g), std::move(s), end, duration));
}

TweenHandle Tween::To(std::function<Color()> g, std::function<void(Color)> s, const Color& end, float duration) {
    return Start(std::make_shared<ValueTween<Color>>(std::move(g), std::move(s), end, duration));
}

// The random directions are drawn here, once, so later loops replay the same path. The duration is
// used twice: 3 s at vibrato 10 gives 30 points, and playing them over those same 3 s makes each
// step last 0.1 s.
TweenHandle Tween::Shake(std::function<Vector3()> g, std::function<void(Vector3)> s, float duration,
                         const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return Start(std::make_shared<ShakeTween>(std::move(g), std::move(s),
                                              ShakeTween::ShakePath(duration, strength, vibrato, randomness, fadeOut),
                                              duration));
}

// The vector comes before the duration here, while Shake and PunchPath take the duration first.
TweenHandle Tween::Punch(std::function<Vector3()> g, std::function<void(Vector3)> s, const Vector3& punch,
                         float duration, int vibrato, float elasticity) {
    return Start(std::make_shared<ShakeTween>(std::move(g), std::move(s),
                                              ShakeTween::PunchPath(duration, punch, vibrato, elasticity), duration));
}

// ---- transforms ----

TweenHandle Tween::Move(Transform* t, const Vector3& end, float duration, bool snapping) {
    if (!t) return Missing("Move");
    auto h = Value<Vector3>(
        t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration);
    // Snapping can still be set after the start, because Add only puts the tween in the list and
    // the first value is written by a later Tick.
    return snapping ? h->SetSnapping(true) : h;
}

// Axis counts x, y and z as 0, 1 and 2. Its closures use t without a test, so null has to be
// turned away here.
TweenHandle Tween::MoveX(Transform* t, float end, float duration) {
    return t ? Axis(t, 0, end, duration, &Transform::position, &Transform::SetPosition) : Missing("MoveX");
}
TweenHandle Tween::MoveY(Transform* t, float end, float duration) {
    return t ? Axis(t, 1, end, duration, &Transform::position, &Transform::SetPosition) : Missing("MoveY");
}
TweenHandle Tween::MoveZ(Transform* t, float end, float duration) {
    return t ? Axis(t, 2, end, duration, &Transform::position, &Transform::SetPosition) : Missing("MoveZ");
}

TweenHandle Tween::LocalMove(Transform* t, const Vector3& end, float duration, bool snapping) {
    if (!t) return Missing("LocalMove");
    auto h = Value<Vector3>(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration);
    return snapping ? h->SetSnapping(true) : h;
}

// The getter and setter must belong to the same property, since Axis writes back the two
// components it did not change. Mixing local reads with world writes would shift the other axes
// under a moved parent.
TweenHandle Tween::LocalMoveX(Transform* t, float end, float duration) {
    return t ? Axis(t, 0, end, duration, &Transform::localPosition, &Transform::SetLocalPosition)
             : Missing("LocalMoveX");
}
TweenHandle Tween::LocalMoveY(Transform* t, float end, float duration) {
    return t ? Axis(t, 1, end, duration, &Transform::localPosition, &Transform::SetLocalPosition)
             : Missing("LocalMoveY");
}
TweenHandle Tween::LocalMoveZ(Transform* t, float end, float duration) {
    return t ? Axis(t, 2, end, duration, &Transform::localPosition, &Transform::SetLocalPosition)
             : Missing("LocalMoveZ");
}

TweenHandle Tween::Scale(Transform* t, const Vector3& end, float duration) {
    if (!t) return Missing("Scale");
    return Value<Vector3>(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration);
}

TweenHandle Tween::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

TweenHandle Tween::Rotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
    if (!t) return Missing("Rotate");
    // RotationTween takes the transform directly instead of closures, so it bypasses Value and
    // needs its own SetTarget. The last argument is false for world rotation and true for local.
    auto r = std::make_shared<RotationTween>(t, end, duration, mode, false);
    r->SetTarget(t);
    return Start(r);
}

TweenHandle Tween::LocalRotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
    if (!t) return Missing("LocalRotate");
    auto r = std::make_shared<RotationTween>(t, end, duration, mode, true);
    r->SetTarget(t);
    return Start(r);
}

// The offsets go onto the local position, so the shake travels along with a moving parent. Each
// write starts from the position recorded at the start, so changes other code makes to the local
// position during the shake are overwritten.
TweenHandle Tween::ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
    if (!t) return Missing("ShakePosition");
    return Path(t, ShakeTween::ShakePath(duration, strength, vibrato, randomness, fadeOut), duration, false,
                snapping, &Transform::localPosition, &Transform::SetLocalPosition);
}

TweenHandle Tween::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
    return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                         fadeOut);
}

// Strength is in degrees per Euler axis. The null accessors are allowed because Path ignores them
// for rotations.
TweenHandle Tween::ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato,
                                 float randomness, bool fadeOut) {
    if (!t) return Missing("ShakeRotation");
    return Path(t, ShakeTween::ShakePath(duration, strength, vibrato, randomness, fadeOut), duration, true, false,
                nullptr, nullptr);
}

TweenHandle Tween::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
    return ShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

// Offsets are added to the scale, not multiplied with it: a scale of 2 with strength 0.5 stays
// between 1.5 and 2.5. A strength above the current scale can push it below zero.
TweenHandle Tween::ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                              bool fadeOut) {
    if (!t) return Missing("ShakeScale");
    return Path(t, ShakeTween::ShakePath(duration, strength, vibrato, randomness, fadeOut), duration, false, false,
                &Transform::localScale, &Transform::SetLocalScale);
}

TweenHandle Tween::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                              bool fadeOut) {
    return ShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

TweenHandle Tween::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity,
                                 bool snapping) {
    if (!t) return Missing("PunchPosition");
    return Path(t, ShakeTween::PunchPath(duration, punch, vibrato, elasticity), duration, false, snapping,
                &Transform::localPosition, &Transform::SetLocalPosition);
}

TweenHandle Tween::PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    if (!t) return Missing("PunchRotation");
    return Path(t, ShakeTween::PunchPath(duration, punch, vibrato, elasticity), duration, true, false, nullptr,
                nullptr);
}

// A punch of 0.2 on a scale of 1, over 0.5 s at vibrato 10 and elasticity 1, goes to 1.2, then
// 0.84, then 1.12, and settles back at 1.
TweenHandle Tween::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    if (!t) return Missing("PunchScale");
    return Path(t, ShakeTween::PunchPath(duration, punch, vibrato, elasticity), duration, false, false,
                &Transform::localScale, &Transform::SetLocalScale);
}

// ---- sequences and delayed calls ----

SequenceHandle Tween::Sequence() {
    // The engine:: prefix is needed because inside this class the plain name means the member
    // function. DelayedCall below needs it for the same reason.
    auto s = std::make_shared<engine::Sequence>();
    TweenManager::Get().Add(s);
    return s;
}

TweenHandle Tween::DelayedCall(float seconds, TweenCallback fn, bool unscaled) {
    // An empty callback is refused now, where the log points at the request, rather than throwing
    // when its time comes.
    if (!fn) return Missing("DelayedCall");
    return Start(std::make_shared<engine::DelayedCall>(seconds, std::move(fn), unscaled));
}

// ---- by target, by id, all ----

int Tween::Kill(Object* target, bool complete) {
    return target ? TweenManager::Get().KillTarget(target->GetInstanceID(), complete) : 0;
}

int Tween::Kill(const std::string& id, bool complete) { return TweenManager::Get().KillWhere(ById(id), complete); }

int Tween::Kill(int64_t id, bool complete) { return TweenManager::Get().KillWhere(ById(id), complete); }

int Tween::KillTargetsInScene(const Scene* scene, bool complete) {
    // Without this test a null scene could match objects that belong to no scene.
    if (!scene) return 0;
    return TweenManager::Get().KillWhere(
        [scene](const Tweener& t) {
            // A tween with no target, or whose target leads to no game object, is left running.
            GameObject* go = GameObjectOf(t.target());
            return go && go->scene() == scene;
        },
        complete);
}

int Tween::KillAll(bool complete) {
    // Kills tweens one by one in the usual way, unlike TweenManager::Clear, which discards their
    // on-kill callbacks.
    return TweenManager::Get().KillWhere([](const Tweener&) { return true; }, complete);
}

// Acts only on top-level tweens that have this target themselves. One nested in a sequence is
// passed over, although Kill does reach it. The same holds for Pause and Play, and for their id
// forms.
int Tween::Complete(Object* target) {
    if (!target) return 0;
    return TweenManager::Get().ForEachOfTarget(target->GetInstanceID(), [](Tweener& t) { t.Complete(); });
}

int Tween::Complete(const std::string& id) {
    return TweenManager::Get().ForEachWhere(ById(id), [](Tweener& t) { t.Complete(); });
}

int Tween::Pause(Object* target) {
    if (!target) return 0;
    // The result counts tweens reached, not tweens changed, so one that was already paused is
    // included.
    return TweenManager::Get().ForEachOfTarget(target->GetInstanceID(), [](Tweener& t) { t.Pause(); });
}

int Tween::Pause(const std::string& id) {
    return TweenManager::Get().ForEachWhere(ById(id), [](Tweener& t) { t.Pause(); });
}

int Tween::Play(Object* target) {
    if (!target) return 0;
    return TweenManager::Get().ForEachOfTarget(target->GetInstanceID(), [](Tweener& t) { t.Play(); });
}

int Tween::Play(const std::string& id) {
    return TweenManager::Get().ForEachWhere(ById(id), [](Tweener& t) { t.Play(); });
}

// Also sees tweens nested in sequences, so it can be true for a target on which Pause returns 0.
bool Tween::IsTweening(Object* target, bool alsoPaused) {
    return target && TweenManager::Get().AnyOfTarget(target->GetInstanceID(), [alsoPaused](const Tweener& t) {
        return !t.IsComplete() && (alsoPaused || t.IsPlaying());
    });
}

bool Tween::IsTweening(const std::string& id, bool alsoPaused) { return Tweening(ById(id), alsoPaused); }

bool Tween::IsTweening(int64_t id, bool alsoPaused) { return Tweening(ById(id), alsoPaused); }

int Tween::TotalPlaying() { return TweenManager::Get().TotalPlaying(); }

// The setting lasts until the manager's reset hook puts OutQuad back.
void Tween::SetDefaultEase(Ease ease) { TweenManager::Get().defaultEase = ease; }

Ease Tween::DefaultEase() { return TweenManager::Get().defaultEase; }

}  // namespace engine
