#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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
    // type "_" id and `name` from its last "." on, or the whole `name` when it has no ".":
    // "0_r17.png", "2_57banner". Empty when a part leaves the safe set (type 0..4; id of
    // [A-Za-z0-9_-]{1,64}; a dotless name of at most 64 of those; an extension of "." and
    // 1 to 8 letters or digits), so a server's text never names anything else.
    std::string GetCacheFileName() const;
    // Whether a file name has the form GetCacheFileName gives.
    static bool IsCacheFileName(std::string_view fileName);
};

void from_json(const nlohmann::json& j, PromotResponseBodyResourceInfo& r);

}  // namespace PromotSystem
