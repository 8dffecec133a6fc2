/*
 * Looks up widget id names in the enum's name table.
 */
#include "ui/widgets/WidgetName.h"

namespace Tolvane::Widget {

std::string ToString(WidgetName id) { return engine::EnumName(id); }

}  // namespace Tolvane::Widget
