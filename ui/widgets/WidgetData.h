#pragma once
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "ui/widgets/WidgetName.h"

// One row of the widget database: where a panel's template lives and how the stack treats it.
struct WidgetData {
    Tolvane::Widget::WidgetName Id = Tolvane::Widget::WidgetName::TopBar;
    std::string perfabPath;
    // The instance is kept after a pop and reused by later pushes.
    bool PoolOnLoad = false;
    bool dialogWidget = false;

    static void Reflect(engine::TypeInfo<WidgetData>& t) {
        t.field("Id", &WidgetData::Id)
            .field("perfabPath", &WidgetData::perfabPath)
            .field("PoolOnLoad", &WidgetData::PoolOnLoad)
            .field("dialogWidget", &WidgetData::dialogWidget);
    }
};
