#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "promotion/protocol/PromotResponseBodyResourceInfo.h"

namespace PromotSystem {

// One of the publisher's games, as the server describes it.
class PromotResponseBodyGameInfo {
public:
    static constexpr const char* FullName = "PromotSystem::PromotResponseBodyGameInfo";

    std::string name;
    std::string game_id;
    std::string price;  // empty for a free download
    std::string url;    // store link
    bool interstitial = false;
    std::string install;  // install count, possibly a range "a-b"
    double rating_value = 0;
    std::string rating_count;

    virtual ~PromotResponseBodyGameInfo() = default;
    // "game_id, name, url"
    virtual std::string ToString() const;
    std::string GetRatingValueShowString() const;   // "(4.5)"
    std::string GetRatingCountShowString() const;   // "(1200)" or ""
    std::string GetInstallCountShowString() const;  // lower bound of a range, "(10000)" or ""
    bool IsFreeDownload() const { return price.empty(); }
};

using PromotResourceList = std::vector<std::shared_ptr<PromotResponseBodyResourceInfo>>;

// A game record with its resources; lists of these are shared by the
// promotion manager, its cache and the views.
class PromotResponseBodyGameInfoAndResource : public PromotResponseBodyGameInfo {
public:
    static constexpr const char* FullName = "PromotSystem::PromotResponseBodyGameInfoAndResource";

    PromotResourceList resources;

    // The game's text, a blank and the number of resources.
    std::string ToString() const override;
    // The first resource of that type, or null.
    std::shared_ptr<PromotResponseBodyResourceInfo> GetResource(PromotResourceType resource_type,
                                                                bool logTargetTypeError) const;

    // Repairs a list read from a reply: "&amp;" in names becomes "&"; entries
    // that are null are dropped.
    static void CheckAndFixNullError(std::vector<std::shared_ptr<PromotResponseBodyGameInfoAndResource>>& list);
};

using PromotGameRecord = std::shared_ptr<PromotResponseBodyGameInfoAndResource>;
using PromotGameList = std::vector<PromotGameRecord>;

void from_json(const nlohmann::json& j, PromotResponseBodyGameInfo& r);
void from_json(const nlohmann::json& j, PromotResponseBodyGameInfoAndResource& r);

}  // namespace PromotSystem
