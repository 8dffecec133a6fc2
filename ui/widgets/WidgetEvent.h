#pragma once
#include "engine/canvas/Event.h"

namespace Tolvane::Widget {

// A parameterless event: listeners bound in the template or added by code.
class WidgetEvent : public engine::Event<> {};

}  // namespace Tolvane::Widget

template <>
struct engine::FieldTraits<Tolvane::Widget::WidgetEvent> {
    static void Read(Tolvane::Widget::WidgetEvent& v, const Json& j, ReadContext& ctx) { v.ReadPersistent(j, ctx); }
    static Json Write(const Tolvane::Widget::WidgetEvent& v, WriteContext& ctx) { return v.WritePersistent(ctx); }
};
