// Captures through the game's own manager template: headless pictures, the busy lock, the
// preview's save flight, discard and auto-hide.
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "tests/world/screenshots/ScreenshotFixture.h"
#include "world/screenshots/MobileScreenshotAutoShow.h"
#include "world/screenshots/MobileScreenshotElement.h"

using MobileScreenshot::MobileScreenshotAutoShow;
using MobileScreenshot::MobileScreenshotBrowerButton;
using MobileScreenshot::MobileScreenshotManager;
using MobileScreenshot::ScreenshotRecord;
using shottest::Picture;
using shottest::ScreenshotTest;
namespace fs = std::filesystem;

namespace {

// Each test drives the singleton manager and its preview panel. The preview's switches pick the
// path under test: with enableAutoShow off a capture finishes by itself; otherwise the picture
// stays on show until Save, Discard or autoHide ends it.
class ScreenshotCaptureTest : public ScreenshotTest {
protected:
    void SetUp() override {
        ScreenshotTest::SetUp();
        // Fetched only after the base set-up, which fixes the screen at 1280 x 720 and points the
        // resources at the game's data; the first test relies on a target size fitted to that
        // screen.
        manager = MobileScreenshotManager::Instance();
        ASSERT_NE(manager, nullptr);
        preview = manager->screenshotAutoShow.get();
        ASSERT_NE(preview, nullptr);
        logo = Solid({255, 140, 66, 255}, 32, 16);
        // The manager gets a bare pointer, so the texture is held in a member of the fixture and
        // outlives TearDown.
        manager->screenshotLogo = logo.get();
        manager->screenshotLogoAlpha = 1;
        auto* go = engine::GameObject::Create("ShotButton", scene);
        button = go->AddComponent<engine::Button>();
    }
    // Starts a screen capture and lets the frame end.
    void Capture() {
        // The record arrives through the callback, not as a return value, so a test can look at it
        // only after the frame below has run.
        manager->GetScreenshot(button, [this](ScreenshotRecord r) { records.push_back(r); });
        Frames(1);
    }
    engine::GameObject* Child(const std::string& path) {
        engine::Transform* t = manager->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The path must lead to an existing child with a Button, since the result of Child is used
    // without a null check.
    void Press(const std::string& path) {
        Child(path)->GetComponent<engine::Button>()->Press();
        Frames(1);
    }

    MobileScreenshotManager* manager = nullptr;
    MobileScreenshotAutoShow* preview = nullptr;
    std::unique_ptr<engine::Texture2D> logo;
    engine::Button* button = nullptr;
    std::vector<ScreenshotRecord> records;
};

// Both requests are made within one frame, before the first has finished. The lock drops the
// second, so one record arrives instead of two.
TEST_F(ScreenshotCaptureTest, WithoutPreviewTheScreenIsSavedMarkedAndUnlockedAtOnce) {
    preview->enableAutoShow = false;
    EXPECT_EQ(manager->screenshotTargetSize, engine::Vector2(1280, 720));  // fitted at set-up
    // Half the fitted size on each side, so the size of the saved file shows that the target was
    // applied and not the screen's own 1280 x 720.
    manager->screenshotTargetSize = {640, 360};
    engine::Log::Capture cap;
    manager->GetScreenshot(button, [this](ScreenshotRecord r) { records.push_back(r); });
    manager->GetScreenshot(button, [this](ScreenshotRecord r) { records.push_back(r); });  // busy: ignored
    EXPECT_FALSE(button->interactable);
    Frames(1);

    ASSERT_EQ(records.size(), 1u);
    // The name is the fixed clock's 2026-03-05 09:07:02 written without separators.
    EXPECT_EQ(records[0]->path, folder + "20260305090702.jpg");
    EXPECT_EQ(manager->currnetScreenshotData, records[0]);
    EXPECT_FALSE(manager->inProcess);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "nothing is drawn without a window"));
    Picture pic;
    ASSERT_TRUE(pic.Load(records[0]->path));
    EXPECT_EQ(pic.width, 640);
    EXPECT_EQ(pic.height, 360);
    // Rows count from the bottom, so (639, 0) is the lower right corner, under the logo. The
    // tolerance of 8 absorbs the loss of JPEG encoding.
    EXPECT_TRUE(shottest::Near(pic.At(639, 0), {255, 140, 66}, 8));
    EXPECT_TRUE(shottest::Near(pic.At(320, 180), {0, 0, 0}, 8));  // headless frames are black
}

TEST_F(ScreenshotCaptureTest, ThePreviewHoldsTimeAndTheSaveFlightCountsThePictureOnLanding) {
    auto* counterGo = engine::GameObject::Create("Gallery", scene);
    auto* text = counterGo->AddComponent<engine::Text>();
    auto* gallery = counterGo->AddComponent<MobileScreenshotBrowerButton>();
    gallery->targetElementCountText = text;
    // One frame lets the button write the stored count into its text before the first comparison.
    Frames(1);
    EXPECT_EQ(text->text(), "0");

    Capture();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(preview->gameObject()->activeSelf());
    // Game time stands still while the preview is open, yet the flight below still moves, so it
    // cannot depend on scaled time.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(manager->inProcess);
    EXPECT_NE(preview->showElement->image->sprite(), nullptr);  // the new picture is on show

    Press("MobileScreenshotAutoShow/Save");
    EXPECT_FALSE(Child("MobileScreenshotAutoShow/Save")->activeSelf());
    // The two waits bracket the landing: nothing is counted 1.2 s after the press, and by 1.4 s
    // the count, the lock, the button and the time scale have all changed.
    Seconds(1.2);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    Seconds(0.2);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(text->text(), "1");
    EXPECT_FALSE(preview->gameObject()->activeSelf());
    EXPECT_FALSE(manager->inProcess);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(fs::exists(records[0]->path));
    EXPECT_TRUE(Child("MobileScreenshotAutoShow/Save")->activeSelf());  // ready for the next one
}

// The file goes within a frame of the press, but the panel takes about a second to close: still
// active after 0.9 s, gone after 1.1 s. The lock and game time are checked once it has closed.
TEST_F(ScreenshotCaptureTest, DiscardDeletesTheFileAtOnceAndCountsNothing) {
    Capture();
    ASSERT_EQ(records.size(), 1u);
    Press("MobileScreenshotAutoShow/Discard");
    EXPECT_FALSE(fs::exists(records[0]->path));
    Seconds(0.9);
    EXPECT_TRUE(preview->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(preview->gameObject()->activeSelf());
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(manager->inProcess);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ScreenshotCaptureTest, AutoHideSavesByItselfAndItsLateCloseLeavesTheNextPictureOpen) {
    preview->autoHide = true;
    Capture();
    // Just short of the 4 s of showing, so a preview that closed early would fail here.
    Seconds(3.9);
    EXPECT_TRUE(preview->isOpen());
    // 4 s of showing, then the flight starts and the fade closes the preview within half a second.
    Seconds(0.7);
    EXPECT_FALSE(preview->isOpen());
    EXPECT_FALSE(manager->inProcess);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // A new capture while the last picture is still flying: the old one lands and is counted,
    // and its late end does not close the new preview.
    engine::Clock::SetFixed(shottest::At(2026, 3, 5, 9, 7, 9));
    // The clock was moved on by 7 s because names carry whole seconds; under the same time the
    // second capture would take the first one's file name.
    Capture();
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(preview->isOpen());
    // Long enough for the first picture's flight to have run out had it not been cut short, so a
    // leftover close would show up here as a closed preview.
    Seconds(1.5);
    EXPECT_TRUE(preview->isOpen());
    EXPECT_TRUE(manager->inProcess);
    EXPECT_EQ(Count(), 1);
    // That makes 6 s since the second capture: 4 s of showing plus the flight, with time to spare.
    Seconds(4.5);
    EXPECT_EQ(Count(), 2);
    EXPECT_FALSE(manager->inProcess);
}

TEST_F(ScreenshotCaptureTest, CameraCapturesHappenAtOnceAndSayWhenNothingCanBeDrawn) {
    preview->enableAutoShow = false;
    // A null camera gives a null record and must not leave the lock taken, or the real capture
    // below would be refused.
    EXPECT_EQ(manager->GetScreenshot(static_cast<engine::Camera*>(nullptr), button), nullptr);
    auto* cam = engine::GameObject::Create("Cam", scene)->AddComponent<engine::Camera>();
    engine::Log::Capture cap;
    // Unlike the screen capture, this one returns its record directly, so no frame is run before
    // the checks.
    ScreenshotRecord record = manager->GetScreenshot(cam, button);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(fs::exists(record->path));
    EXPECT_EQ(record->tex->width(), 1280);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "nothing is drawn without a window"));
    EXPECT_FALSE(manager->inProcess);
}

}  // namespace
