/*
 * Checks a gauge that turns a value and its maximum into an image fill, a text and tweens. Each
 * test wires up the widgets it needs, usually calls Init with the maximum, then feeds values
 * through FreshInfo. A false second argument lets the level glide over the following frames, while
 * true sets it at once.
 */
#include "driving/hud/ImageSlot.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "tests/support/EngineFixture.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {

class ImageSlotTest : public enginetest::EngineTest {
protected:
    Image* MakeImage(const std::string& name) {
        GameObject* go = GameObject::Create(name, scene);
        go->AddComponent<RectTransform>();
        return go->AddComponent<Image>();
    }
    UITween* MakeTween(const std::string& name) {
        GameObject* go = GameObject::Create(name, scene);
        go->AddComponent<RectTransform>();
        auto* t = go->AddComponent<UITween>();
        t->tweenName = name;
        t->tweenType = UITween::UITweenType::uiScale;
        t->showTargetScale = Vector3(1, 1, 1);
        t->showLoopTime = -1;
        return t;
    }
    // Starts with no widgets attached; tests set only the fields they look at, so the slot has to
    // cope with the others being unset.
    ImageSlot* MakeSlot(const std::string& name = "Gauge") {
        GameObject* go = GameObject::Create(name, scene);
        return go->AddComponent<ImageSlot>();
    }
};

TEST_F(ImageSlotTest, TargetShowsAtOnceAndTheLevelGlidesWithItsTweens) {
    ImageSlot* slot = MakeSlot();
    slot->currentImage = MakeImage("Shown");
    slot->currentTargetImage = MakeImage("Target");
    slot->text = GameObject::Create("Value", scene)->AddComponent<Text>();
    UITween* up = MakeTween("Up");
    slot->upFillTweening = {up};
    slot->maxDelataSpeed = 1;  // a full gauge per second
    slot->Init(10, 10);
    slot->FreshInfo(5, false);
    EXPECT_FLOAT_EQ(slot->currentTargetImage->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(slot->currentImage->fillAmount(), 0);
    Frames(1);
    Seconds(0.25);
    // One frame plus 0.25 s at one gauge per second gives about 0.27. Another 0.4 s would reach
    // 0.67, so the exact 0.5 below shows that the level stops at its target.
    EXPECT_NEAR(slot->currentImage->fillAmount(), 0.27f, 0.03f);
    EXPECT_TRUE(up->isTweening);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(slot->currentImage->fillAmount(), 0.5f);
    EXPECT_EQ(slot->text->text(), "5/10t");
    Frames(1);
    EXPECT_FALSE(up->isTweening) << "stopped once the level arrived";

    // Past the maximum: full, while the text keeps the value.
    slot->FreshInfo(14, true);
    // No frame has passed since the call. 14 / 10 is 1.4, held to 1 for the image.
    EXPECT_FLOAT_EQ(slot->currentImage->fillAmount(), 1);
    EXPECT_EQ(slot->text->text(), "14/10t");
}

TEST_F(ImageSlotTest, WarningTweenPlaysOnceInTheGaugesLife) {
    ImageSlot* slot = MakeSlot();
    slot->warningImage = MakeImage("Warning");
    UITween* warn = MakeTween("Warn");
    slot->warningTween = warn;
    // The range is in shares of the maximum: 2 of 10 is 0.2 and warns, 8 of 10 is 0.8 and does
    // not.
    slot->warningFillValue = Vector2(0, 0.3f);
    slot->Init(10, 10);
    slot->FreshInfo(2, true);
    // The image shows first and the tween follows later, somewhere between 1.0 and 2.1 s after the
    // value dropped.
    Seconds(1.0);
    EXPECT_EQ(slot->warningImage->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(warn->isTweening);
    Seconds(1.1);
    EXPECT_TRUE(warn->isTweening);
    // Stopped by hand, so that a running tween at the end could only mean a second start.
    warn->SetHide();
    slot->FreshInfo(8, true);
    Frames(2);
    EXPECT_EQ(slot->warningImage->transform()->localScale(), Vector3(0, 0, 0));
    slot->FreshInfo(2, true);
    // Longer than the 2.1 s that was enough the first time, so a repeat would have begun by now.
    Seconds(3);
    EXPECT_FALSE(warn->isTweening) << "never again";
}

TEST_F(ImageSlotTest, QuickTimeRingFillsByTheStuntFormula) {
    ImageSlot* slot = MakeSlot();
    slot->currentImage = MakeImage("Image");
    slot->Init(1, 1);
    // The points lie on 2 x (1 - level): 0.25 gives 1.5. The timer keeps that value, while the
    // image stops at 1.
    for (auto [level, fill] : {std::pair{0.5f, 1.0f}, {0.25f, 1.5f}, {1.0f, 0.0f}}) {
        slot->FreshInfo(level, true);
        EXPECT_FLOAT_EQ(slot->QTETimer, fill) << level;
        EXPECT_FLOAT_EQ(slot->currentImage->fillAmount(), std::min(fill, 1.0f)) << level;
    }
}

TEST_F(ImageSlotTest, GaugeWithoutAMaximumReadsEmpty) {
    ImageSlot* slot = MakeSlot();
    slot->currentImage = MakeImage("Shown");
    // Init is left out on purpose. Dividing by a zero maximum would not give an empty gauge, so
    // this case needs its own answer.
    slot->FreshInfo(5, true);
    EXPECT_FLOAT_EQ(slot->currentImage->fillAmount(), 0);
}

}  // namespace
