#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;  // name of the context object, empty when none
};

// The one log of the game. Lines go to stderr unless a capture is active.
class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Quiet mode drops info lines from stderr (benchmarks, long runs).
    static void SetQuiet(bool quiet);
    // Sees every error line that no holding capture takes (tests fail on the ones that matter).
    // Called with the log's lock held: the hook must not write to the log.
    static void SetUncaughtErrorHook(std::function<void(const LogEntry&)> hook);

    // Collects every line written while it lives (tests).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        std::vector<LogEntry> Entries() const;
        bool Contains(std::string_view text) const;                    // any level
        bool Contains(LogLevel level, std::string_view text) const;
        size_t Count(LogLevel level) const;
        void Clear();
        // Only listens: lines go on to stderr (or to other captures) as if this one were not there.
        void PassThrough() { passThrough_ = true; }
    private:
        friend class Log;
        mutable std::mutex mutex_;
        std::vector<LogEntry> entries_;
        bool echo_ = false;
        bool passThrough_ = false;
    };
};

}  // namespace engine
