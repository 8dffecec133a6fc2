#pragma once
// Owns the running tweens and advances them once a frame, after delayed calls and coroutines.
// Game code goes through engine::Tween; this is the machinery behind it.
#include <functional>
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

    Ease defaultEase = Ease::OutQuad;

private:
    TweenManager();
    void Compact();

    std::vector<TweenHandle> tweens_;
    bool ticking_ = false;
    bool dirty_ = false;
};

}  // namespace engine
