/*
 * Reads one resource record and derives the name its file has in the cache. GetCacheFileName
 * builds that name from server text and IsCacheFileName recognises the form; both rest on the same
 * character helpers, so a change to the form has to be made in both.
 */
#include "promotion/protocol/PromotResponseBodyResourceInfo.h"

#include <algorithm>

#include "promotion/protocol/JsonCustom.h"

namespace PromotSystem {

namespace {
constexpr std::size_t kMaxPart = 64;

bool AlnumChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IdChar(char c) { return AlnumChar(c) || c == '_' || c == '-'; }
// Empty text passes, so a caller that needs an id must test for emptiness itself.
bool IdChars(std::string_view s, std::size_t max) {
    return s.size() <= max && std::all_of(s.begin(), s.end(), IdChar);
}
bool ValidExtension(std::string_view ext) {
    // The sizes count the dot: 2 to 9 characters mean 1 to 8 after it.
    return ext.size() >= 2 && ext.size() <= 9 && ext[0] == '.' && std::all_of(ext.begin() + 1, ext.end(), AlnumChar);
}
}  // namespace

std::string PromotResponseBodyResourceInfo::ToString() const {
    return "(" + resource_id + "," + PromotSystem::ToString(resource_type) + "," + url + ")";
}

std::string PromotResponseBodyResourceInfo::Info() const {
    return "(" + name + "," + size + "," + PromotSystem::ToString(resource_type) + ")";
}

std::string PromotResponseBodyResourceInfo::GetCacheFileName() const {
    const int type = static_cast<int>(resource_type);
    // Only the part from the last dot on enters the result, so "a.tar.gz" contributes ".gz" and
    // the text before that dot is not checked.
    const auto dot = name.rfind('.');
    const std::string_view tail = dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot);
    const bool tailOk = dot == std::string::npos ? IdChars(tail, kMaxPart) : ValidExtension(tail);
    if (type < 0 || type > 4 || resource_id.empty() || !IdChars(resource_id, kMaxPart) || !tailOk) return {};
    // Nothing separates the id from a dotless name, and an empty name is accepted: type 0 with id
    // "r17" then gives "0_r17".
    return std::to_string(type) + "_" + resource_id + std::string(tail);
}

bool PromotResponseBodyResourceInfo::IsCacheFileName(std::string_view fileName) {
    // The size test comes first so that the two index reads stay in range; three characters are
    // the digit, the underscore and one id character.
    if (fileName.size() < 3 || fileName[0] < '0' || fileName[0] > '4' || fileName[1] != '_') return false;
    std::string_view rest = fileName.substr(2);
    const auto dot = rest.rfind('.');
    if (dot != std::string_view::npos) {
        if (!ValidExtension(rest.substr(dot))) return false;
        rest = rest.substr(0, dot);
    }
    // An id, then a dotless name or nothing: all id characters, the two parts at most 64 each.
    return !rest.empty() && IdChars(rest, 2 * kMaxPart);
}

void from_json(const nlohmann::json& j, PromotResponseBodyResourceInfo& r) {
    json_read::Text(j, "resource_id", r.resource_id);
    int type = static_cast<int>(r.resource_type);
    json_read::Integer(j, "resource_type", type);
    // The cast accepts numbers that have no enumerator. Such a type prints as its number and gets
    // an empty cache file name.
    r.resource_type = static_cast<PromotResourceType>(type);
    json_read::Text(j, "name", r.name);
    json_read::Text(j, "size", r.size);
    json_read::Text(j, "md5", r.md5);
    json_read::Text(j, "url", r.url);
}

}  // namespace PromotSystem
