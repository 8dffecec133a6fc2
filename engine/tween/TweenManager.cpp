/*
 * Keeps the started tweens alive, advances them once a frame and finds them by target or by
 * predicate. The list in tweens_ owns them in creation order, while byTarget_ holds bare pointers
 * that Index and Unindex keep up to date. Dead tweens stay in the list until Compact removes them,
 * which never happens in the middle of a Tick. Code that walks the list therefore has to skip
 * entries that are inactive or have moved into a sequence.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"

namespace engine {

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    // The hooks must run only after construction: calling Get() from inside the constructor would
    // re-enter the initialisation of its static, which is undefined.
    FrameHooks::AddHook(FramePhase::AfterUpdate,
                        [] { Get().Tick(Time::deltaTime(), Time::unscaledDeltaTime()); });
    FrameHooks::AddResetHook([] {
        Get().Clear();
        Get().defaultEase = Ease::OutQuad;
    });
}

TweenManager::~TweenManager() {
    // Tweens held elsewhere may outlive the manager at exit: they must not reach back.
    for (auto& [id, list] : byTarget_)
        for (Tweener* t : list) t->targetSlot_ = -1;
    byTarget_.clear();
}

// Starting a tween twice, or starting one that a sequence already owns, does nothing. For the
// compaction below, a list last compacted to 50 entries waits until it holds 100, and one under 64
// is left alone.
void TweenManager::Add(TweenHandle tween) {
    if (!tween || !tween->active_ || tween->managed_ || tween->parent_) return;
    tween->managed_ = true;
    // RootsOf sorts by this number to get creation order back.
    tween->order_ = ++nextOrder_;
    // Between frames the list is tidied only once it has doubled, so killing and starting
    // tweens costs the same however many others run.
    if (dirty_ && !ticking_ && tweens_.size() >= 2 * std::max<size_t>(compactedSize_, 32)) Compact();
    tweens_.push_back(std::move(tween));
}

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
    if (dirty_) Compact();
    ticking_ = true;
    // Tweens made during the pass start next frame; none is freed before the pass ends.
    const size_t n = tweens_.size();
    // Indexes are used because a callback may add tweens, and push_back can move the vector's
    // storage.
    for (size_t i = 0; i < n; ++i) {
        Tweener* t = tweens_[i].get();
        // Tested at each tween's turn, since a callback earlier in the pass may have killed,
        // paused or nested it.
        if (!t->active_ || t->parent_ || !t->playing_ || t->complete_) continue;
        float dt = t->unscaled_ ? unscaledDeltaTime : deltaTime;
        if (dt > 0) t->Advance(dt);
    }
    ticking_ = false;
    if (dirty_) Compact();
}

void TweenManager::Compact() {
    dirty_ = false;
    // A tween that has joined a sequence is dropped too, as its parent advances it from then on.
    // erase_if keeps the order of the rest, and with it the rule that later tweens win.
    std::erase_if(tweens_, [](const TweenHandle& t) { return !t->active_ || t->parent_; });
    compactedSize_ = tweens_.size();
}

void TweenManager::Clear() {
    // Callbacks of a world being torn down must not run.
    std::function<void(Tweener&)> drop = [&drop](Tweener& tw) {
        // Children go first, while the parent can still list them.
        tw.ForEachChild(drop);
        tw.onKill_ = nullptr;
        tw.active_ = false;
        tw.finished_ = true;
        // A tween in the middle of its own work must not lose its closures while they run, so its
        // release is left for later.
        if (tw.busy_ == 0) tw.Release();
        else tw.releasePending_ = true;
    };
    for (size_t i = 0; i < tweens_.size(); ++i) drop(*tweens_[i]);
    for (auto& [id, list] : byTarget_)
        for (Tweener* t : list) t->targetSlot_ = -1;
    byTarget_.clear();
    // During a pass the list must outlive it; it is compacted when the pass ends.
    if (ticking_) dirty_ = true;
    else tweens_.clear();
    compactedSize_ = 0;
}

int TweenManager::KillWhere(const std::function<bool(const Tweener&)>& match, bool complete) {
    int n = 0;
    for (size_t i = 0, end = tweens_.size(); i < end; ++i) {
        // The copied handle keeps the tween alive while KillMatching runs.
        TweenHandle t = tweens_[i];
        if (!t->active_ || t->parent_) continue;
        n += t->KillMatching(match, complete);
    }
    return n;
}

// No handle is held here, so match may only look and must not start or kill tweens.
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
        // Only the top-level tween itself is matched; the children of a sequence are not searched.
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

// Remembering the slot lets Unindex remove the tween without a search. targetId_ must not change
// while the tween is indexed, because Unindex looks the list up by it.
void TweenManager::Index(Tweener* t) {
    auto& list = byTarget_[t->targetId_];
    t->targetSlot_ = static_cast<int>(list.size());
    list.push_back(t);
}

void TweenManager::Unindex(Tweener* t) {
    if (t->targetSlot_ < 0) return;
    auto it = byTarget_.find(t->targetId_);
    if (it != byTarget_.end()) {
        auto& list = it->second;
        const size_t slot = static_cast<size_t>(t->targetSlot_);
        if (slot < list.size() && list[slot] == t) {
            // Fills the gap with the last entry: removing A from A, B, C leaves C, B, with C now
            // at slot 0. If t is itself the last, its slot is written here and then reset to -1
            // below.
            list[slot] = list.back();
            list[slot]->targetSlot_ = static_cast<int>(slot);
            list.pop_back();
            if (list.empty()) byTarget_.erase(it);
        }
    }
    t->targetSlot_ = -1;
}

// Returns owning handles, so callers can run callbacks that change the index or drop tweens.
std::vector<TweenHandle> TweenManager::RootsOf(uint64_t targetId, bool topLevelOnly) const {
    std::vector<TweenHandle> roots;
    auto it = byTarget_.find(targetId);
    if (it == byTarget_.end()) return roots;
    for (Tweener* t : it->second) {
        if (topLevelOnly && t->parent_) continue;
        Tweener* root = t;
        while (root->parent_) root = root->parent_;
        // What the list holds: started, still active, not inside a sequence.
        if (!root->managed_ || !root->active_) continue;
        roots.push_back(root->shared_from_this());
    }
    // Removal from the index shuffles its lists, so order is restored here. Sorting also puts
    // duplicates side by side for std::unique: two matching tweens in one sequence yield the same
    // root twice.
    std::sort(roots.begin(), roots.end(), [](const TweenHandle& a, const TweenHandle& b) { return a->order_ < b->order_; });
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    return roots;
}

int TweenManager::KillTarget(uint64_t targetId, bool complete) {
    int n = 0;
    auto match = [targetId](const Tweener& t) { return t.HasTarget(targetId); };
    // Checked again for each root, since killing an earlier one may have ended this one or put it
    // into a sequence.
    for (auto& root : RootsOf(targetId, false))
        if (root->active_ && !root->parent_) n += root->KillMatching(match, complete);
    return n;
}

bool TweenManager::AnyOfTarget(uint64_t targetId, const std::function<bool(const Tweener&)>& match) {
    auto it = byTarget_.find(targetId);
    if (it == byTarget_.end()) return false;
    for (Tweener* t : it->second) {
        bool reached = true;
        Tweener* root = t;
        for (; root; root = root->parent_) {
            // One inactive tween anywhere on the way up, t included, rules the match out.
            if (!root->active_) reached = false;
            if (!root->parent_) break;
        }
        if (reached && root->managed_ && t->HasTarget(targetId) && match(*t)) return true;
    }
    return false;
}

int TweenManager::ForEachOfTarget(uint64_t targetId, const std::function<void(Tweener&)>& fn) {
    int n = 0;
    for (auto& t : RootsOf(targetId, true)) {
        // fn may have killed, nested or retargeted tweens later in this snapshot.
        if (!t->active_ || t->parent_ || !t->HasTarget(targetId)) continue;
        fn(*t);
        ++n;
    }
    return n;
}

// Counts raw index entries, without testing whether they are active or started.
size_t TweenManager::IndexedFor(uint64_t targetId) const {
    auto it = byTarget_.find(targetId);
    return it == byTarget_.end() ? 0 : it->second.size();
}

}  // namespace engine
