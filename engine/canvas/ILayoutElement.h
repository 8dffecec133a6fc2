#pragma once

namespace engine {

enum class LayoutProperty { MinWidth, PreferredWidth, FlexibleWidth, MinHeight, PreferredHeight, FlexibleHeight };

// Components that tell layout groups and fitters how big they want to be. A negative value
// means "no opinion"; among enabled components the highest priority with an opinion wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float LayoutValue(LayoutProperty property) const = 0;
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace engine
