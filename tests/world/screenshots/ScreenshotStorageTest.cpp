// File names, encoding, the folder and its listing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/world/screenshots/ScreenshotFixture.h"

using engine::Color32;
using MobileScreenshot::MobileScreenshotManager;
using shottest::Near;
using shottest::Picture;
using shottest::ScreenshotTest;
namespace fs = std::filesystem;

namespace {

// Works on the static file functions; a test that needs a manager adds a bare component instead of
// using the game's template.
class ScreenshotStorageTest : public ScreenshotTest {};

TEST_F(ScreenshotStorageTest, NewFilesAreNamedByTheClockWithTheFormatsExtension) {
    // An empty format means JPG and case does not matter for "PNG", while "jpeg" is not taken for
    // "jpg" and ends up as .png.
    const std::pair<const char*, const char*> cases[] = {
        {"", ".jpg"}, {"jpg", ".jpg"}, {"png", ".png"}, {"PNG", ".png"}, {"jpeg", ".png"}};
    for (auto [format, ext] : cases)
        EXPECT_EQ(MobileScreenshotManager::GetFullFileName(format), folder + "20260305090702" + ext) << format;
}

TEST_F(ScreenshotStorageTest, PngAndJpgAreWrittenWithTheLogoAndReadBack) {
    auto* go = engine::GameObject::Create("Manager", scene);
    auto* manager = go->AddComponent<MobileScreenshotManager>();
    // Half of the 640 x 360 source used below, so reading back 320 x 180 proves that the picture
    // was scaled before it was written.
    manager->screenshotTargetSize = {320, 180};
    auto logo = Solid({255, 140, 66, 255}, 16, 8);
    manager->screenshotLogo = logo.get();

    // The folder's name holds "png"; the encoder still goes by the file's extension.
    fs::create_directories(dir / "png shots");
    for (std::string ext : {".png", ".jpg"}) {
        SCOPED_TRACE(ext);
        std::string path = (dir / "png shots" / ("20260305090702" + ext)).string();
        auto record = MobileScreenshotManager::TextureToFile(manager->DealScreenShot(Solid({20, 40, 200, 255}, 640, 360)),
                                                             path);
        ASSERT_EQ(record->path, path);
        ASSERT_NE(record->tex, nullptr);
        EXPECT_EQ(record->tex->width(), 320);
        // The signature tells the real encoding apart from the name: a PNG starts with 0x89, a
        // JPEG with FF D8.
        auto head = Head(path, 2);
        if (ext == ".png") {
            EXPECT_EQ(head[0], 0x89);
        }
        else EXPECT_EQ(head, (std::vector<uint8_t>{0xFF, 0xD8}));
        Picture pic;
        ASSERT_TRUE(pic.Load(path));
        EXPECT_EQ(pic.width, 320);
        EXPECT_EQ(pic.height, 180);
        // PNG is lossless, so its colours must match exactly; JPEG may drift by up to 8.
        EXPECT_TRUE(Near(pic.At(319, 0), {255, 140, 66}, ext == ".png" ? 0 : 8));   // the logo's corner
        // The 16 x 8 logo covers x 304 to 319 and y 0 to 7, so this point lies just to its left
        // and above it.
        EXPECT_TRUE(Near(pic.At(300, 10), {20, 40, 200}, ext == ".png" ? 0 : 8));   // beside it
        EXPECT_TRUE(Near(pic.At(160, 90), {20, 40, 200}, ext == ".png" ? 0 : 8));
    }
}

// A failure still returns a record, so callers must look for an empty path and not for a null
// record.
TEST_F(ScreenshotStorageTest, WritingFailuresGiveAnEmptyRecord) {
    engine::Log::Capture cap;
    EXPECT_TRUE(MobileScreenshotManager::TextureToFile(Solid({1, 2, 3, 255}, 4, 4), "")->path.empty());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "invalid file path"));
    // The folder is a file.
    std::ofstream(dir / "blocked") << "x";
    // A regular file cannot hold entries, so neither the folder nor the picture can be created
    // under this path.
    auto record = MobileScreenshotManager::TextureToFile(Solid({1, 2, 3, 255}, 4, 4), (dir / "blocked/1.png").string());
    EXPECT_TRUE(record->path.empty());
    EXPECT_EQ(record->tex, nullptr);
}

// A capture is a regular file named with 14 digits plus .jpg or .png. The three are written out of
// date order, so a listing in order of creation would fail.
TEST_F(ScreenshotStorageTest, ListingIsNewestFirstAndOnlyOurCapturesAreListedOrCleared) {
    for (const char* name : {"20260101000000.jpg", "20260305090702.png", "20251231235959.jpg"})
        MakeShot(name, {1, 1, 1, 1});
    // Near misses: a plain word, 13 digits instead of 14, the right digits with .jpeg, and another
    // file type.
    const char* foreign[] = {"holiday.jpg", "2026010100000.jpg", "20260101000000.jpeg", "notes.txt"};
    for (const char* name : foreign) std::ofstream(folder + name) << "not ours";
    fs::create_directories(folder + "20260101000001.png");  // a folder with a capture's name

    // Digits of fixed width sort by name as they do by time: March 2026, January 2026, then the
    // last second of 2025.
    EXPECT_EQ(MobileScreenshotManager::LoadScreenshotPaths(),
              (std::vector<std::string>{folder + "20260305090702.png", folder + "20260101000000.jpg",
                                        folder + "20251231235959.jpg"}));

    // Starts above zero so that the final check shows that clearing resets the stored count as
    // well.
    MobileScreenshot::MobileScreenshotBrowerButton::SetElementCount(4);
    auto* go = engine::GameObject::Create("Manager", scene);
    go->AddComponent<MobileScreenshotManager>()->ClearAllScreenshots();
    EXPECT_TRUE(MobileScreenshotManager::LoadScreenshotPaths().empty());
    // Clearing must spare the player's own files that share the folder.
    for (const char* name : foreign) {
        EXPECT_TRUE(fs::exists(folder + name)) << name;
    }
    EXPECT_EQ(Count(), 0);
}

TEST_F(ScreenshotStorageTest, TheFolderIsThePicturesFolderOrTheSaveFolderWhenThatFails) {
    // Emptying the static path drops the one the fixture set and makes the next call work the
    // folder out again.
    MobileScreenshotManager::targetSaveFolderPath.clear();
    setenv("XDG_PICTURES_DIR", (dir / "Pictures").c_str(), 1);
    EXPECT_EQ(MobileScreenshotManager::GetScreenshotFolder(), (dir / "Pictures" / "DrivingGame").string() + "/");
    // Asking for the folder also creates it, although not even its parent existed before.
    EXPECT_TRUE(fs::is_directory(dir / "Pictures" / "DrivingGame"));

    // Worked out once per run; a pictures folder that cannot be made falls back to the save folder.
    MobileScreenshotManager::targetSaveFolderPath.clear();
    std::ofstream(dir / "NoPictures") << "a file";
    setenv("XDG_PICTURES_DIR", (dir / "NoPictures").c_str(), 1);
    engine::Log::Capture cap;
    // The game's subfolder cannot be created beneath a regular file, so the save folder is
    // returned, again with a trailing slash, and the failure is logged as an error.
    EXPECT_EQ(MobileScreenshotManager::GetScreenshotFolder(), (dir / "save").string() + "/");
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "ScreenShot --> Save Folder:"));
    unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
