#pragma once
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "ui/widgets/WidgetName.h"

namespace Tolvane::Widget {

class Widget;

// A stored push request: buttons and caches replay it on the scene's widget stack.
struct WidgetPushData {
    // A tabbed composite that holds `id` as a tab; None when `id` is pushed by itself.
    WidgetName compositieId = WidgetName::None;
    WidgetName id = WidgetName::DailyPanel;
    bool isPlayHideTween = true;
    // The previous top stays on the stack, visible beneath.
    bool lastActive = false;
    // The previous top stays clickable.
    bool lastInteractive = false;
    // Drawn beneath its siblings instead of over them.
    bool firstChild = false;
    bool isPlayShowTween = true;
    // Kept for the data's shape; nothing reads it.
    std::shared_ptr<WidgetPushData> widgetData;

    explicit WidgetPushData(WidgetName id = WidgetName::DailyPanel, bool isPlayHideTween = true,
                            bool lastActive = false, bool lastInteractive = false, bool firstChild = false,
                            bool isPlayShowTween = true)
        : id(id),
          isPlayHideTween(isPlayHideTween),
          lastActive(lastActive),
          lastInteractive(lastInteractive),
          firstChild(firstChild),
          isPlayShowTween(isPlayShowTween) {}

    // Pushes on the scene's widget stack; none without a manager.
    Widget* Push() const;
    // "None, DailyPanel, True, False, False, False"
    std::string ToString() const;

    static void Reflect(engine::TypeInfo<WidgetPushData>& t) {
        t.field("compositieId", &WidgetPushData::compositieId)
            .field("id", &WidgetPushData::id)
            .field("isPlayHideTween", &WidgetPushData::isPlayHideTween)
            .field("lastActive", &WidgetPushData::lastActive)
            .field("lastInteractive", &WidgetPushData::lastInteractive)
            .field("firstChild", &WidgetPushData::firstChild)
            .field("isPlayShowTween", &WidgetPushData::isPlayShowTween);
    }
};

}  // namespace Tolvane::Widget
