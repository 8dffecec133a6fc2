#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a tree of canvas elements. A root screen-space canvas covers the screen: its
// rect is the screen size divided by the scale factor and world coordinates are screen pixels.
// Until cameras exist, camera-space canvases are placed like overlays; world-space canvases
// keep their own transform and are not hit by the pointer.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher draws on top. Nested canvases share their parent's order unless overrideSorting.
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    float planeDistance = 100;
    std::string sortingLayerName = "Default";
    float referencePixelsPerUnit = 100;

    // A nested canvas reports its root's factor.
    float scaleFactor() const;
    void SetScaleFactor(float factor);
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // The order this canvas draws with: its own, or its parent canvas's when nested without override.
    int sortingOrderInUse() const;

    // Places the screen-space roots and runs the layout pass now (it also runs every frame).
    static void ForceUpdateCanvases();
    // Enabled canvases on active objects.
    static std::vector<Canvas*> ActiveCanvases();
    // Every graphic that can be hit by the pointer, in draw order (the last one is on top).
    static std::vector<Graphic*> GraphicsInDrawOrder();

    // A root screen-space canvas takes the screen's size and place.
    void PlaceOnScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Canvas>& t);

private:
    void UpdateRoot();
    float scaleFactor_ = 1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RenderMode, {"ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay},
                  {"ScreenSpaceCamera", engine::RenderMode::ScreenSpaceCamera},
                  {"WorldSpace", engine::RenderMode::WorldSpace})
