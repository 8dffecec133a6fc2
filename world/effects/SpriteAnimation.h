#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

// The frames of a sprite animation. Frames come from spriteList, or, when that is empty, are cut
// from a sprite sheet (sheet, sheetColumns x sheetRows, read from the top left) when it wakes.
class SpriteAnimationData : public engine::Behaviour {
public:
    int fpsCountPerSecond = 12;
    int spriteCount = 0;
    std::string animationLength;
    float length = 0;
    float frameInterval = 1.0f / 12;
    engine::Ref<engine::Sprite> stopSprite;
    engine::Ref<engine::Sprite> pauseSprite;
    std::vector<engine::Ref<engine::Sprite>> spriteList;
    engine::Ref<engine::Texture2D> sheet;
    int sheetColumns = 1;
    int sheetRows = 1;

    // The sprite at i; null outside 0..count-1.
    engine::Sprite* operator[](int i) const;
    // Count, length ("0.83 seconds") and frame interval from the list and the rate.
    void CaculateAnimationInfo();

    void Awake() override;
    static void Reflect(engine::TypeInfo<SpriteAnimationData>& t);

private:
    std::vector<std::unique_ptr<engine::Sprite>> sheetSprites_;
};

// Plays SpriteAnimationData frame by frame on an image.
class SpriteAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Image> targetGraphic;
    engine::Ref<SpriteAnimationData> spriteDatas;
    bool autoPlay = true;
    int spriteIndex = -1;
    int loop = -1;  // cycles to play; -1 endless
    bool ignoreTimeScale = true;
    float timespan = 0;
    bool playing = false;
    float speed = 1;

    void Play() { Play(loop); }
    void Play(int loopTime);
    void Pause();
    void Stop();

    void Reset();
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<SpriteAnimation>& t);

private:
    void ShowFrame();
    void Show(engine::Sprite* s);
    void PlayLoops(int loopTime) { Play(loopTime); }
};
