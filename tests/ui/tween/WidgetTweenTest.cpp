// The widget tween's own rules: the registry of enabled components and its walk, the state
// rule, roots, the one-shot end callback, events and the extra kinds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/core/Log.h"
#include "tests/ui/tween/UiTestFixture.h"
#include "ui/tween/WidgetUITween.h"

using namespace engine;
using WidgetTween = Tolvane::Widget::UITween;
using uitest::MessageProbe;

namespace {

// The three poses differ in y, so a position alone tells whether a tween stands at its start, its
// target or its hidden place.
const Vector3 kWidgetStart{0, -100, 0};
const Vector3 kWidgetTarget{0, 0, 0};
const Vector3 kWidgetHide{0, 200, 0};
constexpr float kWidgetTol = 1e-3f;

class WidgetTweenTest : public uitest::UiTest {
protected:
    // Builds a tween with its name and poses set and the other settings left at their defaults.
    // The tests rely on those defaults: a show or a hide lasts 0.5 s with no delay.
    WidgetTween* Make(const std::string& object, const std::string& name, GameObject* parent = nullptr) {
        WidgetTween* t = Panel(object, parent)->gameObject()->AddComponent<WidgetTween>();
        t->tweenName = name;
        t->showStartPosition = kWidgetStart;
        t->showTargetPosition = kWidgetTarget;
        t->hidePosition = kWidgetHide;
        return t;
    }
    static Vector3 Pos(WidgetTween* t) { return t->GetRectTrandform()->anchoredPosition3D(); }
    // Counts the start and end events each component raises, and notes their order.
    void Watch(WidgetTween* t) {
        // The listeners hold this and t as plain pointers, so the fixture has to outlive the
        // tween's events. Both add to one shared order list, which lets a test compare events with
        // its own callback.
        t->TweenStartEvent.AddListener([this, t] { ++starts[t]; order.push_back("start " + t->gameObject()->name); });
        t->TweenOverEvent.AddListener([this, t] { ++overs[t]; order.push_back("over " + t->gameObject()->name); });
    }
    // Keyed by component address. Reading a component that raised nothing gives 0, so the tests
    // can compare without looking the key up first.
    std::map<WidgetTween*, int> starts, overs;
    std::vector<std::string> order;
};

TEST_F(WidgetTweenTest, OnlyEnabledComponentsAreReachedByName) {
    WidgetTween* a = Make("A", "Fail");
    WidgetTween* b = Make("B", "Fail");
    // Twice as long as the other one. After 0.5 s the first has ended while this one still runs,
    // and the name counts as tweening until the last of its components is done.
    b->showTime = 1;
    WidgetTween* off = Make("C", "Fail");
    // Switched off before the call by name, so it is out of the registry and the walk never meets
    // it.
    off->SetEnabled(false);
    WidgetTween::ShowTween("Fail", true);
    EXPECT_TRUE(a->isShow && b->isShow);
    EXPECT_FALSE(off->isShow);
    Seconds(0.5);
    EXPECT_TRUE(WidgetTween::GetIsTweening("Fail"));
    Seconds(0.5);
    EXPECT_FALSE(WidgetTween::GetIsTweening("Fail"));

    off->SetEnabled(true);
    WidgetTween::HideTween("Fail", true);
    EXPECT_TRUE(off->isHide) << "enabled again, it is back in the registry";
    // Deactivating the object takes the component out of the registry just as disabling the
    // component does.
    off->gameObject()->SetActive(false);
    WidgetTween::ShowTween("Fail", true);
    EXPECT_FALSE(off->isShow) << "an inactive object's tween is out of reach";
}

TEST_F(WidgetTweenTest, MindingTheStateSkipsComponentsAlreadyThere) {
    WidgetTween* t = Make("Panel", "Win");
    auto* probe = t->gameObject()->AddComponent<MessageProbe>();
    // With false as the second argument a component already in the wanted state is passed over.
    // With true it is played again from the start.
    WidgetTween::ShowTween("Win", false);
    // The first show has to end here, otherwise isTweening further down could not tell a restarted
    // tween from the first one still running.
    Seconds(0.5);
    WidgetTween::ShowTween("Win", false);
    Frames(1);
    EXPECT_EQ(probe->Count("ZERUUIShow"), 1) << "already shown";
    EXPECT_FALSE(t->isTweening);
    WidgetTween::ShowTween("Win", true);
    Frames(1);
    EXPECT_EQ(probe->Count("ZERUUIShow"), 2) << "the state is ignored on request";

    // SetShow snaps to the start pose without playing. That pose counts as hidden, so the next
    // call that minds the state does play the show.
    t->SetShow();  // at the start pose it counts as hidden
    EXPECT_TRUE(t->isHide);
    WidgetTween::ShowTween("Win", false);
    EXPECT_TRUE(t->isShow);
    WidgetTween::HideTween("Win", false);
    Seconds(0.5);
    WidgetTween::HideTween("Win", false);
    Frames(1);
    EXPECT_EQ(probe->Count("ZERUUIHide"), 1);
    EXPECT_FALSE(t->isTweening);
}

TEST_F(WidgetTweenTest, EmptyNameReachesNothing) {
    WidgetTween* unnamed = Make("Unnamed", "");
    // Goes out from the component's own name, so an empty one must be refused here as well as in
    // the static calls.
    unnamed->ShowAllThisName();
    WidgetTween::ShowTween("", true);
    WidgetTween::SetTweenTarget(std::string());
    WidgetTween::ShowTween(std::vector<std::string>{"", "Nobody"}, true);
    EXPECT_FALSE(unnamed->isShow);
    // Played directly it does run, yet asking for the empty name still answers false.
    unnamed->Show();
    EXPECT_FALSE(WidgetTween::GetIsTweening(""));
}

// A selected component whose operation switches objects off must not make the walk miss the
// components after it, and none may run twice.
TEST_F(WidgetTweenTest, WalkReachesEveryRegisteredComponentWhenEntriesLeaveOnTheWay) {
    struct Case {
        const char* what;
        int rootOf;                  // the first panel's root: the object of this entry
        std::vector<int> reached;    // entries hidden by the call
    };
    // Entries in registry order: 0 "Other", 1..3 "Panel"; entry 1 carries the root.
    const Case cases[] = {
        {"its own object goes inactive", 1, {1, 2, 3}},
        {"an earlier entry goes inactive", 0, {1, 2, 3}},
        {"the next entry goes inactive", 2, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entries are made in this order because the registry keeps the order in which
        // components were enabled.
        std::vector<WidgetTween*> e{Make("Other", "Other"), Make("P1", "Panel"), Make("P2", "Panel"),
                                Make("P3", "Panel")};
        for (WidgetTween* t : e) Watch(t);
        // The root is switched off while the walk stands on entry 1. When entry 1 or entry 0
        // leaves, the later ones move up a place, and a walk that simply stepped its index would
        // go from entry 1 to entry 3 and miss entry 2.
        e[1]->rootTarget = e[c.rootOf]->gameObject();
        // Makes hiding switch the root off. SetTweenHide has no tween to wait for, so this happens
        // in the middle of the walk.
        e[1]->hideActive = false;

        WidgetTween::SetTweenHide("Panel");

        for (int i = 1; i <= 3; ++i) {
            bool want = std::find(c.reached.begin(), c.reached.end(), i) != c.reached.end();
            // A count of exactly 1 rules out both a missed entry and one that was hidden twice. In
            // the third case entry 2 has left before its turn and must stay untouched.
            EXPECT_EQ(overs[e[i]], want ? 1 : 0) << "entry " << i;
            EXPECT_EQ(Pos(e[i]) == kWidgetHide, want) << "entry " << i;
        }
        // In the second case this object is switched off as a root, but its own tween has another
        // name and must not be hidden.
        EXPECT_EQ(overs[e[0]], 0);
        for (WidgetTween* t : e) engine::DestroyImmediate(t->gameObject());
        // The keys are addresses of destroyed components. A new component may get the same
        // address, and would then begin with old counts.
        overs.clear();
        starts.clear();
    }
}

TEST_F(WidgetTweenTest, ComponentEnabledByARootDuringTheWalkIsShownInTheSameCall) {
    RectTransform* popup = Panel("Popup");
    // Inactive before the inner tween is created under it, so that tween is not enabled and does
    // not register.
    popup->gameObject()->SetActive(false);
    WidgetTween* opener = Make("Opener", "Panel");
    opener->rootTarget = popup->gameObject();
    WidgetTween* inside = Make("Inside", "Panel", popup->gameObject());
    Watch(inside);
    // Just the opener is registered here, so the inner tween can only be reached if it joins
    // during the walk.
    EXPECT_EQ(WidgetTween::totalTweenList.size(), 1u);

    // Showing the opener switches its root on, which enables the inner tween. It is added behind
    // the opener, so the walk has to look at the current size of the registry and not at the size
    // it began with.
    WidgetTween::ShowTween("Panel", true);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(inside->isShow) << "it joined the registry and was reached";
    EXPECT_EQ(Pos(inside), kWidgetStart);
    Frames(1);
    EXPECT_EQ(starts[inside], 1) << "once";
}

TEST_F(WidgetTweenTest, RootIsSwitchedOnForEveryPlayAndFollowsTheStateAtTheEnd) {
    RectTransform* window = Panel("Window");
    WidgetTween* t = Make("Panel", "Saveme", window->gameObject());
    t->rootTarget = window->gameObject();
    // The root follows the hidden state: it goes inactive once a hide is done.
    t->hideActive = false;
    t->SetTarget();
    EXPECT_TRUE(window->gameObject()->activeSelf());

    t->Hide();
    // Halfway through the 0.5 s hide. Switching the root off at the start would make the motion
    // invisible.
    Seconds(0.25);
    EXPECT_TRUE(window->gameObject()->activeSelf()) << "the hide is seen";
    EXPECT_TRUE(WidgetTween::GetIsTweening("Saveme"));
    Seconds(0.25);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(WidgetTween::GetIsTweening("Saveme"));
    // The inactive window also takes the tween's own object out of play, so a call by name finds
    // nothing, even when told to ignore the state.
    WidgetTween::ShowTween("Saveme", true);
    EXPECT_FALSE(t->isShow) << "under an inactive root it left the registry";

    // Show on the component does not need the registry. It switches the root on, and that is the
    // way back for a tween hidden with its window.
    t->Show();  // a widget reaches its own tween directly
    EXPECT_TRUE(window->gameObject()->activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    // Without a tween there is no end to wait for, so the root goes off within the call.
    t->SetHide();
    EXPECT_FALSE(window->gameObject()->activeSelf());
}

TEST_F(WidgetTweenTest, EndCallbackRunsOnceBeforeTheEndEventAndSurvivesAStoppedTween) {
    WidgetTween* t = Make("Panel", "Panel");
    Watch(t);
    int runs = 0;
    t->OverCallBack = [&] {
        ++runs;
        order.push_back("callback");
    };
    t->Hide();
    Seconds(0.5);
    EXPECT_EQ(runs, 1);
    // The order list holds nothing but the callback and the end event: a hide raises no start
    // event.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "over Panel"}));
    t->Hide();
    Seconds(0.5);
    EXPECT_EQ(runs, 1) << "one-shot";

    // Set again because the first run used the callback up.
    t->OverCallBack = [&] { ++runs; };
    t->Hide();
    Seconds(0.1);
    t->SetTarget();  // stops the hide: its end never comes
    Seconds(1);
    EXPECT_EQ(runs, 1);
    // The callback is not tied to the hide it was set for. This show is the next tween to reach
    // its end, so it runs the callback.
    t->Show();
    Seconds(0.5);
    EXPECT_EQ(runs, 2) << "it waited for the next tween that ended";

    bool performed = false;
    // Starts the hide itself and hands the function on to run at its end, so no separate Hide call
    // is needed.
    t->PerformOnHideTweens([&] { performed = true; });
    EXPECT_TRUE(t->isHide);
    Seconds(0.5);
    EXPECT_TRUE(performed);
}

TEST_F(WidgetTweenTest, StartEventKeepsRealTimeWhileAScaledTweenWaits) {
    engine::Time::SetTimeScale(0);
    WidgetTween* t = Make("Panel", "Panel");
    // The tween now follows scaled time, which stands still, while the countdown to its start
    // event goes on in real time.
    t->ignoreTimeScale = false;
    t->showDelayTime = 0.2f;
    Watch(t);
    auto* probe = t->gameObject()->AddComponent<MessageProbe>();
    t->Show();
    // The delay of 0.2 s is 12 frames at 60 per second, so the event is due on the twelfth and not
    // before.
    Frames(11);
    EXPECT_EQ(starts[t], 0);
    Frames(1);
    EXPECT_EQ(starts[t], 1) << "after 0.2 real seconds";
    Seconds(1);
    EXPECT_TRUE(probe->got.empty()) << "the message waits with the tween";
    EXPECT_EQ(Pos(t), kWidgetStart);
    engine::Time::SetTimeScale(1);
    // Once time runs again the tween needs its whole delay and duration, 0.2 + 0.5 = 0.7 s,
    // because none of the paused time counted.
    Seconds(0.7);
    EXPECT_EQ(probe->Count("ZERUUIShow"), 1);
    EXPECT_EQ(Pos(t), kWidgetTarget);
    EXPECT_EQ(overs[t], 1);
}

TEST_F(WidgetTweenTest, SetOperationsRaiseTheirEvents) {
    WidgetTween* t = Make("Panel", "Panel");
    Watch(t);
    t->SetShow();
    EXPECT_EQ(starts[t], 1);
    t->SetTarget();
    // The single event is the start event of the SetShow before it, so the sum stays at 1.
    EXPECT_EQ(starts[t] + overs[t], 1) << "no event for SetTarget";
    // SetHide raises the end event and SetShow the start event, although neither plays a tween.
    t->SetHide();
    EXPECT_EQ(overs[t], 1);
    EXPECT_EQ(Pos(t), kWidgetHide);
}

TEST_F(WidgetTweenTest, AlphaWithoutCanvasGroupPlaysEverythingButTheTween) {
    RectTransform* window = Panel("Window");
    window->gameObject()->SetActive(false);
    WidgetTween* t = Make("Fade", "Fade");
    // The object has no CanvasGroup, so there is no alpha to animate. State, root, message and
    // start event must still be handled.
    t->tweenType = WidgetTween::UITweenType::CanvasGroupAlpha;
    // The window is a separate object and not a parent of the tween, so the tween stays enabled
    // whether the window is on or off.
    t->rootTarget = window->gameObject();
    Watch(t);
    auto* probe = t->gameObject()->AddComponent<MessageProbe>();
    bool callback = false;
    t->OverCallBack = [&] { callback = true; };
    t->Show();
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_TRUE(t->isShow);
    EXPECT_FALSE(t->isTweening);
    Seconds(1);
    EXPECT_EQ(probe->Count("ZERUUIShow"), 1);
    EXPECT_EQ(starts[t], 1);
    // The end event and the callback belong to a tween that reaches its end, and none was made.
    EXPECT_EQ(overs[t], 0) << "no end handling follows";
    EXPECT_FALSE(callback);
    t->SetHide();
    EXPECT_EQ(overs[t], 1);
    EXPECT_FALSE(window->gameObject()->activeSelf()) << "the root activation still runs";

    // Adds the component that was missing, so the same settings now give a real tween.
    t->CheckAndAddCanvasGroup();
    t->showTargetAlpha = 1;
    t->Show();
    EXPECT_TRUE(t->isTweening);
    Seconds(0.5);
    EXPECT_NEAR(t->AlphaValue(), 1, kWidgetTol);
    EXPECT_TRUE(callback) << "the pending callback runs at the first tween that ends";
}

TEST_F(WidgetTweenTest, ExtraKindsAnimateTheirProperty) {
    struct Case {
        const char* what;
        WidgetTween::UITweenType kind;
        std::function<void(GameObject*)> equip;
        std::function<float(WidgetTween*)> read;
    };
    // Red fades to blue between 0 and 1 with alpha held at 1, so the blue of the colour equals the
    // position in the gradient and can be compared like the other two values.
    Gradient redToBlue;
    redToBlue.SetKeys({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{1, 0}, {1, 1}});
    const Case cases[] = {
        {"canvas group alpha", WidgetTween::UITweenType::CanvasGroupAlpha,
         [](GameObject* go) { go->AddComponent<CanvasGroup>(); },
         [](WidgetTween* t) { return t->GetCanvasGroup()->alpha(); }},
        {"image fill", WidgetTween::UITweenType::FillAmount, [](GameObject* go) { go->AddComponent<Image>(); },
         [](WidgetTween* t) { return t->GetUIImage()->fillAmount(); }},
        {"gradient position, read as the blue of the colour", WidgetTween::UITweenType::uiColorGradient,
         [](GameObject* go) { go->AddComponent<Image>(); }, [](WidgetTween* t) { return t->GetImage()->color().b; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WidgetTween* t = Make("Panel", "Panel");
        c.equip(t->gameObject());
        t->tweenType = c.kind;
        t->colorGradient = redToBlue;
        // The values for the three kinds are set together, so one loop body serves them all. The
        // tween reads just those of its own kind.
        t->startAlpha = t->startFillAmont = t->showStartColorGradient = 0.2f;
        t->showTargetAlpha = t->showTargetFillAmont = t->showTargetColorGradient = 0.8f;
        t->hideAlpha = t->hideFillAmont = t->hideColorGradient = 0.4f;
        t->Show();
        EXPECT_NEAR(c.read(t), 0.2f, kWidgetTol);
        // Half of the 0.5 s show, so the value is midway: (0.2 + 0.8) / 2 = 0.5.
        Seconds(0.25);
        EXPECT_NEAR(c.read(t), 0.5f, kWidgetTol);
        t->SetShow();  // stops the show where it is and snaps to the start
        EXPECT_NEAR(c.read(t), 0.2f, kWidgetTol);
        // Long enough for the stopped show to have finished, so a tween that was still alive would
        // have moved the value to 0.8.
        Seconds(0.5);
        EXPECT_NEAR(c.read(t), 0.2f, kWidgetTol) << "stopped";
        // By default a hide begins at the target, so the value jumps from 0.2 to 0.8 before it
        // runs down to 0.4.
        t->Hide();
        EXPECT_NEAR(c.read(t), 0.8f, kWidgetTol);
        Seconds(0.5);
        EXPECT_NEAR(c.read(t), 0.4f, kWidgetTol);
        t->SetTarget();
        EXPECT_NEAR(c.read(t), 0.8f, kWidgetTol);
        engine::DestroyImmediate(t->gameObject());
    }
}

TEST_F(WidgetTweenTest, HideFromWhereItStandsWhenNotFromTarget) {
    WidgetTween* t = Make("Panel", "Panel");
    // Keeps Hide from jumping to the target first. It runs from y 100 to 200 and is at 150 after
    // half its time; from the target it would be at 100 by then.
    t->isHideFromTarget = false;
    t->GetRectTrandform()->SetAnchoredPosition3D({0, 100, 0});
    t->Hide();
    EXPECT_EQ(Pos(t), Vector3(0, 100, 0));
    Seconds(0.25);
    EXPECT_NEAR(Pos(t).y, 150, kWidgetTol);
}

TEST_F(WidgetTweenTest, NullItemIsReportedAndNothingElseHappens) {
    engine::Log::Capture log;
    // The cast picks the overload for a single component, since a bare nullptr could match others.
    // Each of the two calls logs one error.
    WidgetTween::ShowTween(static_cast<WidgetTween*>(nullptr), true);
    WidgetTween::SetTweenHide(static_cast<WidgetTween*>(nullptr));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Target Item is null. --> "));
    WidgetTween* t = Make("Panel", "Panel");
    // A null inside a list is treated differently from a null item: it is passed over, the rest of
    // the list is still shown and the error count stays at 2.
    WidgetTween::ShowTween(WidgetTween::List{nullptr, t}, true);
    EXPECT_TRUE(t->isShow) << "null entries of a list are skipped silently";
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(WidgetTweenTest, DestroyingTheComponentStopsOnlyItsLastTween) {
    WidgetTween* t = Make("Panel", "Panel");
    // Long times let the two tweens overlap. The show would end at 1 s and the hide, begun at 0.25
    // s, at 1.25 s.
    t->showTime = 1;
    t->hideTime = 1;
    t->Show();
    Seconds(0.25);
    t->Hide();  // the last tween; it would win over the show
    Seconds(0.25);
    // The component goes at 0.5 s, with both tweens still running, and takes just the hide with
    // it. The show is no longer held by the component, so it plays on to the target.
    engine::Destroy(t);
    // Fetched before the next frame runs, because the component is not to be used after that. The
    // RectTransform belongs to the object, which stays.
    RectTransform* rect = t->GetRectTrandform();
    Seconds(1);
    EXPECT_TRUE(Vector3::Approximately(rect->anchoredPosition3D(), kWidgetTarget, kWidgetTol))
        << "the earlier show ran to its end: " << rect->anchoredPosition3D();
}

TEST_F(WidgetTweenTest, SettingsCopiedFromATemplateTween) {
    struct Case {
        const char* what;
        int templateRoot;  // -1 none, 0 the template's own object, 1 another object
        int expectedRoot;  // -1 none, 0 the target's own object, 1 that other object
    };
    for (Case c : {Case{"no root", -1, -1}, Case{"its own object", 0, 0}, Case{"another object", 1, 1}}) {
        SCOPED_TRACE(c.what);
        WidgetTween* prefab = Make("Template", "Banner");
        WidgetTween* target = Make("Copy", "Old");
        RectTransform* other = Panel("Other");
        prefab->showTime = 2;
        prefab->tweenType = WidgetTween::UITweenType::uiScale;
        prefab->showTargetScale = {2, 2, 2};
        // Set to the opposite of the default, like the fill value below, so that a copied setting
        // would show up in the target.
        prefab->isHideFromTarget = false;
        prefab->startFillAmont = 0.7f;
        prefab->showActive = false;
        // A root that is the template's own object has to become the target's own object, or
        // hiding the copy would switch the template off. A root elsewhere is shared as it is.
        prefab->rootTarget = c.templateRoot < 0   ? nullptr
                             : c.templateRoot == 0 ? prefab->gameObject()
                                                   : other->gameObject();
        int heard = 0;
        prefab->TweenOverEvent.AddListener([&] { ++heard; });

        // The target comes first and the template second. Even the name is taken over, so the copy
        // answers to "Banner" and no longer to "Old".
        WidgetTween::PaterConfigureFromPrefabTween(target, prefab);
        EXPECT_EQ(target->tweenName, "Banner");
        EXPECT_EQ(target->showTime, 2);
        EXPECT_EQ(target->tweenType, WidgetTween::UITweenType::uiScale);
        EXPECT_EQ(target->showTargetScale, Vector3(2, 2, 2));
        EXPECT_TRUE(target->isHideFromTarget) << "not copied";
        EXPECT_EQ(target->startFillAmont, 0) << "fill values are not copied";
        EXPECT_FALSE(target->showActive);
        GameObject* want = c.expectedRoot < 0 ? nullptr : c.expectedRoot == 0 ? target->gameObject() : other->gameObject();
        EXPECT_EQ(target->rootTarget.get(), want);
        // Raises the target's end event. The listener was added to the template alone, so the
        // count of 1 can only come from the copy.
        target->SetHide();
        EXPECT_EQ(heard, 1) << "the template's listeners come along";
        for (GameObject* go : {prefab->gameObject(), target->gameObject(), other->gameObject()})
            engine::DestroyImmediate(go);
    }
    engine::Log::Capture log;
    // Two nulls give one error: the call reports and returns without touching either.
    WidgetTween::PaterConfigureFromPrefabTween(nullptr, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(WidgetTweenTest, ToggleToStateShowsOrHidesWithOrWithoutATween) {
    struct Case {
        bool show;
        bool withoutTween;
        Vector3 atOnce;
        bool tweening;
    };
    // With a tween the position seen at once is where the motion begins: the start pose for a
    // show, the target for a hide. Without one it is already the final pose: the target for a
    // show, the hidden place for a hide.
    for (Case c : {Case{true, false, kWidgetStart, true}, Case{true, true, kWidgetTarget, false}, Case{false, false, kWidgetTarget, true},
                   Case{false, true, kWidgetHide, false}}) {
        SCOPED_TRACE(::testing::Message() << "show " << c.show << " withoutTween " << c.withoutTween);
        WidgetTween* byName = Make("ByName", "Tab");
        WidgetTween* listed = Make("Listed", "Listed");
        // The same switch is made in two ways, by a name looked up in the registry and by a list
        // of components, and both must give the same result.
        WidgetTween::ToggleToState("Tab", c.show, true, c.withoutTween);
        WidgetTween::ToggleToState(c.show, true, c.withoutTween, WidgetTween::List{listed});
        for (WidgetTween* t : {byName, listed}) {
            EXPECT_EQ(t->isShow, c.show);
            EXPECT_EQ(Pos(t), c.atOnce);
            EXPECT_EQ(t->isTweening, c.tweening);
        }
        for (WidgetTween* t : {byName, listed}) engine::DestroyImmediate(t->gameObject());
    }
}

TEST_F(WidgetTweenTest, AuthoringStoresTheLivePropertyAsAPose) {
    WidgetTween* t = Make("Panel", "Panel");
    t->GetRectTrandform()->SetAnchoredPosition3D({5, 6, 7});
    t->UpdateShowStartValue();
    // Moved again between the two calls, so a mix-up of the start and target poses would be
    // noticed.
    t->GetRectTrandform()->SetAnchoredPosition3D({1, 2, 3});
    WidgetTween::UpdateTargetValue(WidgetTween::List{t, nullptr});
    EXPECT_EQ(t->showStartPosition, Vector3(5, 6, 7));
    EXPECT_EQ(t->showTargetPosition, Vector3(1, 2, 3));

    t->tweenType = WidgetTween::UITweenType::CanvasGroupAlpha;
    // The object has no CanvasGroup yet. The one added here has an alpha of 1, and that is the
    // value stored as the hide pose.
    t->UpdateHideValue();  // adds the group it needs
    ASSERT_NE(t->GetCanvasGroup(), nullptr);
    EXPECT_EQ(t->hideAlpha, 1);
}

}  // namespace

namespace {

TEST_F(WidgetTweenTest, ListenerThatSnapsItsOwnTweenAgainDoesNotRecurse) {
    engine::Log::Capture log;
    WidgetTween* t = Make("Panel", "Panel");
    // A local count that hides the fixture's map of the same name.
    int overs = 0;
    t->TweenOverEvent.AddListener([&] {
        ++overs;
        // Goes through the registry by name and comes back to this same tween. The inner end event
        // is dropped with a warning, so the listener runs once and the count stays at 1.
        t->SetUIHideByName();  // raises the end event again, inside itself
    });
    // The same trap for the start event: SetShow raises it, and this listener calls SetShow again.
    t->TweenStartEvent.AddListener([t] { t->SetShow(); });
    t->SetHide();
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "raised again by its own listener"));
    // Blocking the nested event does not block the snap, so the pose is still the hidden one.
    EXPECT_EQ(Pos(t), kWidgetHide);
    t->SetShow();
    EXPECT_EQ(Pos(t), kWidgetStart);
    // A hide that plays to its end raises the event a second time, which shows that the block is
    // lifted once the outer call returns.
    t->Hide();
    Seconds(0.5);
    EXPECT_EQ(overs, 2) << "raised again once the first has returned";
}

}  // namespace
