/*
 * Registers the drag component by name and lists its three events for reflection; the handlers
 * that fire them are inline in the class, so no drag logic runs here.
 */
#include "world/screenshots/MobileScreenshotScrollRect.h"

#include "engine/core/Registration.h"

ENGINE_COMPONENT_AS(MobileScreenshot::MobileScreenshotScrollRect, "MobileScreenshot.MobileScreenshotScrollRect")

namespace MobileScreenshot {

void MobileScreenshotScrollRect::Reflect(engine::TypeInfo<MobileScreenshotScrollRect>& t) {
    t.field("onBeginDragEvent", &MobileScreenshotScrollRect::onBeginDragEvent)
        .field("onDragEvent", &MobileScreenshotScrollRect::onDragEvent)
        .field("onEndDragEvent", &MobileScreenshotScrollRect::onEndDragEvent);
}

}  // namespace MobileScreenshot
