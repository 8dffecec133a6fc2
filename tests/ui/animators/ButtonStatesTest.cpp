// Press feedback, tab button states and toggle images, driven with the pointer.
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Log.h"
#include "tests/ui/tween/UiTestFixture.h"
#include "ui/animators/ButtonScaleTween.h"
#include "ui/animators/ONOFF.h"
#include "ui/animators/ThreeStateButton.h"

using namespace engine;

namespace {

// Where the tests put the button, and a point far enough off it that moving there counts as
// leaving.
const Vector2 kButton{400, 300};
const Vector2 kAway{1100, 650};
constexpr float kTol = 1e-4f;

class ButtonStatesTest : public uitest::UiTest {};

// Runs one press through two endings. The scale goes to 1.1 times rest while held, and has to
// return to oldScale on release, or already when the pointer leaves.
TEST_F(ButtonStatesTest, PressedButtonGrowsAndComesBackWhenReleasedOrLeft) {
    struct Case {
        const char* what;
        Vector2 moveTo;  // while held
        Vector2 releaseAt;
    };
    const Case cases[] = {
        {"released on it", kButton, kButton},
        {"dragged off, still held", kAway, kAway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Time::SetTimeScale(0);  // menus answer while the game is paused
        Image* image = Clickable("Play", kButton);
        image->gameObject()->AddComponent<Button>();
        auto* feedback = image->gameObject()->AddComponent<ButtonScaleTween>();
        Transform* t = image->transform();
        Press(kButton);
        // Longer than the scaling takes, and counted in real time, as the time scale is 0.
        Seconds(0.4);
        EXPECT_TRUE(Vector3::Approximately(t->localScale(), {1.1f, 1.1f, 1.1f}, kTol)) << t->localScale();
        MoveTo(c.moveTo);
        Seconds(0.4);
        // Skipped in the first case: there the pointer stays on the held button, which is still
        // grown.
        if (c.moveTo == kAway) {
            EXPECT_TRUE(Vector3::Approximately(t->localScale(), feedback->oldScale, kTol))
                << "back as soon as the finger leaves: " << t->localScale();
        }
        Release(c.releaseAt);
        Seconds(0.4);
        EXPECT_TRUE(Vector3::Approximately(t->localScale(), feedback->oldScale, kTol)) << t->localScale();
        // The next case builds its own button on the same spot, so this one goes at once and the
        // pointer starts away from it.
        engine::DestroyImmediate(image->gameObject());
        MoveTo(kAway);
    }
}

// Reset reads the transform's scale into oldScale and derives scaleTarget as 1.1 times that: 2
// gives 2.2.
TEST_F(ButtonStatesTest, ResetTakesTheCurrentScaleAsRest) {
    auto* feedback = Panel("Big")->gameObject()->AddComponent<ButtonScaleTween>();
    feedback->transform()->SetLocalScale({2, 2, 2});
    feedback->Reset();
    EXPECT_EQ(feedback->oldScale, Vector3(2, 2, 2));
    EXPECT_TRUE(Vector3::Approximately(feedback->scaleTarget, {2.2f, 2.2f, 2.2f}));
}

TEST_F(ButtonStatesTest, TabButtonShowsChoiceAndRedPoint) {
    RectTransform* tab = Panel("ShopTab");
    tab->gameObject()->AddComponent<Button>();
    Image* red = Clickable("RedPoint", {10, 10}, tab->gameObject());
    RectTransform* selected = Panel("SelectedImage", tab->gameObject());
    selected->gameObject()->SetActive(false);
    auto* states = tab->gameObject()->AddComponent<ThreeStateButton>();
    // Reset finds the button and the two children. The ASSERTs end the test if one is missing,
    // since the lines below dereference the children.
    states->Reset();
    ASSERT_EQ(states->redPoint.get(), red);
    ASSERT_EQ(states->selectedObj.get(), selected->gameObject());
    ASSERT_NE(states->_button.get(), nullptr);

    // Two separate switches hide the red point: SetChoosed turns the image's enabled flag,
    // SetLight and SetResPoint turn the object's active flag. It is visible only with both on, so
    // one can change without losing the other.
    states->SetChoosed(true);
    EXPECT_TRUE(states->choosed);
    EXPECT_TRUE(selected->gameObject()->activeSelf());
    EXPECT_FALSE(red->enabled()) << "no red point on the chosen tab";
    EXPECT_TRUE(red->gameObject()->activeSelf());
    states->SetLight(false);
    EXPECT_FALSE(red->gameObject()->activeSelf());
    states->SetLight(true);
    EXPECT_TRUE(red->gameObject()->activeSelf()) << "shown again";
    states->SetChoosed(false);
    EXPECT_FALSE(selected->gameObject()->activeSelf());
    EXPECT_TRUE(red->enabled());
    states->SetResPoint(false);
    EXPECT_FALSE(red->gameObject()->activeSelf());
}

// Without the children redPoint stays null; the calls have to pass over it and still record
// choosed.
TEST_F(ButtonStatesTest, TabButtonWithoutItsChildrenStillTakesCalls) {
    auto* states = Panel("Bare")->gameObject()->AddComponent<ThreeStateButton>();
    states->Reset();
    states->SetChoosed(true);
    states->SetLight(true);
    states->SetResPoint(false);
    EXPECT_TRUE(states->choosed);
    EXPECT_EQ(states->redPoint.get(), nullptr);
}

TEST_F(ButtonStatesTest, ToggleImagesFollowTheToggleAsItIsClicked) {
    Image* box = Clickable("Music", kButton);
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* on = Panel("On", box->gameObject())->gameObject()->AddComponent<Image>();
    Image* off = Panel("Off", box->gameObject())->gameObject()->AddComponent<Image>();
    // The pictures are children of the box; taking no hits of their own, they leave the click to
    // the toggle's image.
    on->raycastTarget = off->raycastTarget = false;
    auto* images = box->gameObject()->AddComponent<ONOFF>();
    images->on = on;
    images->off = off;
    Frames(2);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());
    Click(kButton);
    Frames(1);
    ASSERT_TRUE(toggle->isOn());
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled());
    Click(kButton);
    Frames(1);
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());
}

// Half a second is many frames, so a warning repeated per frame would show in the count. The image
// keeps its enabled flag, as there is no toggle to follow.
TEST_F(ButtonStatesTest, ToggleImagesWithoutAToggleWarnOnce) {
    engine::Log::Capture log;
    auto* images = Panel("Lonely")->gameObject()->AddComponent<ONOFF>();
    Image* on = Panel("On")->gameObject()->AddComponent<Image>();
    images->on = on;
    Seconds(0.5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(on->enabled()) << "left as it was";
}

}  // namespace
