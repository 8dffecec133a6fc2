/*
 * Turns typed arguments into the text members of request and event bodies, and writes those bodies
 * as JSON. The constructors do the conversions, so the to_json overloads only place finished
 * values. An overload for a derived body runs its base's overload first and then adds its own
 * members. Lists held through SharedIdList are read when the body is written, so until then a
 * change by another holder still shows in the output.
 */
#include "promotion/protocol/PromotRequestBodies.h"

#include "promotion/protocol/JsonCustom.h"

namespace PromotSystem {

namespace {
// Keeps the caller's own list when there is one, so both sides go on sharing it. A null becomes a
// new empty list, which is how the constructors keep their members from being null.
SharedIdList OrEmpty(SharedIdList list) {
    return list ? std::move(list) : std::make_shared<std::vector<std::string>>();
}
}  // namespace

PromotRequestBodyGameKey::PromotRequestBodyGameKey(std::string bundle_, PromotPlatformType platform_)
    : bundle(std::move(bundle_)), platform(ToWireText(platform_)) {}

PromotRequestBodyResourceType::PromotRequestBodyResourceType(std::string bundle_, PromotPlatformType platform_,
                                                             const std::vector<PromotResourceType>& types)
    : PromotRequestBodyGameKey(std::move(bundle_), platform_), resource_type(JsonCustom::EnumIntToString(types)) {}

PromotRequestBodyResourceTypeAndPage::PromotRequestBodyResourceTypeAndPage(
    std::string bundle_, PromotPlatformType platform_, int page_, const std::vector<PromotResourceType>& types)
    : PromotRequestBodyResourceType(std::move(bundle_), platform_, types), page(std::to_string(page_)) {}

// Converts the types into a new list that belongs to this body; later changes to `types` do not
// reach it, unlike with the overload that takes a SharedIdList.
PromotRequestBodyGameResource::PromotRequestBodyGameResource(std::string id,
                                                             const std::vector<PromotResourceType>& types)
    : game_id(std::move(id)),
      resource_type(std::make_shared<std::vector<std::string>>(JsonCustom::EnumIntToString(types))) {}

PromotRequestBodyGameResource::PromotRequestBodyGameResource(std::string id, SharedIdList types)
    : game_id(std::move(id)), resource_type(OrEmpty(std::move(types))) {}

PromotRequestBodyGameResourceList::PromotRequestBodyGameResourceList(std::vector<PromotRequestBodyGameResource> ids)
    : game_ids(std::move(ids)) {}

PromotEventBodyClientDevice::PromotEventBodyClientDevice(std::string device, std::string bundle_,
                                                         PromotPlatformType platform_)
    : PromotRequestBodyGameKey(std::move(bundle_), platform_), device_id(std::move(device)) {}

PromotEventBodyPromotIDs::PromotEventBodyPromotIDs(std::string id, SharedIdList ids)
    : game_id(std::move(id)), resource_ids(OrEmpty(std::move(ids))) {}

PromotEventBodyDeviceAndPromotIds::PromotEventBodyDeviceAndPromotIds(std::string device,
                                                                     std::vector<PromotEventBodyPromotIDs> ids)
    : device_id(std::move(device)), info(std::move(ids)) {}

void to_json(nlohmann::ordered_json& j, const PromotRequestBodyGameKey& r) {
    // This drops whatever j held before, so a derived body must call this overload before it adds
    // members of its own.
    j = nlohmann::ordered_json::object();
    j["bundle"] = r.bundle;
    j["platform"] = r.platform;
}

void to_json(nlohmann::ordered_json& j, const PromotRequestBodyResourceType& r) {
    // The cast selects the base overload. Without it the call would resolve to this same function
    // and never end.
    to_json(j, static_cast<const PromotRequestBodyGameKey&>(r));
    j["resource_type"] = r.resource_type;
}

void to_json(nlohmann::ordered_json& j, const PromotRequestBodyResourceTypeAndPage& r) {
    to_json(j, static_cast<const PromotRequestBodyResourceType&>(r));
    j["page"] = r.page;
}

void to_json(nlohmann::ordered_json& j, const PromotRequestBodyGameResource& r) {
    j = nlohmann::ordered_json::object();
    j["game_id"] = r.game_id;
    // The member is public, and moving from a body leaves its pointer null, so null is still
    // handled here and written as an empty list.
    j["resource_type"] = r.resource_type ? *r.resource_type : std::vector<std::string>{};
}

void to_json(nlohmann::ordered_json& j, const PromotRequestBodyGameResourceList& r) {
    j = nlohmann::ordered_json::object();
    // Assigning an array first makes an empty list come out as [] and not as null. Each push_back
    // converts its element through that type's own to_json.
    auto& list = j["game_ids"] = nlohmann::ordered_json::array();
    for (auto& g : r.game_ids) list.push_back(g);
}

void to_json(nlohmann::ordered_json& j, const PromotEventBodyClientDevice& r) {
    to_json(j, static_cast<const PromotRequestBodyGameKey&>(r));
    j["device_id"] = r.device_id;
}

void to_json(nlohmann::ordered_json& j, const PromotEventBodyPromotIDs& r) {
    j = nlohmann::ordered_json::object();
    j["game_id"] = r.game_id;
    j["resource_ids"] = r.resource_ids ? *r.resource_ids : std::vector<std::string>{};
}

void to_json(nlohmann::ordered_json& j, const PromotEventBodyDeviceAndPromotIds& r) {
    j = nlohmann::ordered_json::object();
    j["device_id"] = r.device_id;
    // The reference is taken after the last member is added: ordered_json stores its members in a
    // vector, so adding another to j could leave `list` dangling.
    auto& list = j["info"] = nlohmann::ordered_json::array();
    for (auto& e : r.info) list.push_back(e);
}

}  // namespace PromotSystem
