#pragma once
#include "engine/canvas/Event.h"

namespace Tolvane::Widget {

// A parameterless event: listeners bound in the template or added by code.
class WidgetEvent : public engine::Event<> {};

}  // namespace Tolvane::Widget
