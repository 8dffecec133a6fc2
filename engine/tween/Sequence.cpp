/*
 * Keeps tweens and callbacks as items sorted by start time and drives them from one timeline
 * position. The building methods place items and stretch the duration, which must happen before
 * the sequence starts. While playing, Apply turns loop position into sequence time and Sweep moves
 * the items between the previous time and the new one. position_ and fresh_ carry over between
 * sweeps, so a callback on a boundary does not run twice when play continues forwards.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence::Sequence() { ease_ = Ease::Linear; }

bool Sequence::CanChange() const {
    // An ended sequence ignores additions silently; only a started one logs an error.
    if (!IsActive()) return false;
    if (started_) {
        Log::Error("sequence: cannot add to a sequence that has started");
        return false;
    }
    return true;
}

void Sequence::AddItem(Item item) {
    // upper_bound puts an item after those with the same start, which keeps the order added. Sweep
    // relies on this sorting to stop early.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    duration_ = std::max(duration_, item.end);
    items_.insert(at, std::move(item));
}

void Sequence::Place(const TweenHandle& tween, double at) {
    if (!CanChange()) return;
    if (!tween) {
        Log::Error("sequence: cannot add a missing tween");
        return;
    }
    if (!tween->IsActive() || tween->parent_) {
        Log::Error("sequence: the tween was killed or already belongs to a sequence");
        return;
    }
    // Walking up the parents also catches indirect loops: if A contains B, adding A to B is
    // refused.
    for (Tweener* s = this; s; s = s->parent_) {
        if (s == tween.get()) {
            Log::Error("sequence: cannot contain itself");
            return;
        }
    }
    if (tween->loops_ < 0) {
        Log::Warning("sequence: a tween with endless loops plays once inside a sequence");
        tween->loops_ = 1;
    }
    tween->parent_ = this;
    tween->playing_ = true;
    lastStart_ = at;
    // The length is read once, after endless loops were cut to one, so the slot has a finite end.
    AddItem({at, at + tween->Span(), tween, {}});
    TweenManager::Get().MarkDirty();  // the sequence drives it from now on
}

SequenceHandle Sequence::Append(const TweenHandle& tween) {
    Place(tween, duration_);
    return SelfSeq();
}

SequenceHandle Sequence::Join(const TweenHandle& tween) {
    // Before any tween is placed, lastStart_ is 0 and this joins at the start.
    Place(tween, lastStart_);
    return SelfSeq();
}

SequenceHandle Sequence::Insert(float atTime, const TweenHandle& tween) {
    Place(tween, SanitizeSeconds(atTime, "insert time"));
    return SelfSeq();
}

SequenceHandle Sequence::Prepend(const TweenHandle& tween) {
    if (!CanChange()) return SelfSeq();
    // Checked before Shift, so a missing, killed or already owned tween does not move the other
    // items.
    if (!tween || !tween->IsActive() || tween->parent_) {
        Place(tween, 0);  // reports what is wrong
        return SelfSeq();
    }
    Shift(tween->Span());
    Place(tween, 0);
    return SelfSeq();
}

SequenceHandle Sequence::AppendInterval(float seconds) {
    // An interval is no item, just a longer duration that the next Append starts after.
    if (CanChange()) duration_ += SanitizeSeconds(seconds, "interval");
    return SelfSeq();
}

SequenceHandle Sequence::PrependInterval(float seconds) {
    if (CanChange()) Shift(SanitizeSeconds(seconds, "interval"));
    return SelfSeq();
}

SequenceHandle Sequence::AppendCallback(TweenCallback fn) {
    return InsertCallback(static_cast<float>(duration_), std::move(fn));
}

SequenceHandle Sequence::InsertCallback(float atTime, TweenCallback fn) {
    if (!CanChange()) return SelfSeq();
    double at = SanitizeSeconds(atTime, "callback time");
    // Start and end are equal, so a callback takes no time on the timeline.
    AddItem({at, at, nullptr, std::move(fn)});
    return SelfSeq();
}

void Sequence::Shift(double by) {
    for (Item& i : items_) {
        i.start += by;
        i.end += by;
    }
    // Moves along too, so a later Join still lines up with the same tween.
    lastStart_ += by;
    duration_ += by;
}

bool Sequence::Startup() {
    position_ = 0;
    fresh_ = true;
    return true;
}

void Sequence::Apply(int loop, double pos, bool callbacks) {
    double s;
    if (duration_ <= 0) {
        s = 0;
    } else if (ease_ == Ease::Linear && loopType_ != LoopType::Yoyo) {
        s = pos;  // exact: no float round trip
    } else if (ease_ == Ease::Linear) {
        // Odd yoyo loops run backwards: with duration 4, position 1 becomes time 3.
        s = (loop & 1) ? duration_ - pos : pos;
    } else {
        // Clamped because back and elastic eases leave 0..1, which would point outside the
        // timeline.
        s = std::clamp(static_cast<double>(EasedRatio(loop, pos)), 0.0, 1.0) * duration_;
    }
    Sweep(position_, s, callbacks);
    position_ = s;
}

void Sequence::BeginLoop(int) {
    // A yoyo loop begins where the last one ended, so there is nothing to rewind.
    if (loopType_ == LoopType::Yoyo) return;
    // Replay from the start: everything back to its start, silently.
    Sweep(position_, 0, false);
    position_ = 0;
}

void Sequence::Sweep(double from, double to, bool callbacks) {
    if (to > from || (to == from && fresh_)) {
        const bool inclusive = fresh_;
        fresh_ = false;
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (it.start > to) break;
            // The starting instant is normally left out: going from 1 to 2 runs a callback at 2
            // but not one at 1, which ran in the sweep before. A fresh sweep includes it, so
            // callbacks at 0 run.
            if (!(it.end > from || (inclusive && it.end >= from))) continue;
            if (it.tween) {
                if (it.tween->IsActive()) it.tween->MoveTo(to - it.start, callbacks);
            } else if (callbacks) {
                if (!Fire(it.call, "sequence")) return;
            }
            // A callback may have ended the sequence, so stop before touching the items again.
            if (!IsActive()) return;
        }
    } else if (to < from) {
        // Goes from last to first, so where tweens share a target the earliest one writes last and
        // its start value stands.
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            // Mirrors the forward rule: the instant being left is excluded and the one reached is
            // included, so turning round at 4 does not repeat a callback at 4.
            if (!(it.start < from && it.end >= to)) continue;
            if (it.tween) {
                // The new time may lie before the item's start, so it is held at 0. Child
                // callbacks stay silent going backwards.
                if (it.tween->IsActive()) it.tween->MoveTo(std::max(0.0, to - it.start), false);
            } else if (callbacks) {
                if (!Fire(it.call, "sequence")) return;
            }
            if (!IsActive()) return;
        }
        // A silent rewind to the start replays the callbacks that sit there.
        if (to <= 0 && !callbacks) fresh_ = true;
    }
}

void Sequence::ForEachChild(const std::function<void(Tweener&)>& fn) {
    // The index is checked against the current size each time, so the loop ends properly if fn
    // empties the list.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].tween && items_[i].tween->IsActive()) fn(*items_[i].tween);
}

// Needs the items still in place, so it has to run before ReleasePayload.
void Sequence::OnKilled() {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].tween) items_[i].tween->Finish();
}

// Lets go of the child tweens and of whatever the callbacks captured.
void Sequence::ReleasePayload() { items_.clear(); }

}  // namespace engine
