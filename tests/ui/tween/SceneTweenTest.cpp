// The scene tween's own rules: names are searched in the scene on every call, "" is a name like
// any other, arrays confine a name to a group, and the two tween components never meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/ui/tween/UiTestFixture.h"
#include "ui/tween/UITween.h"
#include "ui/tween/WidgetUITween.h"

using namespace engine;

namespace {

// Uses tweens that differ mostly in object and name, since the tests here are about which
// components a call reaches rather than how they move.
class SceneTweenTest : public uitest::UiTest {
protected:
    UITween* Make(const std::string& object, const std::string& name, float showTime = 0.5f) {
        UITween* t = Panel(object)->gameObject()->AddComponent<UITween>();
        t->tweenName = name;
        t->showTime = showTime;
        // The start lies away from where the panel stands, so a component that was wrongly reached
        // would show it by jumping.
        t->showStartPosition = {0, -100, 0};
        return t;
    }
};

TEST_F(SceneTweenTest, InactiveObjectsAreOutOfReachAndTweeningLastsUntilTheLastEnds) {
    UITween* a = Make("A", "Cup1", 0.5f);
    UITween* b = Make("B", "Cup1", 1.0f);
    // The three bearers end after 0.25, 0.5 and 1 s. The longest is neither first nor last to be
    // made, so an answer taken from one end of the list would fail the check at 0.5 s.
    UITween* c = Make("C", "Cup1", 0.25f);
    UITween* hidden = Make("D", "Cup1");
    // The object is switched off before the call, because the search by name takes in active
    // objects alone.
    hidden->gameObject()->SetActive(false);
    UITween::ShowTween("Cup1");
    EXPECT_TRUE(a->isShow && b->isShow && c->isShow);
    EXPECT_FALSE(hidden->isShow);
    EXPECT_EQ(hidden->GetRectTrandform()->anchoredPosition3D(), Vector3(640, 360, 0)) << "untouched";
    Seconds(0.5);
    EXPECT_TRUE(UITween::GetIsTweening("Cup1")) << "B still moves";
    Seconds(0.5);
    EXPECT_FALSE(UITween::GetIsTweening("Cup1"));
}

TEST_F(SceneTweenTest, EmptyNameIsANameLikeAnyOther) {
    engine::Log::Capture log;
    UITween* unnamed = Make("Unnamed", "");
    UITween* named = Make("Named", "Help");
    UITween::ShowTween("NoSuchTween");
    EXPECT_FALSE(unnamed->isShow || named->isShow);
    EXPECT_EQ(log.Entries().size(), 0u) << "a name nobody bears is not reported";
    UITween::ShowTween("");
    EXPECT_TRUE(unnamed->isShow);
    EXPECT_FALSE(named->isShow);
}

TEST_F(SceneTweenTest, ArrayFormConfinesANameToItsGroup) {
    UITween* inGroup = Make("Item1", "UnlockTween");
    UITween* otherName = Make("Item1Badge", "Badge");
    UITween* outside = Make("Item2", "UnlockTween");
    // The null entry checks that the walk over the array tolerates gaps.
    std::vector<Ref<UITween>> group{inGroup, otherName, nullptr};

    // The last argument chooses the filter: false takes the entries whose name matches, true takes
    // all entries and ignores the name.
    UITween::ShowTween("UnlockTween", group, false);
    EXPECT_TRUE(inGroup->isShow);
    EXPECT_FALSE(otherName->isShow);
    EXPECT_FALSE(outside->isShow) << "the same name outside the array is not reached";
    EXPECT_TRUE(UITween::GetIsTweening("", group, true)) << "any entry moving counts";
    // The Badge entry was not started by the call above, so with the name filter on nothing in the
    // group counts as moving, although Item1 is.
    EXPECT_FALSE(UITween::GetIsTweening("Badge", group, false));

    UITween::SetTweenHide("ignored", group, true);
    EXPECT_TRUE(inGroup->isHide && otherName->isHide) << "every entry, whatever its name";
    EXPECT_FALSE(UITween::GetIsTweening("", group, true));
    EXPECT_FALSE(outside->isHide);

    // The array still holds its reference to the destroyed component, so the next call must notice
    // that the entry is dead before using it.
    engine::DestroyImmediate(otherName->gameObject());
    UITween::ShowTween("", group, true);  // a destroyed entry is skipped
    EXPECT_TRUE(inGroup->isShow);
}

TEST_F(SceneTweenTest, SetShowKeepsTheStateSoShowAllThisNameStillSeesItShown) {
    UITween* a = Make("A", "Setting");
    UITween* b = Make("B", "Setting");
    // SetTarget leaves a shown and SetHide leaves b hidden. ShowAllThisName looks at the state of
    // the component it is called on, not at the others, so the same call does nothing from a and
    // plays both from b.
    a->SetTarget();
    b->SetHide();
    a->ShowAllThisName();
    EXPECT_TRUE(b->isHide) << "a is shown, so nothing happens, though b is hidden";
    a->SetShow();
    EXPECT_TRUE(a->isShow) << "at its start pose it still counts as shown";
    a->ShowAllThisName();
    EXPECT_TRUE(b->isHide);
    // b is hidden, so this call goes through and restarts a as well, although a already counted as
    // shown.
    b->ShowAllThisName();
    EXPECT_TRUE(a->isShow && b->isShow);
    EXPECT_TRUE(a->isTweening && b->isTweening);
    a->HideAllThisName();
    EXPECT_TRUE(a->isHide && b->isHide);
}

TEST_F(SceneTweenTest, SceneAndWidgetTweensNeverReachEachOther) {
    UITween* scene = Make("Scene", "Shared");
    auto* widget = Panel("Widget")->gameObject()->AddComponent<Tolvane::Widget::UITween>();
    widget->tweenName = "Shared";
    UITween::ShowTween("Shared");
    EXPECT_TRUE(scene->isShow);
    EXPECT_FALSE(widget->isShow);
    // The widget form takes a second argument, and its search finds widget tweens alone, so the
    // scene tween of the same name keeps its shown state.
    Tolvane::Widget::UITween::HideTween("Shared", true);
    EXPECT_TRUE(widget->isHide);
    EXPECT_TRUE(scene->isShow);
    EXPECT_TRUE(UITween::GetIsTweening("Shared"));
    // Ends the scene tween while the widget's hide is still running, so a true answer now could
    // come only from the widget.
    scene->SetTarget();
    EXPECT_FALSE(UITween::GetIsTweening("Shared")) << "the widget's hide does not count";
}

TEST_F(SceneTweenTest, BadgeThatChainsItsOwnNameBlinksOncePerCycle) {
    // Its show chains a hide of its own name and its hide a show: one tween per step, no more.
    UITween* badge = Make("Badge", "Blink", 0.25f);
    auto* probe = badge->gameObject()->AddComponent<uitest::MessageProbe>();
    badge->hideTime = 0.25f;
    // Without this flag the two chain names below are ignored.
    badge->useTweenOverCall = true;
    badge->ShowOverNextIDToPlayer = "Blink";
    // The flag says what the chained name does: false plays its hide, true its show. Here a show
    // leads to a hide and a hide to a show, which closes the circle.
    badge->showOverIsUseShow = false;
    badge->HideOverNextIDToPlayer = "Blink";
    badge->HideOverIsUseShow = true;
    badge->Show();
    // Each step lasts 0.25 s, so the show begins at 0, the hide at 0.25, the show again at 0.5 and
    // the hide again at 0.75 s.
    Seconds(0.25);
    EXPECT_TRUE(badge->isHide);
    Seconds(0.25);
    EXPECT_TRUE(badge->isShow);
    Seconds(0.25);
    EXPECT_TRUE(badge->isHide);
    badge->SetTarget();  // stops the cycle: no tween ends, no chain runs
    // Four more steps would fit into this second, so the message counts below would grow if the
    // chain were still alive.
    Seconds(1);
    EXPECT_TRUE(badge->isShow);
    EXPECT_FALSE(badge->isTweening);
    EXPECT_EQ(probe->Count("ZERUUIShow"), 2);  // at 0 and 0.5 s
    EXPECT_EQ(probe->Count("ZERUUIHide"), 2);  // at 0.25 and 0.75 s
}

}  // namespace
