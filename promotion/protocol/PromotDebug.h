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
    // Replies can be large; the log gets their start.
    static std::string Clip(const std::string& text);

private:
    static inline bool showDebugLog_ = false;
};

}  // namespace PromotSystem
