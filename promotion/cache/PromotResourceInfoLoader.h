#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "promotion/protocol/PromotResourceInfoLoaderState.h"
#include "promotion/protocol/PromotResourceType.h"
#include "promotion/protocol/PromotResponseBodyResourceInfo.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace PromotSystem {

// One promotion picture or video: its record, its download state and, once the
// bytes passed the MD5 test, the bytes, the cached file and the decoded picture.
// The manager's download queue drives it. Main thread only.
class PromotResourceInfoLoader {
public:
    explicit PromotResourceInfoLoader(std::shared_ptr<PromotResponseBodyResourceInfo> info);
    ~PromotResourceInfoLoader();
    PromotResourceInfoLoader(const PromotResourceInfoLoader&) = delete;
    PromotResourceInfoLoader& operator=(const PromotResourceInfoLoader&) = delete;

    // The largest picture side decoded; bigger pictures fail the loader.
    static constexpr int kMaxPictureSide = 4096;

    PromotResourceInfoLoaderState state = PromotResourceInfoLoaderState::None;
    std::shared_ptr<PromotResponseBodyResourceInfo> resourceInfo;  // never null
    std::optional<std::vector<std::uint8_t>> data;                 // the bytes after a good load

    // Retry bookkeeping of the download queue.
    int failCount = 0;           // failures since the last success or reset
    double retryNotBefore = 0;   // unscaled time before which a failed loader is not restarted
    bool retryScheduled = false;  // a delayed retry is waiting
    unsigned generation = 0;     // grows on reset and on Init, so stale downloads drop their result

    bool InRequesting() const {
        return state == PromotResourceInfoLoaderState::InRequesting ||
               state == PromotResourceInfoLoaderState::DelayInRequesting;
    }
    // "(id,State)"
    virtual std::string ToString() const;

    // The picture made from the bytes on first request; null unless Success.
    engine::Sprite* GetSprite();
    // Full path of the cached file; "" unless Success or when the file is gone.
    std::string GetFilePath();
    // The cached file's full path when it exists, else "".
    std::string GetCachesDirFilePath() const;
    // The cache file name, "" when the record cannot make one.
    std::string CacheFileName() const;

    // Accepts the bytes when they pass the MD5 test and stores them in the cache;
    // otherwise, or when the cache write fails, Failed. True when Success.
    bool SetData(std::optional<std::vector<std::uint8_t>> array, bool cacheFile = true);
    static bool CheckMd5(std::span<const std::uint8_t> bs, const std::string& fileMd5Value);
    static std::string Md5Hex(std::span<const std::uint8_t> bs);
    void ResetInfo(std::shared_ptr<PromotResponseBodyResourceInfo> info);

    using Ptr = std::shared_ptr<PromotResourceInfoLoader>;
    using List = std::vector<Ptr>;
    static int IndexOf(const List& list, const PromotResourceInfoLoader& loader);
    static int IndexOf(const List& list, const PromotResponseBodyResourceInfo& info);
    static bool Contains(const List& list, const PromotResourceInfoLoader& loader);
    static void AddWithCheck(List& list, const Ptr& loader);
    static bool RemoveWithCheck(List& list, const PromotResourceInfoLoader& loader);

private:
    void DropPicture();
    std::unique_ptr<engine::Texture2D> texture_;
    std::unique_ptr<engine::Sprite> _sprite;
    std::optional<std::string> _filePath;
};

// The loaders of one resource type.
class PromotResourceInfoLoaderArray {
public:
    PromotResourceType resourceType = PromotResourceType::Icon;
    PromotResourceInfoLoader::List loaders;

    // The loaders of the first group of that type; a new group is appended when none.
    static PromotResourceInfoLoader::List& GetLoaders(std::vector<PromotResourceInfoLoaderArray>& list,
                                                      PromotResourceType resourceType);
};

}  // namespace PromotSystem
