// Staggered groups of widget tweens: start times, skipped groups, countdowns and the hide order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/tween/UiTestFixture.h"
#include "ui/tween/UITweenList.h"

using namespace engine;
using WidgetTween = Tolvane::Widget::UITween;
using Tolvane::Widget::UITweenList;

namespace {

class UITweenListTest : public uitest::UiTest {
protected:
    // One list with one single-item group per delay.
    UITweenList* MakeList(const std::vector<float>& delays, float interval = 0.3f) {
        // Replaces the list and items members without destroying what they pointed to, so a test
        // that builds lists in a loop destroys the old objects itself.
        list = Panel("List")->gameObject()->AddComponent<UITweenList>();
        list->showInterval = interval;
        list->hideInterval = interval;
        items.clear();
        for (size_t i = 0; i < delays.size(); ++i) {
            auto* t = Panel("Item" + std::to_string(i))->gameObject()->AddComponent<WidgetTween>();
            t->showStartPosition = {0, -100, 0};
            items.push_back(t);
            list->elementList.push_back({delays[i], {Ref<WidgetTween>(t)}});
        }
        return list;
    }
    // Steps frame by frame and notes when each item's show (or hide) began, in seconds.
    std::vector<float> StartTimes(bool show, float upTo, std::vector<float> known = {}) {
        // A time of -1 marks an item that has not begun. Times passed in known are kept, since
        // only negative entries are filled in.
        std::vector<float> at = known.empty() ? std::vector<float>(items.size(), -1) : known;
        // Adding 0.5 rounds to the nearest frame: 1.2 s gives 72, and with both ends included the
        // loop samples frames 0 to 72.
        for (int frame = 0; frame <= static_cast<int>(upTo * 60 + 0.5f); ++frame) {
            // The states are read before the frame is stepped, so an item that started inside the
            // ShowTweens or HideTweens call itself is noted at time 0.
            for (size_t i = 0; i < items.size(); ++i)
                if (at[i] < 0 && (show ? items[i]->isShow : items[i]->isHide)) at[i] = frame / 60.0f;
            Frames(1);
        }
        return at;
    }

    UITweenList* list = nullptr;
    std::vector<WidgetTween*> items;
};

TEST_F(UITweenListTest, GroupsStartAnIntervalApartPlusTheirDelays) {
    struct Case {
        const char* what;
        std::vector<float> delays;
        float interval;
        std::vector<float> starts;
        float total;
    };
    // Each start is the previous one plus the interval plus the group's own delay, and the total
    // is the last start plus one more interval. The first case gives 0, then 0 + 0.3 + 0.2 = 0.5,
    // then 0.5 + 0.3 = 0.8, and a total of 1.1. The running sum is not clamped at zero: in the
    // last case the second group lands on -0.7 and starts at once, while the third still counts
    // from there, -0.7 + 0.3 + 0.5 = 0.1.
    const Case cases[] = {
        {"delays add up", {0, 0.2f, 0}, 0.3f, {0, 0.5f, 0.8f}, 1.1f},
        {"no interval, no delays: all at once", {0, 0, 0}, 0, {0, 0, 0}, 0},
        {"a negative interval counts as none", {0, 0.5f}, -1, {0, 0.5f}, 0.5f},
        {"a negative delay pulls this and later groups in", {0.5f, -0.5f, 0}, 0.3f, {0.5f, 0.3f, 0.6f}, 0.9f},
        {"a start time at or below zero is at once", {0, -1, 0.5f}, 0.3f, {0, 0, 0.1f}, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeList(c.delays, c.interval);
        EXPECT_NEAR(list->ShowTweens(), c.total, 1e-5f);
        std::vector<float> at = StartTimes(true, 1.2f);
        for (size_t i = 0; i < at.size(); ++i) {
            // The tolerance is far below a frame of 1/60 s, so a start that is one frame early or
            // late fails.
            EXPECT_NEAR(at[i], c.starts[i], 1e-4f) << "group " << i;
        }
        for (WidgetTween* t : items) engine::DestroyImmediate(t->gameObject());
        engine::DestroyImmediate(list->gameObject());
    }
}

TEST_F(UITweenListTest, ShowSnapsEveryItemToItsStartFirst) {
    // The second group is due at 0.3 + 1 = 1.3 s, so its item is still waiting when it is checked.
    MakeList({0, 1});
    // Moved off every pose first, so that the snap to the start can be seen.
    items[1]->GetRectTrandform()->SetAnchoredPosition3D({7, 7, 7});
    list->ShowTweens();
    EXPECT_EQ(items[1]->GetRectTrandform()->anchoredPosition3D(), Vector3(0, -100, 0));
    EXPECT_FALSE(items[1]->isShow) << "snapped, not yet started";
    EXPECT_TRUE(items[1]->isHide) << "a snapped item counts as hidden";
}

TEST_F(UITweenListTest, GroupOnInactiveObjectsIsSkippedOnlyWhenAsked) {
    struct Case {
        bool ignoreInactive;
        float total;
        float thirdStart;
    };
    // With three groups and no delays, skipping the middle one brings the third from 0.6 to 0.3
    // and takes one interval off the total.
    for (Case c : {Case{true, 0.6f, 0.3f}, Case{false, 0.9f, 0.6f}}) {
        SCOPED_TRACE(c.ignoreInactive ? "skipped" : "counted");
        MakeList({0, 0, 0});
        list->ignoreInactiveItemDelay = c.ignoreInactive;
        items[1]->gameObject()->SetActive(false);
        EXPECT_NEAR(list->ShowTweens(), c.total, 1e-5f);
        std::vector<float> at = StartTimes(true, 1);
        EXPECT_NEAR(at[2], c.thirdStart, 1e-4f);
        for (WidgetTween* t : items) engine::DestroyImmediate(t->gameObject());
        engine::DestroyImmediate(list->gameObject());
    }
}

TEST_F(UITweenListTest, HideRunsTheShowGroupsBackwardsReplacingASceneSetHideList) {
    MakeList({0, 0, 0});
    // A single group here would give a total of 0.3, so the 0.9 below shows that the list was
    // rebuilt from the three show groups before the times were worked out.
    list->elementHideList = {list->elementList[1]};  // as a scene might have set it
    EXPECT_NEAR(list->HideTweens(), 0.9f, 1e-5f);
    std::vector<float> at = StartTimes(false, 1);
    EXPECT_NEAR(at[2], 0, 1e-4f);
    EXPECT_NEAR(at[1], 0.3f, 1e-4f);
    EXPECT_NEAR(at[0], 0.6f, 1e-4f);
    ASSERT_EQ(list->elementHideList.size(), 3u);

    // With the reverse order off, the hide list is used as it was set and the show groups are not
    // consulted.
    list->hideElemntWithReverOrder = false;
    list->elementHideList = {list->elementList[0]};
    // The first half left the items hidden. SetTarget puts them back in the shown state, otherwise
    // the check on items 1 and 2 would see the old hide.
    for (WidgetTween* t : items) t->SetTarget();
    list->HideTweens();
    EXPECT_TRUE(items[0]->isHide);
    EXPECT_FALSE(items[1]->isHide || items[2]->isHide) << "the scene's own hide list";

    // Leaves the item at the target pose and counted as shown, which is where a hide begins.
    list->SetTweenInitHide();
    EXPECT_EQ(items[0]->GetRectTrandform()->anchoredPosition3D(), Vector3(0, 0, 0)) << "at the shown pose";
    EXPECT_TRUE(items[0]->isShow);
}

TEST_F(UITweenListTest, LaterCountdownReplacesAnArmedOneAndKeepsRealTime) {
    // Scaled time stands still for the whole test, so a countdown that ran on it would never end.
    // The fixture's TearDown sets the scale back to 1.
    engine::Time::SetTimeScale(0);
    MakeList({0});
    items[0]->SetTarget();
    list->ShowTweens(2);
    Seconds(1);
    list->HideTweens(0.5f);
    // Half a second is 30 frames at 60 per second: after 29 the hide is still pending, and the
    // next one starts it.
    Frames(29);
    EXPECT_FALSE(items[0]->isHide);
    Frames(1);
    EXPECT_TRUE(items[0]->isHide) << "half a second after the second call, while paused";
    // The first call was due 2 s after it was made. By now 4.5 s have passed, so a show that was
    // still armed would have run.
    Seconds(3);
    EXPECT_FALSE(items[0]->isShow) << "the replaced show never runs";
}

TEST_F(UITweenListTest, EmptyListAndDeadItemsDoNothing) {
    MakeList({});
    EXPECT_EQ(list->ShowTweens(), 0);
    EXPECT_EQ(list->HideTweens(), 0);
    MakeList({0, 0.5f});
    // The null shares a group with a live item, which must still be shown. The second group's only
    // item is destroyed, so that group has nothing left to start.
    list->elementList[0].items.push_back(nullptr);
    engine::DestroyImmediate(items[1]->gameObject());
    list->ShowTweens();
    Seconds(1);
    EXPECT_TRUE(items[0]->isShow);
}

TEST_F(UITweenListTest, AutoPlayShowsOnceTheSceneStarts) {
    MakeList({0, 0});
    // Set after the component was added but before its first frame, which is when the flag is
    // acted on.
    list->isAutoPlay = true;
    EXPECT_FALSE(items[0]->isShow);
    Frames(1);
    EXPECT_TRUE(items[0]->isShow);
    // The second group follows one default interval of 0.3 s after the first.
    Seconds(0.3);
    EXPECT_TRUE(items[1]->isShow);
}

}  // namespace
