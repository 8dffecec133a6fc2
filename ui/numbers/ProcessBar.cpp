/*
 * Keeps a current and a target level and moves the first towards the second, then passes the
 * result to whichever image and indicators are assigned. Fill sets the target and takes a step at
 * once; Update takes further steps each frame. Unscaled time keeps the movement going while the
 * game's time scale is zero.
 */
#include "ui/numbers/ProcessBar.h"

#include <cmath>

#include "engine/canvas/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

ENGINE_COMPONENT(ProcessBar)

void ProcessBar::Fill(float value) {
    // NaN or infinity would spread into the level and the indicator transforms, so the old target
    // is kept.
    if (!std::isfinite(value)) {
        engine::Log::Error("ProcessBar: refused fill level " + std::to_string(value), this);
        return;
    }
    // Written as a negated test so that a NaN unit is replaced as well as zero or a negative one.
    // With a unit of 0.001, a value of 0.1234 becomes a target of about 0.123.
    if (!(unit > 0)) unit = 0.001f;
    // nearbyint rounds halves to even under the default rounding mode.
    targetProcess = static_cast<float>(unit * std::nearbyint(static_cast<double>(value) / unit));
    FreshProcess();
}

void ProcessBar::FreshProcess() {
    if (currentProces < 0 || withoutTween)
        currentProces = targetProcess;
    else
        currentProces = engine::Mathf::MoveTowards(currentProces, targetProcess,
                                                   tweenMoveSpeed * engine::Time::unscaledDeltaTime());
    // A negative current level, the initial state, has jumped straight to the target by now
    // instead of sweeping up from below zero.
    if (slotImage) slotImage->SetFillAmount(currentProces);
    if (positionIndicator)
        positionIndicator->SetLocalPosition(engine::Vector3::Lerp(startPosition, endPosition, currentProces));
    // Angles are blended as plain numbers, so halfway from 350 to 10 is 180, not 0.
    if (rotationIndicator)
        rotationIndicator->SetLocalEulerAngles(engine::Vector3::Lerp(startEuler, endEuler, currentProces));
}

void ProcessBar::Update() {
    // Without tweening, a settled bar needs no more work; with it, the outputs are written again
    // every frame.
    if (withoutTween && currentProces == targetProcess) return;
    FreshProcess();
}

void ProcessBar::Reflect(engine::TypeInfo<ProcessBar>& t) {
    t.field("currentProces", &ProcessBar::currentProces)
        .field("targetProcess", &ProcessBar::targetProcess)
        .field("withoutTween", &ProcessBar::withoutTween)
        .field("tweenMoveSpeed", &ProcessBar::tweenMoveSpeed)
        .field("unit", &ProcessBar::unit)
        .field("slotImage", &ProcessBar::slotImage)
        .field("positionIndicator", &ProcessBar::positionIndicator)
        .field("startPosition", &ProcessBar::startPosition)
        .field("endPosition", &ProcessBar::endPosition)
        .field("rotationIndicator", &ProcessBar::rotationIndicator)
        .field("startEuler", &ProcessBar::startEuler)
        .field("endEuler", &ProcessBar::endEuler)
        .method("Fill", &ProcessBar::Fill)
        .method("FreshProcess", &ProcessBar::FreshProcess);
}
