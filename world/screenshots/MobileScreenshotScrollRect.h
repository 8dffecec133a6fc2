/*
 * Turns each of the three drag callbacks into an event without arguments, so a listener that needs
 * the pointer's position has to get it elsewhere. Begin and end must both reach a listener such as
 * MobileScreenshotScrollView, whose OnBeginDrag sets onDraging and whose OnEndDrag clears it.
 */
#pragma once
#include "engine/canvas/Event.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"

namespace MobileScreenshot {

// Hands the pointer's drag on the gallery to whoever the scene binds to its events.
class MobileScreenshotScrollRect : public engine::Behaviour,
                                   public engine::IBeginDragHandler,
                                   public engine::IDragHandler,
                                   public engine::IEndDragHandler {
public:
    engine::Event<> onBeginDragEvent;
    engine::Event<> onDragEvent;
    engine::Event<> onEndDragEvent;

    void OnBeginDrag(engine::PointerEventData&) override { onBeginDragEvent.Invoke(); }
    void OnDrag(engine::PointerEventData&) override { onDragEvent.Invoke(); }
    void OnEndDrag(engine::PointerEventData&) override { onEndDragEvent.Invoke(); }

    static void Reflect(engine::TypeInfo<MobileScreenshotScrollRect>& t);
};

}  // namespace MobileScreenshot
