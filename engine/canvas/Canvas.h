#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class Graphic;
class RectTransform;
class Transform;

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

    // Places the screen-space roots and runs the layout pass over every canvas now.
    static void ForceUpdateCanvases();
    // The pass each frame: places the roots and lays out again only the canvases under a
    // scene root where something was marked since the last pass.
    static void UpdateChangedCanvases();
    // Enabled canvases on active objects.
    static std::vector<Canvas*> ActiveCanvases();
    // Every graphic that can be hit by the pointer, in draw order (the last one is on top).
    static std::vector<Graphic*> GraphicsInDrawOrder();
    // The same, kept between calls and collected again only after the hierarchy, a canvas's
    // sorting or the set of graphics changed. Entries may since have been switched off.
    static const std::vector<Ref<Graphic>>& CachedDrawOrder();

    // Change marks. Setters of rect transforms, graphics and layout parts call them; values
    // written straight into public fields are found by CheckWrittenFields.
    // Sizes or layout values changed below t's scene root.
    static void MarkLayout(const Transform* t);
    // Objects, components or the order below t's scene root changed as well.
    static void MarkStructure(const Transform* t);
    // Something moved or turned without changing a size: only what the pointer hits may differ.
    static void MarkMoved();
    // Everything is laid out and collected again.
    static void MarkAll();
    // Grows with every mark: what the pointer hits may have changed.
    static uint64_t changeVersion();
    // Grows with every structure mark.
    static uint64_t structureVersion();
    // Compares the public fields of the canvases' parts (raycastTarget, spacing, fontSize,
    // blocksRaycasts...) with what the last pass used and marks what differs.
    // Without hits, only the fields the layout reads (the frame's pass; the pointer handling
    // looks at the rest before it decides whether to hit-test again).
    static void CheckWrittenFields(bool hitsToo = true);
    // For diagnostics and tests: how often canvases were laid out and graphics collected.
    struct UpdateCounts {
        long layoutRebuilds = 0;
        long orderRebuilds = 0;
    };
    static const UpdateCounts& updateCounts();

    // A root screen-space canvas takes the screen's size and place.
    void PlaceOnScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Canvas>& t);

    // A component whose public fields the canvas compares each frame.
    struct Watched {
        Ref<Component> component;
        uint64_t (*digest)(const Component*);
        uint64_t last;
        bool layoutReads;  // a layout group or fitter reads it
    };

private:
    void UpdateRoot();
    void CollectWatched();
    // Lays out the parts below this canvas that hold the marked transforms; false when a mark
    // cannot be placed and the whole canvas must be laid out.
    bool LayOutMarked(const std::vector<std::pair<Ref<Transform>, Ref<Transform>>>& marks);
    float scaleFactor_ = 1;
    std::vector<Watched> watched_;
    uint64_t watchedAt_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RenderMode, {"ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay},
                  {"ScreenSpaceCamera", engine::RenderMode::ScreenSpaceCamera},
                  {"WorldSpace", engine::RenderMode::WorldSpace})
