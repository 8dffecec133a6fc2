#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "promotion/protocol/PromotPlatformType.h"
#include "promotion/protocol/PromotResourceType.h"

namespace PromotSystem {

// The request bodies. Every member is a JSON string or a list, written in the
// order declared here, the base record's members first.

// A list of ids that a request shares with whoever made it (a view's own list):
// ids added there later also go out with the request.
using SharedIdList = std::shared_ptr<std::vector<std::string>>;

struct PromotRequestBodyGameKey {
    std::string bundle;
    std::string platform;
    PromotRequestBodyGameKey(std::string bundle, PromotPlatformType platform);
};

struct PromotRequestBodyResourceType : PromotRequestBodyGameKey {
    std::vector<std::string> resource_type;
    PromotRequestBodyResourceType(std::string bundle, PromotPlatformType platform,
                                  const std::vector<PromotResourceType>& resource_type);
};

struct PromotRequestBodyResourceTypeAndPage : PromotRequestBodyResourceType {
    std::string page;
    PromotRequestBodyResourceTypeAndPage(std::string bundle, PromotPlatformType platform, int page,
                                         const std::vector<PromotResourceType>& resource_type);
};

struct PromotRequestBodyGameResource {
    std::string game_id;
    SharedIdList resource_type;  // never null
    PromotRequestBodyGameResource(std::string game_id, const std::vector<PromotResourceType>& resource_type);
    // Shares the given list.
    PromotRequestBodyGameResource(std::string game_id, SharedIdList resource_type);
};

struct PromotRequestBodyGameResourceList {
    std::vector<PromotRequestBodyGameResource> game_ids;
    explicit PromotRequestBodyGameResourceList(std::vector<PromotRequestBodyGameResource> game_ids);
};

struct PromotEventBodyClientDevice : PromotRequestBodyGameKey {
    std::string device_id;
    PromotEventBodyClientDevice(std::string device_id, std::string bundle, PromotPlatformType platform);
};

struct PromotEventBodyPromotIDs {
    std::string game_id;
    SharedIdList resource_ids;  // never null; shared with the item that was shown or clicked
    PromotEventBodyPromotIDs(std::string game_id, SharedIdList resource_ids);
};

struct PromotEventBodyDeviceAndPromotIds {
    std::string device_id;
    std::vector<PromotEventBodyPromotIDs> info;
    PromotEventBodyDeviceAndPromotIds(std::string device_id, std::vector<PromotEventBodyPromotIDs> ids);
};

void to_json(nlohmann::ordered_json& j, const PromotRequestBodyGameKey& r);
void to_json(nlohmann::ordered_json& j, const PromotRequestBodyResourceType& r);
void to_json(nlohmann::ordered_json& j, const PromotRequestBodyResourceTypeAndPage& r);
void to_json(nlohmann::ordered_json& j, const PromotRequestBodyGameResource& r);
void to_json(nlohmann::ordered_json& j, const PromotRequestBodyGameResourceList& r);
void to_json(nlohmann::ordered_json& j, const PromotEventBodyClientDevice& r);
void to_json(nlohmann::ordered_json& j, const PromotEventBodyPromotIDs& r);
void to_json(nlohmann::ordered_json& j, const PromotEventBodyDeviceAndPromotIds& r);

}  // namespace PromotSystem
