/*
 * Delivers each log line to the live captures, to stderr and, for errors, to a hook. Info, Warning
 * and Error all lead to Write, which makes these choices under one lock over the shared state. A
 * Capture enters itself in that state when made and leaves it when destroyed. Where both locks are
 * held, the log's is taken before the capture's, and new code must keep that order to avoid a
 * deadlock.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <iostream>

#include "engine/core/Object.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    // Not owned: the pointers stay valid because a capture's destructor removes its own.
    std::vector<Log::Capture*> captures;
    bool quiet = false;
    std::function<void(const LogEntry&)> uncaughtErrors;
};
// Built on first use, so code that logs during static initialisation finds it ready.
State& S() {
    static State s;
    return s;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(S().mutex);
    S().quiet = quiet;
}

void Log::SetUncaughtErrorHook(std::function<void(const LogEntry&)> hook) {
    std::lock_guard lock(S().mutex);
    S().uncaughtErrors = std::move(hook);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // Built before locking, so GetName runs without the log's lock.
    LogEntry entry{level, std::string(message), context ? context->GetName() : std::string()};
    std::lock_guard lock(S().mutex);
    bool holding = false;  // a capture that keeps its lines from stderr
    bool echo = false;
    for (Capture* c : S().captures) {
        std::lock_guard l2(c->mutex_);
        c->entries_.push_back(entry);
        echo = echo || c->echo_;
        holding = holding || !c->passThrough_;
    }
    // Without a holding capture a line is printed unless it is info in quiet mode, so a warning
    // still shows when quiet. With one, only a capture's echo_ can print it.
    if (!holding) echo = echo || !(S().quiet && level == LogLevel::Info);
    if (echo) {
        std::fprintf(stderr, "[%s] %s%s%s\n", LevelName(level), entry.message.c_str(),
                     entry.context.empty() ? "" : "  (", entry.context.empty() ? "" : (entry.context + ")").c_str());
    }
    if (!holding && level == LogLevel::Error && S().uncaughtErrors) S().uncaughtErrors(entry);
}

Log::Capture::Capture() {
    std::lock_guard lock(S().mutex);
    S().captures.push_back(this);
}

Log::Capture::~Capture() {
    // Waits for a Write in progress, so no line is added to a capture that is going away.
    std::lock_guard lock(S().mutex);
    std::erase(S().captures, this);
}

std::vector<LogEntry> Log::Capture::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which the caller can walk while other threads keep logging.
    return entries_;
}

bool Log::Capture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Capture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

size_t Log::Capture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

void Log::Capture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
