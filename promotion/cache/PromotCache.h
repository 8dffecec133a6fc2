#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "promotion/protocol/PromotResponseBodyResourceInfo.h"

namespace PromotSystem {

// The folder of downloaded promotion pictures and videos: private to this user
// ($XDG_CACHE_HOME/<product>/cachePromot/, mode 0700). Its files are named
// "<type>_<id><.ext>" from the resource record; names come only from a type
// 0..4, an id of [A-Za-z0-9_-]{1,64} and an extension of [A-Za-z0-9]{1,8}, so
// nothing from the server can name a path elsewhere. Main thread only.
class PromotCache {
public:
    static constexpr const char* filePathHead = "file:///";
    static constexpr const char* kFolderName = "cachePromot/";

    // The folder in use, with a trailing "/"; worked out on first use.
    static const std::string& CachesDir();
    // The product's own cache folder, the fall-back when the promotion folder is unusable.
    static const std::string& SelfCacheDir();

    // The record's cache file name, or "" (with an error line) when its type, id or
    // file name extension cannot make one.
    static std::string CacheFileName(const PromotResponseBodyResourceInfo& info);
    // Whether a plain name has the cache's own form.
    static bool IsCacheFileName(std::string_view name);

    // CachesDir + fileName; "" for a name that is not a cache file name.
    static std::string GetCacheFullPath(const std::string& fileName);
    // Writes the whole file through a temporary name and renames it into place; an
    // existing file is kept unless overrideFile. The full path, or "" on failure.
    static std::string SaveFileToCachesDir(const std::string& fileName, std::span<const std::uint8_t> data,
                                           bool overrideFile);
    static bool CheckCachesDirFileExit(const std::string& fileName);
    // The full path when the file exists, else "".
    static std::string CheckCachesDirFileExitPath(const std::string& fileName);
    // Reads a cached file of at most maxBytes; false when missing, unreadable or bigger.
    static bool ReadCachesDirFile(const std::string& fileName, std::vector<std::uint8_t>& out, std::size_t maxBytes);
    static bool DeleteCachesDirFile(const std::string& fileName);
    // Keeps the newest maxVideoCount videos ("4_...") and maxImageCount other cache
    // files by last-write time; a count of 0 or less keeps all. Other files are left alone.
    static void ClaimCachesDirFiles(int maxVideoCount, int maxImageCount);

    // Forgets the folder, so the next use works it out again (tests).
    static void Reset();
};

}  // namespace PromotSystem
