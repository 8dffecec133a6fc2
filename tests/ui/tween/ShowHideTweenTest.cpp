// What the scene tween and the widget tween do alike: poses, timing, loops, chains and the Set
// operations. Each test runs once for each component.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/canvas/Image.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "tests/ui/tween/UiTestFixture.h"
#include "ui/tween/UITween.h"
#include "ui/tween/WidgetUITween.h"

using namespace engine;
using uitest::MessageProbe;

namespace {

using WidgetTween = Tolvane::Widget::UITween;

// By-name play in each component's own form.
template <class T>
struct ByName;
// The shared tests call this template because the two components' static functions take different
// arguments. The scene tween needs just the name.
template <>
struct ByName<UITween> {
    static void Show(const std::string& n) { UITween::ShowTween(n); }
    static void Hide(const std::string& n) { UITween::HideTween(n); }
    static bool Tweening(const std::string& n) { return UITween::GetIsTweening(n); }
};
// The widget tween's Show and Hide need a second argument, which is fixed to true here; Tweening
// takes the name alone.
template <>
struct ByName<WidgetTween> {
    static void Show(const std::string& n) { WidgetTween::ShowTween(n, true); }
    static void Hide(const std::string& n) { WidgetTween::HideTween(n, true); }
    static bool Tweening(const std::string& n) { return WidgetTween::GetIsTweening(n); }
};

// The three poses have different y values, so a test can tell from the position alone which pose
// was applied.
const Vector3 kStart{0, -100, 0};
const Vector3 kTarget{0, 0, 0};
const Vector3 kHide{0, 200, 0};
// Room for float error on values that are reached by interpolation; poses that are set directly
// are compared exactly.
constexpr float kShowHideTol = 1e-3f;

template <class T>
class ShowHideTween : public uitest::UiTest {
protected:
    // A position tween: start (0,-100,0), target (0,0,0), hide (0,200,0), 0.5 s each way.
    T* Make(const std::string& object, const std::string& name) {
        RectTransform* rt = Panel(object);
        // The type of the object depends on T, so the word template is needed for the compiler to
        // read the angle bracket as a template argument list.
        T* t = rt->gameObject()->template AddComponent<T>();
        t->tweenName = name;
        t->showStartPosition = kStart;
        t->showTargetPosition = kTarget;
        t->hidePosition = kHide;
        return t;
    }
    MessageProbe* Probe(T* t) { return t->gameObject()->template AddComponent<MessageProbe>(); }
    static Vector3 Pos(T* t) { return t->GetRectTrandform()->anchoredPosition3D(); }
    // Each component has its own nested enum, so the tests pass the kind as a number: 0 position,
    // 1 scale, 2 rotation, 3 rect size, 4 colour. Both enums must keep this order.
    static void SetKind(T* t, int kind) { t->tweenType = static_cast<typename T::UITweenType>(kind); }
    // Chains `from` to every component named `next` after its show (or its hide).
    static void Chain(T* from, const std::string& next, bool afterShow, bool playShow, float delay) {
        from->useTweenOverCall = true;
        // One side is filled per call and the other stays as it was, so a test that needs both
        // chains calls this twice. The playShow flag is what the next group does, not what
        // triggers it.
        if (afterShow) {
            from->ShowOverNextIDToPlayer = next;
            from->showOverIsUseShow = playShow;
            from->ShowOverNextIDToPlayerDelay = delay;
        } else {
            from->HideOverNextIDToPlayer = next;
            from->HideOverIsUseShow = playShow;
            from->HideOverNextIDToPlayerDelay = delay;
        }
    }
};

using Components = ::testing::Types<UITween, WidgetTween>;
// Gives the two runs readable suffixes in the test output in place of the type index that
// GoogleTest would use.
class ComponentNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, UITween> ? "SceneTween" : "WidgetTween";
    }
};
TYPED_TEST_SUITE(ShowHideTween, Components, ComponentNames);

// Both cases use a delay of 0.2 s and a tween of 0.5 s, which is 12 and 30 frames. The unscaled
// tween runs through them while the time scale is 0; the scaled one must hold until the scale is 1
// again and then needs the same number of frames.
TYPED_TEST(ShowHideTween, PausedGameStillAnimatesUnscaledTweensButHoldsScaledOnes) {
    struct Case {
        bool ignoreTimeScale;
        bool movesWhilePaused;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.ignoreTimeScale ? "unscaled" : "scaled");
        // Set anew for each case, because the scaled case below puts the time scale back to 1.
        engine::Time::SetTimeScale(0);
        TypeParam* t = this->Make("Pause", "Pause");
        t->showDelayTime = 0.2f;
        t->ignoreTimeScale = c.ignoreTimeScale;
        MessageProbe* probe = this->Probe(t);

        t->Show();
        EXPECT_EQ(this->Pos(t), kStart) << "the start pose comes at once";
        EXPECT_TRUE(t->isTweening);
        // One frame short of the delay, so the message must not have come yet.
        this->Frames(11);
        EXPECT_EQ(this->Pos(t), kStart) << "it rests through the delay";
        EXPECT_TRUE(probe->got.empty());
        this->Frames(1);  // 0.2 s of real time
        if (!c.movesWhilePaused) {
            // A full second passes with no game time, longer than delay and tween together, so a
            // tween that used real time would have finished.
            this->Seconds(1);
            EXPECT_EQ(this->Pos(t), kStart);
            EXPECT_TRUE(probe->got.empty()) << "a scaled message waits for the game";
            engine::Time::SetTimeScale(1);
            // The delay has not advanced while paused, so all 12 frames of it are still to run.
            this->Frames(12);
        }
        ASSERT_EQ(probe->Count("ZERUUIShow"), 1);
        // 15 frames are 0.25 s, half of the tween, so y is half way from -100 to 0.
        this->Frames(15);
        EXPECT_NEAR(this->Pos(t).y, -50, kShowHideTol) << "linear by default";
        // This makes 29 of the 30 frames, so the tween is still running; the next frame ends it.
        this->Frames(14);
        EXPECT_TRUE(t->isTweening);
        this->Frames(1);  // 0.7 s after the call
        EXPECT_EQ(this->Pos(t), kTarget);
        EXPECT_FALSE(t->isTweening);
        EXPECT_TRUE(t->isShow);
        EXPECT_FALSE(t->isHide);
        // Removed at once, so that the next case starts with no other tween of this name.
        engine::DestroyImmediate(t->gameObject());
    }
}

// The message is sent from a later frame, so a caller can finish its own work after Show or Hide
// before any receiver reacts.
TYPED_TEST(ShowHideTween, MessageNeverArrivesInsideTheCallEvenWithoutDelay) {
    TypeParam* t = this->Make("Panel", "Panel");
    MessageProbe* probe = this->Probe(t);
    t->Show();
    EXPECT_TRUE(probe->got.empty());
    this->Frames(1);
    EXPECT_EQ(probe->Count("ZERUUIShow"), 1);
    t->Hide();
    EXPECT_EQ(probe->Count("ZERUUIHide"), 0);
    this->Frames(1);
    EXPECT_EQ(probe->Count("ZERUUIHide"), 1);
}

TYPED_TEST(ShowHideTween, PosesAtOnceAndAtTheEndWithAndWithoutRelativeMode) {
    struct Case {
        const char* what;
        bool relative;
        bool hide;
        Vector3 standing;
        Vector3 atOnce;
        Vector3 atEnd;
    };
    // Differs from the fixture's target of zero, so that a relative show has something to add.
    const Vector3 target{0, 30, 0};
    // In absolute mode the standing position is ignored: a show starts from its start pose and a
    // hide from its target pose. In relative mode nothing jumps, and the value is added to where
    // the panel stands: (10, 10) plus (0, 30) gives (10, 40), and plus (0, 200) gives (10, 210).
    const Case cases[] = {
        {"show jumps to its start", false, false, {50, 50, 0}, kStart, target},
        {"hide starts from the shown pose", false, true, {50, 50, 0}, target, kHide},
        {"relative show moves by its target", true, false, {10, 10, 0}, {10, 10, 0}, {10, 40, 0}},
        {"relative hide moves by its hide value", true, true, {10, 10, 0}, {10, 10, 0}, {10, 210, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam* t = this->Make("Panel", "Panel");
        t->showTargetPosition = target;
        t->isRelated = c.relative;
        t->GetRectTrandform()->SetAnchoredPosition3D(c.standing);
        if (c.hide) t->Hide();
        else t->Show();
        EXPECT_EQ(this->Pos(t), c.atOnce);
        this->Seconds(0.5);
        EXPECT_TRUE(Vector3::Approximately(this->Pos(t), c.atEnd, kShowHideTol)) << this->Pos(t);
        engine::DestroyImmediate(t->gameObject());
    }
}

// The panel is moved at 0.25 s, inside the 0.5 s delay, and the tween ends at 1 s. The end is
// (100, 30), the new position plus the offset, so the base has to be read when the motion starts
// and not in the call to Show.
TYPED_TEST(ShowHideTween, RelativeOffsetIsTakenWhenTheTweenBeginsToMove) {
    TypeParam* t = this->Make("Panel", "Panel");
    t->isRelated = true;
    t->showTargetPosition = {0, 30, 0};
    t->showDelayTime = 0.5f;
    t->Show();
    this->Seconds(0.25);
    t->GetRectTrandform()->SetAnchoredPosition3D({100, 0, 0});  // moved during the delay
    this->Seconds(0.75);
    EXPECT_TRUE(Vector3::Approximately(this->Pos(t), {100, 30, 0}, kShowHideTol)) << this->Pos(t);
}

TYPED_TEST(ShowHideTween, EndlessShowNeverEndsAndCountedLoopsChainOnceAfterTheLast) {
    TypeParam* next = this->Make("Next", "Next");
    MessageProbe* nextProbe = this->Probe(next);

    TypeParam* endless = this->Make("Endless", "Endless");
    // A loop count, not a length in seconds: -1 repeats without end and 3 plays three passes.
    endless->showLoopTime = -1;
    this->Chain(endless, "Next", true, false, 0);
    endless->Show();
    // Six passes of 0.5 s, so a chain wrongly run at the end of a pass would have reached Next by
    // now.
    this->Seconds(3);
    EXPECT_TRUE(endless->isTweening);
    EXPECT_TRUE(ByName<TypeParam>::Tweening("Endless"));
    EXPECT_EQ(nextProbe->Count("ZERUUIHide"), 0) << "no chain after an endless show";
    // An endless tween has no end of its own; setting a pose is what stops it.
    endless->SetTarget();
    EXPECT_FALSE(endless->isTweening);
    EXPECT_EQ(this->Pos(endless), kTarget);

    TypeParam* yoyo = this->Make("Yoyo", "Yoyo");
    // Three passes of 0.5 s last 1.5 s. With Yoyo the second pass runs backwards, so the third
    // runs forwards again and an odd count comes to rest on the target.
    yoyo->showLoopTime = 3;
    yoyo->showLoopType = LoopType::Yoyo;
    this->Chain(yoyo, "Next", true, false, 0);
    yoyo->Show();
    // Two passes take 1 s and 0.25 s is half of the third, so y is -50 on the way up.
    this->Seconds(1.25);
    EXPECT_FALSE(next->isHide);
    EXPECT_NEAR(this->Pos(yoyo).y, -50, kShowHideTol) << "half way through the third loop";
    this->Seconds(0.25);
    EXPECT_TRUE(next->isHide) << "the chain runs after the third loop";
    EXPECT_EQ(this->Pos(yoyo), kTarget);
    // Leaves time for a second chain, so that the count of one below means something.
    this->Seconds(2);
    EXPECT_EQ(nextProbe->Count("ZERUUIHide"), 1);
}

// The first tween lasts 30 frames. Each case checks the frame before its end, the frame of its end
// and, with a delay, the frame in which the delay has passed. Two components bear the chained
// name, and both must follow.
TYPED_TEST(ShowHideTween, ChainedNamePlaysWhenTheTweenEnds) {
    struct Case {
        const char* what;
        bool overCall;
        bool afterShow;
        bool playShow;
        float delay;
        int framesToReach;  // after the first tween's end; -1: never
    };
    const Case cases[] = {
        {"hide the next group at once after a show", true, true, false, 0, 0},
        {"show the next group half a second after a show", true, true, true, 0.5f, 30},
        {"after a hide the hide chain runs", true, false, true, 0, 0},
        {"switched off, nothing follows", false, true, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam* first = this->Make("First", "First");
        TypeParam* a = this->Make("A", "Second");
        TypeParam* b = this->Make("B", "Second");
        this->Chain(first, "Second", c.afterShow, c.playShow, c.delay);
        // Chain has just switched the flag on, so the case's own value has to be written after it.
        first->useTweenOverCall = c.overCall;
        // The other chain must not run: it names a group nobody has.
        if (c.afterShow) first->HideOverNextIDToPlayer = "Nobody";
        else first->ShowOverNextIDToPlayer = "Nobody";
        if (c.afterShow) first->Show();
        else first->Hide();
        // True once both bearers are in the state the case asks for, so reaching one of them is
        // not enough.
        auto reached = [&] { return c.playShow ? a->isShow && b->isShow : a->isHide && b->isHide; };
        this->Frames(29);
        EXPECT_FALSE(reached());
        this->Frames(1);  // the first tween ends in this frame
        if (c.framesToReach < 0) {
            this->Seconds(2);
            // All four flags are checked, because neither component has been shown or hidden since
            // it was made.
            EXPECT_FALSE(a->isShow || a->isHide || b->isShow || b->isHide);
        } else {
            if (c.framesToReach > 0) {
                EXPECT_FALSE(reached());
                this->Frames(c.framesToReach);
            }
            EXPECT_TRUE(reached());
            // A chained show jumps to the start pose, while a chained hide begins from the target
            // pose. Neither has moved on yet in this frame.
            EXPECT_EQ(this->Pos(a), c.playShow ? kStart : kTarget) << "the chained play has begun";
        }
        // The next case makes components with the same names, so leftovers would be reached by its
        // chain.
        for (TypeParam* t : {first, a, b}) engine::DestroyImmediate(t->gameObject());
    }
}

// The first tween ends at 0.5 s and its chain runs at 1 s. At 0.6 s one bearer of the name is
// switched off and another is made. The later one is shown, so the search has to happen at 1 s and
// not when the tween ends or is started.
TYPED_TEST(ShowHideTween, ChainedNameIsLookedUpWhenTheChainRuns) {
    TypeParam* first = this->Make("First", "First");
    this->Chain(first, "Late", true, true, 0.5f);
    first->Show();
    TypeParam* early = this->Make("Early", "Late");
    this->Seconds(0.6);
    early->gameObject()->SetActive(false);  // gone before the chain runs
    TypeParam* late = this->Make("Late", "Late");
    this->Seconds(0.5);
    EXPECT_TRUE(late->isShow);
    EXPECT_FALSE(early->isShow);
}

TYPED_TEST(ShowHideTween, SetHideStopsARunningShowButNotItsMessage) {
    TypeParam* next = this->Make("Next", "Next");
    TypeParam* t = this->Make("Panel", "Panel");
    t->showDelayTime = 0.2f;
    this->Chain(t, "Next", true, false, 0);
    MessageProbe* probe = this->Probe(t);
    t->Show();
    this->Seconds(0.1);
    // Called at 0.1 s, before the delay of 0.2 s has passed, so the message is still waiting at
    // this point.
    t->SetHide();
    EXPECT_EQ(this->Pos(t), kHide);
    EXPECT_FALSE(t->isTweening);
    EXPECT_TRUE(t->isHide);
    this->Seconds(1);
    EXPECT_EQ(this->Pos(t), kHide) << "the show was stopped";
    EXPECT_EQ(probe->Count("ZERUUIShow"), 1) << "the show message still comes";
    EXPECT_FALSE(next->isHide) << "a stopped tween runs no chain";
}

TYPED_TEST(ShowHideTween, ShowDuringAHideLetsBothRunAndTheEarlierEndHandlesFirst) {
    TypeParam* next = this->Make("Next", "Next");
    TypeParam* t = this->Make("Panel", "Panel");
    t->hideTime = 1;
    t->showTime = 1;
    this->Chain(t, "Next", true, false, 0);
    t->Hide();
    this->Seconds(0.25);
    t->Show();
    // At 1 s the flags already say shown, so the end of the hide takes the show branch and makes
    // Next hide, although the show still has 0.25 s to go.
    this->Seconds(0.75);  // the hide ends now
    EXPECT_FALSE(t->isTweening) << "the hide's end already clears it";
    EXPECT_TRUE(next->isHide) << "with the show's state, the show chain runs";
    this->Seconds(0.25);
    EXPECT_EQ(this->Pos(t), kTarget) << "the later show wins";
}

// Names differing in case or by a trailing space must reach nobody, and a name without a bearer
// must do no harm to the calls that follow.
TYPED_TEST(ShowHideTween, NamesCompareExactlyAndReachEveryBearer) {
    TypeParam* a = this->Make("A", "Pause");
    TypeParam* b = this->Make("B", "Pause");
    ByName<TypeParam>::Show("pause");
    EXPECT_FALSE(a->isShow || b->isShow);
    EXPECT_FALSE(ByName<TypeParam>::Tweening("pause"));
    ByName<TypeParam>::Show("Pause ");
    EXPECT_FALSE(a->isShow || b->isShow);
    ByName<TypeParam>::Show("Nobody");
    ByName<TypeParam>::Show("Pause");
    EXPECT_TRUE(a->isShow && b->isShow);
    EXPECT_TRUE(ByName<TypeParam>::Tweening("Pause"));
    this->Seconds(0.5);
    EXPECT_FALSE(ByName<TypeParam>::Tweening("Pause"));
    ByName<TypeParam>::Hide("Pause");
    EXPECT_TRUE(a->isHide && b->isHide);
}

// Runs one script of calls over every kind. Each row supplies a function that writes the three
// poses into the fields of its kind and one that reads the animated property back as a vector, so
// the checks need not know which property it is.
TYPED_TEST(ShowHideTween, EachKindSnapsAndTweensItsOwnProperty) {
    struct Case {
        const char* what;
        int kind;
        bool transformPosition;
        bool sprite;
        // Poses go in as vectors; read returns the live value in the same form.
        std::function<void(TypeParam*, Vector3, Vector3, Vector3)> poses;
        std::function<Vector3(TypeParam*)> read;
    };
    // Alpha is left out when colours are read as vectors, and the reverse conversion sets it to 1.
    auto colorOf = [](const Color& c) { return Vector3(c.r, c.g, c.b); };
    auto color = [](Vector3 v) { return Color(v.x, v.y, v.z, 1); };
    const Case cases[] = {
        {"anchored position", 0, false, false,
         [](TypeParam* t, Vector3 s, Vector3 g, Vector3 h) {
             t->showStartPosition = s, t->showTargetPosition = g, t->hidePosition = h;
         },
         [](TypeParam* t) { return t->GetRectTrandform()->anchoredPosition3D(); }},
        {"transform position", 0, true, false,
         [](TypeParam* t, Vector3 s, Vector3 g, Vector3 h) {
             t->showStartPosition = s, t->showTargetPosition = g, t->hidePosition = h;
         },
         [](TypeParam* t) { return t->transform()->localPosition(); }},
        {"scale", 1, false, false,
         [](TypeParam* t, Vector3 s, Vector3 g, Vector3 h) {
             t->showStartScale = s, t->showTargetScale = g, t->hideScale = h;
         },
         [](TypeParam* t) { return t->transform()->localScale(); }},
        {"rotation", 2, false, false,
         [](TypeParam* t, Vector3 s, Vector3 g, Vector3 h) {
             t->showStartAngle = s, t->showTargetAngle = g, t->hideAngle = h;
         },
         [](TypeParam* t) {
             Vector3 e = t->transform()->localEulerAngles();  // read back in 0..360
             // DeltaAngle from 0 maps the reading to a signed angle, so a tiny negative rotation
             // read as 359.99 compares as -0.01 and stays within the tolerance.
             return Vector3(Mathf::DeltaAngle(0, e.x), Mathf::DeltaAngle(0, e.y), Mathf::DeltaAngle(0, e.z));
         }},
        {"rect size", 3, false, false,
         [](TypeParam* t, Vector3 s, Vector3 g, Vector3 h) {
             t->showStartSize = Vector2(s.x, s.y), t->showTargetSize = Vector2(g.x, g.y),
             t->hideSize = Vector2(h.x, h.y);
         },
         [](TypeParam* t) { return Vector3(t->GetRectTrandform()->sizeDelta()); }},
        {"graphic colour", 4, false, false,
         [color](TypeParam* t, Vector3 s, Vector3 g, Vector3 h) {
             t->showStartColor = color(s), t->showTargetColor = color(g), t->hideColor = color(h);
         },
         [colorOf](TypeParam* t) { return colorOf(t->GetImage()->color()); }},
        {"sprite colour", 4, false, true,
         [color](TypeParam* t, Vector3 s, Vector3 g, Vector3 h) {
             t->showStartColor = color(s), t->showTargetColor = color(g), t->hideColor = color(h);
         },
         [colorOf](TypeParam* t) { return colorOf(t->GetSpriteRender()->color()); }},
    };
    // Small values that suit every kind: sizes, angles, colours 0..1.
    const Vector3 start{0.2f, 0, 0}, target{0.8f, 0, 0}, hide{0.4f, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam* t = this->Make("Panel", "Panel");
        this->SetKind(t, c.kind);
        t->isTransfromPosition = c.transformPosition;
        t->isSprite = c.sprite;
        // Only the colour kind needs a further component: a SpriteRenderer when isSprite is set,
        // otherwise an Image.
        if (c.kind == 4) {
            if (c.sprite) t->gameObject()->template AddComponent<SpriteRenderer>();
            else t->gameObject()->template AddComponent<Image>();
        }
        c.poses(t, start, target, hide);
        // Reads the live property on each call, so the same check serves before, during and after
        // a tween.
        auto near = [&](Vector3 want) { return Vector3::Approximately(c.read(t), want, kShowHideTol); };
        t->SetTarget();
        EXPECT_TRUE(near(target)) << c.read(t);
        t->SetHide();
        EXPECT_TRUE(near(hide)) << c.read(t);
        t->SetShow();
        EXPECT_TRUE(near(start)) << c.read(t);
        t->Show();
        this->Seconds(0.25);
        EXPECT_TRUE(near({0.5f, 0, 0})) << "half way: " << c.read(t);
        t->SetTarget();  // stops the show
        // The show had 0.25 s left when it was stopped, so if it were still running it would have
        // written over the pose in this time.
        this->Seconds(0.5);
        EXPECT_TRUE(near(target)) << c.read(t);
        t->Hide();
        this->Seconds(0.5);
        EXPECT_TRUE(near(hide)) << c.read(t);
        engine::DestroyImmediate(t->gameObject());
    }
}

// From 350 to 10 degrees is 20 degrees forward through 360, so half way is 0. A plain
// interpolation of the numbers would pass 180 at that moment.
TYPED_TEST(ShowHideTween, RotationTurnsTheShortWay) {
    TypeParam* t = this->Make("Needle", "Needle");
    this->SetKind(t, 2);
    t->showStartAngle = {0, 0, 350};
    t->showTargetAngle = {0, 0, 10};
    t->Show();
    this->Seconds(0.25);
    // Compared through DeltaAngle because an angle just below 0 reads back as almost 360.
    EXPECT_NEAR(Mathf::DeltaAngle(t->transform()->localEulerAngles().z, 0), 0, 0.01f)
        << "through 0, not back through 180";
}

TYPED_TEST(ShowHideTween, CurveEaseReplacesTheNamedEase) {
    TypeParam* t = this->Make("Panel", "Panel");
    t->useShowAnmation = true;
    // The curve reaches 1 at half of its time, so after 0.25 of 0.5 s the panel is at y = 0.
    // InQuad would give 0.25 there and leave it at -75, so the two eases cannot be confused.
    t->showAnimationCurve = AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 1)});
    t->showEase = Ease::InQuad;
    t->Show();
    this->Seconds(0.25);
    EXPECT_NEAR(this->Pos(t).y, 0, kShowHideTol) << "the curve is at its end half way";
}

// The bare component shares its name with a working one, so the call by name has to skip the first
// with a warning and still play the second.
TYPED_TEST(ShowHideTween, ComponentWithoutWhatItsKindAnimatesIsSkipped) {
    engine::Log::Capture log;
    TypeParam* bare = this->Make("Bare", "Badge");
    this->SetKind(bare, 4);  // colour, but no graphic on the object
    TypeParam* fine = this->Make("Fine", "Badge");
    this->SetKind(fine, 4);
    fine->gameObject()->template AddComponent<Image>();
    fine->showTargetColor = Color(1, 0, 0, 1);
    ByName<TypeParam>::Show("Badge");
    EXPECT_FALSE(bare->isTweening);
    EXPECT_TRUE(fine->isTweening) << "the walk goes on past it";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no Graphic to animate"));
    // Direct calls must cope with the missing graphic too, not just the call by name.
    bare->SetTarget();
    bare->Hide();
    this->Seconds(0.5);
    EXPECT_EQ(fine->GetImage()->color(), Color(1, 0, 0, 1));
}

// The two components go at different moments. The first is destroyed at 0.1 s, while its show
// still waits out the delay. The second ends its hide at 0.1 s and is destroyed at 0.2 s, before
// its chain is due at 0.6 s.
TYPED_TEST(ShowHideTween, DestroyedComponentGetsNoLateMessageOrChain) {
    TypeParam* next = this->Make("Next", "Next");
    TypeParam* t = this->Make("Panel", "Panel");
    t->showDelayTime = 0.3f;
    this->Chain(t, "Next", false, true, 0.5f);
    t->Show();
    this->Seconds(0.1);
    engine::Destroy(t->gameObject());
    this->Seconds(1);
    TypeParam* u = this->Make("Panel2", "Panel2");
    this->Chain(u, "Next", false, true, 0.5f);
    u->hideTime = 0.1f;
    u->Hide();
    this->Seconds(0.2);
    engine::Destroy(u->gameObject());
    // Runs well past the moment the chain was due, so a timer that outlived its component would
    // have shown Next.
    this->Seconds(1);
    EXPECT_FALSE(next->isShow) << "the chain of a destroyed component does not run";
}

TYPED_TEST(ShowHideTween, AutoPlayShowsOnceTheSceneStarts) {
    struct Case {
        bool autoPlay;
        bool autoPlayThisID;
        int shows;      // shows of the component itself
        bool otherShown;
    };
    // autoPlay shows the component itself, while autoPlayThisID plays its name and so reaches the
    // other bearer too. With both set the component is shown twice, which is why messages are
    // counted instead of reading the flag.
    for (Case c : {Case{true, false, 1, false}, Case{false, true, 1, true}, Case{true, true, 2, true}}) {
        SCOPED_TRACE(::testing::Message() << c.autoPlay << c.autoPlayThisID);
        TypeParam* other = this->Make("Other", "Title");
        TypeParam* t = this->Make("Panel", "Title");
        // The fields are set after the component is added, which works because the automatic play
        // waits until frames run.
        t->autoPlay = c.autoPlay;
        t->autoPlayThisID = c.autoPlayThisID;
        MessageProbe* probe = this->Probe(t);
        EXPECT_FALSE(t->isShow) << "not before the scene has started";
        this->Frames(2);
        EXPECT_EQ(probe->Count("ZERUUIShow"), c.shows);
        EXPECT_EQ(other->isShow, c.otherShown);
        // Both bear the name "Title", so they must be gone before the next case plays that name.
        for (TypeParam* x : {other, t}) engine::DestroyImmediate(x->gameObject());
    }
}

}  // namespace
