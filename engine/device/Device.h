#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// The machine the game runs on: its folders, its identity, how it is held and what else is
// installed on it. Main thread only.
class Device {
public:
    Device() = delete;

    struct Config {
        std::filesystem::path dataDir;   // empty: ./data
        std::filesystem::path saveDir;   // empty: $XDG_DATA_HOME/<product>, else ~/.local/share/<product>
        std::filesystem::path cacheDir;  // empty: $XDG_CACHE_HOME/<product>, else ~/.cache/<product>
    };
    // Called by the executable at start: sets the folders and loads <dataDir>/settings.json.
    static void Configure(const Config& config);

    // A random id made on first use and kept in the save folder's "device-id" file.
    static std::string deviceUniqueIdentifier();

    static DeviceOrientation physicalOrientation();
    // The platform (or a test) reports how the device is held; the screen follows under auto-rotation.
    static void SetPhysicalOrientation(DeviceOrientation orientation);

    // Whether another app is on this device, by package id. The list comes from the settings'
    // "installedApps" unless SetInstalledApps replaced it.
    static bool IsAppInstalled(std::string_view packageId);
    static void SetInstalledApps(std::vector<std::string> packageIds);

    // Forgets folders, settings, id, orientation and the installed list (tests).
    static void Reset();
};

}  // namespace engine
