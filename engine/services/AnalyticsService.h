#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the service's readiness check reports. Only Available lets the game set the service up.
enum class AnalyticsStatus { Available, UnavailableOther, Error };
std::string AnalyticsStatusName(AnalyticsStatus status);

// One readiness check. It completes later, on the service's own thread, as the real service does;
// continuations run on that thread, so game code must hand its work to the main thread.
class AnalyticsReadinessCheck {
public:
    bool IsCompleted() const;
    // Meaningful once completed.
    AnalyticsStatus Result() const;
    // Runs on the completing thread; at once on the calling thread when already completed.
    void ContinueWith(std::function<void(AnalyticsStatus)> continuation);

    struct State;
    // Made by AnalyticsService::CheckReadiness.
    explicit AnalyticsReadinessCheck(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

// One event as the service received it.
struct AnalyticsEventRecord {
    std::string name;
    std::string parameterName;  // empty: sent without a parameter
    std::int64_t parameterValue = 0;
    double time = 0;         // real time since start-up when it arrived
    bool collected = false;  // collection was on, so it went to the file too
};

// The local stand-in for the outside analytics service. It keeps what it is told, records every
// event in memory and, while collection is on, appends each event as one JSON line to
// "analytics.jsonl" in the save folder. Main thread only, except where said.
class AnalyticsService {
public:
    AnalyticsService() = delete;

    enum class CheckOutcome { Available, Unavailable, Error, NeverAnswers };
    struct Config {
        CheckOutcome outcome = CheckOutcome::Available;
        double readyDelay = 0.5;  // seconds of unscaled game time before the check completes
        bool writeFile = true;
    };

    // Replaces the configuration until the next Reset. Without it the configuration comes from the
    // settings' "analytics" object: {"available": bool, "result": "available" | "unavailable" |
    // "error" | "never", "readyDelay": seconds}; a broken value logs and keeps its default.
    static void ConfigureForTesting(const Config& config);
    static Config Configuration();

    // Starts a readiness check. It completes during the first frame whose unscaled time has passed
    // the configured delay (or never, when so configured).
    static std::shared_ptr<AnalyticsReadinessCheck> CheckReadiness();

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsCollectionEnabled();
    static void SetUserId(const std::string& userId);
    static std::string UserId();
    static void SetUserProperty(const std::string& name, const std::string& value);
    static std::optional<std::string> UserProperty(const std::string& name);
    // Visit timings read 0 until the game sets them.
    static void SetMinimumVisitSeconds(double seconds);
    static double MinimumVisitSeconds();
    static void SetIdleTimeoutSeconds(double seconds);
    static double IdleTimeoutSeconds();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);

    static const std::vector<AnalyticsEventRecord>& Events();
    static void ClearEvents();
    static std::filesystem::path EventFile();

    // The service's predefined names: events, parameters and user properties.
    struct PredefinedName {
        const char* constant;
        const char* value;
    };
    static const std::vector<PredefinedName>& PredefinedEvents();
    static const std::vector<PredefinedName>& PredefinedParameters();
    static const std::vector<PredefinedName>& PredefinedUserProperties();
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

    // Abandons open checks (their threads are joined), forgets events and everything set, and
    // rereads the configuration on next use. The frame loop's reset calls it.
    static void Reset();
};

}  // namespace engine
