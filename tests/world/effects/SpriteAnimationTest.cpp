/*
 * Checks sprite-sheet playback on a canvas image, from cutting the sheet to stopping, pausing and
 * running backwards. Make builds the image, the frame data and the player on one object, and the
 * frame data has to be cut before the player uses it. The tests then let engine time pass and
 * compare the image's sprite with the frame at the player's index, or with the stop or pause
 * sprite. The time scale is global, so tests that set it to 0 put it back to 1.
 */
#include "world/effects/SpriteAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

// A 4 x 3 sheet of twelve frames plus a stop and a pause picture.
class SpriteAnimationTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sheet = std::make_unique<engine::Texture2D>(64, 48);
        sheet->name = "Flame";
        stopTex = std::make_unique<engine::Texture2D>(4, 4);
        stop = engine::Sprite::Create(stopTex.get(), {0, 0, 4, 4}, {0.5f, 0.5f});
        pause = engine::Sprite::Create(stopTex.get(), {0, 0, 2, 2}, {0.5f, 0.5f});
    }
    SpriteAnimation* Make(int loop, bool autoPlay = true) {
        auto* go = engine::GameObject::Create("flame");
        engine::RectTransform::Ensure(go);
        image = go->AddComponent<engine::Image>();
        data = go->AddComponent<SpriteAnimationData>();
        data->sheet = sheet.get();
        data->sheetColumns = 4;
        data->sheetRows = 3;
        data->stopSprite = stop.get();
        data->pauseSprite = pause.get();
        data->Awake();  // cut the sheet now (the component woke before its fields were set)
        auto* anim = go->AddComponent<SpriteAnimation>();
        // Reset goes before the assignments below so that it cannot undo them. No frame has run
        // yet, so autoPlay is still set in time for the player's start.
        anim->Reset();
        anim->spriteDatas = data;
        anim->loop = loop;
        anim->autoPlay = autoPlay;
        return anim;
    }
    // Textures are declared before the sprites cut from them, so the sprites are destroyed first.
    std::unique_ptr<engine::Texture2D> sheet, stopTex;
    std::unique_ptr<engine::Sprite> stop, pause;
    engine::Image* image = nullptr;
    SpriteAnimationData* data = nullptr;
};

TEST_F(SpriteAnimationTest, TheSheetIsCutFromTheTopLeftAndTheInfoDerivedFromTheRate) {
    Make(-1);
    ASSERT_EQ(data->spriteCount, 12);
    // Twelve frames at twelve a second make one second.
    EXPECT_EQ(data->animationLength, "1 seconds");
    EXPECT_FLOAT_EQ(data->frameInterval, 1.0f / 12);
    // Frames are 64 / 4 = 16 by 48 / 3 = 16 pixels and y counts from the bottom, so the top row
    // starts at 32. Frame 5 is column 1 of the second row, hence x = 16.
    EXPECT_EQ((*data)[0]->rect().y, 32);  // the top row
    EXPECT_EQ((*data)[5]->rect().x, 16);
    EXPECT_EQ((*data)[12], nullptr);
    EXPECT_EQ((*data)[-1], nullptr);
    data->spriteList.resize(10);
    // Changing the list does not refresh the derived texts and rates; this call does.
    data->CaculateAnimationInfo();
    EXPECT_EQ(data->animationLength, "0.83 seconds");  // 10 / 12 s, cut to two decimals
}

TEST_F(SpriteAnimationTest, TwoLoopsStopAfterTwoSecondsOfRealTimeOnTheStopSprite) {
    SpriteAnimation* anim = Make(2);
    engine::Time::SetTimeScale(0);  // unscaled by default
    Seconds(1.0);
    EXPECT_TRUE(anim->playing);
    EXPECT_EQ(image->sprite(), (*data)[anim->spriteIndex]);
    // Two loops of one second end at 2.0 s, and the checks at 1.95 and 2.05 s enclose that moment.
    Seconds(0.95);
    EXPECT_TRUE(anim->playing);
    Seconds(0.1);
    EXPECT_FALSE(anim->playing);
    EXPECT_EQ(image->sprite(), stop.get());
    EXPECT_EQ(anim->spriteIndex, 0);
    engine::Time::SetTimeScale(1);
}

TEST_F(SpriteAnimationTest, PlayAfterStopOrPauseShowsAFrameAtOnceAndPauseKeepsThePlace) {
    SpriteAnimation* anim = Make(-1, /*autoPlay=*/false);
    Frames(1);
    EXPECT_EQ(image->sprite(), stop.get());
    anim->Play();
    // No frame has run since Play, so Play itself must have set the sprite.
    EXPECT_EQ(image->sprite(), (*data)[0]);
    Seconds(0.5);
    anim->Pause();
    EXPECT_EQ(image->sprite(), pause.get());
    float at = anim->timespan;
    Seconds(0.5);
    EXPECT_EQ(anim->timespan, at);
    anim->Play();
    EXPECT_EQ(image->sprite(), (*data)[anim->spriteIndex]);
    // Half a second is about frame 6 and the pause added nothing; 5 leaves room for frame
    // rounding.
    EXPECT_GE(anim->spriteIndex, 5);
    // Scaled time when asked, at its speed, and backwards from the end.
    anim->ignoreTimeScale = false;
    anim->speed = -1;
    anim->Stop();
    anim->Play();
    engine::Time::SetTimeScale(0);
    Seconds(0.5);
    EXPECT_EQ(anim->timespan, 0);
    engine::Time::SetTimeScale(1);
    Frames(6);  // -0.1 s: a frame and a bit back from the start
    // A place before the start wraps round to the last of the twelve frames.
    EXPECT_EQ(anim->spriteIndex, 11);
}

}  // namespace
