#pragma once
// Moving a canvas element out of its place onto the top of its root canvas and back, for pop-up
// parts (an open list, a menu) that must draw over everything around them, masks included.
namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Transform;

struct CanvasLift {
    // Where an object's pop-ups go: the canvas on the root object of its hierarchy, else the
    // first active canvas below that root; null when there is none.
    static Canvas* RootCanvasOf(const GameObject* go);
    // Puts t under parent keeping its place on screen, at siblingIndex (negative: last child).
    // Refused (logged, false) for a missing object or parent, or a parent inside t itself.
    static bool MoveKeepingPlace(Transform* t, Transform* parent, int siblingIndex = -1);
    // Anchors (0, 0) to (1, 1) with zero offsets: the rect covers its parent exactly.
    static void StretchOverParent(RectTransform* rect);

    CanvasLift() = delete;
};

}  // namespace engine
