/*
 * Gives each screenshot test a known world: a fixed UTC time, a 1280 x 720 screen, empty
 * preferences and a temporary folder that takes the place of the player's pictures. SetUp starts
 * the engine first and then overrides its clock, folders and the module's static state; TearDown
 * stops the engine before undoing those. The helpers make pictures through the module's own writer
 * and read back file bytes and the stored count, so tests compare what was really saved.
 */
#pragma once
// A pictures folder of its own, an in-memory preference store, the game's resources and a
// fixed clock, for driving the screenshot module headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/time/TimeManager.h"
#include "engine/device/Folders.h"
#include "engine/device/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Clock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Picture.h"
#include "world/screenshots/MobileScreenshotBrowerButton.h"
#include "world/screenshots/MobileScreenshotManager.h"
#include "world/screenshots/TextureUtility.h"

namespace shottest {

namespace fs = std::filesystem;

// The fields are taken as UTC, which matches local time only because SetUp sets the zone to UTC.
inline engine::Clock::time_point At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

using testsupport::Picture;

inline bool Near(testsupport::Rgb a, testsupport::Rgb b, int tolerance = 6) { return testsupport::Within(a, b, tolerance); }

class ScreenshotTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // tzset makes the C library reread TZ; without it, names built from local time would shift
        // with the machine's zone.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Clock::SetFixed(At(2026, 3, 5, 9, 7, 2));
        engine::Screen::Reset();  // 1280 x 720
        engine::Prefs::OpenInMemory();
        engine::Resources::SetRoot(GAME_SOURCE_DIR "/data/Resources");
        // Process id and test name keep parallel runs apart, and the removal below clears what an
        // aborted run may have left.
        dir = fs::temp_directory_path() /
              ("shots-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "pics");
        engine::Folders::Configure("", dir / "save", dir / "cache");
        // The trailing slash matters: file names are appended to this string directly.
        folder = (dir / "pics").string() + "/";
        // With the static path already filled in, the module does not work out the real pictures
        // folder.
        MobileScreenshot::MobileScreenshotManager::targetSaveFolderPath = folder;
        MobileScreenshot::MobileScreenshotBrowerButton::elementCount = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The path is static and would otherwise still name the deleted folder in the next test.
        MobileScreenshot::MobileScreenshotManager::targetSaveFolderPath.clear();
        engine::Clock::UseSystem();
        // Done here too, so the variable does not leak when a test that sets it stops early.
        unsetenv("XDG_PICTURES_DIR");
        engine::Folders::Reset();
        engine::Prefs::Close();
        fs::remove_all(dir);
    }

    // A picture file of one colour, written the way captures are.
    std::string MakeShot(const std::string& name, engine::Color colour, int w = 32, int h = 18) {
        // The extension in the name picks the encoder. A failed write gives an empty path, which
        // is then returned.
        auto record = MobileScreenshot::MobileScreenshotManager::TextureToFile(
            MobileScreenshot::TextureUtility::CreateColorTexture(colour, w, h), folder + name);
        return record->path;
    }
    static std::unique_ptr<engine::Texture2D> Solid(engine::Color32 c, int w, int h) {
        auto tex = std::make_unique<engine::Texture2D>(w, h);
        tex->SetPixels32(std::vector<engine::Color32>(static_cast<size_t>(w) * h, c));
        return tex;
    }
    static std::vector<uint8_t> Head(const std::string& path, size_t n) {
        std::ifstream in(path, std::ios::binary);
        // The bytes start at zero, so a short or absent file leaves zeros at the end.
        std::vector<uint8_t> bytes(n);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
        return bytes;
    }
    // Reads the preference store and not the static elementCount, so it proves that the count was
    // stored.
    static int Count() { return engine::Prefs::GetInt(MobileScreenshot::MobileScreenshotBrowerButton::kCountKey, 0); }

    fs::path dir;
    std::string folder;
};

}  // namespace shottest
