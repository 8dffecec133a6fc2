#pragma once
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonReader.h"
#include "promotion/protocol/PromotResourceType.h"

namespace PromotSystem {

// The library's JSON: compact text with members in declared order for requests,
// members read by name for replies (unknown members ignored, missing or null ones
// keep the record's defaults, wrongly typed ones make the reply unreadable).
class JsonCustom {
public:
    static inline bool needRegisterCustomImporter = true;

    template <class T>
    static std::string ToJson(const T& obj) {
        nlohmann::ordered_json j = obj;
        // Invalid UTF-8 in a field becomes U+FFFD rather than failing the request.
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    // The record, or nothing (with an error line) when the text is not one.
    template <class T>
    static std::optional<T> ToObject(const std::string& json, bool& successFlag) {
        if (needRegisterCustomImporter) RegisterCustomImporter();
        try {
            nlohmann::json j;
            std::string error;
            if (!engine::ParseJson(json, T::FullName, j, &error)) throw std::runtime_error(error);
            if (!j.is_object()) throw std::runtime_error("the reply is not a JSON object");
            T record;
            from_json(j, record);
            successFlag = true;
            return record;
        } catch (const std::exception& ex) {
            LogReadError(T::FullName, json, ex.what());
        }
        successFlag = false;
        return std::nullopt;
    }
    template <class T>
    static std::optional<T> ToObject(const std::string& json) {
        bool ignored = false;
        return ToObject<T>(json, ignored);
    }

    static std::vector<std::string> EnumIntToString(const std::vector<PromotResourceType>& array);
    static void RegisterCustomImporter() { needRegisterCustomImporter = false; }

private:
    static void LogReadError(std::string_view typeName, const std::string& json, const char* message);
};

// Readers for reply members, used by the records' from_json.
namespace json_read {
void Text(const nlohmann::json& j, const char* key, std::string& out);
void Flag(const nlohmann::json& j, const char* key, bool& out);
void Number(const nlohmann::json& j, const char* key, double& out);
void Integer(const nlohmann::json& j, const char* key, int& out);
// An array of objects; a missing or null member leaves `out` empty.
template <class T>
void Objects(const nlohmann::json& j, const char* key, std::vector<std::shared_ptr<T>>& out) {
    out.clear();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw std::runtime_error(std::string("member \"") + key + "\" is not an array");
    for (const auto& element : *it) {
        if (!element.is_object())
            throw std::runtime_error(std::string("an entry of \"") + key + "\" is not an object");
        auto record = std::make_shared<T>();
        from_json(element, *record);
        out.push_back(std::move(record));
    }
}
}  // namespace json_read

}  // namespace PromotSystem
