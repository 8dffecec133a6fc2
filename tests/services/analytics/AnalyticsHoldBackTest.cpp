/*
 * Checks when a logged analytics event reaches the service, depending on how long after start-up
 * it was asked for. The parameterised test steps the clock to the asking moment, logs one event
 * and then polls in short frames until it arrives; the other tests look at the error line, the
 * order of several waiting events and a wait that outlives its scene. In these cases an event
 * asked for before 10 s arrives at 11 s, and one asked for at 10 s or 12 s arrives straight away.
 */
#include <ostream>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "services/analytics/AnalyticsEvent.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

using engine::AnalyticsService;
using engine::LogLevel;
using engine::Time;

namespace {

class HoldBack : public analyticstest::AnalyticsTest {};

struct HoldBackCase {
    const char* label;
    double askedAt;  // a multiple of 0.5 s, reached exactly
    double arrives;
    float timeScale;
};
void PrintTo(const HoldBackCase& c, std::ostream* os) { *os << c.label; }

class AnalyticsHoldBackTest : public analyticstest::AnalyticsTest,
                              public ::testing::WithParamInterface<HoldBackCase> {};

TEST_P(AnalyticsHoldBackTest, EarlyEventsArriveShortlyAfterTheFirstTenSeconds) {
    const auto& c = GetParam();
    // Half seconds add up without rounding, so 9.5 s is 19 frames and the clock stays clearly on
    // its side of the 10 s limit.
    Frames(static_cast<int>(c.askedAt * 2), 0.5);
    // With a scale of 0 game time stands still while real time runs on, so that case passes only
    // if the wait is counted in real time.
    Time::SetTimeScale(c.timeScale);
    AnalyticsEvent::LogEventHit("Change Scene", "Count:", 4);
    if (c.arrives > c.askedAt) {
        EXPECT_TRUE(AnalyticsService::Events().empty());
    }

    const double frame = 1.0 / 60;
    while (AnalyticsService::Events().empty() && Time::realtimeSinceStartup() < c.arrives + 1) Frames(1, frame);
    ASSERT_EQ(AnalyticsService::Events().size(), 1u);
    const auto& e = AnalyticsService::Events()[0];
    EXPECT_GE(e.time, c.arrives - 1e-6);
    // The clock moves in steps of 1/60 s, so an event due at 11 s may be seen as late as about
    // 11.017 s.
    EXPECT_LE(e.time, c.arrives + frame + 1e-6);
    EXPECT_EQ(e.name, "Change_Scene");
    EXPECT_EQ(e.parameterName, "Count:");
    EXPECT_EQ(e.parameterValue, 4);
}

INSTANTIATE_TEST_SUITE_P(Times, AnalyticsHoldBackTest,
                         ::testing::Values(HoldBackCase{"At2_5", 2.5, 11.0, 1}, HoldBackCase{"At9_5", 9.5, 11.0, 1},
                                           HoldBackCase{"WhileTimeStands", 2.5, 11.0, 0},
                                           HoldBackCase{"At10", 10.0, 10.0, 1}, HoldBackCase{"At12", 12.0, 12.0, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HoldBack, AHeldBackEventSaysWhyAndMakesTheStarter) {
    Frames(5, 0.5);
    ASSERT_FALSE(AnalyticsServiceSington::_sington);
    AnalyticsEvent::LogEventName("Show Menu");
    // The 8.5 is what remains from 2.5 s to the arrival at 11 s.
    EXPECT_TRUE(log.Contains(LogLevel::Error, " delay 8.5s action bacause too early whill cause crash2.5"));
    EXPECT_TRUE(AnalyticsServiceSington::_sington);
}

TEST_F(HoldBack, EarlyEventsWaitIndependentlyAndKeepTheirOrder) {
    Frames(2, 0.5);
    AnalyticsEvent::LogEventName("first");
    Frames(10, 0.5);
    AnalyticsEvent::LogEventName("second");
    Frames(9, 0.5);  // 10.5 s
    EXPECT_TRUE(SentNames().empty());
    Frames(1, 0.5);  // 11 s
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(HoldBack, AHeldBackEventOutlivesTheStarterAndTheScene) {
    Frames(2, 0.5);
    AnalyticsEvent::LogEventName("kept");
    engine::DestroyImmediate(AnalyticsServiceSington::_sington->gameObject());
    engine::World::Get().UnloadScene(scene);
    // One second before the event plus these ten make 11 s, the moment the wait ends.
    Frames(20, 0.5);
    EXPECT_EQ(SentNames(), std::vector<std::string>{"kept"});
}

}  // namespace
