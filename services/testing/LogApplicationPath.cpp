/*
 * Prints the application's folder paths into a text field and copies the files named in ItemPaths
 * from the streaming assets folder into the promotion cache. Reports go through AsppendInfo, which
 * stamps them with the time and falls back to the engine log when infoText is not set. The copy
 * runs as a coroutine spread over frames: a name is checked first, then its file is read whole
 * into memory, then the bytes are handed to PromotCache. A refused name or a failed read or write
 * is reported and the loop goes on to the next item.
 */
#include "services/testing/LogApplicationPath.h"

#include <cstdio>
#include <fstream>

#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "promotion/cache/PromotCache.h"

namespace {
// Fixed to three decimals, so 12.3456 seconds comes out as "12.346".
std::string Seconds() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", engine::Time::realtimeSinceStartup());
    return buf;
}

// Reads a shipped file whole; false with the reason when it cannot.
bool ReadShippedFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
    // Opening at the end (ate) lets tellg below give the file's size; seekg(0) must then rewind
    // before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // A failed tellg returns -1, which becomes the largest size_t here and is refused by the limit
    // below.
    auto size = static_cast<std::size_t>(in.tellg());
    // The limit is 64 << 20 = 67108864 bytes, and a file of exactly that size still passes.
    // Testing before the resize keeps an oversized file from being allocated.
    if (size > LogApplicationPath::kMaxCopyBytes) {
        error = path + " is larger than " + std::to_string(LogApplicationPath::kMaxCopyBytes) + " bytes";
        return false;
    }
    out.resize(size);
    in.seekg(0);
    // An empty file skips the read and succeeds with an empty vector.
    if (size && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}
}  // namespace

void LogApplicationPath::Update() {
    if (!timeText) return;
    std::string line = timeFormat;
    // The search resumes inside the inserted number, which holds no braces, so it cannot match its
    // own output. At 12.5 seconds "T {0}s" becomes "T 12.500s".
    for (auto at = line.find("{0}"); at != std::string::npos; at = line.find("{0}", at + 1))
        line.replace(at, 3, Seconds());
    timeText->SetText(line);
}

void LogApplicationPath::LogApplicationPathInfo() {
    // Clearing first makes a new report replace the old text, copy messages included, instead of
    // growing it.
    if (infoText) infoText->SetText("");
    AsppendInfo(" Caculate CachesDir:             " + CachesDir());
    AsppendInfo(" dataPath:                       " + engine::Application::dataPath());
    AsppendInfo(" temporaryCachePath:             " + engine::Application::temporaryCachePath());
    AsppendInfo(" persistentDataPath:             " + engine::Application::persistentDataPath());
    AsppendInfo(" streamingAssetsPath:            " + engine::Application::streamingAssetsPath());
}

void LogApplicationPath::AsppendInfo(const std::string& info) {
    std::string message = info + " ->Time  " + Seconds();
    if (infoText) infoText->SetText(infoText->text() + "\n" + message);
    else engine::Log::Error(message);
}

// The folder is our own, so a file link to it may open.
void LogApplicationPath::OpenCacheFolder() { engine::Application::OpenURL("file://" + CachesDir(), {"file"}); }

const std::string& LogApplicationPath::CachesDir() { return PromotSystem::PromotCache::CachesDir(); }

std::string LogApplicationPath::SaveFileToCachesDir(const std::string& fileName, std::span<const std::uint8_t> data) {
    return PromotSystem::PromotCache::SaveFileToCachesDir(fileName, data, false);
}

void LogApplicationPath::TryToCacheItem() { StartCoroutine(CacheItems(ItemPaths)); }

// The list is taken by value so that it lives in the coroutine frame: the loop's references stay
// valid across the suspensions even if ItemPaths changes meanwhile.
engine::Routine LogApplicationPath::CacheItems(std::vector<std::string> names) {
    AsppendInfo("Start ToCache Item Count:" + std::to_string(names.size()));
    const std::string streaming = engine::Application::streamingAssetsPath();
    for (const std::string& name : names) {
        AsppendInfo("WriteItemToCache:  " + name);
        std::string source = streaming + "/" + name;
        AsppendInfo("WriteItemToCache:  " + source);
        // Only names of the cache's own form are copied: they can name no other folder.
        if (!PromotSystem::PromotCache::IsCacheFileName(name)) {
            AsppendInfo("Write ToCache File Error:refused name " + name);
        } else {
            std::vector<std::uint8_t> bytes;
            std::string error;
            // Gives up a frame before the blocking read, so that the messages above can be drawn
            // first.
            co_await engine::NextFrame{};
            if (!ReadShippedFile(source, bytes, error)) {
                AsppendInfo("www.error:     " + error);
            } else if (CachesDir().find(streaming) != std::string::npos) {
                // The cache path contains the streaming path here, so the item would be copied
                // within the folder tree it came from.
                AsppendInfo("Ignore Same streamingAssetsPath:");
            } else {
                std::string path = SaveFileToCachesDir(name, bytes);
                // An empty returned path is taken as a failed save.
                if (path.empty()) AsppendInfo("Write ToCache File Error:cannot write " + name);
                else AsppendInfo("Write ToCache File :" + path);
            }
        }
        co_await engine::NextFrame{};
    }
    // Counts the names asked for, not the files copied: refused and failed ones are included.
    AsppendInfo("End ToCache Item Count:" + std::to_string(names.size()));
    co_await engine::NextFrame{};
}

void LogApplicationPath::Reload() {
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) engine::SceneManager::LoadScene(scene->name);
}

void LogApplicationPath::Quit() { engine::Application::Quit(); }

void LogApplicationPath::Reflect(engine::TypeInfo<LogApplicationPath>& t) {
    t.field("timeFormat", &LogApplicationPath::timeFormat)
        .field("timeText", &LogApplicationPath::timeText)
        .field("infoText", &LogApplicationPath::infoText)
        .field("ItemPaths", &LogApplicationPath::ItemPaths)
        .method("LogApplicationPathInfo", &LogApplicationPath::LogApplicationPathInfo)
        .method("AsppendInfo", &LogApplicationPath::AsppendInfo)
        .method("OpenCacheFolder", &LogApplicationPath::OpenCacheFolder)
        .method("TryToCacheItem", &LogApplicationPath::TryToCacheItem)
        .method("Reload", &LogApplicationPath::Reload)
        .method("Quit", &LogApplicationPath::Quit);
}

ENGINE_COMPONENT(LogApplicationPath)
