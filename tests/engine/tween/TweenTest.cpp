/*
 * Plays single tweens on the headless game loop and checks their values, callbacks and lifetime. A
 * tween is made through the Tween functions, shaped by chained setters, advanced by stepping
 * frames, and dropped from the active set when it ends or is killed; the handle stays valid and
 * reports it as inactive. Basic playback comes first, then control by handle, id and target, bad
 * input, and callbacks that change tweens during an update. Rotation modes, shakes and punches
 * close the file, with paths checked against their bounds.
 */
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "engine/loop/GameLoop.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

// Allows for rounding over many frame steps; end values are mostly compared exactly, because the
// last step must land on the end itself.
constexpr float kTol = 1e-3f;

TEST_F(TweenTest, MovesOverItsDurationAndGoesAwayAtTheEnd) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({1, 0, 0});
    TweenHandle h = Tween::LocalMove(t, {3, 4, 0}, 0.5f)->SetEase(Ease::Linear);
    // Fifteen of the thirty frames in half a second, so the position is midway between (1, 0, 0)
    // and (3, 4, 0).
    Frames(15);
    EXPECT_TRUE(Vector3::Approximately(t->localPosition(), {2, 2, 0}, kTol)) << t->localPosition();
    EXPECT_TRUE(h->IsPlaying());
    EXPECT_EQ(Tween::TotalPlaying(), 1);
    Frames(15);
    EXPECT_EQ(t->localPosition(), Vector3(3, 4, 0));
    // The shared handle keeps the object alive, but the tween no longer counts as active or
    // playing.
    EXPECT_FALSE(h->IsActive());
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    float a = 0, b = 0;
    Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    // The default is taken when a tween is made, so the change affects b and leaves a on OutQuad:
    // 0.75 against 0.25 at the middle.
    Tween::SetDefaultEase(Ease::InQuad);
    Tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    Seconds(0.5);
    EXPECT_NEAR(a, 0.75f, kTol);
    EXPECT_NEAR(b, 0.25f, kTol);
}

TEST_F(TweenTest, CurveEaseFollowsTheCurve) {
    float v = 0;
    // The curve replaces the eased progress, so its last key decides where the tween ends. This
    // one returns to 0, and the value finishes at its start, not at 10.
    AnimationCurve up{Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)};
    Value(v, 10, 1)->SetEase(up);
    Seconds(0.5);
    EXPECT_NEAR(v, 10, kTol);
    Seconds(0.5);
    EXPECT_NEAR(v, 0, kTol);

    Log::Capture log;
    float w = 0;
    // A curve without keys would evaluate to 0 throughout and freeze the value, so it is turned
    // down with a warning.
    Value(w, 10, 1)->SetEase(AnimationCurve{});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no keys"));
    Seconds(0.25);
    EXPECT_NEAR(w, 2.5f, kTol);  // linear instead
}

// The time in "at" counts from the start; rows with 4 lie a second or more past the last loop and
// check the resting value.
struct LoopRow {
    LoopType type;
    int loops;
    double at;
    float expected;
};

TEST_F(TweenTest, LoopsOfEachKind) {
    // 0 -> 10 over 1 s, linear.
    const LoopRow rows[] = {
        {LoopType::Restart, 3, 0.5, 5},       {LoopType::Restart, 3, 1.5, 5},
        {LoopType::Restart, 3, 2.25, 2.5f},   {LoopType::Restart, 3, 4, 10},
        {LoopType::Yoyo, 3, 0.5, 5},          {LoopType::Yoyo, 3, 1.25, 7.5f},
        {LoopType::Yoyo, 3, 2.5, 5},          {LoopType::Yoyo, 3, 4, 10},
        {LoopType::Yoyo, 2, 4, 0},            {LoopType::Incremental, 3, 0.5, 5},
        {LoopType::Incremental, 3, 1.5, 15},  {LoopType::Incremental, 3, 2.25, 22.5f},
        {LoopType::Incremental, 3, 4, 30},
    };
    // At 1.25 the second Yoyo loop runs backwards: 10 - 2.5 = 7.5. Incremental adds the full
    // distance for each finished loop: at 2.25 that is 2 * 10 + 2.5 = 22.5. Two Yoyo loops rest at
    // 0, three at 10.
    for (const LoopRow& r : rows) {
        // Clears the tweens and so keeps the rows independent of each other.
        engine::GameLoop::ResetAll();
        float v = 0;
        Value(v, 10, 1)->SetLoops(r.loops, r.type);
        Seconds(r.at);
        EXPECT_NEAR(v, r.expected, kTol) << "loop type " << static_cast<int>(r.type) << " x" << r.loops
                                          << " at " << r.at;
    }
}

TEST_F(TweenTest, CallbacksRunInOrderAndCompleteOnceAfterTheLastLoop) {
    float v = 0;
    float atComplete = -1;
    Value(v, 10, 0.5f)
        ->SetLoops(3, LoopType::Yoyo)
        ->SetDelay(0.25f)
        ->OnStart(Note("start"))
        ->OnStepComplete(Note("step"))
        ->OnComplete([&] {
            events.push_back("complete");
            // Records the value seen inside the callback: the final value must be written before
            // on-complete runs. An odd number of Yoyo loops ends at the far side, 10.
            atComplete = v;
        })
        ->OnKill(Note("kill"));
    Seconds(0.2);
    EXPECT_TRUE(events.empty());  // still in its delay
    // The run needs 0.25 + 3 * 0.5 = 1.75 s. The last loop reports its step too, ahead of the
    // completion, and the automatic removal then runs on-kill.
    Seconds(3);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "step", "step", "complete", "kill"}));
    EXPECT_EQ(atComplete, 10);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    float v = 0;
    int steps = 0, completes = 0, kills = 0;
    TweenHandle h = Value(v, 1, 0.5f)
                        ->SetLoops(-1, LoopType::Yoyo)
                        ->OnStepComplete([&] { ++steps; })
                        ->OnComplete([&] { ++completes; })
                        ->OnKill([&] { ++kills; });
    // Twenty loops of 0.5 s take 10 s; the extra 0.1 keeps the count clear of rounding at a loop
    // boundary.
    Seconds(10.1);
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(h->IsPlaying());
    // An endless tween has no finite length, so code that divides by the duration must expect
    // infinity.
    EXPECT_TRUE(std::isinf(h->Duration()));
    h->Kill();
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(h->IsActive());
}

TEST_F(TweenTest, RelativeEndIsAddedToTheValueReadAfterTheDelay) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({1, 0, 0});
    // The start is read when the delay ends, so the goal becomes 5 + 2 = 7. Had it been read at
    // creation, the tween would jump back towards 1 and end at 3.
    Tween::LocalMoveX(t, 2, 0.5f)->SetRelative()->SetDelay(0.5f)->SetEase(Ease::Linear);
    Seconds(0.25);
    t->SetLocalPosition({5, 0, 0});  // moved by something else while the tween waits
    Seconds(0.15);
    EXPECT_EQ(t->localPosition().x, 5);  // nothing written during the delay
    Seconds(0.35);                       // 0.25 s into the movement
    // Halfway through the 0.5 s move from 5 to 7.
    EXPECT_NEAR(t->localPosition().x, 6, kTol);
    Seconds(0.5);
    EXPECT_NEAR(t->localPosition().x, 7, kTol);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    float scaled = 0, unscaled = 0;
    Value(scaled, 1, 0.5f);
    Value(unscaled, 1, 0.5f)->SetUpdate(true);
    Time::SetTimeScale(0);
    Seconds(0.25);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, kTol);
    Seconds(0.5);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    // Half a second at half speed is 0.25 s of tween time, half of its length. The earlier frames
    // at scale 0 must have added nothing.
    Time::SetTimeScale(0.5f);
    Seconds(0.5);
    EXPECT_NEAR(scaled, 0.5f, kTol);
}

TEST_F(TweenTest, KillStopsWithoutCompleting) {
    float v = 0;
    int completes = 0, kills = 0;
    TweenHandle h = Value(v, 10, 1)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
    Seconds(0.25);
    h->Kill();
    Seconds(1);
    EXPECT_NEAR(v, 2.5f, kTol);  // stays where it was
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    h->Kill();  // a second kill does nothing
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    float v = 0;
    int completes = 0;
    TweenHandle h = Value(v, 10, 1)->SetLoops(2, LoopType::Yoyo)->OnComplete([&] { ++completes; });
    Seconds(0.25);
    // The flag completes the tween before removing it: the value goes to the end of the last loop
    // and on-complete runs once.
    h->Kill(true);
    EXPECT_EQ(v, 0);  // two yoyo loops end where they began
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h->IsActive());
}

TEST_F(TweenTest, KillByIdAndByTarget) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    // Move and scale take their transform as target without being told, which is why both are
    // found by the kill below. An id has to be set.
    TweenHandle moveA = Tween::LocalMove(a, {1, 0, 0}, 1);
    TweenHandle scaleA = Tween::Scale(a, 2.0f, 1);
    TweenHandle moveB = Tween::LocalMove(b, {1, 0, 0}, 1)->SetId("show");
    float v = 0;
    // Three kinds of key are in play: objects, integers and text. The two tweens on v differ just
    // in the type of their id.
    TweenHandle byInt = Value(v, 1, 1)->SetId(7);
    TweenHandle byText = Value(v, 1, 1)->SetId("7");

    EXPECT_EQ(Tween::Kill(a), 2);
    EXPECT_FALSE(moveA->IsActive());
    EXPECT_FALSE(scaleA->IsActive());
    EXPECT_TRUE(moveB->IsActive());

    EXPECT_EQ(Tween::Kill("hide"), 0);
    EXPECT_EQ(Tween::Kill("show"), 1);
    EXPECT_FALSE(moveB->IsActive());

    EXPECT_EQ(Tween::Kill(7), 1);  // an integer id never matches a text id
    EXPECT_FALSE(byInt->IsActive());
    EXPECT_TRUE(byText->IsActive());
    // The tween with the text id is the one left.
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

// Kill by target reaches exactly the tweens whose target is that object at the time of the call,
// wherever they sit and however they were started.
TEST_F(TweenTest, KillByTargetReachesExactlyThatTargetsTweens) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    float v = 0, w = 0;
    TweenHandle plain = Tween::LocalMove(a, {1, 0, 0}, 1);
    TweenHandle other = Tween::LocalMove(b, {1, 0, 0}, 1);
    // Started by another tween's on-complete, in the frame the kill follows.
    TweenHandle fromCallback;
    // 0.01 s is less than a frame, so this tween completes in the first one and starts the next
    // from inside the update. It is gone before the kill and is not counted.
    Value(w, 1, 0.01f)->SetTarget(b)->OnComplete([&] { fromCallback = Value(v, 5, 1)->SetTarget(a); });
    // Both complete in that frame: one stays (no auto-kill), the other is gone already.
    TweenHandle keptComplete = Value(v, 1, 0.01f)->SetTarget(a)->SetAutoKill(false);
    TweenHandle goneComplete = Value(v, 1, 0.01f)->SetTarget(a);
    // Nested: a sequence of another target holding one of a's; a sequence of a's own.
    TweenHandle nested = Tween::Scale(a, 2.0f, 1);
    SequenceHandle outerSeq = Tween::Sequence();
    outerSeq->SetTarget(b);
    // Append hands the tween over but leaves its target alone, so it can still be found under a
    // while its sequence belongs to b.
    outerSeq->Append(nested)->Append(Value(w, 2, 1));
    SequenceHandle ownSeq = Tween::Sequence();
    ownSeq->SetTarget(a);
    TweenHandle insideOwn = Value(w, 3, 1)->SetTarget(a);
    // Child and sequence share a target here; the kill must count them once, not twice.
    ownSeq->Append(insideOwn);
    // Targets changed after the start count as they stand.
    TweenHandle movedAway = Value(v, 1, 1)->SetTarget(a)->SetTarget(b);
    // Each SetTarget replaces the one before, so the last call decides which kill applies.
    TweenHandle movedIn = Value(v, 1, 1)->SetTarget(b)->SetTarget(a);
    // Started from an on-kill while the kill runs: that kill does not reach it.
    TweenHandle duringKill;
    // The kill must work on the set of tweens found when it was called. Following new ones as they
    // appear could keep it going for as long as callbacks start more.
    TweenHandle killedStarter = Value(v, 1, 1)->SetTarget(a)->OnKill([&] { duringKill = Value(w, 1, 1)->SetTarget(a); });

    // Exactly one frame, enough to finish the short tweens and leave the one-second tweens
    // running. The assertions check that setup before the count is tested.
    Frames(1);
    ASSERT_TRUE(fromCallback && fromCallback->IsActive());
    ASSERT_TRUE(keptComplete->IsActive() && keptComplete->IsComplete());
    ASSERT_FALSE(goneComplete->IsActive());

    // plain, fromCallback, keptComplete, nested, ownSeq (one for it and its child), movedIn, killedStarter
    EXPECT_EQ(Tween::Kill(a), 7);
    // The sequence handle is converted by hand because a braced list needs one element type.
    for (const TweenHandle& gone : {plain, fromCallback, keptComplete, nested, TweenHandle(ownSeq), insideOwn, movedIn,
                                    killedStarter})
        EXPECT_FALSE(gone->IsActive());
    for (const TweenHandle& kept : {other, TweenHandle(outerSeq), movedAway}) EXPECT_TRUE(kept->IsActive());
    ASSERT_TRUE(duringKill);
    EXPECT_TRUE(duringKill->IsActive());
    EXPECT_TRUE(Tween::IsTweening(a));
    // The tween started during the first kill is an ordinary one now and is found by the next.
    EXPECT_EQ(Tween::Kill(a), 1);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_EQ(Tween::Kill(a), 0);
    // The outer sequence survived the loss of its first child and still counts as one. Completing
    // the tweens on the way out must leave nothing playing.
    EXPECT_EQ(Tween::Kill(b, true), 3);  // other, outerSeq, movedAway
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

// The index of tweens by target lets go of tweens that end, are killed or change target.
TEST_F(TweenTest, TargetIndexHoldsOnlyLiveTweens) {
    Transform* t = MakeTransform();
    const uint64_t id = t->GetInstanceID();
    // The index is checked directly on the manager, because an entry left behind for an ended
    // tween would not show in any value or count of playing tweens.
    TweenManager& manager = TweenManager::Get();
    TweenHandle ends = Tween::LocalMove(t, {1, 0, 0}, 0.1f);
    TweenHandle killed = Tween::Scale(t, 2.0f, 1);
    TweenHandle moved = Tween::LocalMoveY(t, 1, 1);
    {
        float v = 0;
        // Built directly, so nothing but the local handle owns it. SetTarget alone puts it in the
        // index, hence four entries, and its destruction at the end of the block has to take it
        // out again.
        TweenHandle dropped = std::make_shared<ValueTween<float>>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
        dropped->SetTarget(t);  // never started, then let go
        EXPECT_EQ(manager.IndexedFor(id), 4u);
    }
    EXPECT_EQ(manager.IndexedFor(id), 3u);
    killed->Kill();
    // Clearing the target removes the index entry while the tween itself plays on.
    moved->SetTarget(nullptr);
    EXPECT_EQ(manager.IndexedFor(id), 1u);
    // The remaining tween lasts 0.1 s and leaves the index by ending on its own.
    Seconds(0.2);
    EXPECT_EQ(manager.IndexedFor(id), 0u);
    Tween::LocalMove(t, {2, 0, 0}, 1);
    // A reset must empty the index along with the tweens, or the next run would find stale
    // entries.
    GameLoop::ResetAll();
    EXPECT_EQ(manager.IndexedFor(id), 0u);
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
    Transform* t = MakeTransform();
    int completes = 0, kills = 0;
    TweenHandle h = Tween::LocalMove(t, {5, 0, 0}, 1)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
    float v = 0;
    // The getter and setter know nothing of the object. SetTarget ties the tween to the object's
    // life, so it has to stop too.
    TweenHandle generic = Value(v, 1, 1)->SetTarget(t->gameObject());
    Seconds(0.25);
    // Capturing starts before the object is destroyed, so that any complaint from the following
    // frames is counted.
    Log::Capture log;
    Destroy(t->gameObject());
    Frames(2);
    Seconds(1);
    EXPECT_FALSE(h->IsActive());
    EXPECT_FALSE(generic->IsActive());
    EXPECT_EQ(completes, 0);
    // Losing the target counts as a kill: on-kill runs once and on-complete not at all.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(TweenTest, TweensOnOnePropertyRunSideBySideAndTheLaterOneWins) {
    Transform* t = MakeTransform();
    // A new tween does not replace one already running on the same property. Both write x in each
    // frame, in the order they were started, so the second overwrites the first.
    TweenHandle first = Tween::LocalMoveX(t, 10, 1)->SetEase(Ease::Linear);
    TweenHandle second = Tween::LocalMoveX(t, -10, 1)->SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // Each works from its own start value and not from the other's result: at 0.5 the first writes
    // 5 and the second then -5.
    EXPECT_LT(t->localPosition().x, 0);
    Seconds(0.5);
    EXPECT_EQ(t->localPosition().x, -10);
}

TEST_F(TweenTest, PauseGotoRewindRestart) {
    float v = 0;
    int starts = 0;
    // Auto-kill is off because the tween is used again after it has completed; otherwise Restart
    // would find it inactive.
    TweenHandle h = Value(v, 10, 1)->SetAutoKill(false)->SetDelay(0.5f)->OnStart([&] { ++starts; });
    Seconds(0.75);
    EXPECT_NEAR(v, 2.5f, kTol);
    h->Pause();
    Seconds(0.5);
    EXPECT_NEAR(v, 2.5f, kTol);
    EXPECT_FALSE(h->IsPlaying());
    // Elapsed leaves the delay out: 0.75 s have passed, 0.25 s of them in motion.
    EXPECT_NEAR(h->Elapsed(), 0.25f, kTol);
    h->Play();
    Seconds(0.25);
    EXPECT_NEAR(v, 5, kTol);

    // Goto counts from the end of the delay and leaves the tween paused, even though it was
    // playing.
    h->Goto(0.75f);
    EXPECT_NEAR(v, 7.5f, kTol);
    EXPECT_FALSE(h->IsPlaying());
    // Rewind writes the start value and also stays paused, so the next half second changes
    // nothing.
    h->Rewind();
    EXPECT_EQ(v, 0);
    Seconds(0.5);
    EXPECT_EQ(v, 0);

    h->Restart();
    // Restart plays the delay of 0.5 again and reports a second start, leaving 0.25 s of motion.
    Seconds(0.75);  // through the delay again
    EXPECT_NEAR(v, 2.5f, kTol);
    EXPECT_EQ(starts, 2);
    Seconds(1);
    EXPECT_EQ(v, 10);
    EXPECT_TRUE(h->IsComplete());
    EXPECT_TRUE(h->IsActive());  // auto-kill off
    // With false the delay is skipped, so half a second is half the movement.
    h->Restart(false);
    Seconds(0.5);
    EXPECT_NEAR(v, 5, kTol);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOfTheLastLoop) {
    float v = 0;
    int completes = 0, steps = 0;
    TweenHandle h = Value(v, 10, 1)
                        ->SetLoops(3, LoopType::Incremental)
                        ->OnStepComplete([&] { ++steps; })
                        ->OnComplete([&] { ++completes; });
    Seconds(0.5);
    // Loops jumped over are still reported: the step count reaches 3 although the first loop was
    // not yet finished. The value includes the increments of all three, 3 * 10.
    h->Complete();
    EXPECT_EQ(v, 30);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h->IsActive());

    float w = 0;
    TweenHandle endless = Value(w, 10, 1)->SetLoops(-1)->OnComplete([&] { ++completes; });
    // Halfway through the second loop. An endless tween has no last loop, so the current one
    // serves as the end; the completion counter is shared with the tween above, hence 2.
    Seconds(1.5);
    endless->Complete();  // asked for: ends the loop being played
    EXPECT_EQ(w, 10);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, FromJumpsAtOnceAndPlaysBackToTheCurrentValue) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({5, 0, 0});
    // From swaps the direction: the given value 0 becomes the start and the current 5 the goal.
    // The jump is written inside the call, before the delay has passed, so nothing shows the old
    // position meanwhile.
    Tween::LocalMoveX(t, 0, 1)->SetDelay(0.5f)->SetEase(Ease::Linear)->From();
    EXPECT_EQ(t->localPosition().x, 0);
    // One second minus the delay of 0.5 is half of the way from 0 back to 5.
    Seconds(1);
    EXPECT_NEAR(t->localPosition().x, 2.5f, kTol);
    Seconds(0.5);
    EXPECT_EQ(t->localPosition().x, 5);

    Transform* r = MakeTransform();
    r->SetLocalPosition({5, 0, 0});
    // With a relative end the tween starts from 5 + 3 = 8. SetRelative comes before From, because
    // From writes its jump at once and needs the offset by then.
    Tween::LocalMoveX(r, 3, 1)->SetEase(Ease::Linear)->SetRelative()->From();
    EXPECT_EQ(r->localPosition().x, 8);
    Seconds(1);
    EXPECT_EQ(r->localPosition().x, 5);
}

TEST_F(TweenTest, BadTimesAndValuesGiveNeutralResults) {
    Log::Capture log;
    float v = 0;
    int completes = 0;
    // A zero duration still goes through the loop: the value arrives and on-complete runs in the
    // first frame, not inside the call.
    Value(v, 4, 0)->OnComplete([&] { ++completes; });
    float w = 0;
    // Both bad numbers count as 0, which is why w has arrived after a single frame.
    Value(w, 4, NAN)->SetDelay(-1);
    float x = 1;
    // A goal that is not a number would spread to the animated value with the first write, so x
    // has to stay at 1.
    Value(x, NAN, 1);
    float y = 0;
    // Looping over zero length without end would never let a frame finish.
    Value(y, 1, 0)->SetLoops(-1);  // endless loops of nothing play once
    Frames(1);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(w, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "duration must be a finite number"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "delay must be a finite number"));
    Seconds(1);
    EXPECT_EQ(x, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "end value is not a number"));
    EXPECT_EQ(y, 1);
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

TEST_F(TweenTest, MissingTargetGivesAHandleThatDoesNothing) {
    Log::Capture log;
    // The result is an inactive handle and not null, so a chain of setters after a failed creation
    // needs no check. Complete and Restart on it must do nothing as well.
    TweenHandle h = Tween::LocalMove(nullptr, {1, 1, 1}, 1)->SetDelay(1)->SetLoops(2)->SetId("x");
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->IsActive());
    h->Complete();
    h->Restart();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LocalMove has nothing to animate"));
    EXPECT_EQ(Tween::TotalPlaying(), 0);
    // A missing setter is handled the same way as a missing target.
    TweenHandle noSetter = Tween::To(std::function<float()>([] { return 0.0f; }), nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(noSetter->IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensDuringThePass) {
    float a = 0, b = 0, c = 0;
    // Declared before it is assigned so that the callback can capture it by reference; by the time
    // the callback runs in a later frame, the handle is set.
    TweenHandle self;
    // Tweens are removed and added while the manager is walking over them, so that walk must cope
    // with both.
    self = Value(a, 1, 1)->OnUpdate([&] {
        self->Kill();  // its own tween, mid-update
        Value(c, 1, 0.5f);
    });
    // Runs in the same pass as the callback above, after it, and also ends the tween it belongs
    // to.
    Value(b, 1, 1)->OnUpdate([&] { Tween::KillAll(); });
    Frames(1);
    EXPECT_FALSE(self->IsActive());
    EXPECT_EQ(c, 0);  // made during the pass, killed by KillAll in the same pass
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedNotPassedOn) {
    Log::Capture log;
    float v = 0;
    int kills = 0;
    // The exception must stop at the callback. The final value is already written, and the removal
    // with its on-kill still has to follow.
    Value(v, 1, 0.1f)->OnComplete([] { throw std::runtime_error("boom"); })->OnKill([&] { ++kills; });
    Seconds(0.2);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(TweenTest, ResetDropsEverythingWithoutCallbacks) {
    float v = 0;
    int kills = 0;
    Value(v, 1, 1)->OnKill([&] { ++kills; });
    // The second tween sits in a sequence, so the reset has to stay silent at both levels.
    // Ordinary kills do run these callbacks, as the tests above show.
    Tween::Sequence()->Append(Value(v, 2, 1)->OnKill([&] { ++kills; }));
    engine::GameLoop::ResetAll();
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(Tween::TotalPlaying(), 0);
    // Checks the manager's own count as well, since a tween that is held but not playing would
    // escape TotalPlaying.
    EXPECT_EQ(TweenManager::Get().Count(), 0u);
}

TEST_F(TweenTest, IsTweeningByIdAndTarget) {
    Transform* t = MakeTransform();
    TweenHandle h = Tween::Scale(t, 2.0f, 1)->SetId("grow");
    EXPECT_TRUE(Tween::IsTweening(t));
    EXPECT_TRUE(Tween::IsTweening("grow"));
    EXPECT_FALSE(Tween::IsTweening("shrink"));
    // Pause returns how many tweens it reached. A paused tween does not count as tweening unless
    // the second argument is true.
    EXPECT_EQ(Tween::Pause("grow"), 1);
    EXPECT_FALSE(Tween::IsTweening(t));
    EXPECT_TRUE(Tween::IsTweening(t, true));
    Tween::Play(t);
    Seconds(1);
    EXPECT_FALSE(Tween::IsTweening(t));
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

// ---- rotation ----

TEST_F(TweenTest, FastRotationTurnsTheShortWay) {
    Transform* t = MakeTransform();
    // From 0 to 270 the short way is -90, so halfway is -45, read back as 315.
    Tween::LocalRotate(t, {0, 0, 270}, 1)->SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(t->localEulerAngles().z, 315, 0.05f);  // -45, not 135
    Seconds(0.5);
    EXPECT_TRUE(Quaternion::Approximately(t->localRotation(), Quaternion::Euler(0, 0, 270)));

    Transform* r = MakeTransform();
    r->SetLocalEulerAngles({0, 0, 10});
    // The relative end adds to the starting angle: 10 + 30 = 40.
    Tween::LocalRotate(r, {0, 0, 30}, 1)->SetRelative();
    Seconds(1);
    EXPECT_NEAR(r->localEulerAngles().z, 40, 0.05f);
}

TEST_F(TweenTest, BeyondThreeSixtyTurnsAllTheWay) {
    Transform* t = MakeTransform();
    // 720 degrees in 2 s is 90 every quarter second. The samples fall at 0.25, 0.75, 1.25 and 1.75
    // s, and the second step in the loop moves on to the next one.
    Tween::LocalRotate(t, {0, 0, 720}, 2, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
    // The shortest way from 0 to 720 would not turn at all.
    const float quarters[] = {90, 270, 450, 630};
    for (float z : quarters) {
        Seconds(0.25);
        EXPECT_TRUE(Quaternion::Approximately(t->localRotation(), Quaternion::Euler(0, 0, z), 0.05f)) << z;
        Seconds(0.25);
    }
}

TEST_F(TweenTest, AxisAddRotatesOnTopOfOtherTurns) {
    Transform* t = MakeTransform();
    // A tilted start separates the two ways of adding a turn: multiplying on the right turns about
    // the object's own axes, on the left about the fixed ones.
    const Quaternion start = Quaternion::Euler(90, 0, 0);
    t->SetLocalRotation(start);
    Tween::LocalRotate(t, {0, 180, 0}, 1, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(Quaternion::Approximately(t->localRotation(), start * Quaternion::Euler(0, 90, 0), 0.05f));
    // The tween adds its share of the turn to the rotation it finds in each frame instead of
    // writing an absolute one. A turn made by other code is therefore kept, and the remaining 90
    // degrees go on top of it.
    t->Rotate(Vector3(0, 0, 30), Space::World);  // something else turns it too
    const Quaternion turned = t->localRotation();
    Seconds(0.5);
    EXPECT_TRUE(Quaternion::Approximately(t->localRotation(), turned * Quaternion::Euler(0, 90, 0), 0.05f));
}

// ---- shakes and punches ----

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndReturns) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({1, 1, 1});
    // Strength is given per axis, and 0 for z must leave z exactly where it was, not just close to
    // it.
    Tween::ShakePosition(t, 1, Vector3(1, 2, 0), 10, 90);
    float widest = 0;
    // Sixty frames are the whole second, so the last pass also sees the return to the start.
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        Vector3 off = t->localPosition() - Vector3(1, 1, 1);
        EXPECT_LE(std::fabs(off.x), 1 + 1e-4f);
        EXPECT_LE(std::fabs(off.y), 2 + 1e-4f);
        EXPECT_EQ(off.z, 0);
        widest = std::max(widest, off.magnitude());
        // Ten points; the last swing starts from 1/9 of the strength.
        if (frame > 54) {
            EXPECT_LE(off.magnitude(), Vector3(1, 2, 0).magnitude() / 9 + 1e-4f) << frame;
        }
    }
    // Without this a shake that did not move at all would pass the upper bounds.
    EXPECT_GT(widest, 0.3f);
    EXPECT_EQ(t->localPosition(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, ShakesRepeatWithTheSameRandomSeed) {
    auto path = [this] {
        // The seed is set again and a new transform made for each run, so both begin from the same
        // state. Random numbers drawn by anything else in between would break the match.
        Random::InitState(42);
        Transform* t = MakeTransform();
        // The last argument turns the fade off; even so the rotation has to be back at the start
        // when the time is up.
        Tween::ShakeRotation(t, 0.5f, 30, 20, 60, false);
        std::vector<Quaternion> seen;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            seen.push_back(t->localRotation());
        }
        EXPECT_TRUE(Quaternion::Approximately(t->localRotation(), Quaternion::identity()));
        return seen;
    };
    std::vector<Quaternion> first = path();
    std::vector<Quaternion> second = path();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact equality is fair, because the same seed and the same frame steps must repeat the
        // same arithmetic.
        EXPECT_EQ(first[i], second[i]) << i;
    }
}

TEST_F(TweenTest, PunchScaleSwingsThroughTheStartAndSettles) {
    Transform* t = MakeTransform();
    // The two punches differ in the last argument, the elasticity: 1 lets the swing go past the
    // start to the other side, 0 keeps it on the side of the punch.
    Tween::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1, 10, 1);
    Transform* stiff = MakeTransform();
    Tween::PunchScale(stiff, {0.5f, 0.5f, 0.5f}, 1, 10, 0);
    // These starting values lie outside the range the scale can reach, so the first frame replaces
    // them.
    float most = 0, least = 10, stiffLeast = 10;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        most = std::max(most, t->localScale().x);
        least = std::min(least, t->localScale().x);
        stiffLeast = std::min(stiffLeast, stiff->localScale().x);
    }
    // The peak is the start plus the punch, 1 + 0.5; the lower limit on the next line makes sure
    // that the punch nearly gets there.
    EXPECT_LE(most, 1.5f + 1e-4f);
    EXPECT_GT(most, 1.4f);
    EXPECT_LT(least, 0.7f);            // swings back past the start
    EXPECT_GE(stiffLeast, 1 - 1e-4f);  // no elasticity: never below the start
    EXPECT_EQ(t->localScale(), Vector3::one());
}

TEST_F(TweenTest, ShakePathsAreBoundedForSillySettings) {
    // Duration times vibration would ask for a million million points, so the count is capped at
    // 10000. Zero, negative or NaN settings still give 2 points, enough for a path with a
    // beginning and an end.
    EXPECT_EQ(ShakeTween::ShakePath(1e9f, Vector3::one(), 1000, 90, true).size(), 10000u);
    EXPECT_EQ(ShakeTween::ShakePath(0, Vector3::one(), -5, NAN, true).size(), 2u);
    Log::Capture log;
    // A punch that is not a number gives a path that stays at rest. NaN never equals anything, so
    // one left in a point would fail the comparison below.
    auto still = ShakeTween::PunchPath(1, Vector3(NAN, 0, 0), 10, 1);
    for (const Vector3& p : still) {
        EXPECT_EQ(p, Vector3::zero());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "punch is not a number"));
}

}  // namespace
