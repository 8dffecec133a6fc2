/*
 * Turns a running clock into loop positions, writes and callbacks for one tween. MoveTo is the
 * centre: a time that includes the delay is split into a loop index and a position in that loop,
 * which go to the derived class through Apply, while Complete, Restart, Rewind and Goto mostly
 * choose a time and call it. User code run on the way may kill the tween or lose its target, so
 * Alive is asked again after such calls. Finish ends the tween, and Busy holds back the release of
 * its functions until the outermost running call returns.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Frame deltas are floats summed in doubles: this much short of a boundary counts as on it.
constexpr double kEps = 1e-6;
// A tiny duration with a long frame must not spin through millions of loops.
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

// The default ease is copied here, so changing it later affects only tweens made afterwards.
Tweener::Tweener() : ease_(TweenManager::Get().defaultEase) {}

Tweener::~Tweener() {
    // The index holds raw pointers, so a tween dropped without passing through Finish must still
    // leave it.
    if (targetSlot_ >= 0) TweenManager::Get().Unindex(this);
}

double Tweener::SanitizeSeconds(float seconds, const char* what) {
    if (std::isnan(seconds) || seconds < 0 || std::isinf(seconds)) {
        Log::Warning(std::string("tween: ") + what + " must be a finite number >= 0; using 0");
        return 0;
    }
    return seconds;
}

// ---- settings ----

TweenHandle Tweener::SetDelay(float seconds) {
    delay_ = SanitizeSeconds(seconds, "delay");
    return Self();
}

TweenHandle Tweener::SetLoops(int loops, LoopType type) {
    // Stored as -1 or a count of at least 1: 0 becomes 1 and -5 becomes -1.
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    loopType_ = type;
    return Self();
}

TweenHandle Tweener::SetEase(Ease ease) {
    ease_ = ease;
    easeParams_ = {};
    // EasedRatio prefers a curve over ease_, so an old curve has to go for the new ease to show.
    curve_.reset();
    return Self();
}

TweenHandle Tweener::SetEase(Ease ease, float overshoot, float period) {
    ease_ = ease;
    easeParams_ = {overshoot, period};
    curve_.reset();
    return Self();
}

TweenHandle Tweener::SetEase(const AnimationCurve& curve) {
    if (curve.empty()) {
        Log::Warning("tween: ease curve has no keys; easing linearly");
        return SetEase(Ease::Linear);
    }
    curve_ = std::make_shared<const AnimationCurve>(curve);
    return Self();
}

TweenHandle Tweener::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return Self();
}

TweenHandle Tweener::SetRelative(bool relative) {
    if (started_) Log::Warning("tween: relative mode set after the tween started has no effect");
    relative_ = relative;
    return Self();
}

TweenHandle Tweener::SetId(const std::string& id) {
    id_.kind = TweenId::Kind::String;
    id_.text = id;
    return Self();
}

TweenHandle Tweener::SetId(int64_t id) {
    id_.kind = TweenId::Kind::Int;
    id_.number = id;
    id_.text.clear();
    return Self();
}

TweenHandle Tweener::SetTarget(Object* target) {
    TweenManager& manager = TweenManager::Get();
    // Leaves the index while targetId_ still holds the old key; it rejoins below under the new
    // one, unless the tween is no longer active.
    manager.Unindex(this);
    if (target) {
        targetHandle_ = target->Handle();
        targetId_ = target->GetInstanceID();
        if (active_) manager.Index(this);
    } else {
        targetHandle_.reset();
        targetId_ = 0;
    }
    return Self();
}

TweenHandle Tweener::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return Self();
}

TweenHandle Tweener::SetSnapping(bool) {
    Log::Warning("tween: snapping applies to value tweens only");
    return Self();
}

TweenHandle Tweener::From() {
    Log::Warning("tween: From applies to value tweens only");
    return Self();
}

TweenHandle Tweener::OnStart(TweenCallback fn) {
    onStart_ = std::move(fn);
    return Self();
}
TweenHandle Tweener::OnUpdate(TweenCallback fn) {
    onUpdate_ = std::move(fn);
    return Self();
}
TweenHandle Tweener::OnStepComplete(TweenCallback fn) {
    onStepComplete_ = std::move(fn);
    return Self();
}
TweenHandle Tweener::OnComplete(TweenCallback fn) {
    onComplete_ = std::move(fn);
    return Self();
}
TweenHandle Tweener::OnKill(TweenCallback fn) {
    onKill_ = std::move(fn);
    return Self();
}

// ---- state ----

double Tweener::FullDuration() const {
    // An endless tween with next to no duration counts as a single play, matching the loop count
    // MoveTo uses.
    if (loops_ < 0) return duration_ > kEps ? INFINITY : duration_;
    return duration_ * loops_;
}

double Tweener::Span() const { return delay_ + FullDuration(); }

float Tweener::Elapsed(bool includeLoops) const {
    if (!started_) return 0.0f;
    // Two finished loops of 1.5 s plus 0.5 s into the third give 3.5, or 0.5 without loops.
    return static_cast<float>(includeLoops ? loop_ * duration_ + pos_ : pos_);
}

float Tweener::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? FullDuration() : duration_);
}

float Tweener::EasedRatio(int loop, double pos) const {
    // Zero duration counts as the end of the loop, which also avoids dividing by zero. Yoyo
    // mirrors time before easing: 0.5 s into loop 1 of a 2 s tween gives 0.25, eased as 0.75.
    double r = duration_ > 0 ? pos / duration_ : 1.0;
    if (loopType_ == LoopType::Yoyo && (loop & 1)) r = 1.0 - r;
    float f = static_cast<float>(r);
    if (curve_) return curve_->Evaluate(f);
    return Easing::Evaluate(ease_, f, easeParams_);
}

bool Tweener::TargetLost() const {
    if (!targetHandle_) return false;
    Object* t = targetHandle_->target;
    return t == nullptr || !t->IsAlive();
}

// Not a pure query: finding the target lost finishes the tween, which runs on-kill.
bool Tweener::Alive() {
    if (!active_) return false;
    if (TargetLost()) {
        Finish();
        return false;
    }
    return true;
}

bool Tweener::Fire(const TweenCallback& fn, const char* what) {
    if (fn) {
        Busy busy(this);
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("tween ") + what + " callback failed: " + e.what());
        } catch (...) {
            Log::Error(std::string("tween ") + what + " callback failed");
        }
    }
    // Checked even when there is no callback, so a target lost during the preceding write is still
    // noticed.
    return Alive();
}

// ---- the clock ----

void Tweener::MoveTo(double t, bool callbacks) {
    if (!Alive()) return;
    Busy busy(this);
    // Written as a negation so that NaN becomes 0 as well as negative times.
    if (!(t >= 0)) t = 0;
    elapsed_ = t;

    if (t < delay_ - kEps) {
        if (started_ && (loop_ != 0 || pos_ != 0 || complete_)) {
            // Moved back before the start: show the start.
            loop_ = 0;
            pos_ = 0;
            completedLoops_ = 0;
            complete_ = false;
            Apply(0, 0, false);
        }
        return;
    }
    if (!started_) {
        started_ = true;
        // Runs once in the tween's life, since started_ stays set; a restart reuses the start
        // values already read.
        if (!Startup()) {
            Finish();
            return;
        }
    }
    // A silent move leaves the flag unset, so on-start waits for the next move that runs
    // callbacks.
    if (!startNotified_ && callbacks) {
        startNotified_ = true;
        if (!Fire(onStart_, "on-start")) return;
    }

    const double moving = std::max(0.0, t - delay_);
    const double d = duration_;
    // Endless loops of nothing would spin for ever: they play once.
    const int loops = (loops_ < 0 && d <= kEps) ? 1 : loops_;
    int targetLoop;
    double pos;
    bool done = false;
    // Zero-length finite tweens end here, so the division below never sees a zero duration. With 3
    // loops of 1 s and a 0.5 s delay, t = 2.7 gives moving = 2.2, hence loop 2 at 0.2 s.
    if (loops > 0 && moving >= d * loops - kEps) {
        targetLoop = loops - 1;
        pos = d;
        done = true;
    } else {
        double q = std::floor(moving / d);
        // Keeps the cast within int and leaves room for the increment below.
        q = std::min(q, static_cast<double>(INT_MAX - 1));
        targetLoop = static_cast<int>(q);
        pos = moving - q * d;
        // Just short of a boundary belongs to the next loop: 1.9999995 s with 1 s loops becomes
        // loop 2 at 0, not loop 1 at its end.
        if (pos >= d - kEps) {
            ++targetLoop;
            pos = 0;
        }
    }

    // Going backwards jumps straight to the loop, with no step callbacks for the loops undone.
    if (targetLoop < loop_) {
        loop_ = targetLoop;
        completedLoops_ = targetLoop;
    }
    // Past the limit the skipped loops get no writes or callbacks; just the last boundary is
    // played.
    if (targetLoop - loop_ > kMaxLoopsPerStep) loop_ = targetLoop - 1;
    // Each loop crossed is written at its exact end before its callback, so a long frame still
    // shows every boundary in order.
    while (loop_ < targetLoop) {
        Apply(loop_, d, callbacks);
        if (!Alive()) return;
        completedLoops_ = loop_ + 1;
        if (callbacks && !Fire(onStepComplete_, "on-step-complete")) return;
        ++loop_;
        BeginLoop(loop_);
        if (!Alive()) return;
    }
    if (!done) complete_ = false;
    pos_ = pos;
    Apply(loop_, pos, callbacks);
    if (!Alive()) return;
    if (callbacks && !Fire(onUpdate_, "on-update")) return;

    if (done && !complete_) {
        complete_ = true;
        completedLoops_ = loops;
        if (callbacks) {
            if (!Fire(onStepComplete_, "on-step-complete")) return;
            if (!Fire(onComplete_, "on-complete")) return;
        }
        // A nested tween is kept, so its sequence can still move it back.
        if (autoKill_ && !parent_) Finish();
    }
}

// ---- control ----

void Tweener::Complete() {
    // Tweens in a sequence ignore this and the other jumps, as the sequence drives their time.
    if (!Alive() || complete_ || parent_) return;
    Busy busy(this);
    if (loops_ > 0 || duration_ <= kEps) {
        MoveTo(delay_ + FullDuration(), true);
        return;
    }
    // Endless: to the end of the loop being played.
    if (!started_) MoveTo(delay_, true);
    if (!Alive()) return;
    pos_ = duration_;
    Apply(loop_, duration_, true);
    if (!Alive()) return;
    complete_ = true;
    if (!Fire(onComplete_, "on-complete")) return;
    if (autoKill_) Finish();
}

void Tweener::Kill(bool complete) {
    if (!active_) return;
    if (complete && !parent_) Complete();
    // Complete may already have finished the tween through auto-kill; this covers the cases where
    // it did not.
    if (active_) Finish();
}

// Runs its body once. The flags change before any user code, so a Kill from inside on-kill returns
// at once.
void Tweener::Finish() {
    if (finished_) return;
    finished_ = true;
    active_ = false;
    playing_ = false;
    TweenManager::Get().Unindex(this);
    {
        Busy busy(this);
        OnKilled();
        // Moved to a local so the function being run does not depend on the member.
        TweenCallback onKill = std::move(onKill_);
        onKill_ = nullptr;
        if (onKill) {
            try {
                onKill();
            } catch (const std::exception& e) {
                Log::Error(std::string("tween on-kill callback failed: ") + e.what());
            } catch (...) {
                Log::Error("tween on-kill callback failed");
            }
        }
        // Set while Busy is still held: its destructor releases now, or an outer call's Busy does
        // so later.
        releasePending_ = true;
    }
    TweenManager::Get().MarkDirty();
}

void Tweener::Release() {
    releasePending_ = false;
    onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
    curve_.reset();
    ReleasePayload();
}

void Tweener::Pause() {
    if (active_) playing_ = false;
}

void Tweener::Play() {
    if (active_) playing_ = true;
}

void Tweener::TogglePause() {
    if (active_) playing_ = !playing_;
}

void Tweener::Restart(bool includeDelay) {
    if (!Alive() || parent_) return;
    complete_ = false;
    // Lets on-start fire again on the next advance, as the move below is silent.
    startNotified_ = false;
    MoveTo(includeDelay ? 0.0 : delay_, false);
    if (active_) playing_ = true;
}

void Tweener::Rewind(bool includeDelay) {
    if (!Alive() || parent_) return;
    complete_ = false;
    startNotified_ = false;
    MoveTo(includeDelay ? 0.0 : delay_, false);
    playing_ = false;
}

void Tweener::Goto(float seconds, bool andPlay) {
    if (!Alive() || parent_) return;
    double s = std::isnan(seconds) || seconds < 0 ? 0.0 : static_cast<double>(seconds);
    // Endless tweens never get here, their full duration being infinite, unless the duration is
    // practically zero.
    if (s >= FullDuration() - kEps) {
        Complete();
        return;
    }
    MoveTo(delay_ + s, false);
    if (active_) playing_ = andPlay;
}

// ---- look-ups ----

int Tweener::KillMatching(const std::function<bool(const Tweener&)>& match, bool complete) {
    if (!active_) return 0;
    // A match counts as one and its children are not searched, since killing it deals with them.
    if (match(*this)) {
        Kill(complete);
        return 1;
    }
    int n = 0;
    ForEachChild([&](Tweener& child) { n += child.KillMatching(match, complete); });
    return n;
}

bool Tweener::AnyMatching(const std::function<bool(const Tweener&)>& match) {
    if (!active_) return false;
    if (match(*this)) return true;
    bool found = false;
    // The visit cannot be stopped early, so once found the remaining children are skipped by the
    // short circuit.
    ForEachChild([&](Tweener& child) { found = found || child.AnyMatching(match); });
    return found;
}

}  // namespace engine
