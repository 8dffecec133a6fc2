/*
 * Keeps analytics settings, user properties and events in one process-wide state and, while
 * collection is on, appends each event as a JSON line to a file. A readiness check runs on two
 * threads: CheckReadiness starts a thread that sleeps, and a main-thread poller releases it once
 * its delay has passed. The thread then marks the check completed and runs its continuations
 * itself. Each check's own mutex and condition variable join the two sides, while the rest of the
 * state has no lock and belongs to the main thread. Reset wakes and joins open checks before it
 * clears the remaining state.
 */
#include "engine/services/AnalyticsService.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/device/Folders.h"
#include "engine/device/Settings.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Shared by the check handed to the caller, the check's thread and the service's list of open
// checks, so it lives until the last of them lets go. Once the thread runs, the mutex guards every
// field below it.
struct AnalyticsReadinessCheck::State {
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool released = false;   // the frame loop says the delay is over
    bool abandoned = false;  // reset or shut-down: finish without answering
    bool completed = false;
    bool finished = false;   // the thread has nothing left to do
    // What Result gives before completion, and for good when the check is abandoned.
    AnalyticsStatus result = AnalyticsStatus::UnavailableOther;
    std::vector<std::function<void(AnalyticsStatus)>> continuations;
};

namespace {

using CheckState = AnalyticsReadinessCheck::State;

constexpr const char* kEventFileName = "analytics.jsonl";
// A continuation that takes longer than this holds the frame no longer; its thread is joined later.
constexpr auto kCompletionWait = std::chrono::seconds(2);

// The service's side of a check under way. The thread must be joined before this is destroyed,
// since destroying a joinable std::thread ends the program.
struct OpenCheck {
    std::shared_ptr<CheckState> state;
    std::thread thread;
    // Unscaled time from which the check may be released: made at 10.0 with a delay of 0.5, it is
    // due at 10.5.
    double due = 0;
    // False for NeverAnswers: the poller then skips the check, and its thread sleeps until
    // AbandonChecks wakes it.
    bool answers = true;
};

struct ServiceState {
    // Empty until first needed; CurrentConfig fills it, and Reset empties it again.
    std::optional<AnalyticsService::Config> config;
    bool collection = false;
    std::string userId;
    std::map<std::string, std::string> userProperties;
    double minimumVisit = 0;  // 0: never set
    double idleTimeout = 0;
    std::vector<AnalyticsEventRecord> events;
    std::vector<OpenCheck> checks;
    bool fileFailing = false;  // log a failing file once, not on every event
    // What AddPoller returned, 0 while none is registered. Reset leaves it alone, so a later check
    // does not register a second poller.
    int poller = 0;

    // At exit, threads still waiting are woken and joined here, before the list that holds them is
    // destroyed.
    ~ServiceState() { AbandonChecks(); }

    void AbandonChecks() {
        // All checks are told first and joined afterwards, so the threads wind down side by side.
        // A thread still asleep finishes without completing, and its continuations never run; one
        // already running continuations is waited for until they return.
        for (auto& c : checks) {
            {
                std::lock_guard lock(c.state->mutex);
                c.state->abandoned = true;
            }
            c.state->changed.notify_all();
        }
        for (auto& c : checks)
            if (c.thread.joinable()) c.thread.join();
        checks.clear();
    }
};

// Built on first use, so start-up code can reach it whatever order the static objects are made in.
ServiceState& S() {
    static ServiceState state;
    return state;
}

// Keeps exceptions in: one leaving the check's thread would end the program, and one
// continuation's failure must not stop those after it.
void RunContinuation(const std::function<void(AnalyticsStatus)>& continuation, AnalyticsStatus status) {
    try {
        continuation(status);
    } catch (const std::exception& e) {
        Log::Error(std::string("AnalyticsService: readiness continuation failed: ") + e.what());
    } catch (...) {
        Log::Error("AnalyticsService: readiness continuation failed");
    }
}

// The check's own thread: waits for the frame loop's word, then completes here, off the main thread.
void CheckThread(std::shared_ptr<CheckState> s, AnalyticsStatus result) {
    std::unique_lock lock(s->mutex);
    // The predicate is tested before sleeping and after each wake-up, so a release that comes
    // before the thread gets here is not missed, and a spurious wake-up does nothing.
    s->changed.wait(lock, [&] { return s->released || s->abandoned; });
    if (!s->abandoned) {
        // Completion is set and the list taken under one lock. A ContinueWith that gets the lock
        // earlier is in the list; a later one sees completed and runs its continuation itself, so
        // none is lost or run twice.
        s->completed = true;
        s->result = result;
        auto continuations = std::move(s->continuations);
        s->continuations.clear();
        // Continuations run unlocked because they may call IsCompleted, Result or ContinueWith on
        // this same check, and the mutex is not recursive.
        lock.unlock();
        for (auto& c : continuations) RunContinuation(c, result);
        continuations.clear();  // what they captured dies here, before the thread counts as finished
        lock.lock();
    }
    // Set last on both paths; PollChecks waits for this rather than for completed, so the
    // continuations have returned by the time it goes on.
    s->finished = true;
    s->changed.notify_all();
}

// NeverAnswers also falls to the default, but that status is not delivered, as such a check is
// never released.
AnalyticsStatus StatusFor(AnalyticsService::CheckOutcome outcome) {
    switch (outcome) {
        case AnalyticsService::CheckOutcome::Available: return AnalyticsStatus::Available;
        case AnalyticsService::CheckOutcome::Error: return AnalyticsStatus::Error;
        default: return AnalyticsStatus::UnavailableOther;
    }
}

// Runs on the main thread: releases the checks that are due, waits for each to finish, then drops
// the finished ones.
void PollChecks() {
    ServiceState& st = S();
    if (st.checks.empty()) return;
    double now = Time::unscaledTimeAsDouble();
    for (auto& c : st.checks) {
        bool release = false;
        {
            std::lock_guard lock(c.state->mutex);
            // Released at most once. The small tolerance absorbs rounding: with due at 10.5, a
            // clock reading 10.4999999999 still counts as this frame.
            if (c.answers && !c.state->released && now + 1e-9 >= c.due) c.state->released = release = true;
        }
        if (!release) continue;
        c.state->changed.notify_all();
        // Wait for the completion so a check completes in the frame it is due, every run alike.
        std::unique_lock lock(c.state->mutex);
        // The main thread stands still here, so a continuation that waits for main-thread work
        // holds the frame for the full 2 s. After a time-out the check stays in the list, and a
        // later poll removes it once it has finished.
        if (!c.state->changed.wait_for(lock, kCompletionWait, [&] { return c.state->finished; }))
            Log::Warning("AnalyticsService: a readiness continuation is still running after 2 s");
    }
    std::erase_if(st.checks, [](OpenCheck& c) {
        bool finished;
        {
            std::lock_guard lock(c.state->mutex);
            finished = c.state->finished;
        }
        // With finished set, the thread has only its last notify and unlock left, so the join is
        // short.
        if (finished && c.thread.joinable()) c.thread.join();
        return finished;
    });
}

void EnsurePoller() {
    ServiceState& st = S();
    if (!st.poller) st.poller = MainThread::AddPoller(PollChecks);
}

std::optional<AnalyticsService::CheckOutcome> OutcomeNamed(const std::string& name) {
    if (name == "available") return AnalyticsService::CheckOutcome::Available;
    if (name == "unavailable") return AnalyticsService::CheckOutcome::Unavailable;
    if (name == "error") return AnalyticsService::CheckOutcome::Error;
    if (name == "never") return AnalyticsService::CheckOutcome::NeverAnswers;
    return std::nullopt;
}

// Only logs; the caller keeps the value, and the fallback is just text for the message.
void Broken(const std::string& key, const std::string& fallback) {
    Log::Warning("AnalyticsService: settings \"analytics\" has a broken \"" + key + "\"; using " + fallback);
}

// Starts from the defaults and takes each key by itself, so one broken value does not spoil the
// others.
AnalyticsService::Config ConfigFromSettings() {
    AnalyticsService::Config config;
    const json& all = Settings::Get();
    auto found = all.find("analytics");
    if (found == all.end()) return config;
    if (!found->is_object()) {
        Log::Warning("AnalyticsService: settings \"analytics\" is not an object; using the defaults");
        return config;
    }
    const json& a = *found;
    if (auto v = a.find("available"); v != a.end()) {
        if (v->is_boolean())
            config.outcome = v->get<bool>() ? AnalyticsService::CheckOutcome::Available
                                            : AnalyticsService::CheckOutcome::Unavailable;
        else
            Broken("available", "true");
    }
    // Read after "available", so a valid "result" wins: {"available": false, "result": "error"}
    // gives Error. With an unknown name, the outcome from "available" stays.
    if (auto v = a.find("result"); v != a.end()) {
        std::optional<AnalyticsService::CheckOutcome> outcome;
        if (v->is_string()) outcome = OutcomeNamed(v->get<std::string>());
        if (outcome) config.outcome = *outcome;
        else Broken("result", "the \"available\" switch");
    }
    if (auto v = a.find("readyDelay"); v != a.end()) {
        // A value that is not a number becomes -1 and so fails the same range test as a negative
        // delay.
        double d = v->is_number() ? v->get<double>() : -1;
        if (std::isfinite(d) && d >= 0) config.readyDelay = d;
        else Broken("readyDelay", "0.5 s");
    }
    if (auto v = a.find("writeFile"); v != a.end()) {
        if (v->is_boolean()) config.writeFile = v->get<bool>();
        else Broken("writeFile", "true");
    }
    return config;
}

// Settings are read once and kept, so a later change to them shows only after Reset, and a broken
// value does not log on every use.
const AnalyticsService::Config& CurrentConfig() {
    ServiceState& st = S();
    if (!st.config) st.config = ConfigFromSettings();
    return *st.config;
}

// The service's state belongs to the main thread; a call from elsewhere is moved there.
bool OffMainThread(const char* what, std::function<void()> retry) {
    if (MainThread::IsMainThread()) return false;
    Log::Error(std::string("AnalyticsService: ") + what + " called off the main thread; moved to the main thread");
    MainThread::Post(std::move(retry));
    return true;
}

void AppendToFile(const AnalyticsEventRecord& e) {
    ServiceState& st = S();
    json line = {{"time", e.time}, {"name", e.name}};
    // A full line reads {"name":"level_end","parameter":{"name":"level","value":3},"time":12.5};
    // without a parameter name the "parameter" object is left out.
    if (!e.parameterName.empty()) line["parameter"] = {{"name", e.parameterName}, {"value", e.parameterValue}};
    // Names come from anywhere: bad UTF-8 is replaced, never thrown.
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    fs::path file = AnalyticsService::EventFile();
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    // Flushed before the test, so a failed write of buffered text is noticed now. A success clears
    // the flag, and the next failure is logged again.
    out.flush();
    if (!out) {
        if (!st.fileFailing) Log::Error("AnalyticsService: cannot append to " + file.string());
        st.fileFailing = true;
    } else {
        st.fileFailing = false;
    }
}

void Record(const std::string& name, const std::string& parameterName, std::int64_t value) {
    ServiceState& st = S();
    // Without a parameter name the value is stored as 0, whatever was passed. The collection
    // switch is copied into the record, so turning it on later does not send earlier events to the
    // file.
    AnalyticsEventRecord e{name, parameterName, parameterName.empty() ? 0 : value,
                           Time::unscaledTimeAsDouble(), st.collection};
    st.events.push_back(e);
    if (e.collected && CurrentConfig().writeFile) AppendToFile(e);
}

}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { AnalyticsService::Reset(); });
}

std::string AnalyticsStatusName(AnalyticsStatus status) {
    switch (status) {
        case AnalyticsStatus::Available: return "Available";
        case AnalyticsStatus::UnavailableOther: return "UnavailableOther";
        case AnalyticsStatus::Error: return "Error";
    }
    return "Unknown";
}

bool AnalyticsReadinessCheck::IsCompleted() const {
    std::lock_guard lock(state_->mutex);
    return state_->completed;
}

AnalyticsStatus AnalyticsReadinessCheck::Result() const {
    std::lock_guard lock(state_->mutex);
    return state_->result;
}

// An empty function is ignored. The continuation is moved only on the branch that returns, so it
// is still whole when run below, after the lock is released.
void AnalyticsReadinessCheck::ContinueWith(std::function<void(AnalyticsStatus)> continuation) {
    if (!continuation) return;
    AnalyticsStatus result;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->completed) {
            state_->continuations.push_back(std::move(continuation));
            return;
        }
        result = state_->result;
    }
    RunContinuation(continuation, result);
}

void AnalyticsService::ConfigureForTesting(const Config& config) {
    Config c = config;
    // A delay that is negative or not finite becomes 0 here, whereas one from the settings falls
    // back to the default.
    if (!std::isfinite(c.readyDelay) || c.readyDelay < 0) c.readyDelay = 0;
    S().config = c;
}

AnalyticsService::Config AnalyticsService::Configuration() { return CurrentConfig(); }

std::shared_ptr<AnalyticsReadinessCheck> AnalyticsService::CheckReadiness() {
    auto state = std::make_shared<CheckState>();
    auto check = std::make_shared<AnalyticsReadinessCheck>(state);
    if (!MainThread::IsMainThread()) {
        // Its delay is measured by the frame loop; from elsewhere it could not be timed safely.
        Log::Error("AnalyticsService: CheckReadiness called off the main thread; reporting an error");
        // Set without the lock, as no other thread has this state yet. Returning here also keeps
        // the service's unguarded state untouched from the wrong thread.
        state->completed = state->finished = true;
        state->result = AnalyticsStatus::Error;
        return check;
    }
    const Config& config = CurrentConfig();
    ServiceState& st = S();
    OpenCheck open;
    open.state = state;
    open.due = Time::unscaledTimeAsDouble() + config.readyDelay;
    open.answers = config.outcome != CheckOutcome::NeverAnswers;
    try {
        // The status is fixed when the check starts; changing the configuration afterwards does
        // not alter it.
        open.thread = std::thread(CheckThread, state, StatusFor(config.outcome));
    } catch (const std::system_error& e) {
        Log::Error(std::string("AnalyticsService: cannot start the readiness check: ") + e.what());
        // No thread was started, so the check is completed here and not listed; a continuation
        // added to it runs at once with Error.
        state->completed = state->finished = true;
        state->result = AnalyticsStatus::Error;
        return check;
    }
    st.checks.push_back(std::move(open));
    EnsurePoller();
    return check;
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    if (OffMainThread("SetAnalyticsCollectionEnabled", [enabled] { SetAnalyticsCollectionEnabled(enabled); }))
        return;
    S().collection = enabled;
}

bool AnalyticsService::IsCollectionEnabled() { return S().collection; }

void AnalyticsService::SetUserId(const std::string& userId) {
    if (OffMainThread("SetUserId", [userId] { SetUserId(userId); })) return;
    S().userId = userId;
}

std::string AnalyticsService::UserId() { return S().userId; }

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    if (OffMainThread("SetUserProperty", [name, value] { SetUserProperty(name, value); })) return;
    if (name.empty()) {
        Log::Warning("AnalyticsService: a user property without a name is ignored");
        return;
    }
    // An empty value is stored like any other and does not remove the property.
    S().userProperties[name] = value;
}

std::optional<std::string> AnalyticsService::UserProperty(const std::string& name) {
    auto& props = S().userProperties;
    auto it = props.find(name);
    if (it == props.end()) return std::nullopt;
    return it->second;
}

void AnalyticsService::SetMinimumVisitSeconds(double seconds) {
    if (OffMainThread("SetMinimumVisitSeconds", [seconds] { SetMinimumVisitSeconds(seconds); })) return;
    // Zero is accepted; NaN, infinities and negative numbers are refused, and the earlier value
    // stays.
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("AnalyticsService: refused a minimum visit length that is not a length");
        return;
    }
    S().minimumVisit = seconds;
}

double AnalyticsService::MinimumVisitSeconds() { return S().minimumVisit; }

void AnalyticsService::SetIdleTimeoutSeconds(double seconds) {
    if (OffMainThread("SetIdleTimeoutSeconds", [seconds] { SetIdleTimeoutSeconds(seconds); })) return;
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("AnalyticsService: refused an idle time-out that is not a length");
        return;
    }
    S().idleTimeout = seconds;
}

double AnalyticsService::IdleTimeoutSeconds() { return S().idleTimeout; }

void AnalyticsService::LogEvent(const std::string& name) { LogEvent(name, "", 0); }

// A call moved from another thread is recorded with the time at which the main thread runs it, not
// the time it was made.
void AnalyticsService::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) {
    if (OffMainThread("LogEvent", [name, parameterName, value] { LogEvent(name, parameterName, value); })) return;
    Record(name, parameterName, value);
}

// A reference to the live list: later events, ClearEvents and Reset change it, so copy it to keep
// a snapshot.
const std::vector<AnalyticsEventRecord>& AnalyticsService::Events() { return S().events; }

void AnalyticsService::ClearEvents() { S().events.clear(); }

fs::path AnalyticsService::EventFile() { return Folders::Save() / kEventFileName; }

const std::vector<AnalyticsService::PredefinedName>& AnalyticsService::PredefinedEvents() {
    static const std::vector<PredefinedName> names = {
        {"EventAppOpen", "app_open"},
        {"EventLevelStart", "level_start"},
        {"EventLevelEnd", "level_end"},
        {"EventEarnVirtualCurrency", "earn_virtual_currency"},
        {"EventSpendVirtualCurrency", "spend_virtual_currency"},
        {"EventUnlockAchievement", "unlock_achievement"},
        {"EventPostScore", "post_score"},
        {"EventSelectContent", "select_content"},
        {"EventTutorialBegin", "tutorial_begin"},
        {"EventTutorialComplete", "tutorial_complete"},
    };
    return names;
}

const std::vector<AnalyticsService::PredefinedName>& AnalyticsService::PredefinedParameters() {
    static const std::vector<PredefinedName> names = {
        {"ParameterLevel", "level"},
        {"ParameterLevelName", "level_name"},
        {"ParameterScore", "score"},
        {"ParameterSuccess", "success"},
        {"ParameterValue", "value"},
        {"ParameterVirtualCurrencyName", "virtual_currency_name"},
        {"ParameterItemId", "item_id"},
        {"ParameterContentType", "content_type"},
    };
    return names;
}

const std::vector<AnalyticsService::PredefinedName>& AnalyticsService::PredefinedUserProperties() {
    static const std::vector<PredefinedName> names = {
        {"UserPropertySignUpMethod", kUserPropertySignUpMethod},
    };
    return names;
}

void AnalyticsService::Reset() {
    ServiceState& st = S();
    // Done first, so no check thread is left running while the rest is cleared. The event file on
    // disk is not touched.
    st.AbandonChecks();
    st.config.reset();
    st.collection = false;
    st.userId.clear();
    st.userProperties.clear();
    st.minimumVisit = st.idleTimeout = 0;
    st.events.clear();
    st.fileFailing = false;
}

}  // namespace engine
