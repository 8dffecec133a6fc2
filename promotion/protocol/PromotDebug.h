#pragma once
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace PromotSystem {

// The promotion library's log. Information lines only while the debug switch
// is on; PrintMessage and errors always. Every line ends in " -> Time:" and the
// seconds since start-up.
class PromotDebug {
public:
    // Failure texts shared by the connector and the manager.
    static constexpr const char* WaitForLastOneRequest = "Wait For Last One Request";
    static constexpr const char* HasDisablePromot = "Has Disable Promot";
    static constexpr const char* HasReachTheEnd = "Has Reach The End";

    static bool showDebugLog() { return showDebugLog_; }
    static void SetDebug(bool flag) { showDebugLog_ = flag; }

    static void Log(std::string_view message, const engine::Object* context = nullptr);
    static void PrintMessage(std::string_view message, const engine::Object* context = nullptr);
    static void LogError(std::string_view message, const engine::Object* context = nullptr);
    static std::string AppendTime(std::string_view message);
    // Replies can be large (up to the reply cap): a log line gets the start of a long text and
    // its full length. Every line of this log is clipped so, at a longer bound.
    static constexpr std::size_t kMaxLogText = 400;
    static constexpr std::size_t kMaxLogLine = 1000;
    static std::string Clip(std::string_view text, std::size_t max = kMaxLogText);

private:
    static inline bool showDebugLog_ = false;
};

}  // namespace PromotSystem
