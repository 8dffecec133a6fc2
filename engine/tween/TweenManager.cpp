#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    FrameHooks::AddHook(FramePhase::AfterUpdate,
                        [] { Get().Tick(Time::deltaTime(), Time::unscaledDeltaTime()); });
    FrameHooks::AddResetHook([] {
        Get().Clear();
        Get().defaultEase = Ease::OutQuad;
    });
}

void TweenManager::Add(TweenHandle tween) {
    if (!tween || !tween->active_ || tween->managed_ || tween->parent_) return;
    tween->managed_ = true;
    if (dirty_ && !ticking_) Compact();
    tweens_.push_back(std::move(tween));
}

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
    if (dirty_) Compact();
    ticking_ = true;
    // Tweens made during the pass start next frame; none is freed before the pass ends.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tweener* t = tweens_[i].get();
        if (!t->active_ || t->parent_ || !t->playing_ || t->complete_) continue;
        float dt = t->unscaled_ ? unscaledDeltaTime : deltaTime;
        if (dt > 0) t->Advance(dt);
    }
    ticking_ = false;
    if (dirty_) Compact();
}

void TweenManager::Compact() {
    dirty_ = false;
    std::erase_if(tweens_, [](const TweenHandle& t) { return !t->active_ || t->parent_; });
}

void TweenManager::Clear() {
    // Callbacks of a world being torn down must not run.
    std::function<void(Tweener&)> drop = [&drop](Tweener& tw) {
        tw.ForEachChild(drop);
        tw.onKill_ = nullptr;
        tw.active_ = false;
        tw.finished_ = true;
        if (tw.busy_ == 0) tw.Release();
        else tw.releasePending_ = true;
    };
    for (size_t i = 0; i < tweens_.size(); ++i) drop(*tweens_[i]);
    // During a pass the list must outlive it; it is compacted when the pass ends.
    if (ticking_) dirty_ = true;
    else tweens_.clear();
}

int TweenManager::KillWhere(const std::function<bool(const Tweener&)>& match, bool complete) {
    int n = 0;
    for (size_t i = 0, end = tweens_.size(); i < end; ++i) {
        TweenHandle t = tweens_[i];
        if (!t->active_ || t->parent_) continue;
        n += t->KillMatching(match, complete);
    }
    return n;
}

bool TweenManager::AnyWhere(const std::function<bool(const Tweener&)>& match) {
    for (size_t i = 0, end = tweens_.size(); i < end; ++i) {
        Tweener* t = tweens_[i].get();
        if (t->active_ && !t->parent_ && t->AnyMatching(match)) return true;
    }
    return false;
}

int TweenManager::ForEachWhere(const std::function<bool(const Tweener&)>& match,
                               const std::function<void(Tweener&)>& fn) {
    int n = 0;
    for (size_t i = 0, end = tweens_.size(); i < end; ++i) {
        TweenHandle t = tweens_[i];
        if (!t->active_ || t->parent_ || !match(*t)) continue;
        fn(*t);
        ++n;
    }
    return n;
}

int TweenManager::TotalPlaying() const {
    int n = 0;
    for (auto& t : tweens_)
        if (t->active_ && !t->parent_ && t->playing_ && !t->complete_) ++n;
    return n;
}

size_t TweenManager::Count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const TweenHandle& t) { return t->active_ && !t->parent_; }));
}

}  // namespace engine
