/*
 * Drives a gauge in two stages. FreshInfo stores a value and its clamped share of the maximum,
 * then Update moves the shown share toward it frame by frame and redraws through FreshPercentInfo.
 * The target-side images jump at once, while the main fill, pole, colour and pointer follow the
 * gliding share. A maximum must be set, by Init or in the fields, before values mean anything. Two
 * object names, "StuntButton1" and "Image", switch on the special handling of a timed button ring.
 */
#include "driving/hud/ImageSlot.h"

#include "driving/hud/HudFormat.h"
#include "driving/stunts/QTETimeList.h"
#include "driving/stunts/StuntButton.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "ui/tween/UITween.h"

using namespace engine;

// The target is marked as a share of the maximum: target 150 of max 200 fills targetMaxImage to
// 0.75. The gauge itself starts at zero without a glide.
void ImageSlot::Init(float max, float target) {
    maxSlot = max;
    currentSlot = 0;
    targetSlot = target;
    if (targetMaxImage) targetMaxImage->SetFillAmount(max != 0 ? target / max : 0);
    FreshInfo(0, true);
}

// The text prints currentSlot, which changes at once, while the fill still glides; so the number
// runs ahead of the picture during a change.
void ImageSlot::FreshInfo(float currentValue, bool refreshImmediately) {
    currentSlot = currentValue;
    // A gauge without a maximum reads empty rather than dividing by zero.
    targetPercent = maxSlot != 0 ? Mathf::Clamp01(currentValue / maxSlot) : 0;
    if (currentTargetImage) currentTargetImage->SetFillAmount(targetPercent);
    if (targetPoleImage)
        targetPoleImage->transform()->SetLocalPosition(
            Vector3::Lerp(targetPoleStartLocalPosition, targetPoleEndLocalPosition, targetPercent));
    // Making both shares equal leaves Update nothing to glide, so the redraw has to happen here.
    if (refreshImmediately) {
        currentPercent = targetPercent;
        FreshPercentInfo();
    }
}

void ImageSlot::Update() {
    // The range is tested inclusively on the shown share, not the target, so the warning agrees
    // with what is on screen. With the default range of 0 to 0 it shows only on an exactly empty
    // gauge.
    ToggleWarning(warningFillValue.x <= currentPercent && currentPercent <= warningFillValue.y);
    if (targetPercent != currentPercent) {
        // MoveTowards never overshoots, so the shares end up exactly equal and the inequality test
        // above can stop the glide. At speed 0.5 a frame of 0.02 s moves 0.01 of the gauge.
        currentPercent = Mathf::MoveTowards(currentPercent, targetPercent, maxDelataSpeed * Time::deltaTime());
        FreshPercentInfo();
        if (currentPercent > targetPercent)
            ToggleFillTweening(downFillTweening, true);
        else
            ToggleFillTweening(upFillTweening, true);
    } else {
        // At rest both directions are stopped; no other place turns these tweens off.
        ToggleFillTweening(upFillTweening, false);
        ToggleFillTweening(downFillTweening, false);
    }
    if (gameObject()->name == "StuntButton1") {
        if (currentImage) currentImage->transform()->SetLocalScale(Vector3(1, 1, 1));
        // The time handed to Rate grows as the button's remaining time shrinks. The present
        // ImageType goes in and the result replaces it.
        if (button) ImageType = QTETimeList::Rate(QTETimeList::QTEleftTime - button->stuntResponseTimeLeft, ImageType);
    }
}

// The text uses the real values and the images use the gliding share. With an empty head and the
// default middle, trail and format, 45 against 60 prints "45/60t".
void ImageSlot::FreshPercentInfo() {
    if (text) {
        if (onlyShowTotal)
            text->SetText(hud::Fixed(targetSlot, strFormat) + trail);
        else
            text->SetText(head + hud::Fixed(currentSlot, strFormat) + middle + hud::Fixed(targetSlot, strFormat) +
                          trail);
    }
    if (currentImage) {
        if (currentImage->gameObject()->name == "Image") {
            // This ring runs backwards: a share of 0.25 gives 0.75 times fillRate. The unset share
            // of -1 gives 0 instead of twice the rate.
            QTETimer = currentPercent >= 0 ? (1 - currentPercent) * QTETimeList::fillRate : 0;
            currentImage->SetFillAmount(QTETimer);
        } else {
            currentImage->SetFillAmount(currentPercent);
        }
    }
    // The end points are those of the target pole, so both poles meet when the glide ends.
    if (currentPoleImage)
        currentPoleImage->transform()->SetLocalPosition(
            Vector3::Lerp(targetPoleStartLocalPosition, targetPoleEndLocalPosition, currentPercent));
    if (colorChangeImage) colorChangeImage->SetColor(Color::Lerp(normalColor, warningColor, currentPercent));
    if (rotationPointer)
        rotationPointer->SetLocalEulerAngles(
            Vector3::Lerp(targetRotationPointerStartRotation, targetRotationPointerEndRotation, currentPercent));
}

// The warning is hidden by zero scale, and the scale is written only when it differs.
void ImageSlot::ToggleWarning(bool warnFlag) {
    if (!warningImage) return;
    Transform* t = warningImage->transform();
    if (!warnFlag) {
        if (t->localScale() != Vector3(0, 0, 0)) t->SetLocalScale(Vector3(0, 0, 0));
        return;
    }
    if (t->localScale() != Vector3(1, 1, 1)) t->SetLocalScale(Vector3(1, 1, 1));
    // The countdown runs only while the warning shows and is never refilled here, so two seconds
    // may be spread over several warnings before the tween starts.
    if (warningTimeLeft > 0) {
        warningTimeLeft -= Time::deltaTime();
        if (warningTimeLeft <= 0 && warningTween && !warningTween->isTweening) warningTween->Show();
    }
}

// Update calls this every frame; the isTweening tests keep a running tween from being restarted
// and a stopped one from being hidden again. Empty entries are skipped.
void ImageSlot::ToggleFillTweening(const std::vector<Ref<UITween>>& tweens, bool tweenFlag) {
    for (auto& ref : tweens) {
        UITween* tween = ref.get();
        if (!tween) continue;
        if (tweenFlag && !tween->isTweening)
            tween->Show();
        else if (!tweenFlag && tween->isTweening)
            tween->SetHide();
    }
}

// Fields are published under these strings, odd spellings included, so a renamed member should
// keep its string.
void ImageSlot::Reflect(TypeInfo<ImageSlot>& t) {
    t.field("head", &ImageSlot::head)
        .field("middle", &ImageSlot::middle)
        .field("trail", &ImageSlot::trail)
        .field("onlyShowTotal", &ImageSlot::onlyShowTotal)
        .field("text", &ImageSlot::text)
        .field("strFormat", &ImageSlot::strFormat)
        .field("maxSlot", &ImageSlot::maxSlot)
        .field("targetSlot", &ImageSlot::targetSlot)
        .field("currentSlot", &ImageSlot::currentSlot)
        .field("currentImage", &ImageSlot::currentImage)
        .field("currentTargetImage", &ImageSlot::currentTargetImage)
        .field("targetMaxImage", &ImageSlot::targetMaxImage)
        .field("colorChangeImage", &ImageSlot::colorChangeImage)
        .field("normalColor", &ImageSlot::normalColor)
        .field("warningColor", &ImageSlot::warningColor)
        .field("targetPercent", &ImageSlot::targetPercent)
        .field("currentPercent", &ImageSlot::currentPercent)
        .field("targetPoleImage", &ImageSlot::targetPoleImage)
        .field("currentPoleImage", &ImageSlot::currentPoleImage)
        .field("targetPoleStartLocalPosition", &ImageSlot::targetPoleStartLocalPosition)
        .field("targetPoleEndLocalPosition", &ImageSlot::targetPoleEndLocalPosition)
        .field("rotationPointer", &ImageSlot::rotationPointer)
        .field("targetRotationPointerStartRotation", &ImageSlot::targetRotationPointerStartRotation)
        .field("targetRotationPointerEndRotation", &ImageSlot::targetRotationPointerEndRotation)
        .field("warningImage", &ImageSlot::warningImage)
        .field("warningTimeLeft", &ImageSlot::warningTimeLeft)
        .field("warningTween", &ImageSlot::warningTween)
        .field("warningFillValue", &ImageSlot::warningFillValue)
        .field("maxDelataSpeed", &ImageSlot::maxDelataSpeed)
        .field("upFillTweening", &ImageSlot::upFillTweening)
        .field("downFillTweening", &ImageSlot::downFillTweening)
        .field("animate", &ImageSlot::animate)
        .field("QTETimer", &ImageSlot::QTETimer)
        .field("ImageType", &ImageSlot::ImageType)
        .field("button", &ImageSlot::button)
        .method("FreshPercentInfo", &ImageSlot::FreshPercentInfo);
}

ENGINE_COMPONENT(ImageSlot)
