#pragma once
// Tweens and callbacks laid out on one timeline that plays, loops and is killed as one.
// Add everything before the sequence starts moving; a tween added to a sequence is driven
// by it alone (its own delay and loops count inside the sequence, endless loops play once).
// Restart and incremental loops of a sequence both replay it from the start.
#include <vector>

#include "engine/tween/Tweener.h"

namespace engine {

class Sequence final : public Tweener {
public:
    Sequence();

    // At the end of everything added so far.
    SequenceHandle Append(const TweenHandle& tween);
    // At the same time as the tween added last.
    SequenceHandle Join(const TweenHandle& tween);
    // At `atTime` seconds from the sequence's start.
    SequenceHandle Insert(float atTime, const TweenHandle& tween);
    // At the start, pushing everything else later by the tween's length.
    SequenceHandle Prepend(const TweenHandle& tween);
    SequenceHandle AppendInterval(float seconds);
    SequenceHandle PrependInterval(float seconds);
    SequenceHandle AppendCallback(TweenCallback fn);
    // Runs when the sequence passes `atTime` (going forwards, or backwards in yoyo loops).
    SequenceHandle InsertCallback(float atTime, TweenCallback fn);

protected:
    bool Startup() override;
    void Apply(int loop, double pos, bool callbacks) override;
    void BeginLoop(int loop) override;
    void ReleasePayload() override;
    void ForEachChild(const std::function<void(Tweener&)>& fn) override;
    void OnKilled() override;

private:
    struct Item {
        double start = 0;
        double end = 0;
        TweenHandle tween;   // or
        TweenCallback call;  // a callback at `start`
    };

    SequenceHandle SelfSeq() { return std::static_pointer_cast<Sequence>(Self()); }
    bool CanChange() const;
    void Place(const TweenHandle& tween, double at);
    void AddItem(Item item);
    void Shift(double by);
    // Brings every item between the two sequence times up to `to`.
    void Sweep(double from, double to, bool callbacks);

    std::vector<Item> items_;  // by start time, then in the order added
    double lastStart_ = 0;
    double position_ = 0;  // sequence time written last
    bool fresh_ = true;    // the next forward sweep includes its starting instant
};

}  // namespace engine
