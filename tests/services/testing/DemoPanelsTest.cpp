// The video test panel's folder listing and speed steps, and the promotion test panel's ids
// and mail link.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/video/VideoPlayer.h"
#include "services/testing/MedaiPlayerTestDemo.h"
#include "services/testing/PromotSystemDemo.h"
#include "tests/services/ads/AdsFixture.h"
#include "tests/support/EngineFixture.h"
#include "ui/dropdown/DropDownItem.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Prepares a real folder for the panel to scan and three labelled buttons to show the result. The
// panel is called directly and no frames are run.
class VideoPanel : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "videos-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The files cover an upper-case extension, a different extension and none at all. They
        // hold only a single letter, so the listing can depend on nothing but names and file type.
        for (const char* name : {"b.MP4", "a.mp4", "notes.txt", "noext"}) std::ofstream(dir / name) << "x";
        // A folder with a video's name must not be listed as a file.
        fs::create_directories(dir / "sub.mp4");
        panel = GameObject::Create("Video")->AddComponent<MedaiPlayerTestDemo>();
        panel->scrMedia = panel->gameObject()->AddComponent<VideoPlayer>();
        // Three buttons for two videos leave one spare, which shows what a button without a file
        // displays.
        for (int i = 0; i < 3; ++i) {
            GameObject* b = GameObject::Create("File" + std::to_string(i));
            GameObject* label = GameObject::Create("Label");
            // The text sits on a child object because Label looks for it among the button's
            // children.
            label->transform()->SetParent(b->transform(), false);
            label->AddComponent<Text>();
            panel->buttons.emplace_back(b->AddComponent<Button>());
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        // Uses the overload that does not throw, so a folder that cannot be removed does not break
        // the clean-up.
        fs::remove_all(dir, ec);
    }
    std::string Label(int i) { return panel->buttons[i]->gameObject()->GetComponentInChildren<Text>()->text(); }
    fs::path dir;
    MedaiPlayerTestDemo* panel = nullptr;
};

TEST_F(VideoPanel, ListsTheVideoFilesOfAFolderOnItsButtons) {
    // With or without a closing slash the stored folder must be the same, since file names are
    // joined to it later.
    for (std::string folder : {dir.string(), dir.string() + "/"}) {
        panel->ScanVideoFile(folder);
        EXPECT_EQ(panel->videoFolder, dir.string());
        // The result is in name order although b.MP4 was created first, and the extension matches
        // in either case.
        EXPECT_EQ(panel->videoFiles, (std::vector<std::string>{"a.mp4", "b.MP4"})) << folder;
        EXPECT_EQ(Label(0), "a.mp4");
        EXPECT_EQ(Label(2), "Null");
    }
    // A missing folder has to clear the names of the previous scan, on the buttons as well as in
    // the list.
    panel->ScanVideoFile((dir / "missing").string());
    EXPECT_TRUE(panel->videoFiles.empty());
    EXPECT_EQ(Label(0), "Null");
}

TEST_F(VideoPanel, SpeedsStepThroughTheListAndReachThePlayer) {
    struct Case { float from, to; };
    // From 1 the next step is 2, the last speed 4 wraps round to 0.5, and 3, which is not in the
    // list, also starts again at 0.5.
    for (Case c : {Case{0.5f, 1}, Case{1, 2}, Case{4, 0.5f}, Case{3, 0.5f}}) {
        panel->SetSpeed(c.from);
        panel->NextSpeed();
        EXPECT_EQ(panel->currentSpeed, c.to) << c.from;
        EXPECT_EQ(panel->scrMedia->playbackSpeed, c.to);
    }
    panel->speedList.clear();
    panel->NextSpeed();  // nothing to step through
    // The last case above ended at 0.5, and an empty list leaves that speed as it was.
    EXPECT_EQ(panel->currentSpeed, 0.5f);
    panel->NormalSpeed();
    EXPECT_EQ(panel->scrMedia->playbackSpeed, 1.0f);
    // Remembered first, so the test holds whatever the player's default is.
    bool loop = panel->scrMedia->isLooping;
    panel->ToggleInverseLoop();
    EXPECT_NE(panel->scrMedia->isLooping, loop);
    // The speed is 1 after NormalSpeed, and with no video loaded the line shows -1 / 0 for the
    // duration and null for the texture.
    EXPECT_NE(panel->StateLine().find(" ->Speed :1 ->Duration :(-1 / 0) \n->State :-> isPlaying False"), std::string::npos)
        << panel->StateLine();
    EXPECT_NE(panel->StateLine().find(" -> texture size  null"), std::string::npos) << panel->StateLine();
}

class PromotPanel : public adstest::AdsTest {};

TEST_F(PromotPanel, IdsAreAddedOnceAndOnlyMailLinksOpen) {
    Hub();
    GameObject* go = GameObject::Create("Promot");
    auto* demo = go->AddComponent<PromotSystem::PromotSystemDemo>();
    demo->bundleDrowDown = GameObject::Create("Ids")->AddComponent<DropDownItem>();
    demo->bundleInput = GameObject::Create("NewId")->AddComponent<InputField>();
    demo->startHead = GameObject::Create("Head")->AddComponent<InputField>();
    demo->targetEmail = GameObject::Create("To")->AddComponent<InputField>();
    Seconds(1.2);  // the controls fill a second after the start
    ASSERT_TRUE(demo->manager);
    // The panel starts with the manager's own id as its single entry, so it is kept for the
    // comparisons below.
    std::string own = demo->manager->bundle();
    EXPECT_EQ(demo->bundleDrowDown->itemList, std::vector<std::string>{own});

    demo->bundleInput->SetText("com.studio.other");
    demo->AddBundle();
    // The same id is added a second time on purpose; the list must still hold two entries.
    demo->AddBundle();
    EXPECT_EQ(demo->bundleDrowDown->itemList, (std::vector<std::string>{own, "com.studio.other"}));
    // Adding an id does not select it; the manager changes only through ChangeBundle.
    EXPECT_EQ(demo->bundleDrowDown->Value(), own);
    demo->ChangeBundle("com.studio.other");
    EXPECT_EQ(demo->manager->bundle(), "com.studio.other");

    demo->startHead->SetText("mailto:");
    demo->targetEmail->SetText("support@example.com");
    demo->SendEmail();
    demo->startHead->SetText("https://");
    demo->targetEmail->SetText("example.com");
    demo->SendEmail();
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:support@example.com"});
}

}  // namespace
