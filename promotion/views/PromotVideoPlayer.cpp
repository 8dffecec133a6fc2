/*
 * Shows a local video file in a raw image and sizes such an image to a limiting rectangle.
 * PlayVideo starts a new file once; FreshState, which also runs from Update, then hands the
 * player's current texture to the image or falls back to a shared black one, and tells the linked
 * state objects whether a video is available. The fit component works on its own: on each update
 * it reads the pixel size of its source, computes a target size with FitSize and writes it to the
 * image's rectangle.
 */
#include "promotion/views/PromotVideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"
#include "promotion/protocol/PromotDebug.h"
#include "promotion/views/PromotDetailFillItem.h"

namespace PromotSystem {

// Both sides are written on each call with opposite flags, so the result doesn't depend on the
// state before.
void PromotVideoPlayerStates::SetTargetState(bool available) {
    PromotDetailFillItem::SetEnable(availableBehaviours, available);
    PromotDetailFillItem::SetEnable(unAvailableBehaviours, !available);
    PromotDetailFillItem::SetActive(availableItems, available);
    PromotDetailFillItem::SetActive(unAvailableItems, !available);
}

void PromotVideoPlayerStates::Reflect(engine::TypeInfo<PromotVideoPlayerStates>& t) {
    t.field("availableBehaviours", &PromotVideoPlayerStates::availableBehaviours)
        .field("unAvailableBehaviours", &PromotVideoPlayerStates::unAvailableBehaviours)
        .field("availableItems", &PromotVideoPlayerStates::availableItems)
        .field("unAvailableItems", &PromotVideoPlayerStates::unAvailableItems);
}

// Built on the first call and then shared by all players. The static pointer owns the texture, so
// callers must not delete it. The 16 colours fill the 4 x 4 pixels.
engine::Texture2D* PromotVideoPlayer::BlackTexture() {
    static std::unique_ptr<engine::Texture2D> black = [] {
        auto t = std::make_unique<engine::Texture2D>(4, 4);
        t->name = "black";
        t->SetPixels(std::vector<engine::Color>(16, engine::Color(0, 0, 0, 1)));
        t->Apply();
        return t;
    }();
    return black.get();
}

// The mute flag is applied even when the component is disabled; the automatic start and the first
// picture need it enabled.
void PromotVideoPlayer::Awake() {
    SetMute(videoCtrl.get(), _mute);
    if (enabled()) {
        if (auto* v = videoCtrl.get(); v && !v->playOnAwake) v->playOnAwake = true;
        FreshState();
    }
}

// Starts videoFilePath unless it is the path handled last. preVideoFilePath is the memory for that
// check, so setting the same path twice leaves a running video alone.
void PromotVideoPlayer::PlayVideo() {
    FreshState();
    if (videoFilePath.empty()) {
        // Recording the empty path lets the same file start again later: a.mp4, then empty, then
        // a.mp4 starts it twice.
        preVideoFilePath = videoFilePath;
        if (auto* v = videoCtrl.get()) v->Stop();
        SetTexture(empty_VideoTexture.get());
        return;
    }
    if (videoFilePath == preVideoFilePath) return;
    if (auto* a = loadFaceAnimation.get()) engine::CallMethod(a, "StartTween", nullptr);
    // FreshState above may have put the previous video's frame back, so black covers it until the
    // new file has a texture to show.
    SetTexture(empty_VideoTexture.get());
    if (auto* v = videoCtrl.get()) {
        v->url = "file://" + videoFilePath;
        v->Play();
        FreshMuteState();
    }
    preVideoFilePath = videoFilePath;
}

// Derives picture and state anew from the path and the player, so it can be called at any time and
// as often as needed.
void PromotVideoPlayer::FreshState() {
    if (!empty_VideoTexture) empty_VideoTexture = BlackTexture();
    auto* v = videoCtrl.get();
    bool hasPath = !videoFilePath.empty();
    if (hasPath && v && v->isPlaying() && v->texture()) SetTexture(v->texture());
    else SetTexture(empty_VideoTexture.get());
    // A file that would not open or decode counts as no video.
    bool broken = hasPath && v && !v->lastError().empty() && !v->isPrepared();
    // An error counts only while the player is not prepared; a prepared player that reports one
    // still leaves the state available.
    SetTargetState(hasPath && !broken);
}

void PromotVideoPlayer::SetTexture(engine::Texture2D* texture) {
    // The texture is assigned only when it differs, because this runs on each update.
    if (auto* r = videoRawImage.get(); r && r->texture.get() != texture) r->texture = texture;
}

void PromotVideoPlayer::SetTargetState(bool available) {
    for (auto& s : playerState)
        if (auto* p = s.get()) p->SetTargetState(available);
}

// Mutes through the target audio sources, so a player in Direct output mode is refused with an
// error and stays as it was.
void PromotVideoPlayer::SetMute(engine::VideoPlayer* player, bool flag) {
    if (!player) {
        PromotDebug::LogError(" -> Null videoCtrl gameobject ");
        return;
    }
    if (player->audioOutputMode == engine::VideoAudioOutputMode::Direct) {
        PromotDebug::LogError(player->gameObject()->name + " -> Error videoCtrl.audioOutputMode of Direct");
        return;
    }
    // The larger count is used so that no assigned source is missed: 0 tracks reported with 2
    // sources still visits both.
    int tracks = std::max(player->audioTrackCount(), static_cast<int>(player->targetAudioSources.size()));
    for (int i = 0; i < tracks; ++i)
        if (auto* s = player->GetTargetAudioSource(i)) s->mute = flag;
}

// Answers with the flag of the first source that exists; without a player, in Direct mode or
// without sources it is false.
bool PromotVideoPlayer::GetMute(engine::VideoPlayer* player) {
    if (!player) {
        PromotDebug::LogError(" -> Null videoCtrl gameobject ");
        return false;
    }
    if (player->audioOutputMode == engine::VideoAudioOutputMode::Direct) {
        PromotDebug::LogError(player->gameObject()->name + " -> Error videoCtrl.audioOutputMode of Direct");
        return false;
    }
    for (int i = 0; i < static_cast<int>(player->targetAudioSources.size()); ++i)
        if (auto* s = player->GetTargetAudioSource(i)) return s->mute;
    return false;
}

void PromotVideoPlayer::Reflect(engine::TypeInfo<PromotVideoPlayer>& t) {
    // SetMute is overloaded, so the cast picks the member that also stores the flag in _mute.
    t.property("mute", &PromotVideoPlayer::mute,
               static_cast<void (PromotVideoPlayer::*)(bool)>(&PromotVideoPlayer::SetMute))
        .field("_mute", &PromotVideoPlayer::_mute)
        .field("videoFilePath", &PromotVideoPlayer::videoFilePath)
        .field("loadFaceAnimation", &PromotVideoPlayer::loadFaceAnimation)
        .field("videoRawImage", &PromotVideoPlayer::videoRawImage)
        .field("videoCtrl", &PromotVideoPlayer::videoCtrl)
        .field("playerState", &PromotVideoPlayer::playerState)
        .method("SetVideoFilePath", &PromotVideoPlayer::SetVideoFilePath)
        .method("PlayVideo", &PromotVideoPlayer::PlayVideo)
        .method("FreshMuteState", &PromotVideoPlayer::FreshMuteState);
}

// ---- fit ----

engine::Texture2D* PromotVideoAspectAdjust::sourceTexture() const {
    // The first source that is set decides. A video player without a texture yet gives null and
    // doesn't fall through to the images.
    if (videoPlayer) return videoPlayer->texture();
    if (videoImage) return videoImage->texture.get();
    if (spriteImage && spriteImage->sprite()) return spriteImage->sprite()->texture();
    return nullptr;
}

// The video image goes before the sprite image; with neither set, the rectangle found last stays
// in use.
engine::RectTransform* PromotVideoAspectAdjust::adjustTargetRect() {
    engine::Graphic* g = videoImage ? static_cast<engine::Graphic*>(videoImage.get())
                                    : static_cast<engine::Graphic*>(spriteImage.get());
    if (g) _adjustTargetRect = g->rectTransform();
    return _adjustTargetRect.get();
}

// Scales source by the ratios of limit to source; both source sides must be non-zero. For limit
// 200 x 100 and source 400 x 100 the ratios are 0.5 and 1: NoScaling stretches to 200 x 100,
// FitInside gives 200 x 50, FitOutside 400 x 100, and the default averages to 0.75, giving 300 x
// 75. Fractions round up.
engine::Vector2 PromotVideoAspectAdjust::FitSize(AspectAdjustType type, engine::Vector2 limit, engine::Vector2 source,
                                                 engine::Vector3* scale) {
    float sx = limit.x / source.x, sy = limit.y / source.y;
    float fx = sx, fy = sy, z = 1;
    switch (type) {
        case AspectAdjustType::NoScaling: break;
        case AspectAdjustType::FitVertically: fx = fy = z = sy; break;
        case AspectAdjustType::FitHorizontally: fx = fy = z = sx; break;
        case AspectAdjustType::FitInside: fx = fy = z = std::min(sx, sy); break;
        case AspectAdjustType::FitOutside: fx = fy = z = std::max(sx, sy); break;
        default: fx = fy = z = (sx + sy) / 2; break;
    }
    // The third part is the common factor used for both sides, or 1 for NoScaling, where the sides
    // scale separately.
    if (scale) *scale = {sx, sy, z};
    return {std::ceil(fx * source.x), std::ceil(fy * source.y)};
}

void PromotVideoAspectAdjust::FreshImageSize() {
    // Without a limiting rectangle the last limitAreaSize stays, which starts as 96 x 96.
    if (auto* r = limitAreaRect.get()) limitAreaSize = {r->rect().width, r->rect().height};
    // A source without pixels keeps the last size, so nothing divides by zero.
    if (auto* tex = sourceTexture(); tex && tex->width() > 0 && tex->height() > 0)
        videoSourceSize = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    // videoSourceSize is also a reflected field, so it can be zero before a texture has ever set
    // it.
    if (videoSourceSize.x <= 0 || videoSourceSize.y <= 0) return;
    targetSize = FitSize(adjustType, limitAreaSize, videoSourceSize, &sizeScale);
    if (auto* rt = adjustTargetRect()) {
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, targetSize.x);
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, targetSize.y);
    }
}

void PromotVideoAspectAdjust::Reflect(engine::TypeInfo<PromotVideoAspectAdjust>& t) {
    t.field("adjustType", &PromotVideoAspectAdjust::adjustType)
        .field("videoSourceSize", &PromotVideoAspectAdjust::videoSourceSize)
        .field("limitAreaRect", &PromotVideoAspectAdjust::limitAreaRect)
        .field("videoPlayer", &PromotVideoAspectAdjust::videoPlayer)
        .field("videoImage", &PromotVideoAspectAdjust::videoImage)
        .field("spriteImage", &PromotVideoAspectAdjust::spriteImage);
}

}  // namespace PromotSystem

ENGINE_COMPONENT_AS(PromotSystem::PromotVideoPlayerStates, "PromotSystem.PromotVideoPlayerStates")
ENGINE_COMPONENT_AS(PromotSystem::PromotVideoPlayer, "PromotSystem.PromotVideoPlayer")
ENGINE_COMPONENT_AS(PromotSystem::PromotVideoAspectAdjust, "PromotSystem.PromotVideoAspectAdjust")
