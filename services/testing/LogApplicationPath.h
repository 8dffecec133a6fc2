#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/time/Routine.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

// Diagnostic panel: the application's folders and the promotion cache, copying shipped files
// into the cache, reloading the scene and quitting.
class LogApplicationPath : public engine::Behaviour {
public:
    static constexpr std::size_t kMaxCopyBytes = std::size_t{64} << 20;

    std::string timeFormat = "{0}";
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::InputField> infoText;
    std::vector<std::string> ItemPaths;

    void Update() override;
    void LogApplicationPathInfo();
    void AsppendInfo(const std::string& info);
    void OpenCacheFolder();
    static const std::string& CachesDir();
    static std::string SaveFileToCachesDir(const std::string& fileName, std::span<const std::uint8_t> data);
    void TryToCacheItem();
    void Reload();
    void Quit();

    static void Reflect(engine::TypeInfo<LogApplicationPath>& t);

private:
    engine::Routine CacheItems(std::vector<std::string> names);
};
