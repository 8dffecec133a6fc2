/*
 * Checks delayed calls, coroutines and fixed physics steps against scaled and unscaled time. A
 * small component counts calls and logs how far its coroutines have got, while the tests advance
 * frames and change the time scale. Waits are chosen to stop a little before and after a due time,
 * so small frame rounding does not matter.
 */
#include <string>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/time/Routine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
public:
    int ticks = 0;
    std::vector<std::string> log;
    void Tick() { ++ticks; }
    Routine Scaled(float s) {
        co_await WaitForSeconds{s};
        log.push_back("scaled");
    }
    Routine Unscaled(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("unscaled");
    }
    // Logs before the first wait as well, which shows how much runs inside StartCoroutine itself.
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame{};
        log.push_back("f1");
        co_await NextFrame{};
        log.push_back("f2");
    }
    Routine Child() {
        co_await WaitForSecondsRealtime{0.1f};
        log.push_back("child");
    }
    // Awaiting the child suspends this routine until the child has ended; the child is not started
    // separately.
    Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    // Invoke finds methods by name through this table. The coroutines are not listed because the
    // tests call them directly.
    static void Reflect(TypeInfo<Ticker>& t) { t.method("Tick", &Ticker::Tick); }
};

class TimeTest : public enginetest::EngineTest {
protected:
    Ticker* MakeTicker() { return GameObject::Create("ticker")->AddComponent<Ticker>(); }
};

// 0.4 seconds pass, then two frozen seconds that must not count, then 0.2 more. The call is due at
// 0.5 scaled seconds, so it fires in the last stretch and is then no longer pending.
TEST_F(TimeTest, InvokeRunsOnScaledTimeAndStopsAtScaleZero) {
    Ticker* t = MakeTicker();
    t->Invoke("Tick", 0.5f);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    Seconds(0.4);
    EXPECT_EQ(t->ticks, 0);
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(t->ticks, 0);  // frozen time never reaches the delay
    Time::SetTimeScale(1);
    Seconds(0.2);
    EXPECT_EQ(t->ticks, 1);
    EXPECT_FALSE(t->IsInvoking());
}

// The fourth call would be due at 0.85, after the cancellation.
TEST_F(TimeTest, InvokeRepeatingAndCancel) {
    Ticker* t = MakeTicker();
    t->InvokeRepeating("Tick", 0.1f, 0.25f);
    Seconds(0.62);  // 0.1, 0.35, 0.6
    EXPECT_EQ(t->ticks, 3);
    t->CancelInvoke("Tick");
    Seconds(1);
    EXPECT_EQ(t->ticks, 3);
}

TEST_F(TimeTest, InvokeOfMissingMethodLogsAndDestroyedOwnerIsSkipped) {
    Ticker* t = MakeTicker();
    Log::Capture cap;
    t->Invoke("Nope", 0);
    Frames(1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Trying to Invoke method: Ticker.Nope couldn't be called."));
    t->Invoke("Tick", 0.1f);
    // Destroys the owner while its call is still 0.1 seconds away.
    Destroy(t->gameObject());
    Seconds(0.5);  // nothing to call, nothing crashes
}

// While the scale is 0 the real-time wait ends between 0.45 and 0.55 seconds, but the scaled one
// makes no progress. It needs its full 0.5 seconds after the scale returns to 1.
TEST_F(TimeTest, RoutinesWaitOnScaledOrRealTime) {
    Ticker* t = MakeTicker();
    Time::SetTimeScale(0);
    t->StartCoroutine(t->Scaled(0.5f));
    t->StartCoroutine(t->Unscaled(0.5f));
    Seconds(0.45);
    EXPECT_TRUE(t->log.empty());
    Seconds(0.1);
    EXPECT_EQ(t->log, std::vector<std::string>{"unscaled"});
    Time::SetTimeScale(1);
    Seconds(0.55);
    EXPECT_EQ(t->log, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TimeTest, RoutineRunsToFirstWaitAtOnceThenOncePerFrame) {
    Ticker* t = MakeTicker();
    t->StartCoroutine(t->Frames());
    EXPECT_EQ(t->log, std::vector<std::string>{"f0"});
    Frames(1);
    EXPECT_EQ(t->log.size(), 2u);
    Frames(1);
    EXPECT_EQ(t->log.size(), 3u);
}

TEST_F(TimeTest, AwaitedChildRoutineFinishesFirst) {
    Ticker* t = MakeTicker();
    t->StartCoroutine(t->Parent());
    Seconds(0.2);
    EXPECT_EQ(t->log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(TimeTest, RoutinesStopWithTheirOwner) {
    Ticker* a = MakeTicker();
    Ticker* b = MakeTicker();
    a->StartCoroutine(a->Unscaled(0.2f));
    b->StartCoroutine(b->Unscaled(0.2f));
    // Reactivating the object does not resume the routine. Only the first log is read, since the
    // second owner is destroyed; the running count covers both.
    a->gameObject()->SetActive(false);  // deactivation stops routines for good
    a->gameObject()->SetActive(true);
    Destroy(b->gameObject());
    Seconds(0.5);
    EXPECT_TRUE(a->log.empty());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    static int steps;
    // The counter is static and keeps its value if the test is repeated in one process, so it is
    // cleared by hand.
    steps = 0;
    int hook = GameLoop::AddHook(FramePhase::PhysicsStep, [] { ++steps; });
    Seconds(1);
    // 50 steps a second means a step of 0.02 scaled seconds. The tolerance of one allows for time
    // left over at either end.
    EXPECT_NEAR(steps, 50, 1);
    steps = 0;
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(steps, 0);
    Time::SetTimeScale(0.5f);
    steps = 0;
    Seconds(1);
    EXPECT_NEAR(steps, 25, 1);
    GameLoop::RemoveHook(hook);
}

// A single two second frame advances scaled time by at most a third of a second, while unscaled
// time takes the full length.
TEST_F(TimeTest, LongFrameIsCappedForScaledTime) {
    engine::GameLoop::Step(2.0);
    EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-6);
}

}  // namespace

// Stands outside the unnamed namespace, whose names are still visible in the rest of the file.
ENGINE_COMPONENT(Ticker)
