/*
 * Plays sequences and delayed calls on the headless game loop, stepping simulated time and
 * checking values, callback times and counts. A sequence is laid out first, with tweens, intervals
 * and callbacks placed on its timeline; from its first frame on it is the one that advances them,
 * and its contents are closed. The tests then cover looping, killing, nesting, jumping and refused
 * additions under that rule. Delayed calls come last and use the same handles, ids and loops as
 * tweens.
 */
#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

// Allows for rounding gathered over many frame steps; values at the end of a tween are mostly
// compared exactly.
constexpr float kSequenceTol = 1e-3f;
// A callback runs in the frame that reaches its time, so the time it sees may be up to one frame
// off.
constexpr float kFrame = 1.0f / 60;

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacksOnOneTimeline) {
    Transform* t = MakeTransform();
    float calledAt = -1, doneAt = -1;
    SequenceHandle seq = Tween::Sequence();
    // Append places a tween at the end of everything so far, Join at the start of the tween
    // appended last. The second Append therefore starts at 1, where the longer scale ends, not at
    // 0.5. Insert uses an absolute time and moves nothing else.
    seq->Append(Tween::LocalMoveX(t, 1, 0.5f)->SetEase(Ease::Linear))      // 0 .. 0.5
        ->Join(Tween::Scale(t, 2.0f, 1)->SetEase(Ease::Linear))            // 0 .. 1
        ->Append(Tween::LocalMoveY(t, 1, 0.5f)->SetEase(Ease::Linear))     // 1 .. 1.5
        ->AppendInterval(0.25f)                                            // .. 1.75
        ->AppendCallback([&] { calledAt = Time::time(); })                 // 1.75
        ->Insert(0.25f, Tween::LocalMoveZ(t, 1, 0.5f)->SetEase(Ease::Linear));  // 0.25 .. 0.75
    seq->OnComplete([&] { doneAt = Time::time(); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.75f);
    EXPECT_EQ(Tween::TotalPlaying(), 1);  // the sequence alone: it drives the rest

    // At 0.5 the x move has ended, the scale is halfway from 1 to 2, and z is 0.25 s into its 0.5
    // s.
    Seconds(0.5);
    EXPECT_TRUE(Vector3::Approximately(t->localPosition(), {1, 0, 0.5f}, kSequenceTol)) << t->localPosition();
    EXPECT_NEAR(t->localScale().x, 1.5f, kSequenceTol);
    Seconds(0.75);
    EXPECT_TRUE(Vector3::Approximately(t->localPosition(), {1, 0.5f, 1}, kSequenceTol)) << t->localPosition();
    EXPECT_EQ(t->localScale().x, 2);
    EXPECT_EQ(calledAt, -1);
    Seconds(0.5);
    EXPECT_NEAR(calledAt, 1.75f, kFrame);
    // The last callback sits exactly at the end of the timeline, so it and the completion fall in
    // the same frame.
    EXPECT_EQ(doneAt, calledAt);
    EXPECT_EQ(t->localPosition(), Vector3(1, 1, 1));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, PrependPushesEverythingLater) {
    float a = 0, b = 0;
    SequenceHandle seq = Tween::Sequence();
    // Each prepend shifts what is already there. The first tween moves to 0.5 for the interval,
    // then to 0.75 for b, giving b 0 .. 0.25, a gap, and a 0.75 .. 1.25.
    seq->Append(Value(a, 1, 0.5f))->PrependInterval(0.5f)->Prepend(Value(b, 1, 0.25f));
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    Seconds(0.25);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    // One second in all, 0.25 s into the tween on a.
    Seconds(0.75);
    EXPECT_NEAR(a, 0.5f, kSequenceTol);
}

TEST_F(TweenTest, InsertedCallbackRunsOnceAtItsTime) {
    float v = 0;
    std::vector<float> calls;
    // Two seconds run well past the end, so a callback that repeated after its time would be
    // counted twice.
    Tween::Sequence()->Append(Value(v, 1, 1))->InsertCallback(0.3f, [&] { calls.push_back(Time::time()); });
    Seconds(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.3f, kFrame);
}

// The value is read once after "at" seconds and again after the last loop; the call counts are
// totals for the whole run.
struct SeqLoopRow {
    LoopType type;
    int loops;
    double at;
    float valueAt;
    float valueAtEnd;
    int callsAtStart;
    int callsAtHalf;
};

TEST_F(TweenTest, SequenceLoopsReplayOrReverse) {
    // One move 0 -> 1 over 1 s, a callback at 0 and one at 0.5.
    const SeqLoopRow rows[] = {
        {LoopType::Restart, 3, 1.25, 0.25f, 1, 3, 3},
        {LoopType::Incremental, 2, 1.25, 0.25f, 1, 2, 2},  // replays like Restart
        {LoopType::Yoyo, 2, 1.5, 0.5f, 0, 2, 2},          // back through 0.5 and 0
        {LoopType::Yoyo, 3, 2.25, 0.25f, 1, 2, 3},        // the turn at 0 counts once
    };
    for (const SeqLoopRow& r : rows) {
        // Drops whatever is left from the row before, so that each row starts with an empty set of
        // tweens.
        engine::GameLoop::ResetAll();
        float v = 0;
        int atStart = 0, atHalf = 0, completes = 0;
        SequenceHandle seq = Tween::Sequence();
        seq->Append(Value(v, 1, 1))
            ->InsertCallback(0, [&] { ++atStart; })
            ->InsertCallback(0.5f, [&] { ++atHalf; });
        // With three Yoyo loops the callback at 0.5 is passed three times. The one at 0 runs at
        // the start and at the turn between loops two and three, where the end of one loop and the
        // start of the next are the same moment.
        seq->SetLoops(r.loops, r.type)->OnComplete([&] { ++completes; });
        Seconds(r.at);
        EXPECT_NEAR(v, r.valueAt, kSequenceTol) << static_cast<int>(r.type) << " x" << r.loops;
        // Brings the total to one second past the last loop, so completion and any surplus calls
        // would have shown.
        Seconds(r.loops + 1 - r.at);
        EXPECT_EQ(v, r.valueAtEnd) << static_cast<int>(r.type) << " x" << r.loops;
        EXPECT_EQ(atStart, r.callsAtStart) << static_cast<int>(r.type) << " x" << r.loops;
        EXPECT_EQ(atHalf, r.callsAtHalf) << static_cast<int>(r.type) << " x" << r.loops;
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, KillingASequenceStopsItsTweens) {
    float a = 0, b = 0;
    int kills = 0, completes = 0;
    SequenceHandle seq = Tween::Sequence();
    // The child's own callbacks are set before it is handed over and stay with it: killing the
    // sequence runs its on-kill but not its on-complete.
    seq->Append(Value(a, 1, 1)->OnKill([&] { ++kills; })->OnComplete([&] { ++completes; }))
        ->Append(Value(b, 1, 1));
    seq->SetId("intro");
    Seconds(0.5);
    // The count is of the sequence alone; the two tweens inside it are not added.
    EXPECT_EQ(Tween::Kill("intro"), 1);
    Seconds(1);
    EXPECT_NEAR(a, 0.5f, kSequenceTol);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillingOneTargetInsideASequenceLeavesTheRest) {
    Transform* left = MakeTransform("left");
    Transform* right = MakeTransform("right");
    int completes = 0;
    SequenceHandle seq = Tween::Sequence();
    seq->Append(Tween::LocalMoveX(left, 1, 1))->Join(Tween::LocalMoveX(right, 1, 1));
    seq->OnComplete([&] { ++completes; });
    Seconds(0.5);
    // Killing by target reaches into the sequence and removes just that child. The timeline keeps
    // its length, so the right tween and the completion still arrive, at 1 s.
    EXPECT_EQ(Tween::Kill(left), 1);
    const float stopped = left->localPosition().x;
    Seconds(0.6);
    EXPECT_EQ(left->localPosition().x, stopped);
    EXPECT_EQ(right->localPosition().x, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, TargetDestroyedInsideASequence) {
    Transform* doomed = MakeTransform("doomed");
    float v = 0;
    int completes = 0;
    Tween::Sequence()
        ->Append(Tween::LocalMoveX(doomed, 1, 1))
        ->Join(Value(v, 1, 1))
        ->OnComplete([&] { ++completes; });
    Seconds(0.5);
    // The tween loses its target halfway, yet the sequence must neither stop nor skip its
    // completion.
    Destroy(doomed->gameObject());
    Seconds(1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, SequenceClockRulesItsTweens) {
    float v = 0;
    // Asks for scaled time on the inner tween, which must have no effect once the sequence drives
    // it.
    TweenHandle inner = Value(v, 1, 1)->SetUpdate(false);
    SequenceHandle seq = Tween::Sequence();
    seq->Append(inner)->SetDelay(0.5f)->SetUpdate(true);
    Time::SetTimeScale(0);
    // One unscaled second minus the delay of 0.5 leaves the tween halfway, even with the time
    // scale at 0.
    Seconds(1);
    EXPECT_NEAR(v, 0.5f, kSequenceTol);  // the sequence runs unscaled, so its tween does
    seq->Pause();
    Seconds(0.5);
    EXPECT_NEAR(v, 0.5f, kSequenceTol);
    EXPECT_TRUE(inner->IsInSequence());
    inner->Pause();
    inner->Complete();  // driven by the sequence: ignored
    seq->Play();
    Seconds(0.25);
    EXPECT_NEAR(v, 0.75f, kSequenceTol);
}

TEST_F(TweenTest, NestedSequencesKeepTheirTiming) {
    float a = 0, b = 0;
    int innerCalls = 0;
    SequenceHandle inner = Tween::Sequence();
    // The inner callback sits at 0.5, where the outer sequence also starts the tween on b. Sharing
    // that moment must not run it twice.
    inner->Append(Value(a, 1, 0.5f))->AppendCallback([&] { ++innerCalls; });
    Tween::Sequence()->Append(inner)->Append(Value(b, 1, 0.5f));
    Seconds(0.75);
    EXPECT_EQ(a, 1);
    EXPECT_NEAR(b, 0.5f, kSequenceTol);
    EXPECT_EQ(innerCalls, 1);
}

TEST_F(TweenTest, CompleteAndRewindASequence) {
    Transform* t = MakeTransform();
    std::vector<std::string> calls;
    SequenceHandle seq = Tween::Sequence();
    seq->Append(Tween::LocalMoveX(t, 2, 1)->SetEase(Ease::Linear))
        ->InsertCallback(0.2f, [&] { calls.push_back("a"); })
        ->InsertCallback(0.8f, [&] { calls.push_back("b"); })
        ->AppendCallback([&] { calls.push_back("end"); });
    // Needed because the test goes on using the sequence after Complete, which would otherwise end
    // it.
    seq->SetAutoKill(false);
    Seconds(0.5);
    // Rewind and Goto move the timeline without running callbacks. "a" was recorded on the way to
    // 0.5; jumping from 0 to 0.75 passes its time again but adds no second entry.
    seq->Rewind();
    EXPECT_EQ(t->localPosition().x, 0);
    seq->Goto(0.75f);
    EXPECT_NEAR(t->localPosition().x, 1.5f, kSequenceTol);
    seq->Complete();  // the callbacks not yet passed run on the way
    EXPECT_EQ(t->localPosition().x, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "end"}));
    // A restart plays normally from 0, so "a" at 0.2 runs again within the first 0.25 s.
    seq->Restart();
    Seconds(0.25);
    EXPECT_NEAR(t->localPosition().x, 0.5f, kSequenceTol);
    EXPECT_EQ(calls.back(), "a");
}

TEST_F(TweenTest, SequenceRefusesWhatItCannotHold) {
    Log::Capture log;
    float v = 0;
    SequenceHandle other = Tween::Sequence();
    TweenHandle taken = Value(v, 1, 1);
    other->Append(taken);
    SequenceHandle seq = Tween::Sequence();
    // A tween has one owner at most. A refused Append logs an error and leaves the sequence
    // usable.
    seq->Append(taken);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already belongs to a sequence"));
    seq->Append(seq);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already belongs to a sequence") ||
                log.Contains(LogLevel::Error, "cannot contain itself"));
    seq->Append(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing tween"));
    float w = 0;
    // An endless child would give the timeline no end, so it is cut to one pass with a warning.
    // The duration of 0.5 also shows that the refused additions took up no time.
    seq->Append(Value(w, 1, 0.5f)->SetLoops(-1));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "endless loops plays once"));
    EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
    // One frame starts the sequence; from then on its contents are fixed and Append is refused.
    Frames(1);
    float late = 0;
    seq->Append(Value(late, 1, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has started"));
    Seconds(1);
    EXPECT_EQ(w, 1);
}

TEST_F(TweenTest, SequenceOfOnlyCallbacks) {
    int calls = 0;
    // Without tweens the intervals alone give the length: one callback at 0, which runs in the
    // first frame, and one at 0.5.
    Tween::Sequence()->AppendCallback([&] { ++calls; })->AppendInterval(0.5f)->AppendCallback([&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 1);
    Seconds(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

// ---- delayed calls ----

TEST_F(TweenTest, DelayedCallsOnScaledAndUnscaledTime) {
    float scaledAt = -1, unscaledAt = -1;
    // Both calls record unscaled time, since scaled time stands still while the scale is 0. The
    // scaled call waits through that frozen second and then needs its own 0.5 s, hence 1.5.
    Tween::DelayedCall(0.5f, [&] { scaledAt = Time::unscaledTime(); });
    Tween::DelayedCall(0.5f, [&] { unscaledAt = Time::unscaledTime(); }, true);
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(scaledAt, -1);
    EXPECT_NEAR(unscaledAt, 0.5f, kFrame);
    Time::SetTimeScale(1);
    Seconds(0.5);
    EXPECT_NEAR(scaledAt, 1.5f, kFrame);
}

TEST_F(TweenTest, DelayedCallNeverRunsInsideTheCall) {
    int calls = 0;
    // Even with no delay the callback waits for the next frame, so the caller can finish with the
    // returned handle first.
    Tween::DelayedCall(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DelayedCallsWithAnIdCanBeCancelled) {
    std::vector<std::string> calls;
    Tween::DelayedCall(0.3f, [&] { calls.push_back("retry1"); })->SetId("retry");
    Tween::DelayedCall(0.6f, [&] { calls.push_back("retry2"); }, true)->SetId("retry");
    Tween::DelayedCall(0.3f, [&] { calls.push_back("other"); })->SetId("other");
    Seconds(0.1);
    EXPECT_TRUE(Tween::IsTweening("retry"));
    // One kill finds both calls under the id, although one runs on scaled and the other on
    // unscaled time.
    EXPECT_EQ(Tween::Kill("retry"), 2);
    Seconds(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
}

TEST_F(TweenTest, DelayedCallWithLoopsRepeats) {
    std::vector<float> at;
    // A loop repeats the wait as well as the call, giving 0.2, 0.4 and 0.6.
    Tween::DelayedCall(0.2f, [&] { at.push_back(Time::time()); })->SetLoops(3);
    Seconds(1);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.2f, kFrame);
    EXPECT_NEAR(at[1], 0.4f, kFrame);
    EXPECT_NEAR(at[2], 0.6f, kFrame);

    Log::Capture log;
    // A missing callback gives an inactive handle, not a null pointer, so chained setters would
    // still have an object to work on.
    TweenHandle none = Tween::DelayedCall(1, nullptr);
    EXPECT_FALSE(none->IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DelayedCall has nothing"));
}

}  // namespace
