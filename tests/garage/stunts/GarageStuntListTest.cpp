// The garage's stunt list over the game's own stunt records: figures, unlocking by stars and the
// one-time announcements.
#include <gtest/gtest.h>

#include "core/levels/LevelListMaker.h"
#include "core/records/RecordDataExtensions.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "garage/stunts/GarageStuntItem.h"
#include "garage/stunts/GarageStuntManager.h"
#include "tests/garage/GarageTestSupport.h"
#include "ui/dialogs/InfoWindowsCtrl.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {

class GarageStuntListTest : public garagetest::GarageTest {
protected:
    GameObject* Ui(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, scene);
        RectTransform::Ensure(go);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    GarageStuntItem* Card(const char* name, GameObject* parent) {
        GameObject* go = Ui(name, parent);
        auto* card = go->AddComponent<GarageStuntItem>();
        card->lockObject = Ui("Lock", go);
        card->fitStarsRequireDot = Ui("Dot", go);
        card->durationText = Ui("Duration", go)->AddComponent<Text>();
        return card;
    }
    // The panel with a card per stunt and the preview; the list starts on the next frame.
    GarageStuntManager* MakeList(int stars) {
        Main::Sington()->GetUserData()->set_nowStars(stars);
        GameObject* panel = Ui("StuntPanel", nullptr);
        auto* list = panel->AddComponent<GarageStuntManager>();
        list->autoUnlock = true;
        GameObject* grid = Ui("Cards", panel);
        auto* maker = grid->AddComponent<LevelListMaker>();
        maker->copyLevel = Card("Card", grid)->gameObject();
        list->stuntListMaker = maker;
        GarageStuntItem* preview = Card("Preview", panel);
        // The preview's "NEW" badge, scaled in by an announcement.
        auto* badge = Ui("New", preview->gameObject())->AddComponent<UITween>();
        badge->tweenName = "UnlockTween";
        badge->tweenType = UITween::UITweenType::uiScale;
        badge->showTargetScale = Vector3(1, 1, 1);
        badge->showTime = 0.3f;
        badge->showLoopTime = 1;
        badge->ignoreTimeScale = true;
        preview->unlockTweens = {badge};
        list->previewStuntItem = preview;
        list->newStuntUnlock = Ui("NewStunt", nullptr);
        Frames(1);
        return list;
    }
    static std::shared_ptr<StuntRecord> Stunt(const std::string& key) {
        return RecordDataExtensions::TryGetCustom<StuntRecord>(key);
    }
    static float BadgeScale(GarageStuntManager* list) {
        return list->previewStuntItem->unlockTweens[0]->transform()->localScale().x;
    }
    // The preview tells the truth about the stunt it shows: a locked stunt picked after an
    // announcement, or before the announcement's badge came up, shows no "NEW" and is not marked.
    void PickALockedStuntAfter(bool announced) {
        GarageStuntManager* list = MakeList(8);
        if (announced) {
            list->Show();
            Seconds(4.8);
            ASSERT_TRUE(Stunt("stunt2")->hasShowUnlcok());
            EXPECT_FLOAT_EQ(BadgeScale(list), 1);
        } else {
            list->garageStuntItemList[1]->OnClick();  // stunt2, its badge due 0.2 s later
        }
        list->garageStuntItemList[5]->OnClick();      // stunt6, locked
        Seconds(0.5);
        EXPECT_EQ(NowStunt(), "stunt6");
        EXPECT_TRUE(list->previewStuntItem->lockObject->activeSelf());
        EXPECT_FLOAT_EQ(BadgeScale(list), 0);
        EXPECT_FALSE(Stunt("stunt6")->hasShowUnlcok());
    }
    static std::string NowStunt() { return Main::Sington()->GetUserData()->nowStunt(); }
};

TEST_F(GarageStuntListTest, ACardsFiguresFollowTheStuntAndTheAnimationSpeed) {
    struct Case {
        float tweenTime, speed;
        int keys;
        float response;
        const char *head, *duration, *keyText, *responseText, *price;
    };
    const Case cases[] = {
        {3, 1.5f, 5, 1.2f, "", "2.0S", "5KEYS", "1.2S", "300"},
        {1.1f, 1, 3, 1.5f, "$", "1.1S", "3KEYS", "1.5S", "$300"},
        {2, 0, 0, 0, "", "2.0S", "0KEYS", "0.0S", "300"},           // a zero speed plays at the stunt's own length
    };
    GameObject* go = GameObject::Create("Card", scene);
    auto* card = go->AddComponent<GarageStuntItem>();
    auto stunt = Stunt("stunt2");
    ASSERT_TRUE(stunt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        stunt->set_tweenTime(c.tweenTime);
        stunt->set_buttonCount(c.keys);
        stunt->set_totalResponseTime(c.response);
        card->purchasePriceTextHead = c.head;
        GarageStuntItem::Figures f = card->MakeFigures(*stunt, c.speed);
        EXPECT_EQ(f.duration, c.duration);
        EXPECT_EQ(f.keys, c.keyText);
        EXPECT_EQ(f.price, c.price);
        EXPECT_EQ(f.stars, "8");
        EXPECT_EQ(f.rewardCoin, "40");
        EXPECT_EQ(f.rewardScore, "200");
        EXPECT_EQ(f.info, "Pull off a stoppie in the air.");
        EXPECT_EQ(f.responseTime, c.responseText);
    }
}

TEST_F(GarageStuntListTest, StarsBelowANeedUnlockNothing) {
    GarageStuntManager* list = MakeList(7);
    ASSERT_EQ(list->garageStuntItemList.size(), 8u);
    EXPECT_FALSE(Stunt("stunt2")->isunlcok());
    EXPECT_FALSE(list->newStuntUnlock->activeSelf());
    EXPECT_EQ(list->currentStuntItem.get(), list->garageStuntItemList[0].get());
    EXPECT_TRUE(list->garageStuntItemList[1]->lockObject->activeSelf());
}

// Twenty-four stars reach three stunts at once: unlocked and stored at start, then announced one
// after the other once the panel shows, each once.
TEST_F(GarageStuntListTest, StunctsReachedTogetherAreAnnouncedOneByOneOnce) {
    GarageStuntManager* list = MakeList(24);
    for (const char* key : {"stunt2", "stunt3", "stunt4"}) {
        EXPECT_TRUE(Stunt(key)->isunlcok()) << key;
        EXPECT_EQ(Prefs::GetInt(std::string(key) + "_isunlcok"), 1) << key;
    }
    EXPECT_FALSE(Stunt("stunt5")->isunlcok());
    EXPECT_TRUE(list->newStuntUnlock->activeSelf());  // announcements wait
    EXPECT_TRUE(list->garageStuntItemList[1]->fitStarsRequireDot->activeSelf());

    list->Show();
    Seconds(3.9);
    EXPECT_EQ(NowStunt(), "stunt1");
    Seconds(0.35);  // 4 s: the second stunt is chosen, its card announces it 0.2 s later
    EXPECT_EQ(NowStunt(), "stunt2");
    EXPECT_TRUE(Stunt("stunt2")->hasShowUnlcok());
    EXPECT_FALSE(Stunt("stunt3")->hasShowUnlcok());
    Seconds(3);
    EXPECT_EQ(NowStunt(), "stunt3");
    EXPECT_TRUE(Stunt("stunt3")->hasShowUnlcok());
    Seconds(3);
    EXPECT_EQ(NowStunt(), "stunt4");
    EXPECT_TRUE(Stunt("stunt4")->hasShowUnlcok());
    EXPECT_EQ(Prefs::GetInt("stunt4_hasShowUnlcok"), 1);

    list->Hide();
    EXPECT_FALSE(list->newStuntUnlock->activeSelf());
    // Shown again: nothing left to announce, the choice stays.
    list->Show();
    Seconds(11);
    EXPECT_EQ(NowStunt(), "stunt4");
    // Announced: a card filled again shows the stunt open.
    list->garageStuntItemList[3]->LoadData(Stunt("stunt4"));
    EXPECT_FALSE(list->garageStuntItemList[3]->lockObject->activeSelf());
    EXPECT_FALSE(list->garageStuntItemList[3]->fitStarsRequireDot->activeSelf());
}

TEST_F(GarageStuntListTest, ALockedCardsStarsButtonUnlocksOnlyWithEnoughStars) {
    GarageStuntManager* list = MakeList(10);
    list->autoUnlock = false;
    GarageStuntItem* card = list->garageStuntItemList[2].get();  // 16 stars
    card->notEnoughStarInfo = "Earn more stars!";
    card->OnStarsUnlock();
    EXPECT_FALSE(Stunt("stunt3")->isunlcok());
    ASSERT_TRUE(InfoWindowsCtrl::sington);
    EXPECT_EQ(InfoWindowsCtrl::sington->info->text(), "Earn more stars!");

    Main::Sington()->GetUserData()->set_nowStars(16);
    card->OnStarsUnlock();
    EXPECT_TRUE(Stunt("stunt3")->isunlcok());
    EXPECT_EQ(NowStunt(), "stunt3");
    EXPECT_TRUE(card->isNow);
    EXPECT_EQ(list->index, 2);
}

// A chosen stunt still to be announced is not where the list starts: the announcement reaches it.
TEST_F(GarageStuntListTest, ARememberedStuntWaitingForItsAnnouncementIsReachedByIt) {
    Stunt("stunt2")->set_isunlcok(true);
    Main::Sington()->GetUserData()->set_nowStunt("stunt2");
    GarageStuntManager* list = MakeList(8);
    EXPECT_EQ(list->currentStuntItem.get(), list->garageStuntItemList[0].get());
    EXPECT_EQ(NowStunt(), "stunt1");
    list->Show();
    Seconds(4.3);
    EXPECT_EQ(NowStunt(), "stunt2");
    EXPECT_TRUE(Stunt("stunt2")->hasShowUnlcok());
}

TEST_F(GarageStuntListTest, ALockedStuntPickedAfterAnAnnouncementShowsNoNewBadge) {
    PickALockedStuntAfter(true);
}

TEST_F(GarageStuntListTest, ALockedStuntPickedBeforeTheBadgeCameUpShowsNone) {
    PickALockedStuntAfter(false);
}

}  // namespace
