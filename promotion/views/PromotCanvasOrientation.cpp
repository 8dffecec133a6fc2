/*
 * Keeps a canvas in the same portrait or landscape shape as the screen, and can push an
 * orientation setting to the device while the component is enabled. Update compares screen and
 * canvas; on a mismatch SetCanvasToOrientation swaps the reference resolution, switches the state
 * items and starts ChangeSequence, which fires the change event at the end of the frame.
 * inChangeCanvasOrientation holds further checks back until that sequence ends. Comparisons rest
 * on reducing each orientation to Portrait or LandscapeLeft.
 */
#include "promotion/views/PromotCanvasOrientation.h"

#include <algorithm>

#include "engine/core/Registration.h"
#include "engine/device/Device.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "promotion/protocol/PromotDebug.h"
#include "promotion/views/PromotDetailFillItem.h"

namespace PromotSystem {

using engine::ScreenOrientation;

namespace {
const char* Name(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Unknown: return "Unknown";
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    // Reached only by a value outside the listed enumerators, so logging such a value still works.
    return "?";
}
bool Landscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

// Spreads the end of a change over two frame ends: listeners are told after the first, and the
// flag drops after the second, so Update starts no new check while they react. The target is used
// only for the log line.
engine::Routine ChangeSequence(PromotCanvasOrientation* self, ScreenOrientation target) {
    co_await engine::WaitForEndOfFrame{};
    self->TriggerOrientationChangeEvent();
    co_await engine::WaitForEndOfFrame{};
    self->inChangeCanvasOrientation = false;
    if (self->showDebugLog) PromotDebug::Log(std::string(" End SetCanvasOrientation : ") + Name(target));
}
}  // namespace

// Folds each flipped variant into its base shape. AutoRotation and Unknown name no shape and come
// back unchanged, so callers must handle them.
ScreenOrientation ScreenOrientationConfig::ClampScreenOrientationType(ScreenOrientation target) {
    if (Landscape(target)) return ScreenOrientation::LandscapeLeft;
    if (target == ScreenOrientation::PortraitUpsideDown) return ScreenOrientation::Portrait;
    return target;
}

bool ScreenOrientationConfig::IsAvailableOrientation(ScreenOrientation target) const {
    ScreenOrientation t = ClampScreenOrientationType(target);
    // A shape needs both a matching orientation and at least one of its two rotation flags, even
    // when the orientation is fixed. With AutoRotation and only autorotateToPortrait set,
    // LandscapeRight folds to LandscapeLeft, matches, and is still refused because both landscape
    // flags are off.
    bool match = orientation == ScreenOrientation::AutoRotation || ClampScreenOrientationType(orientation) == t;
    if (t == ScreenOrientation::LandscapeLeft) return (autorotateToLandscapeLeft || autorotateToLandscapeRight) && match;
    if (t == ScreenOrientation::Portrait) return (autorotateToPortrait || autorotateToPortraitUpsideDown) && match;
    return match;
}

std::string ScreenOrientationConfig::ToString() const {
    auto b = [](bool v) { return v ? "True" : "False"; };
    // The flags print as left, right, portrait, upside down, which is not the order used in
    // Reflect.
    return tempName + " Config " + Name(orientation) + ":" + b(autorotateToLandscapeLeft) + "," +
           b(autorotateToLandscapeRight) + "," + b(autorotateToPortrait) + "," + b(autorotateToPortraitUpsideDown);
}

void ScreenOrientationConfig::Reflect(engine::TypeInfo<ScreenOrientationConfig>& t) {
    t.field("tempName", &ScreenOrientationConfig::tempName)
        .field("orientation", &ScreenOrientationConfig::orientation)
        .field("autorotateToPortrait", &ScreenOrientationConfig::autorotateToPortrait)
        .field("autorotateToPortraitUpsideDown", &ScreenOrientationConfig::autorotateToPortraitUpsideDown)
        .field("autorotateToLandscapeRight", &ScreenOrientationConfig::autorotateToLandscapeRight)
        .field("autorotateToLandscapeLeft", &ScreenOrientationConfig::autorotateToLandscapeLeft);
}

// Gives just two values, and anything that is not landscape counts as Portrait.
// CheckCanvasOrientation relies on this when it compares the result with canvasOrientation.
ScreenOrientation PromotCanvasOrientation::screenOrientation() {
    return Landscape(engine::Screen::orientation()) ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

// Only the two flipped positions are taken from the physical device; in all other cases the
// screen's own orientation is returned, not reduced to a base shape.
ScreenOrientation PromotCanvasOrientation::deviceOrientation() {
    switch (engine::Device::physicalOrientation()) {
        case engine::DeviceOrientation::LandscapeRight: return ScreenOrientation::LandscapeRight;
        case engine::DeviceOrientation::PortraitUpsideDown: return ScreenOrientation::PortraitUpsideDown;
        default: return engine::Screen::orientation();
    }
}

engine::CanvasScaler* PromotCanvasOrientation::rootCanvasScaler() {
    // searched_ remembers a miss as well, so a component without a scaler above it does not search
    // again every frame. A scaler that is already assigned skips the block, and _rootParentItem is
    // then not set here.
    if (!_rootCanvasScaler && !searched_) {
        searched_ = true;
        _rootCanvasScaler = gameObject()->GetComponentInParent<engine::CanvasScaler>(true);
        engine::Transform* t = transform();
        while (t->parent()) t = t->parent();
        _rootParentItem = t;
    }
    return _rootCanvasScaler.get();
}

ScreenOrientation PromotCanvasOrientation::canvasOrientation() {
    auto* s = rootCanvasScaler();
    if (!s) return screenOrientation();
    // 1080 x 1920 is Portrait and 1920 x 1080 is LandscapeLeft; equal sides count as
    // LandscapeLeft.
    return s->referenceResolution.x < s->referenceResolution.y ? ScreenOrientation::Portrait
                                                               : ScreenOrientation::LandscapeLeft;
}

void PromotCanvasOrientation::CheckCanvasOrientation() {
    if (!rootCanvasScaler()) return;
    if (screenOrientation() != canvasOrientation()) SetCanvasToOrientation(screenOrientation());
    else if (showDebugLog)
        PromotDebug::Log(std::string("CheckCanvasOrientation target : ") + Name(screenOrientation()) +
                         ", Canvas : " + Name(canvasOrientation()) + ", Device : " + Name(deviceOrientation()));
}

void PromotCanvasOrientation::SetCanvasToOrientation(ScreenOrientation target) {
    if (showDebugLog)
        PromotDebug::Log(std::string("SetCanvasToOrientation ") + Name(target) + ", Canvas : " +
                         Name(canvasOrientation()) + ", Device : " + Name(deviceOrientation()));
    // Neither value says which shape to take, so the canvas stays as it is and no sequence starts,
    // but listeners still get the event, at once.
    if (target == ScreenOrientation::AutoRotation || target == ScreenOrientation::Unknown) {
        TriggerOrientationChangeEvent();
        PromotDebug::Log(std::string(" Ignore SetCanvasOrientation : ") + Name(target));
        return;
    }
    inChangeCanvasOrientation = true;
    // Needed before the items are switched: SetScreenStateItems compares with exactly Portrait and
    // LandscapeLeft, so LandscapeRight would turn both lists off.
    target = ScreenOrientationConfig::ClampScreenOrientationType(target);
    if (auto* s = rootCanvasScaler()) {
        float w = s->referenceResolution.x, h = s->referenceResolution.y;
        // Ordering the two sides, not swapping them, makes a repeated call harmless: 1920 x 1080
        // becomes 1080 x 1920 for Portrait, and a second call leaves it so.
        s->referenceResolution = target == ScreenOrientation::Portrait ? engine::Vector2{std::min(w, h), std::max(w, h)}
                                                                       : engine::Vector2{std::max(w, h), std::min(w, h)};
    }
    SetScreenStateItems(target);
    StartCoroutine(ChangeSequence(this, target));
}

void PromotCanvasOrientation::SetScreenStateItems() {
    SetScreenStateItems(rootCanvasScaler() ? canvasOrientation() : screenOrientation());
}

void PromotCanvasOrientation::SetScreenStateItems(ScreenOrientation state) {
    PromotDetailFillItem::SetActive(portraitStateItems, state == ScreenOrientation::Portrait);
    PromotDetailFillItem::SetActive(landscapeStateItems, state == ScreenOrientation::LandscapeLeft);
}

void PromotCanvasOrientation::SetDeviceToScreenOrientation(const ScreenOrientationConfig& config) {
    if (!setDeviceOrientation || !rootCanvasScaler() || config.orientation == ScreenOrientation::Unknown) return;
    // Sets the screen only when the shape differs, so LandscapeRight is not forced on a screen
    // already in LandscapeLeft. AutoRotation never equals a base shape and is therefore always
    // set.
    if (ScreenOrientationConfig::ClampScreenOrientationType(config.orientation) != screenOrientation())
        engine::Screen::SetOrientation(config.orientation);
    engine::Screen::autorotateToPortrait = config.autorotateToPortrait;
    engine::Screen::autorotateToPortraitUpsideDown = config.autorotateToPortraitUpsideDown;
    engine::Screen::autorotateToLandscapeRight = config.autorotateToLandscapeRight;
    engine::Screen::autorotateToLandscapeLeft = config.autorotateToLandscapeLeft;
    ScreenOrientation c = screenOrientation();
    // Under AutoRotation the screen may still be in a shape the flags forbid. A landscape screen
    // with only portrait allowed is first set to Portrait, and AutoRotation is then restored. The
    // upside-down variant is chosen only if it is allowed and the device is held that way.
    if (config.orientation == ScreenOrientation::AutoRotation && !config.IsAvailableOrientation(c)) {
        auto device = deviceOrientation();
        if (c == ScreenOrientation::LandscapeLeft)
            engine::Screen::SetOrientation(config.autorotateToPortraitUpsideDown &&
                                                   device == ScreenOrientation::PortraitUpsideDown
                                               ? ScreenOrientation::PortraitUpsideDown
                                               : ScreenOrientation::Portrait);
        else
            engine::Screen::SetOrientation(config.autorotateToLandscapeRight && device == ScreenOrientation::LandscapeRight
                                               ? ScreenOrientation::LandscapeRight
                                               : ScreenOrientation::LandscapeLeft);
        engine::Screen::SetOrientation(ScreenOrientation::AutoRotation);
    }
}

void PromotCanvasOrientation::OnEnable() {
    CheckCanvasOrientation();
    // Clears the flag even if the check above has just started a sequence, so Update is not held
    // back after enabling.
    inChangeCanvasOrientation = false;
    detectCanvasOrientationLeft = detectCanvasOrientationDelay;
    if (showDebugLog)
        PromotDebug::Log(" detect : " + std::string(detectCanvasOrientation ? "True" : "False") +
                         ", delay : " + std::to_string(detectCanvasOrientationDelay));
    SetDeviceToScreenOrientation(targetScreenOrientation);
}

// Applies the configuration held in oldScreenOrientation, which OnEnable does not capture from the
// screen. The guards in SetDeviceToScreenOrientation apply here too.
void PromotCanvasOrientation::OnDisable() { SetDeviceToScreenOrientation(oldScreenOrientation); }

void PromotCanvasOrientation::Update() {
    if (detectCanvasOrientation && !inChangeCanvasOrientation && detectCanvasOrientationLeft <= 0)
        CheckCanvasOrientation();
    // Counts in unscaled time, so a paused game does not stall it, and stops once below zero; from
    // then on the check runs every frame. With a delay of 0.5 and frames of 0.2 it goes 0.3, 0.1,
    // -0.1, and the fourth Update is the first to check.
    if (detectCanvasOrientationLeft >= 0) detectCanvasOrientationLeft -= engine::Time::unscaledDeltaTime();
    // Skipped during a change, because SetCanvasToOrientation has already switched the items for
    // the new shape.
    if (!inChangeCanvasOrientation && (!portraitStateItems.empty() || !landscapeStateItems.empty()))
        SetScreenStateItems();
}

void PromotCanvasOrientation::Reflect(engine::TypeInfo<PromotCanvasOrientation>& t) {
    // The quoted names are separate from the C++ identifiers, so renaming a member does not change
    // the name it is registered under.
    t.field("showDebugLog", &PromotCanvasOrientation::showDebugLog)
        .field("_canvasOrientationChangeEvent", &PromotCanvasOrientation::_canvasOrientationChangeEvent)
        .field("portraitStateItems", &PromotCanvasOrientation::portraitStateItems)
        .field("landscapeStateItems", &PromotCanvasOrientation::landscapeStateItems)
        .field("detectCanvasOrientation", &PromotCanvasOrientation::detectCanvasOrientation)
        .field("detectCanvasOrientationDelay", &PromotCanvasOrientation::detectCanvasOrientationDelay)
        .field("setDeviceOrientation", &PromotCanvasOrientation::setDeviceOrientation)
        .field("_rootCanvasScaler", &PromotCanvasOrientation::_rootCanvasScaler)
        .field("oldScreenOrientation", &PromotCanvasOrientation::oldScreenOrientation)
        .field("targetScreenOrientation", &PromotCanvasOrientation::targetScreenOrientation)
        .method("ChangeDeviceToTargetScreenOrientation", &PromotCanvasOrientation::ChangeDeviceToTargetScreenOrientation)
        .method("ChangeDeviceBackToScreenOrientation", &PromotCanvasOrientation::ChangeDeviceBackToScreenOrientation);
}

}  // namespace PromotSystem

ENGINE_COMPONENT_AS(PromotSystem::PromotCanvasOrientation, "PromotSystem.PromotCanvasOrientation")
