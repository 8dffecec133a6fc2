#include "ui/widgets/WidgetPushData.h"

#include "engine/core/Log.h"
#include "ui/widgets/WidgetManager.h"

namespace Tolvane::Widget {

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

Widget* WidgetPushData::Push() const {
    WidgetManager* manager = WidgetManager::Instance();
    if (!manager) {
        engine::Log::Error("No WidgetManager in the scene, cannot push " + Tolvane::Widget::ToString(id));
        return nullptr;
    }
    return manager->Push(compositieId, id, isPlayHideTween, lastActive, lastInteractive, firstChild,
                         isPlayShowTween);
}

std::string WidgetPushData::ToString() const {
    return Tolvane::Widget::ToString(compositieId) + ", " + Tolvane::Widget::ToString(id) + ", " +
           TrueFalse(isPlayHideTween) + ", " + TrueFalse(lastActive) + ", " + TrueFalse(lastInteractive) + ", " +
           TrueFalse(firstChild);
}

}  // namespace Tolvane::Widget
