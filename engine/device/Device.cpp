/*
 * Keeps the device's id, the way it is held and the list of other installed apps, and ties the
 * folder and settings modules together at start. Configure has to run first for the given folders
 * to apply, since the id file and the settings are both found through Folders. Orientation reports
 * are stored here and passed on to Screen when they correspond to a screen orientation.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Folders.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
    std::string deviceId;
    DeviceOrientation physical = DeviceOrientation::Unknown;
    // Unset means the settings decide; a set but empty list means no app is installed.
    std::optional<std::vector<std::string>> installedApps;
};

State& S() {
    static State state;
    return state;
}

constexpr const char* kDeviceIdFile = "device-id";

// Accepts exactly what NewId makes: 32 lower-case hex digits. A truncated or edited file fails
// here and leads to a new id.
bool ValidId(const std::string& id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The id must differ between machines, so it comes from the system's entropy rather than
// the game's seeded Random.
std::string NewId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Four draws of eight digits give the 32 that ValidId asks for. The lowest four bits come
    // first, so 0x1234abcd is written as "dcba4321".
    for (int i = 0; i < 4; ++i) {
        unsigned value = rd();
        for (int j = 0; j < 8; ++j) {
            id += kHex[value & 0xf];
            value >>= 4;
        }
    }
    return id;
}

std::string ReadId(const fs::path& file) {
    std::ifstream in(file);
    std::string id;
    if (in) in >> id;
    return id;
}

// Written beside and renamed into place, so a crash never leaves half an id.
bool WriteId(const fs::path& file, const std::string& id) {
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The inner block closes the stream, flushing the text to the temporary file before it is
        // renamed.
        std::ofstream out(tmp, std::ios::trunc);
        if (!(out << id << '\n')) return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

std::optional<ScreenOrientation> ScreenFacing(DeviceOrientation o) {
    switch (o) {
        case DeviceOrientation::Portrait: return ScreenOrientation::Portrait;
        case DeviceOrientation::PortraitUpsideDown: return ScreenOrientation::PortraitUpsideDown;
        case DeviceOrientation::LandscapeLeft: return ScreenOrientation::LandscapeLeft;
        case DeviceOrientation::LandscapeRight: return ScreenOrientation::LandscapeRight;
        // Unknown, FaceUp and FaceDown say nothing about which way the screen should turn, so it
        // stays as it is.
        default: return std::nullopt;
    }
}

}  // namespace

void Device::Configure(const Config& config) {
    Folders::Configure(config.dataDir, config.saveDir, config.cacheDir);
    // Must follow Folders::Configure, which decides what Data() returns.
    Settings::Load(Folders::Data() / "settings.json");
    S().deviceId.clear();  // it lives in the save folder, which may have changed
}

// Tries the id in memory, then the file, then makes a new one. If storing fails, the new id still
// holds in memory until Configure or Reset clears it.
std::string Device::deviceUniqueIdentifier() {
    State& s = S();
    if (!s.deviceId.empty()) return s.deviceId;
    fs::path file = Folders::Save() / kDeviceIdFile;
    std::string id = ReadId(file);
    if (ValidId(id)) return s.deviceId = id;
    std::error_code ec;
    if (fs::exists(file, ec)) Log::Warning("Device: the stored device id is unreadable; making a new one");
    id = NewId();
    if (!WriteId(file, id)) Log::Error("Device: cannot store the device id in " + file.string());
    return s.deviceId = id;
}

DeviceOrientation Device::physicalOrientation() { return S().physical; }

void Device::SetPhysicalOrientation(DeviceOrientation orientation) {
    S().physical = orientation;
    if (auto facing = ScreenFacing(orientation)) Screen::FollowDevice(*facing);
}

bool Device::IsAppInstalled(std::string_view packageId) {
    if (packageId.empty()) return false;
    if (const auto& list = S().installedApps)
        return std::find(list->begin(), list->end(), packageId) != list->end();
    const nlohmann::json& settings = Settings::Get();
    auto apps = settings.find("installedApps");
    if (apps == settings.end() || !apps->is_array()) return false;
    return std::any_of(apps->begin(), apps->end(), [&](const nlohmann::json& a) {
        // The type is tested first because get_ref throws on a value that is not a string; other
        // entries are passed over.
        return a.is_string() && a.get_ref<const std::string&>() == packageId;
    });
}

void Device::SetInstalledApps(std::vector<std::string> packageIds) { S().installedApps = std::move(packageIds); }

void Device::Reset() {
    S() = State{};
    Folders::Reset();
    Settings::Reset();
}

}  // namespace engine
