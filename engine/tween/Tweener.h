#pragma once
// One running animation: timing, loops, ease, callbacks and control. Value tweens, shakes,
// sequences and delayed calls derive from it. Made through engine::Tween (Tween.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tweener;
class Sequence;
using TweenHandle = std::shared_ptr<Tweener>;
using SequenceHandle = std::shared_ptr<Sequence>;
using TweenCallback = std::function<void()>;

enum class LoopType { Restart, Yoyo, Incremental };

// A tween's id: none, a string or an integer (a string id never matches an integer id).
struct TweenId {
    enum class Kind : uint8_t { None, String, Int };
    Kind kind = Kind::None;
    int64_t number = 0;
    std::string text;

    bool Matches(const std::string& s) const { return kind == Kind::String && text == s; }
    bool Matches(int64_t n) const { return kind == Kind::Int && number == n; }
};

class Tweener : public std::enable_shared_from_this<Tweener> {
public:
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;
    virtual ~Tweener();

    // ---- settings; each returns the tween so calls chain ----
    // Seconds before the tween starts moving (start values are read after it).
    TweenHandle SetDelay(float seconds);
    // loops: how many times it plays (-1 without end, 0 counts as 1).
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle SetEase(Ease ease);
    // overshoot and period feed the eases that take them (see Ease.h).
    TweenHandle SetEase(Ease ease, float overshoot, float period = std::numeric_limits<float>::quiet_NaN());
    // A curve over normalised time 0..1; an empty curve falls back to Linear (logged).
    TweenHandle SetEase(const AnimationCurve& curve);
    // true: runs on unscaled time, so it moves at time scale 0.
    TweenHandle SetUpdate(bool unscaled);
    // The end value becomes an offset added to the value read when the tween starts moving.
    TweenHandle SetRelative(bool relative = true);
    TweenHandle SetId(const std::string& id);
    TweenHandle SetId(const char* id) { return SetId(std::string(id ? id : "")); }
    TweenHandle SetId(int64_t id);
    TweenHandle SetId(int id) { return SetId(static_cast<int64_t>(id)); }
    // Killing by target reaches this tween; a destroyed target stops it without completing.
    TweenHandle SetTarget(Object* target);
    // false: the tween stays after completing, so it can be restarted or rewound.
    TweenHandle SetAutoKill(bool autoKill);
    // Value tweens: round every written component to whole numbers.
    virtual TweenHandle SetSnapping(bool snapping);
    // Value tweens: play from the given end value to the current one. The property jumps to
    // the start at once (relative: current + end value).
    virtual TweenHandle From();

    TweenHandle OnStart(TweenCallback fn);         // when it first starts moving (again after Restart)
    TweenHandle OnUpdate(TweenCallback fn);        // after every write
    TweenHandle OnStepComplete(TweenCallback fn);  // at the end of every loop
    TweenHandle OnComplete(TweenCallback fn);      // once, after the last loop (never for endless loops)
    TweenHandle OnKill(TweenCallback fn);          // when it goes away: killed, completed, or target lost

    // ---- control ----
    // Stops it. complete: jump to the end first and run on-complete.
    void Kill(bool complete = false);
    // Jumps to the end (endless: the end of the current loop) and runs on-complete.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start and playing (again through the delay unless includeDelay is false).
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    // Jumps to `seconds` of movement (delay excluded, loops included). Reaching the end completes.
    void Goto(float seconds, bool andPlay = false);

    // ---- state ----
    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsInSequence() const { return parent_ != nullptr; }
    // Seconds moved so far (delay excluded); includeLoops false: within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinity for endless ones).
    float Duration(bool includeLoops = true) const;
    float Delay() const { return static_cast<float>(delay_); }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return completedLoops_; }
    bool IsUnscaled() const { return unscaled_; }
    const TweenId& id() const { return id_; }
    // The target while it lives.
    Object* target() const { return targetHandle_ ? targetHandle_->target : nullptr; }
    bool HasTarget(uint64_t instanceId) const { return targetHandle_ && targetId_ == instanceId; }

protected:
    Tweener();

    // First start (after the delay): read start values. False stops the tween.
    virtual bool Startup() { return true; }
    // Writes the state at `pos` seconds into loop `loop`.
    virtual void Apply(int loop, double pos, bool callbacks) = 0;
    // A loop boundary was crossed forwards; the next Apply belongs to loop `loop`.
    virtual void BeginLoop(int /*loop*/) {}
    // Drops value functions so captured state goes (cycles through handles included).
    virtual void ReleasePayload() {}
    // Visits the tweens nested in this one (sequences).
    virtual void ForEachChild(const std::function<void(Tweener&)>& /*fn*/) {}
    // Runs as the tween goes away, before on-kill (sequences stop their children).
    virtual void OnKilled() {}

    // Eased share of the change at `pos` in `loop` (yoyo loops run backwards).
    float EasedRatio(int loop, double pos) const;
    // Loop count that incremental loops add on top of the eased share.
    int IncrementFor(int loop) const { return loopType_ == LoopType::Incremental ? loop : 0; }
    // Runs a callback; a throwing callback is logged, never passed on. False when the tween
    // stopped meanwhile (killed, or its target lost).
    bool Fire(const TweenCallback& fn, const char* what);
    // Still running: active with its target alive (a lost target finishes it).
    bool Alive();
    // This tween as a handle (tweens are always made shared).
    TweenHandle Self() { return shared_from_this(); }
    // Invalid settings give a dead tween (inactive from the start, every call a no-op).
    void MarkDead() { active_ = false; }
    static double SanitizeSeconds(float seconds, const char* what);

    double duration_ = 0;
    double delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool relative_ = false;
    bool started_ = false;  // start values read
    Ease ease_;
    bool unscaled_ = false;

private:
    friend class TweenManager;
    friend class Sequence;

    // Moves to `t` seconds since the (re)start, delay included, running callbacks on the way.
    void MoveTo(double t, bool callbacks);
    void Advance(double dt) { MoveTo(elapsed_ + dt, true); }
    bool TargetLost() const;
    // Removes it for good: on-kill, then every function is dropped.
    void Finish();
    double FullDuration() const;  // movement over all loops; infinity for endless
    double Span() const;          // delay + FullDuration (what it occupies in a sequence)
    int KillMatching(const std::function<bool(const Tweener&)>& match, bool complete);
    bool AnyMatching(const std::function<bool(const Tweener&)>& match);
    // Drops callbacks and value functions, at once or when the running call returns.
    void Release();
    struct Busy {
        explicit Busy(Tweener* t) : t_(t) { ++t_->busy_; }
        ~Busy() {
            if (--t_->busy_ == 0 && t_->releasePending_) t_->Release();
        }
        Tweener* t_;
    };

    EaseParams easeParams_;
    std::shared_ptr<const AnimationCurve> curve_;
    bool autoKill_ = true;
    bool active_ = true;
    bool playing_ = true;
    bool complete_ = false;
    bool startNotified_ = false;
    bool finished_ = false;
    bool releasePending_ = false;
    bool managed_ = false;  // in the manager's list
    uint64_t order_ = 0;    // when it joined the list (the list's order)
    int targetSlot_ = -1;   // its place in the manager's index of tweens by target
    int busy_ = 0;
    double elapsed_ = 0;   // since the (re)start, delay included
    int loop_ = 0;         // loop being played
    double pos_ = 0;       // seconds into that loop
    int completedLoops_ = 0;
    Sequence* parent_ = nullptr;

    TweenId id_;
    HandlePtr targetHandle_;
    uint64_t targetId_ = 0;

    TweenCallback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LoopType, {"Restart", engine::LoopType::Restart}, {"Yoyo", engine::LoopType::Yoyo},
                  {"Incremental", engine::LoopType::Incremental})
