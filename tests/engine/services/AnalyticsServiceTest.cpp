/*
 * Checks the analytics service from outside: how a readiness check is answered, where logged
 * events go, and which settings it accepts. Each test gets its own temporary save folder, and time
 * moves only when the test runs frames through Seconds or Frames, so delays are measured in engine
 * time. Readiness tests first set an outcome and a delay, then start a check and hang a
 * continuation on it that records what arrived and on which thread. Event tests compare two views
 * of the same calls, the list kept in memory and the lines written to disk. Settings tests load a
 * JSON document, reset the service and read back the resulting configuration.
 */
#include "engine/services/AnalyticsService.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/device/Folders.h"
#include "engine/device/Settings.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::AnalyticsService;
using engine::AnalyticsStatus;
using engine::LogLevel;
using Outcome = engine::AnalyticsService::CheckOutcome;

namespace {

// A fresh world and a save folder of its own.
class AnalyticsServiceTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "analytics-service-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Neither subfolder is created here. The service has to make the save folder itself when
        // it first writes, which the folder listing in a later test relies on.
        engine::Folders::Configure("", dir_ / "save", dir_ / "cache");
    }
    // The engine goes down first, while the folders it may still use are configured and present.
    // The folder is deleted last, and the error_code overload keeps a failed delete from throwing.
    void TearDown() override {
        EngineTest::TearDown();  // abandons open checks
        engine::Settings::Reset();
        engine::Folders::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Sets the outcome directly instead of going through the settings document. It must run before
    // CheckReadiness for the check to use it; a delay of 0 lets the check answer within the next
    // frame.
    void Configure(Outcome outcome, double delay = 0.5) {
        AnalyticsService::Config config;
        config.outcome = outcome;
        config.readyDelay = delay;
        AnalyticsService::ConfigureForTesting(config);
    }

    // Parses the file one line at a time, so a record broken over two lines makes parse throw and
    // fails the test. A file that does not exist gives an empty list.
    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir_ / "save" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path dir_;
    engine::Log::Capture log;
};

// What a continuation saw; written on the check's thread, read on the main thread.
struct Seen {
    // Note and Status both lock this. The two fields below are read without the lock, so read them
    // only after Status has returned a value: that lock makes the writes of Note visible to the
    // reader.
    std::mutex mutex;
    std::optional<AnalyticsStatus> status;
    std::thread::id thread;
    // Starts as true so that a test expecting false can pass only if Note really ran on another
    // thread.
    bool onMainThread = true;

    void Note(AnalyticsStatus s) {
        std::lock_guard lock(mutex);
        status = s;
        thread = std::this_thread::get_id();
        onMainThread = engine::MainThread::IsMainThread();
    }
    std::optional<AnalyticsStatus> Status() {
        std::lock_guard lock(mutex);
        return status;
    }
};

// Pairs a configured outcome with the status a check must then report.
struct ReadinessCase {
    Outcome outcome;
    AnalyticsStatus expected;
};

class AnalyticsReadinessTest : public AnalyticsServiceTest, public ::testing::WithParamInterface<ReadinessCase> {};

// The two waits bracket the 0.5 second delay: after 0.4 nothing may have arrived, after 0.6 both
// the check and its continuation must have the answer.
TEST_P(AnalyticsReadinessTest, CompletesAfterTheDelayOnTheServiceThread) {
    Configure(GetParam().outcome, 0.5);
    auto check = AnalyticsService::CheckReadiness();
    Seen seen;
    check->ContinueWith([&](AnalyticsStatus s) { seen.Note(s); });

    Seconds(0.4);
    EXPECT_FALSE(check->IsCompleted());
    EXPECT_FALSE(seen.Status());

    Seconds(0.2);
    ASSERT_TRUE(check->IsCompleted());
    EXPECT_EQ(check->Result(), GetParam().expected);
    ASSERT_TRUE(seen.Status());
    EXPECT_EQ(*seen.Status(), GetParam().expected);
    // The real service answers on a thread of its own; callers must not assume the main thread.
    EXPECT_FALSE(seen.onMainThread);
    EXPECT_NE(seen.thread, std::this_thread::get_id());
}

// NeverAnswers is left out because these cases expect completion; it has a test of its own below.
INSTANTIATE_TEST_SUITE_P(Outcomes, AnalyticsReadinessTest,
                         ::testing::Values(ReadinessCase{Outcome::Available, AnalyticsStatus::Available},
                                           ReadinessCase{Outcome::Unavailable, AnalyticsStatus::UnavailableOther},
                                           ReadinessCase{Outcome::Error, AnalyticsStatus::Error}));

TEST_F(AnalyticsServiceTest, TheDelayRunsOnUnscaledTime) {
    Configure(Outcome::Available, 1.0);
    engine::Time::SetTimeScale(0);
    auto check = AnalyticsService::CheckReadiness();
    Seconds(1.1);
    EXPECT_TRUE(check->IsCompleted());
}

// Reset gives the check up without completing it, so its continuation is not called with some
// substitute status.
TEST_F(AnalyticsServiceTest, ASilentCheckNeverAnswersAndResetLeavesNoThreadBehind) {
    Configure(Outcome::NeverAnswers, 0);
    auto check = AnalyticsService::CheckReadiness();
    Seen seen;
    check->ContinueWith([&](AnalyticsStatus s) { seen.Note(s); });
    Seconds(30);
    EXPECT_FALSE(check->IsCompleted());

    AnalyticsService::Reset();  // joins the waiting thread
    EXPECT_FALSE(check->IsCompleted());
    EXPECT_FALSE(seen.Status());
    // Runs a few frames after the reset to catch an answer that was queued and would be delivered
    // late.
    Frames(3);
    EXPECT_FALSE(seen.Status());
}

// Once a check is complete, ContinueWith calls the function before it returns. That is why no
// frame runs between adding it and reading the status, and why the thread is the caller's, unlike
// a continuation added earlier.
TEST_F(AnalyticsServiceTest, AContinuationAddedAfterCompletionRunsAtOnceOnTheCaller) {
    Configure(Outcome::Error, 0);
    auto check = AnalyticsService::CheckReadiness();
    Frames(1);
    ASSERT_TRUE(check->IsCompleted());
    Seen seen;
    check->ContinueWith([&](AnalyticsStatus s) { seen.Note(s); });
    ASSERT_TRUE(seen.Status());
    EXPECT_EQ(*seen.Status(), AnalyticsStatus::Error);
    EXPECT_TRUE(seen.onMainThread);
}

// Continuations run in the order they were added, and an exception from one must not reach the
// others or end the service thread. The text of the exception has to appear in the error log. Both
// results are read right after one frame, so both continuations must have finished by then.
TEST_F(AnalyticsServiceTest, AThrowingContinuationIsLoggedAndLaterOnesStillRun) {
    Configure(Outcome::Available, 0);
    auto check = AnalyticsService::CheckReadiness();
    check->ContinueWith([](AnalyticsStatus) { throw std::runtime_error("boom"); });
    Seen seen;
    check->ContinueWith([&](AnalyticsStatus s) { seen.Note(s); });
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_TRUE(seen.Status());
}

TEST_F(AnalyticsServiceTest, EventsReachTheFileOnlyWhileCollectionIsOn) {
    // One frame of two seconds. Scaled time is capped for long frames, so the 2.0 expected in the
    // events below shows that they are not stamped with scaled time.
    Frames(1, 2.0);
    AnalyticsService::LogEvent("before_on");
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    AnalyticsService::LogEvent("plain");
    AnalyticsService::LogEvent("with_count", "Count:", 7);
    AnalyticsService::SetAnalyticsCollectionEnabled(false);
    AnalyticsService::LogEvent("after_off");

    // Memory keeps all four events, with the flag telling whether collection was on at the time of
    // the call. The file gets just the middle two.
    const auto& events = AnalyticsService::Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_FALSE(events[0].collected);
    EXPECT_TRUE(events[1].collected);
    EXPECT_EQ(events[2].parameterName, "Count:");
    EXPECT_EQ(events[2].parameterValue, 7);
    EXPECT_DOUBLE_EQ(events[2].time, 2.0);
    EXPECT_FALSE(events[3].collected);

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "plain");
    // An event logged without a parameter has no such key at all, rather than an empty one.
    EXPECT_FALSE(lines[0].contains("parameter"));
    EXPECT_EQ(lines[1]["name"], "with_count");
    EXPECT_EQ(lines[1]["parameter"]["name"], "Count:");
    EXPECT_EQ(lines[1]["parameter"]["value"], 7);
    EXPECT_DOUBLE_EQ(lines[1]["time"].get<double>(), 2.0);
}

// Names are data, not paths or raw text. The line break and quotes in the first name must be
// escaped, or FileLines would see extra or unparsable lines.
TEST_F(AnalyticsServiceTest, HostileNamesStayInsideOneLineOfTheOneFile) {
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    const std::string hostile = "../../escape\n{\"name\":\"forged\"}\r\"quoted\"";
    AnalyticsService::LogEvent(hostile);
    // These bytes are not valid UTF-8 and cannot come back unchanged through JSON, so only the
    // value is compared. The record must still be written and parse.
    AnalyticsService::LogEvent("bad\xff utf8", "p\xfe", 1);

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], hostile);
    EXPECT_EQ(lines[1]["parameter"]["value"], 1);
    std::vector<fs::path> files;
    // The iterator lists a folder before its contents, and there is one entry at each level, so
    // the order is fixed. The cache folder is absent because nothing was written to it.
    for (auto& e : fs::recursive_directory_iterator(dir_)) files.push_back(e.path());
    EXPECT_EQ(files, (std::vector<fs::path>{dir_ / "save", dir_ / "save" / "analytics.jsonl"}));
}

TEST_F(AnalyticsServiceTest, AnUnwritableSaveFolderIsLoggedAndEventsStayInMemory) {
    // A regular file in the middle of the path makes creating the folder below it impossible,
    // whatever rights the test process has.
    std::ofstream(dir_ / "blocker") << "not a folder";
    engine::Folders::Configure("", dir_ / "blocker" / "save", dir_ / "cache");
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    AnalyticsService::LogEvent("kept");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AnalyticsService: cannot append to"));
    ASSERT_EQ(AnalyticsService::Events().size(), 1u);
    EXPECT_EQ(AnalyticsService::Events()[0].name, "kept");
}

// The join ensures both calls have returned before the checks. At that point they are only queued:
// neither the user id nor the event is visible until the main thread runs a frame.
TEST_F(AnalyticsServiceTest, CallsFromAnotherThreadAreMovedToTheMainThread) {
    std::thread([] {
        AnalyticsService::SetUserId("from-worker");
        AnalyticsService::LogEvent("from_worker");
    }).join();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "called off the main thread"));
    EXPECT_TRUE(AnalyticsService::Events().empty());
    EXPECT_EQ(AnalyticsService::UserId(), "");

    Frames(1);
    EXPECT_EQ(AnalyticsService::UserId(), "from-worker");
    ASSERT_EQ(AnalyticsService::Events().size(), 1u);
    EXPECT_EQ(AnalyticsService::Events()[0].name, "from_worker");
}

// Changes each value away from its default first, so that a reset that skipped one of them would
// show.
TEST_F(AnalyticsServiceTest, ResetForgetsWhatTheGameSet) {
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    AnalyticsService::SetUserId("u");
    AnalyticsService::SetUserProperty("sign_up_method", "x");
    AnalyticsService::SetMinimumVisitSeconds(10);
    AnalyticsService::SetIdleTimeoutSeconds(1800);
    AnalyticsService::LogEvent("e");
    engine::GameLoop::ResetAll();
    EXPECT_FALSE(AnalyticsService::IsCollectionEnabled());
    EXPECT_EQ(AnalyticsService::UserId(), "");
    EXPECT_FALSE(AnalyticsService::UserProperty("sign_up_method"));
    EXPECT_EQ(AnalyticsService::MinimumVisitSeconds(), 0);
    EXPECT_EQ(AnalyticsService::IdleTimeoutSeconds(), 0);
    EXPECT_TRUE(AnalyticsService::Events().empty());
}

struct SettingsCase {
    const char* name;
    const char* settings;  // the whole settings document
    Outcome outcome;
    double delay;
    // Compared for equality, so a valid document must produce no warning just as a broken one must
    // produce one.
    bool warns;
};
// Lets GoogleTest print the case name instead of raw bytes. It is found through the argument type,
// so it has to stay in the same namespace as SettingsCase.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class AnalyticsSettingsTest : public AnalyticsServiceTest, public ::testing::WithParamInterface<SettingsCase> {};

// The document is set before Reset, and the configuration is read after it; this order makes the
// service pick up the new values.
TEST_P(AnalyticsSettingsTest, ReadsTheAnalyticsKeyAndFallsBackOnBrokenValues) {
    engine::Settings::Set(nlohmann::json::parse(GetParam().settings));
    AnalyticsService::Reset();
    auto config = AnalyticsService::Configuration();
    EXPECT_EQ(config.outcome, GetParam().outcome);
    EXPECT_DOUBLE_EQ(config.readyDelay, GetParam().delay);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "AnalyticsService: settings \"analytics\""), GetParam().warns);
}

// A broken value falls back on its own and leaves the rest alone. In UnknownResult the unusable
// result is dropped with a warning, but available is still false, so the outcome is Unavailable. A
// delay that is negative or not a number becomes the default 0.5. The names become part of the
// test names, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Values, AnalyticsSettingsTest,
    ::testing::Values(
        SettingsCase{"Missing", R"({})", Outcome::Available, 0.5, false},
        SettingsCase{"Available", R"({"analytics": {"available": true, "readyDelay": 0.25}})", Outcome::Available,
                     0.25, false},
        SettingsCase{"Unavailable", R"({"analytics": {"available": false}})", Outcome::Unavailable, 0.5, false},
        SettingsCase{"ErrorResult", R"({"analytics": {"result": "error", "readyDelay": 2}})", Outcome::Error, 2,
                     false},
        SettingsCase{"Never", R"({"analytics": {"result": "never"}})", Outcome::NeverAnswers, 0.5, false},
        SettingsCase{"NotAnObject", R"({"analytics": 5})", Outcome::Available, 0.5, true},
        SettingsCase{"AvailableNotBool", R"({"analytics": {"available": "yes"}})", Outcome::Available, 0.5, true},
        SettingsCase{"UnknownResult", R"({"analytics": {"available": false, "result": "maybe"}})",
                     Outcome::Unavailable, 0.5, true},
        SettingsCase{"NegativeDelay", R"({"analytics": {"readyDelay": -1}})", Outcome::Available, 0.5, true},
        SettingsCase{"TextDelay", R"({"analytics": {"readyDelay": "soon"}})", Outcome::Available, 0.5, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
