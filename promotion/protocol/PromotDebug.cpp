#include "promotion/protocol/PromotDebug.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace PromotSystem {

std::string PromotDebug::Clip(const std::string& text) {
    constexpr size_t kMax = 4000;
    if (text.size() <= kMax) return text;
    return text.substr(0, kMax) + "...(" + std::to_string(text.size()) + " bytes)";
}

std::string PromotDebug::AppendTime(std::string_view message) {
    char number[32];
    auto end = std::to_chars(number, number + sizeof number, engine::Time::realtimeSinceStartup()).ptr;
    std::string line(message);
    line += " -> Time:";
    line.append(number, end);
    return line;
}

void PromotDebug::Log(std::string_view message, const engine::Object* context) {
    if (showDebugLog_) engine::Log::Info(AppendTime(message), context);
}

void PromotDebug::PrintMessage(std::string_view message, const engine::Object* context) {
    engine::Log::Info(AppendTime(message), context);
}

void PromotDebug::LogError(std::string_view message, const engine::Object* context) {
    engine::Log::Error(AppendTime(message), context);
}

}  // namespace PromotSystem
