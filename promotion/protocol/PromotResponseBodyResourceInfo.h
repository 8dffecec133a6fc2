#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "promotion/protocol/PromotResourceType.h"

namespace PromotSystem {

// One picture or video of a promoted game, as the server lists it.
class PromotResponseBodyResourceInfo {
public:
    static constexpr const char* FullName = "PromotSystem::PromotResponseBodyResourceInfo";

    std::string resource_id;
    PromotResourceType resource_type = PromotResourceType::Icon;
    std::string name;  // file name; its extension names the file type
    std::string size;
    std::string md5;   // hexadecimal digest of the file
    std::string url;

    virtual ~PromotResponseBodyResourceInfo() = default;
    // "(resource_id,type,url)"
    virtual std::string ToString() const;
    // "(name,size,type)"
    std::string Info() const;
    // type "_" id and the extension of `name`, e.g. "0_r17.png". Always a plain
    // file name: characters that could reach outside the cache folder become "_".
    std::string GetCacheFileName() const;
};

void from_json(const nlohmann::json& j, PromotResponseBodyResourceInfo& r);

}  // namespace PromotSystem
