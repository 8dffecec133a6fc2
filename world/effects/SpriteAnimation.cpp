/*
 * Plays a list of sprites on an image by turning accumulated time into a frame number. The data
 * component prepares frames and timing when it wakes; the player adds each frame's delta, times
 * speed, to timespan while playing, derives the sprite from it and stops itself once the requested
 * cycles are done. timespan is the only clock, so pausing keeps the position and stopping rewinds
 * it.
 */
#include "world/effects/SpriteAnimation.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

engine::Sprite* SpriteAnimationData::operator[](int i) const {
    // spriteCount bounds the index as well as the list size, so a count set lower hides the
    // sprites after it.
    if (i < 0 || i >= static_cast<int>(spriteList.size()) || i >= spriteCount) return nullptr;
    return spriteList[static_cast<size_t>(i)].get();
}

void SpriteAnimationData::Awake() {
    // A filled list wins over the sheet. sheetSprites_ owns the cut sprites and spriteList only
    // refers to them, so they live as long as this component.
    if (spriteList.empty() && sheet) {
        sheetSprites_ = engine::Sprite::Sheet(sheet.get(), sheetColumns, sheetRows);
        for (auto& s : sheetSprites_) spriteList.emplace_back(s.get());
    }
    // A positive count no larger than the list is kept, together with the stored length and
    // interval.
    if (spriteCount == 0 || spriteCount > static_cast<int>(spriteList.size())) CaculateAnimationInfo();
}

void SpriteAnimationData::CaculateAnimationInfo() {
    spriteCount = static_cast<int>(spriteList.size());
    int fps = fpsCountPerSecond > 0 ? fpsCountPerSecond : 1;
    // Cut, not rounded, to hundredths: 10 frames at 12 per second give 83.33, then 83, then 0.83.
    length = std::trunc(static_cast<float>(spriteCount) * 100.0f / static_cast<float>(fps)) / 100.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(length));
    animationLength = std::string(text) + " seconds";
    frameInterval = 1.0f / static_cast<float>(fps);
}

void SpriteAnimationData::Reflect(engine::TypeInfo<SpriteAnimationData>& t) {
    t.field("fpsCountPerSecond", &SpriteAnimationData::fpsCountPerSecond)
        .field("spriteCount", &SpriteAnimationData::spriteCount)
        .field("animationLength", &SpriteAnimationData::animationLength)
        .field("length", &SpriteAnimationData::length)
        .field("frameInterval", &SpriteAnimationData::frameInterval)
        .field("stopSprite", &SpriteAnimationData::stopSprite)
        .field("pauseSprite", &SpriteAnimationData::pauseSprite)
        .field("spriteList", &SpriteAnimationData::spriteList)
        .field("sheet", &SpriteAnimationData::sheet)
        .field("sheetColumns", &SpriteAnimationData::sheetColumns)
        .field("sheetRows", &SpriteAnimationData::sheetRows)
        .method("CaculateAnimationInfo", &SpriteAnimationData::CaculateAnimationInfo);
}

void SpriteAnimation::Reset() { targetGraphic = GetComponent<engine::Image>(); }

void SpriteAnimation::Start() {
    if (autoPlay)
        Play(loop);
    else
        Stop();
}

void SpriteAnimation::Show(engine::Sprite* s) {
    if (auto* image = targetGraphic.get()) image->SetSprite(s);
}

// Leaves timespan alone, so playing after Pause goes on from the same frame.
void SpriteAnimation::Play(int loopTime) {
    playing = true;
    loop = loopTime;
    SpriteAnimationData* data = spriteDatas.get();
    engine::Image* image = targetGraphic.get();
    if (!data || !image) return;
    engine::Sprite* shown = image->sprite();
    bool atStop = timespan == 0 && data->stopSprite && shown == data->stopSprite.get();
    bool atPause = data->pauseSprite && shown == data->pauseSprite.get();
    // Only a stop or pause picture is replaced at once; otherwise the next Update draws the frame.
    if (atStop || atPause) ShowFrame();
}

void SpriteAnimation::ShowFrame() {
    SpriteAnimationData* data = spriteDatas.get();
    if (!data || data->spriteCount <= 0 || data->frameInterval <= 0) return;
    // n counts frames since the start, across cycles: with 10 frames, n = 25 shows index 5. A
    // negative speed can take n below zero; whole cycles are added until it fits, so -3 becomes 7.
    long n = static_cast<long>(std::trunc(timespan / data->frameInterval));
    while (n < 0) n += data->spriteCount;
    spriteIndex = static_cast<int>(n % data->spriteCount);
    Show((*data)[spriteIndex]);
    // With 10 frames and loop 2 this stops at n = 20. It comes after Show, so a stopSprite
    // replaces the frame just drawn.
    if (loop != -1 && n / data->spriteCount >= loop) Stop();
}

void SpriteAnimation::Pause() {
    playing = false;
    if (spriteDatas && spriteDatas->pauseSprite) Show(spriteDatas->pauseSprite.get());
}

void SpriteAnimation::Stop() {
    spriteIndex = 0;
    timespan = 0;
    playing = false;
    if (spriteDatas && spriteDatas->stopSprite) Show(spriteDatas->stopSprite.get());
}

void SpriteAnimation::Update() {
    if (!playing) return;
    float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    timespan += dt * speed;
    ShowFrame();
}

void SpriteAnimation::Reflect(engine::TypeInfo<SpriteAnimation>& t) {
    t.field("targetGraphic", &SpriteAnimation::targetGraphic)
        .field("spriteDatas", &SpriteAnimation::spriteDatas)
        .field("autoPlay", &SpriteAnimation::autoPlay)
        .field("spriteIndex", &SpriteAnimation::spriteIndex)
        .field("loop", &SpriteAnimation::loop)
        .field("ignoreTimeScale", &SpriteAnimation::ignoreTimeScale)
        .field("timespan", &SpriteAnimation::timespan)
        .field("playing", &SpriteAnimation::playing)
        .field("speed", &SpriteAnimation::speed)
        .method("Play", &SpriteAnimation::PlayLoops)
        .method("Pause", &SpriteAnimation::Pause)
        .method("Stop", &SpriteAnimation::Stop);
}

ENGINE_COMPONENT(SpriteAnimationData)
ENGINE_COMPONENT(SpriteAnimation)
