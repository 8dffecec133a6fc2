#include "promotion/protocol/PromotResponseBodyResourceInfo.h"

#include "promotion/protocol/JsonCustom.h"

namespace PromotSystem {

namespace {
bool SafeFileChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}
}  // namespace

std::string PromotResponseBodyResourceInfo::ToString() const {
    return "(" + resource_id + "," + PromotSystem::ToString(resource_type) + "," + url + ")";
}

std::string PromotResponseBodyResourceInfo::Info() const {
    return "(" + name + "," + size + "," + PromotSystem::ToString(resource_type) + ")";
}

std::string PromotResponseBodyResourceInfo::GetCacheFileName() const {
    auto dot = name.rfind('.');
    std::string file = std::to_string(static_cast<int>(resource_type)) + "_" + resource_id +
                       (dot == std::string::npos ? name : name.substr(dot));
    // The id and name come from the server: keep them from naming another folder.
    for (char& c : file)
        if (!SafeFileChar(static_cast<unsigned char>(c))) c = '_';
    return file;
}

void from_json(const nlohmann::json& j, PromotResponseBodyResourceInfo& r) {
    json_read::Text(j, "resource_id", r.resource_id);
    int type = static_cast<int>(r.resource_type);
    json_read::Integer(j, "resource_type", type);
    r.resource_type = static_cast<PromotResourceType>(type);
    json_read::Text(j, "name", r.name);
    json_read::Text(j, "size", r.size);
    json_read::Text(j, "md5", r.md5);
    json_read::Text(j, "url", r.url);
}

}  // namespace PromotSystem
