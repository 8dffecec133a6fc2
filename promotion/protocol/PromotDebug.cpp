/*
 * Each message is clipped first and stamped with the time second, so the stamp survives however
 * long the text is, and then goes to the engine's log. The debug switch is tested for the
 * information line alone.
 */
#include "promotion/protocol/PromotDebug.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace PromotSystem {

std::string PromotDebug::Clip(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // The bound covers the kept text, not the suffix: 1200 bytes at a max of 1000 become 1000
    // bytes and "...(1200 bytes in all)".
    return std::string(text.substr(0, max)) + "...(" + std::to_string(text.size()) + " bytes in all)";
}

std::string PromotDebug::AppendTime(std::string_view message) {
    char number[32];
    // to_chars writes no closing zero, so the digits are appended as the range up to `end`.
    auto end = std::to_chars(number, number + sizeof number, engine::Time::realtimeSinceStartup()).ptr;
    std::string line(message);
    line += " -> Time:";
    line.append(number, end);
    return line;
}

void PromotDebug::Log(std::string_view message, const engine::Object* context) {
    if (showDebugLog_) engine::Log::Info(AppendTime(Clip(message, kMaxLogLine)), context);
}

void PromotDebug::PrintMessage(std::string_view message, const engine::Object* context) {
    engine::Log::Info(AppendTime(Clip(message, kMaxLogLine)), context);
}

void PromotDebug::LogError(std::string_view message, const engine::Object* context) {
    engine::Log::Error(AppendTime(Clip(message, kMaxLogLine)), context);
}

}  // namespace PromotSystem
