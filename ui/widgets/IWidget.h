/*
 * A pure interface without state; Widget implements it, and a push sets the pool flag and id of a
 * new instance before it calls Init and then Show.
 */
#pragma once
#include "ui/widgets/WidgetName.h"

namespace Tolvane::Widget {

// What the widget stack asks of a panel.
class IWidget {
public:
    virtual ~IWidget() = default;

    virtual WidgetName Id() const = 0;
    virtual void SetId(WidgetName id) = 0;
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool value) = 0;
    virtual bool IsPoolOnLoad() const = 0;
    virtual void SetIsPoolOnLoad(bool value) = 0;

    virtual void Init() = 0;
    // C++ takes a default argument from the static type of the call, so overrides should repeat
    // this one.
    virtual void Show(bool IsPlayTween = true) = 0;
    virtual void Hide(bool IsPlayTween = true) = 0;
    virtual void UpdateWidget() = 0;
    virtual void DestroyWidget() = 0;
};

}  // namespace Tolvane::Widget
