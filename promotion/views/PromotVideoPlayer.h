#pragma once
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"

namespace PromotSystem {

// Look switches between a set video (available) and none (unavailable).
class PromotVideoPlayerStates : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Behaviour>> availableBehaviours;
    std::vector<engine::Ref<engine::Behaviour>> unAvailableBehaviours;
    std::vector<engine::Ref<engine::GameObject>> availableItems;
    std::vector<engine::Ref<engine::GameObject>> unAvailableItems;
    void SetTargetState(bool available);
    static void Reflect(engine::TypeInfo<PromotVideoPlayerStates>& t);
};

// Plays a promoted game's cached video into a raw image: black while none plays, the loading
// face while a new one starts, the frame while it plays.
class PromotVideoPlayer : public engine::Behaviour {
public:
    bool _mute = false;
    std::string preVideoFilePath;
    std::string videoFilePath;
    // The loading face: a colour animation of the effects, restarted by its StartTween.
    engine::Ref<engine::Behaviour> loadFaceAnimation;
    engine::Ref<engine::RawImage> videoRawImage;
    engine::Ref<engine::VideoPlayer> videoCtrl;
    std::vector<engine::Ref<PromotVideoPlayerStates>> playerState;
    engine::Ref<engine::Texture2D> empty_VideoTexture;
    engine::Ref<engine::Texture2D> pre_VideoTexture;

    bool mute() const { return _mute; }
    void SetMute(bool value) {
        _mute = value;
        SetMute(videoCtrl.get(), value);
    }
    void FreshMuteState() { SetMute(videoCtrl.get(), _mute); }
    bool isPlaying() const { return videoCtrl && videoCtrl->isPlaying(); }
    void SetVideoFilePath(std::string path) {
        videoFilePath = std::move(path);
        PlayVideo();
    }
    void PlayVideo();
    void FreshState();
    void SetTexture(engine::Texture2D* texture);
    void SetTargetState(bool available);
    static void SetMute(engine::VideoPlayer* player, bool flag);
    static bool GetMute(engine::VideoPlayer* player);
    // The black picture shown without a video.
    static engine::Texture2D* BlackTexture();

    void Awake() override;
    void Update() override { FreshState(); }
    static void Reflect(engine::TypeInfo<PromotVideoPlayer>& t);
};

// Sizes the image that shows a video or picture to fit a limiting rectangle.
class PromotVideoAspectAdjust : public engine::Behaviour {
public:
    enum class AspectAdjustType {
        NoScaling = 0,
        FitVertically = 1,
        FitHorizontally = 2,
        FitInside = 3,
        FitOutside = 4,
        FitBetweenInsideAndOutSide = 5
    };
    AspectAdjustType adjustType = AspectAdjustType::NoScaling;
    engine::Vector2 limitAreaSize{96, 96};
    engine::Vector2 videoSourceSize{100, 100};
    engine::Vector3 sizeScale{1, 1, 0};
    engine::Vector2 targetSize{100, 100};
    engine::Ref<engine::RectTransform> limitAreaRect;
    engine::Ref<engine::RectTransform> _adjustTargetRect;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::RawImage> videoImage;
    engine::Ref<engine::Image> spriteImage;

    engine::Texture2D* sourceTexture() const;
    engine::RectTransform* adjustTargetRect();
    void FreshImageSize();
    // The target size for a source and a limit; a source side of 0 keeps the last size.
    static engine::Vector2 FitSize(AspectAdjustType type, engine::Vector2 limit, engine::Vector2 source,
                                   engine::Vector3* scale = nullptr);

    void Update() override { FreshImageSize(); }
    static void Reflect(engine::TypeInfo<PromotVideoAspectAdjust>& t);
};

}  // namespace PromotSystem

ENGINE_ENUM_NAMES(PromotSystem::PromotVideoAspectAdjust::AspectAdjustType,
                  {"NoScaling", PromotSystem::PromotVideoAspectAdjust::AspectAdjustType::NoScaling},
                  {"FitVertically", PromotSystem::PromotVideoAspectAdjust::AspectAdjustType::FitVertically},
                  {"FitHorizontally", PromotSystem::PromotVideoAspectAdjust::AspectAdjustType::FitHorizontally},
                  {"FitInside", PromotSystem::PromotVideoAspectAdjust::AspectAdjustType::FitInside},
                  {"FitOutside", PromotSystem::PromotVideoAspectAdjust::AspectAdjustType::FitOutside},
                  {"FitBetweenInsideAndOutSide",
                   PromotSystem::PromotVideoAspectAdjust::AspectAdjustType::FitBetweenInsideAndOutSide})
