#pragma once
// Owns the running tweens and advances them once a frame, after delayed calls and coroutines.
// Game code goes through engine::Tween; this is the machinery behind it.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

namespace engine {

class TweenManager {
public:
    static TweenManager& Get();

    // Starts running a new tween (dead tweens are ignored).
    void Add(TweenHandle tween);
    // Advances every playing tween by its clock's delta, in creation order.
    void Tick(float deltaTime, float unscaledDeltaTime);
    // Drops every tween without running callbacks (world reset).
    void Clear();
    // A tween stopped or moved into a sequence: compact the list at the next chance.
    void MarkDirty() { dirty_ = true; }

    // Over top-level tweens and everything nested in them.
    int KillWhere(const std::function<bool(const Tweener&)>& match, bool complete);
    bool AnyWhere(const std::function<bool(const Tweener&)>& match);
    // Applies fn to every running top-level tween matching `match`.
    int ForEachWhere(const std::function<bool(const Tweener&)>& match, const std::function<void(Tweener&)>& fn);
    int TotalPlaying() const;
    size_t Count() const;

    // The same for the tweens of one target (Tweener::HasTarget), reached through the index of
    // tweens by target instead of a walk over every tween.
    int KillTarget(uint64_t targetId, bool complete);
    bool AnyOfTarget(uint64_t targetId, const std::function<bool(const Tweener&)>& match);
    int ForEachOfTarget(uint64_t targetId, const std::function<void(Tweener&)>& fn);
    // Live tweens the index holds for a target (nested ones and ones never started included).
    size_t IndexedFor(uint64_t targetId) const;

    Ease defaultEase = Ease::OutQuad;

    ~TweenManager();

private:
    friend class Tweener;
    TweenManager();
    void Compact();
    // Kept in step by SetTarget, Finish, Clear and the tween's destructor.
    void Index(Tweener* t);
    void Unindex(Tweener* t);
    // The top-level tweens in the list that hold a tween of the target, in list order.
    std::vector<TweenHandle> RootsOf(uint64_t targetId, bool topLevelOnly) const;

    std::vector<TweenHandle> tweens_;
    std::unordered_map<uint64_t, std::vector<Tweener*>> byTarget_;
    uint64_t nextOrder_ = 0;
    bool ticking_ = false;
    bool dirty_ = false;
    size_t compactedSize_ = 0;  // the list's length after the last tidy
};

}  // namespace engine
