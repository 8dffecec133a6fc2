/*
 * Keeps one downloaded resource together with its load state, and offers searches over lists of
 * such loaders. Bytes enter through SetData, which accepts them only with the right MD5 and a file
 * in the cache; that puts the loader into Success. From then on GetSprite decodes the bytes on
 * demand and GetFilePath hands out the cached path, while a decoding error turns the loader to
 * Failed. ResetInfo takes it back to None and raises generation, which is how a coroutine started
 * earlier learns that its result is no longer wanted.
 */
#include "promotion/cache/PromotResourceInfoLoader.h"

#include <openssl/evp.h>

#include <climits>
#include <exception>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "promotion/cache/PromotCache.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

namespace {
const char* StateName(PromotResourceInfoLoaderState s) {
    switch (s) {
        case PromotResourceInfoLoaderState::None: return "None";
        case PromotResourceInfoLoaderState::InRequesting: return "InRequesting";
        case PromotResourceInfoLoaderState::Success: return "Success";
        case PromotResourceInfoLoaderState::Failed: return "Failed";
        case PromotResourceInfoLoaderState::DelayInRequesting: return "DelayInRequesting";
    }
    return "?";
}
}  // namespace

// A null record is replaced by an empty one, because the other methods dereference resourceInfo
// without a test.
PromotResourceInfoLoader::PromotResourceInfoLoader(std::shared_ptr<PromotResponseBodyResourceInfo> info)
    : resourceInfo(info ? std::move(info) : std::make_shared<PromotResponseBodyResourceInfo>()) {}

// Defined here, where Sprite and Texture2D are complete types; the header only declares them, and
// unique_ptr needs the full type to delete them.
PromotResourceInfoLoader::~PromotResourceInfoLoader() = default;

std::string PromotResourceInfoLoader::ToString() const {
    return "(" + resourceInfo->resource_id + "," + StateName(state) + ")";
}

std::string PromotResourceInfoLoader::CacheFileName() const { return PromotCache::CacheFileName(*resourceInfo); }

std::string PromotResourceInfoLoader::GetCachesDirFilePath() const {
    std::string name = CacheFileName();
    return name.empty() ? std::string() : PromotCache::CheckCachesDirFileExitPath(name);
}

// Gives lower-case hex, so CheckMd5 fails for an expected value written in upper case. A digest
// failure returns an empty string.
std::string PromotResourceInfoLoader::Md5Hex(std::span<const std::uint8_t> bs) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // Sixteen bytes make exactly 32 digits, leading zeros included.
    if (EVP_Digest(bs.data(), bs.size(), digest, &n, EVP_md5(), nullptr) != 1 || n != 16) return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < n; ++i) {
        // High half first: the byte 0x0A becomes "0a".
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 0xF]);
    }
    return text;
}

bool PromotResourceInfoLoader::CheckMd5(std::span<const std::uint8_t> bs, const std::string& fileMd5Value) {
    std::string current = Md5Hex(bs);
    // An empty digest means that hashing failed, so it must not match an empty expected value.
    if (current == fileMd5Value && !current.empty()) return true;
    PromotDebug::LogError("FileMD5:" + fileMd5Value + ", current md5 " + current);
    return false;
}

bool PromotResourceInfoLoader::SetData(std::optional<std::vector<std::uint8_t>> array, bool cacheFile) {
    // The old picture and path belong to the previous bytes and must go whichever way this call
    // ends.
    DropPicture();
    _filePath.reset();
    if (array && !array->empty() && !resourceInfo->md5.empty() && CheckMd5(*array, resourceInfo->md5)) {
        std::string path;
        if (cacheFile) {
            std::string name = CacheFileName();
            path = name.empty() ? std::string() : PromotCache::SaveFileToCachesDir(name, *array, false);
        } else {
            // Nothing is written here, so the call succeeds only if the file already lies in the
            // cache.
            path = GetCachesDirFilePath();
        }
        if (!path.empty()) {
            // Moved only now, since the save above still reads the bytes.
            data = std::move(array);
            _filePath = path;
            state = PromotResourceInfoLoaderState::Success;
            failCount = 0;
            return true;
        }
        // Without its file the resource cannot be played or found again next run.
        PromotDebug::LogError("Error Cache File " + resourceInfo->ToString());
        data.reset();
        state = PromotResourceInfoLoaderState::Failed;
        return false;
    }
    PromotDebug::LogError("Error Data File MD5" + resourceInfo->ToString());
    data.reset();
    state = PromotResourceInfoLoaderState::Failed;
    return false;
}

void PromotResourceInfoLoader::DropPicture() {
    // The sprite goes first because it was created over the raw texture pointer.
    _sprite.reset();
    texture_.reset();
}

// Decodes once and then returns the same sprite. The loader keeps ownership, so the pointer is
// good only until SetData or ResetInfo drops the picture or the loader is destroyed.
engine::Sprite* PromotResourceInfoLoader::GetSprite() {
    if (!_sprite && state == PromotResourceInfoLoaderState::Success) {
        if (data && data->empty()) {
            PromotDebug::LogError("Data Load Error with empty");
            return nullptr;
        }
        try {
            // The size is read from the header first: a server picture must not make us decode a giant.
            int w = 0, h = 0;
            if (!data || !engine::Texture2D::ImageSize(data->data(), data->size(), w, h))
                throw std::runtime_error("not a picture");
            // A side of 4096 still passes, 4097 fails.
            if (w > kMaxPictureSide || h > kMaxPictureSide)
                throw std::runtime_error("picture of " + std::to_string(w) + "x" + std::to_string(h) + " is too big");
            auto texture = std::make_unique<engine::Texture2D>(512, 512);
            if (!texture->LoadImage(*data)) throw std::runtime_error("cannot decode the picture");
            texture->name = resourceInfo->resource_id;
            auto sprite = engine::Sprite::Create(
                texture.get(),
                engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                engine::Vector2(0.5f, 0.5f));
            if (!sprite) throw std::runtime_error("no sprite");
            texture_ = std::move(texture);
            _sprite = std::move(sprite);
        } catch (const std::exception& ex) {
            PromotDebug::LogError(resourceInfo->url + "except :" + ex.what());
            data.reset();
            DropPicture();
            state = PromotResourceInfoLoaderState::Failed;
        }
    }
    return state == PromotResourceInfoLoaderState::Success ? _sprite.get() : nullptr;
}

std::string PromotResourceInfoLoader::GetFilePath() {
    if ((!_filePath || _filePath->empty()) && state == PromotResourceInfoLoaderState::Success) {
        if (data && data->empty()) {
            PromotDebug::LogError("Data Load Error with empty");
        } else {
            _filePath = GetCachesDirFilePath();
        }
    }
    if (state != PromotResourceInfoLoaderState::Success || !_filePath) return {};
    // The trim of another start may have removed it.
    return PromotCache::CheckCachesDirFileExitPath(CacheFileName()).empty() ? std::string() : *_filePath;
}

// Makes the loader ready for a new download; with a null info the old record stays.
void PromotResourceInfoLoader::ResetInfo(std::shared_ptr<PromotResponseBodyResourceInfo> info) {
    DropPicture();
    data.reset();
    if (info) resourceInfo = std::move(info);
    state = PromotResourceInfoLoaderState::None;
    _filePath = std::string();
    failCount = 0;
    retryNotBefore = 0;
    // A RetryAfter still waiting sees the new generation and ends, so a new retry may be scheduled
    // at once.
    retryScheduled = false;
    ++generation;
}

// Identity is the resource_id alone; an entry with a different md5 still counts as the same one.
int PromotResourceInfoLoader::IndexOf(const List& list, const PromotResponseBodyResourceInfo& info) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->resourceInfo->resource_id == info.resource_id) return static_cast<int>(i);
    return -1;
}
int PromotResourceInfoLoader::IndexOf(const List& list, const PromotResourceInfoLoader& loader) {
    return IndexOf(list, *loader.resourceInfo);
}
bool PromotResourceInfoLoader::Contains(const List& list, const PromotResourceInfoLoader& loader) {
    return IndexOf(list, loader) != -1;
}
void PromotResourceInfoLoader::AddWithCheck(List& list, const Ptr& loader) {
    if (loader && !Contains(list, *loader)) list.push_back(loader);
}
// Removes the first match. The list may hold the last reference, so a caller that goes on using
// the loader needs its own pointer.
bool PromotResourceInfoLoader::RemoveWithCheck(List& list, const PromotResourceInfoLoader& loader) {
    int i = IndexOf(list, loader);
    if (i < 0) return false;
    list.erase(list.begin() + i);
    return true;
}

// The result refers into an element of list; appending a group for another type can move the
// elements and leave earlier results dangling.
PromotResourceInfoLoader::List& PromotResourceInfoLoaderArray::GetLoaders(
    std::vector<PromotResourceInfoLoaderArray>& list, PromotResourceType resourceType) {
    for (auto& group : list)
        if (group.resourceType == resourceType) return group.loaders;
    list.push_back(PromotResourceInfoLoaderArray{resourceType, {}});
    return list.back().loaders;
}

}  // namespace PromotSystem
