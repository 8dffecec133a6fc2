/*
 * Follows the analytics starter from its creation to the answer of the service's readiness check.
 * The starter begins the check within its first frame, the answer comes after the configured
 * delay, and on success it switches collection on and sets the user properties, while a negative
 * answer is logged and leaves the service unset. Tests that need another outcome call Configure
 * before the starter exists. The starter is shared through the static _sington, which the tests
 * read directly when they must not create one.
 */
#include <ostream>
#include <string>
#include <thread>

#include "engine/core/MainThread.h"
#include "services/analytics/AnalyticsEvent.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

using engine::AnalyticsService;
using engine::AnalyticsStatus;
using engine::LogLevel;
using Outcome = engine::AnalyticsService::CheckOutcome;

namespace {

class Starter : public analyticstest::AnalyticsTest {};

// A starter that notes where the check's result reached it.
class WatchedStarter : public AnalyticsServiceSington {
public:
    bool answered = false;
    bool answeredOnMainThread = false;
    std::thread::id answeredOn;

protected:
    // The observations are taken before the base class acts on the result, so they describe how
    // the call arrived.
    void OnReadinessChecked(AnalyticsStatus status) override {
        answered = true;
        answeredOnMainThread = engine::MainThread::IsMainThread();
        answeredOn = std::this_thread::get_id();
        // The base handler does the actual set-up; without this call analyticsServiceInitialized
        // would stay false and the test below would fail.
        AnalyticsServiceSington::OnReadinessChecked(status);
    }
};

TEST_F(Starter, TheAccessorMakesOneKeptStarter) {
    AnalyticsServiceSington* starter = AnalyticsServiceSington::Sington();
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->gameObject()->name, "AnalyticsServiceSington");
    // A persistent scene keeps the starter alive when the game changes scenes.
    EXPECT_TRUE(starter->gameObject()->scene()->isPersistent);
    EXPECT_EQ(AnalyticsServiceSington::Sington(), starter);
}

TEST_F(Starter, AStarterPlacedInTheSceneIsTheOneTheAccessorGives) {
    // The component is added before the accessor is first called, so the accessor has to find this
    // one and not make a second.
    auto* placed = engine::GameObject::Create("Services")->AddComponent<AnalyticsServiceSington>();
    EXPECT_EQ(AnalyticsServiceSington::Sington(), placed);
}

TEST_F(Starter, TheResultReachesTheStarterOnTheMainThread) {
    auto* starter = engine::GameObject::Create("Services")->AddComponent<WatchedStarter>();
    Seconds(1);
    ASSERT_TRUE(starter->answered);
    EXPECT_TRUE(starter->answeredOnMainThread);
    // The test body runs on the main thread, so comparing thread ids confirms the result without
    // relying on IsMainThread.
    EXPECT_EQ(starter->answeredOn, std::this_thread::get_id());
    EXPECT_TRUE(starter->analyticsServiceInitialized);
    EXPECT_FALSE(log.Contains("called off the main thread"));
}

TEST_F(Starter, AnAvailableServiceIsSetUp) {
    AnalyticsServiceSington* starter = AnalyticsServiceSington::Sington();
    // The fixture sets an answer delay of 0.5 s: at 0.25 s nothing may be set up yet, and at 0.75
    // s, after the next step, everything must be.
    Seconds(0.25);
    EXPECT_FALSE(starter->analyticsServiceInitialized);
    EXPECT_FALSE(AnalyticsService::IsCollectionEnabled());

    Seconds(0.5);
    EXPECT_EQ(starter->dependencyStatus, AnalyticsStatus::Available);
    EXPECT_TRUE(starter->analyticsServiceInitialized);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Enabling data collection."));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Set user properties."));
    EXPECT_TRUE(AnalyticsService::IsCollectionEnabled());
    EXPECT_EQ(AnalyticsService::UserProperty(AnalyticsService::kUserPropertySignUpMethod),
              AnalyticsServiceSington::kSignUpProvider);
    EXPECT_EQ(AnalyticsService::MinimumVisitSeconds(), 10);
    EXPECT_EQ(AnalyticsService::IdleTimeoutSeconds(), 30 * 60);
    // Each device reports as its own user.
    EXPECT_EQ(AnalyticsService::UserId(), engine::Device::deviceUniqueIdentifier());
    EXPECT_FALSE(AnalyticsService::UserId().empty());
    // The user id is the device's identifier, so it must not appear in the log. The check above
    // that it is not empty keeps this one meaningful.
    EXPECT_FALSE(log.Contains(AnalyticsService::UserId()));
}

struct FailCase {
    const char* label;
    Outcome outcome;
    AnalyticsStatus status;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.label; }

class AnalyticsStarterFailTest : public analyticstest::AnalyticsTest,
                                 public ::testing::WithParamInterface<FailCase> {};

TEST_P(AnalyticsStarterFailTest, ANegativeAnswerLeavesTheServiceUnsetButEventsStillGo) {
    Configure(GetParam().outcome);
    AnalyticsServiceSington* starter = AnalyticsServiceSington::Sington();
    // Twelve seconds pass both the 0.5 s answer delay and the start-up hold-back, so the event
    // logged below goes out at once.
    Seconds(12);
    EXPECT_EQ(starter->dependencyStatus, GetParam().status);
    EXPECT_FALSE(starter->analyticsServiceInitialized);
    EXPECT_FALSE(AnalyticsService::IsCollectionEnabled());
    EXPECT_EQ(AnalyticsService::UserId(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all analytics service dependencies: " +
                                                  engine::AnalyticsStatusName(GetParam().status)));

    AnalyticsEvent::LogEventName("Show Menu");
    ASSERT_EQ(SentNames(), std::vector<std::string>{"Show_Menu"});
    // The event reaches the service, but it is marked as not collected because collection was
    // never switched on.
    EXPECT_FALSE(AnalyticsService::Events()[0].collected);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnalyticsStarterFailTest,
                         ::testing::Values(FailCase{"Unavailable", Outcome::Unavailable, AnalyticsStatus::UnavailableOther},
                                           FailCase{"Error", Outcome::Error, AnalyticsStatus::Error}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Starter, ASilentServiceLeavesTheStarterWaiting) {
    Configure(Outcome::NeverAnswers);
    AnalyticsServiceSington* starter = AnalyticsServiceSington::Sington();
    Seconds(60);
    EXPECT_TRUE(starter->IsReadinessCheckStarted());
    // No answer has come, so this is the value the starter began with. The missing error line
    // below tells it apart from a real negative answer.
    EXPECT_EQ(starter->dependencyStatus, AnalyticsStatus::UnavailableOther);
    EXPECT_FALSE(starter->analyticsServiceInitialized);
    EXPECT_FALSE(log.Contains("Could not resolve"));
    AnalyticsEvent::LogEventName("Still Sent");
    EXPECT_EQ(SentNames(), std::vector<std::string>{"Still_Sent"});
}

TEST_F(Starter, AStarterGoneBeforeTheAnswerIsLeftAlone) {
    AnalyticsServiceSington* starter = AnalyticsServiceSington::Sington();
    // One frame is enough to start the check but far shorter than the 0.5 s delay, so the starter
    // is destroyed while the answer is still pending.
    Frames(1);
    ASSERT_TRUE(starter->IsReadinessCheckStarted());
    engine::Destroy(starter->gameObject());
    Seconds(1);
    // Read directly, since the accessor would make a new starter when none is left.
    EXPECT_FALSE(AnalyticsServiceSington::_sington);
    EXPECT_FALSE(AnalyticsService::IsCollectionEnabled());
}

TEST_F(Starter, AStarterArrivingLaterTakesOverAndChecksAgain) {
    engine::Destroy(AnalyticsServiceSington::Sington()->gameObject());
    // Destroy takes effect with the frame, so the place is free before the next starter is added.
    Frames(1);
    auto* next = engine::GameObject::Create("Later")->AddComponent<AnalyticsServiceSington>();
    Seconds(1);
    EXPECT_EQ(AnalyticsServiceSington::_sington.get(), next);
    EXPECT_TRUE(next->analyticsServiceInitialized);
}

}  // namespace
