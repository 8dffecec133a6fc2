/*
 * Fills game records from a reply, repairs lists of them, and serves the display texts and
 * resource lookups made from them. Reading and repairing are separate steps: from_json stores the
 * values, and CheckAndFixNullError afterwards changes the shared records in place, so every holder
 * of a record sees the repaired name and resources.
 */
#include "promotion/protocol/PromotResponseBodyGameInfo.h"

#include <cmath>
#include <cstdio>

#include "promotion/protocol/JsonCustom.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

namespace {
// Cuts blanks from both ends. Text of blanks alone gives an empty string, which also keeps npos
// out of the substr arithmetic.
std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not scanned again:
    // "&amp;amp;" becomes "&amp;", not "&". `from` must not be empty, or the loop would never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
}  // namespace

std::string PromotResponseBodyGameInfo::ToString() const { return game_id + ", " + name + ", " + url; }

std::string PromotResponseBodyGameInfo::GetRatingValueShowString() const {
    // Halves round away from zero: 4.25 shows as 4.3.
    double tenths = rating_value * 10;
    double value = rating_value;
    // Only an exact half is adjusted: 4.25 gives tenths 42.5, cut to 42, plus 1 is 43, and so 4.3.
    // copysign moves a negative value away from zero too, -4.25 to -4.3. Other values are left for
    // snprintf to round.
    if (std::fabs(tenths - std::trunc(tenths)) == 0.5) value = (std::trunc(tenths) + std::copysign(1.0, tenths)) / 10;
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f)", value);
    return text;
}

std::string PromotResponseBodyGameInfo::GetRatingCountShowString() const {
    return rating_count.empty() ? std::string() : "(" + rating_count + ")";
}

std::string PromotResponseBodyGameInfo::GetInstallCountShowString() const {
    if (install.empty()) return {};
    auto dash = install.find('-');
    // "10000 - 50000" is cut at the dash to "10000 ", trimmed, and shown as "(10000)". Text
    // without a dash is shown untrimmed.
    return "(" + (dash == std::string::npos ? install : Trim(install.substr(0, dash))) + ")";
}

std::string PromotResponseBodyGameInfoAndResource::ToString() const {
    return PromotResponseBodyGameInfo::ToString() + " " + std::to_string(resources.size());
}

std::shared_ptr<PromotResponseBodyResourceInfo> PromotResponseBodyGameInfoAndResource::GetResource(
    PromotResourceType resource_type, bool logTargetTypeError) const {
    // An empty list is logged whatever logTargetTypeError says; the flag governs only the message
    // for a list that lacks the type.
    if (resources.empty()) {
        PromotDebug::PrintMessage(name + " Empty Resource List, Require " + PromotSystem::ToString(resource_type));
        return nullptr;
    }
    for (auto& r : resources)
        if (r && r->resource_type == resource_type) return r;
    if (logTargetTypeError)
        PromotDebug::PrintMessage(name + " Not Find Target Resource type " + PromotSystem::ToString(resource_type));
    return nullptr;
}

void PromotResponseBodyGameInfoAndResource::CheckAndFixNullError(PromotGameList& list) {
    try {
        // Null games must go first, because the loop below dereferences each entry.
        std::erase(list, nullptr);
        for (auto& game : list) {
            // The inner try confines a failure to one game: it is logged and the following games
            // are still repaired.
            try {
                if (!game->name.empty()) game->name = ReplaceAll(game->name, "&amp;", "&");
                std::erase(game->resources, nullptr);
            } catch (const std::exception& ex) {
                PromotDebug::LogError(" CheckAndFixNullError " + game->name + " Exception " + ex.what());
            }
        }
    } catch (const std::exception& ex) {
        PromotDebug::LogError(std::string("List CheckAndFixNullError  Exception ") + ex.what());
    }
}

void from_json(const nlohmann::json& j, PromotResponseBodyGameInfo& r) {
    json_read::Text(j, "name", r.name);
    json_read::Text(j, "game_id", r.game_id);
    json_read::Text(j, "price", r.price);
    json_read::Text(j, "url", r.url);
    json_read::Flag(j, "interstitial", r.interstitial);
    json_read::Text(j, "install", r.install);
    json_read::Number(j, "rating_value", r.rating_value);
    json_read::Text(j, "rating_count", r.rating_count);
}

void from_json(const nlohmann::json& j, PromotResponseBodyGameInfoAndResource& r) {
    // The cast picks the base overload, which reads the plain game members from the same JSON
    // object.
    from_json(j, static_cast<PromotResponseBodyGameInfo&>(r));
    json_read::Objects(j, "resources", r.resources);
}

}  // namespace PromotSystem
