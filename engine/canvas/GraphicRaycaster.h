#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace engine {

class Graphic;

// What in front of a canvas may stop the pointer before it reaches it.
enum class BlockingObjects { None, TwoD, ThreeD, All };

// Decides whether the graphics of its canvas take a touch: a switched-off raycaster takes its
// canvas out of pointer hits, graphics turned away from the screen are passed over unless
// asked otherwise, and objects in front of a camera canvas may block it. A canvas without one
// takes touches on every graphic.
class GraphicRaycaster : public Behaviour {
public:
    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;

    // Whether this raycaster lets the graphic take a touch at the point (its own hit test aside).
    bool Accepts(const Graphic& graphic, Vector2 screenPoint) const;
    // The graphic's own hit test, and the raycaster of its canvas (the nearest one above it).
    static bool Hits(const Graphic& graphic, Vector2 screenPoint);

    // Answers whether a scene object of the given kinds lies in front of a camera canvas at
    // the point; set by the layer that can cast rays into the scene. Overlay canvases ignore it.
    static inline std::function<bool(const GraphicRaycaster&, Vector2, BlockingObjects)> objectInFront;

    // Tell the canvas its layout or hits may differ.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<GraphicRaycaster>& t);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::BlockingObjects, {"None", engine::BlockingObjects::None},
                  {"TwoD", engine::BlockingObjects::TwoD}, {"ThreeD", engine::BlockingObjects::ThreeD},
                  {"All", engine::BlockingObjects::All})
