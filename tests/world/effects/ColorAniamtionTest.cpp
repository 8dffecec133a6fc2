/*
 * Runs a red-to-blue gradient over an image with the time scale at 0 and checks both the colour
 * and the tween's value. The sweep comes first: 1 at one second, 0.5 on the way back, red again at
 * two. A restart and a stop in mid-sweep follow, continuing from the same running tween.
 */
#include "world/effects/ColorAniamtion.h"

#include <gtest/gtest.h>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

class ColorAniamtionTest : public enginetest::EngineTest {};

TEST_F(ColorAniamtionTest, YoyoSweepsTheGradientEachWayOncePerDurationOnUnscaledTime) {
    auto* go = engine::GameObject::Create("face");
    engine::RectTransform::Ensure(go);
    auto* image = go->AddComponent<engine::Image>();
    auto* anim = go->AddComponent<ColorAniamtion>();
    anim->item = image;
    anim->loopType = engine::LoopType::Yoyo;
    anim->colorGradient.SetKeys({{engine::Color(1, 0, 0, 1), 0}, {engine::Color(0, 0, 1, 1), 1}}, {{1, 0}, {1, 1}});
    engine::Time::SetTimeScale(0);  // a paused game still animates its loading face
    Frames(1);  // starts with the scene
    EXPECT_NEAR(image->color().r, 1, 0.05);
    Seconds(1.0);
    EXPECT_NEAR(image->color().b, 1, 0.05);
    EXPECT_NEAR(anim->currentValue, 1, 0.05);
    Seconds(0.5);
    EXPECT_NEAR(anim->currentValue, 0.5, 0.05);
    Seconds(0.5);
    EXPECT_NEAR(image->color().r, 1, 0.05);

    // StartTween restarts from the start value; EndTween leaves the last value.
    Seconds(0.25);
    // The value is back at 0 at once, with no frame in between.
    anim->StartTween();
    EXPECT_EQ(anim->currentValue, 0);
    Seconds(0.25);
    anim->EndTween();
    float held = anim->currentValue;
    Seconds(0.5);
    EXPECT_EQ(anim->currentValue, held);
    EXPECT_NEAR(held, 0.25, 0.05);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

}  // namespace
