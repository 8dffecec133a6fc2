/*
 * Replays a stored push request on the scene's WidgetManager and formats it as text for logs.
 */
#include "ui/widgets/WidgetPushData.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "ui/widgets/WidgetManager.h"

namespace Tolvane::Widget {

Widget* WidgetPushData::Push() const {
    WidgetManager* manager = WidgetManager::Instance();
    if (!manager) {
        engine::Log::Error("No WidgetManager in the scene, cannot push " + Tolvane::Widget::ToString(id));
        return nullptr;
    }
    // The composite id goes first, which selects the tab-aware overload; None there means a plain
    // push of id.
    return manager->Push(compositieId, id, isPlayHideTween, lastActive, lastInteractive, firstChild,
                         isPlayShowTween);
}

std::string WidgetPushData::ToString() const {
    // The qualification is needed: inside the struct, the member ToString hides the namespace
    // function.
    return Tolvane::Widget::ToString(compositieId) + ", " + Tolvane::Widget::ToString(id) + ", " +
           engine::FlagText(isPlayHideTween) + ", " + engine::FlagText(lastActive) + ", " +
           engine::FlagText(lastInteractive) + ", " + engine::FlagText(firstChild);
}

}  // namespace Tolvane::Widget
