/*
 * Reads single members of a parsed reply into a record's fields, and turns resource types into
 * text. A missing or null member leaves the field as it was; one of the wrong type throws, and
 * JsonCustom::ToObject catches that, logs it and returns no record. So one badly typed member
 * discards the whole reply.
 */
#include "promotion/protocol/JsonCustom.h"

#include <limits>

#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

namespace {
[[noreturn]] void WrongType(const char* key, const char* expected) {
    throw std::runtime_error(std::string("member \"") + key + "\" is not " + expected);
}

// The pointer leads into j and is good only while j lives unchanged.
const nlohmann::json* Member(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}
}  // namespace

std::vector<std::string> JsonCustom::EnumIntToString(const std::vector<PromotResourceType>& array) {
    std::vector<std::string> texts;
    texts.reserve(array.size());
    for (auto t : array) texts.push_back(std::to_string(static_cast<int>(t)));
    return texts;
}

void JsonCustom::LogReadError(std::string_view typeName, const std::string& json, const char* message) {
    PromotDebug::LogError("JsonTo " + std::string(typeName) + " Error:" + PromotDebug::Clip(json) +
                          " -> Exception:" + message);
}

namespace json_read {

void Text(const nlohmann::json& j, const char* key, std::string& out) {
    if (auto* m = Member(j, key)) {
        if (!m->is_string()) WrongType(key, "a string");
        out = m->get<std::string>();
    }
}

void Flag(const nlohmann::json& j, const char* key, bool& out) {
    if (auto* m = Member(j, key)) {
        if (!m->is_boolean()) WrongType(key, "a boolean");
        out = m->get<bool>();
    }
}

void Number(const nlohmann::json& j, const char* key, double& out) {
    if (auto* m = Member(j, key)) {
        // Integers pass too, so 3 is read as 3.0.
        if (!m->is_number()) WrongType(key, "a number");
        out = m->get<double>();
    }
}

void Integer(const nlohmann::json& j, const char* key, int& out) {
    if (auto* m = Member(j, key)) {
        // The unsigned case must come first, because is_number_integer is also true for unsigned
        // values: read as signed 64-bit, 18446744073709551615 would turn into -1 and pass the
        // range check.
        if (m->is_number_unsigned()) {
            auto v = m->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) WrongType(key, "an int");
            out = static_cast<int>(v);
        } else if (m->is_number_integer()) {
            auto v = m->get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) WrongType(key, "an int");
            out = static_cast<int>(v);
        } else {
            // A number written as 5.0 is stored as floating point and ends here.
            WrongType(key, "an integer");
        }
    }
}

}  // namespace json_read

}  // namespace PromotSystem
