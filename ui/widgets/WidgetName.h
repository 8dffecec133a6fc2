#pragma once
#include <string>

#include "engine/core/FieldTraits.h"

namespace Tolvane::Widget {

// Panel ids of the widget stack; stored and compared by these numbers.
enum class WidgetName {
    TopBar = 0,
    ShopPanle = 1,
    SettingPanel = 2,
    DailyPanel = 3,
    LevelSelectPanel = 4,
    StuntPanel = 7,
    // Not a widget: a push record without a composite.
    None = 10,
};

// The id's name ("ShopPanle"); an unnamed number as its digits.
std::string ToString(WidgetName id);

}  // namespace Tolvane::Widget

ENGINE_ENUM_NAMES(Tolvane::Widget::WidgetName, {"TopBar", Tolvane::Widget::WidgetName::TopBar},
                  {"ShopPanle", Tolvane::Widget::WidgetName::ShopPanle},
                  {"SettingPanel", Tolvane::Widget::WidgetName::SettingPanel},
                  {"DailyPanel", Tolvane::Widget::WidgetName::DailyPanel},
                  {"LevelSelectPanel", Tolvane::Widget::WidgetName::LevelSelectPanel},
                  {"StuntPanel", Tolvane::Widget::WidgetName::StuntPanel},
                  {"None", Tolvane::Widget::WidgetName::None})
