/*
 * Declares the component that keeps a canvas matched to the screen's orientation, along with the
 * settings record it uses to impose an orientation on the device. Two such records sit side by
 * side, one for the wanted set-up and one for the set-up to go back to. Both are applied through
 * SetDeviceToScreenOrientation, so changing the device and restoring it are the same operation on
 * different data. The table at the end pairs each orientation value with a text name.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"

namespace PromotSystem {

// A device orientation set-up: the orientation to impose and the four rotation permissions.
struct ScreenOrientationConfig {
    std::string tempName;
    // The four permissions below start false, so a default record asks for AutoRotation without
    // permitting any direction until flags are set.
    engine::ScreenOrientation orientation = engine::ScreenOrientation::AutoRotation;
    bool autorotateToPortrait = false;
    bool autorotateToPortraitUpsideDown = false;
    bool autorotateToLandscapeRight = false;
    bool autorotateToLandscapeLeft = false;

    // Static, so the result cannot depend on a record's permissions, whereas
    // IsAvailableOrientation is asked of one particular record.
    static engine::ScreenOrientation ClampScreenOrientationType(engine::ScreenOrientation target);
    bool IsAvailableOrientation(engine::ScreenOrientation target) const;
    std::string ToString() const;
    static void Reflect(engine::TypeInfo<ScreenOrientationConfig>& t);
};

// Keeps a promotion template's canvas in step with the screen: swaps the scaler's reference
// resolution between its portrait and landscape forms, shows the portrait-only or
// landscape-only objects and raises the change event.
class PromotCanvasOrientation : public engine::Behaviour {
public:
    bool showDebugLog = false;
    // Carries no argument, so a listener that needs the new orientation has to ask for it, for
    // instance through canvasOrientation().
    engine::Event<> _canvasOrientationChangeEvent;
    std::vector<engine::Ref<engine::GameObject>> portraitStateItems;
    std::vector<engine::Ref<engine::GameObject>> landscapeStateItems;
    bool inChangeCanvasOrientation = false;
    bool detectCanvasOrientation = true;
    float detectCanvasOrientationDelay = 1;
    float detectCanvasOrientationLeft = 0.5f;
    bool setDeviceOrientation = false;
    engine::Ref<engine::CanvasScaler> _rootCanvasScaler;
    engine::Ref<engine::Transform> _rootParentItem;
    ScreenOrientationConfig oldScreenOrientation;
    ScreenOrientationConfig targetScreenOrientation;

    // LandscapeLeft for a landscape screen, else Portrait.
    static engine::ScreenOrientation screenOrientation();
    static engine::ScreenOrientation deviceOrientation();
    engine::ScreenOrientation canvasOrientation();
    engine::CanvasScaler* rootCanvasScaler();

    void CheckCanvasOrientation();
    void SetCanvasToOrientation(engine::ScreenOrientation target);
    void SetScreenStateItems();
    void SetScreenStateItems(engine::ScreenOrientation state);
    void TriggerOrientationChangeEvent() { _canvasOrientationChangeEvent.Invoke(); }
    void ChangeDeviceToTargetScreenOrientation() { SetDeviceToScreenOrientation(targetScreenOrientation); }
    // Applies oldScreenOrientation as it stands at the time of the call. If nothing has been
    // stored there, that is the default record: AutoRotation with all four permissions off.
    void ChangeDeviceBackToScreenOrientation() { SetDeviceToScreenOrientation(oldScreenOrientation); }
    void SetDeviceToScreenOrientation(const ScreenOrientationConfig& config);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<PromotCanvasOrientation>& t);

private:
    bool searched_ = false;
};

}  // namespace PromotSystem

// Stands outside the namespace, which is why every value is fully qualified.
ENGINE_ENUM_NAMES(engine::ScreenOrientation, {"Unknown", engine::ScreenOrientation::Unknown},
                  {"Portrait", engine::ScreenOrientation::Portrait},
                  {"PortraitUpsideDown", engine::ScreenOrientation::PortraitUpsideDown},
                  {"LandscapeLeft", engine::ScreenOrientation::LandscapeLeft},
                  {"LandscapeRight", engine::ScreenOrientation::LandscapeRight},
                  {"AutoRotation", engine::ScreenOrientation::AutoRotation})
