#pragma once
#include <optional>
#include <vector>

#include "ui/animators/ThreeStateButton.h"
#include "ui/widgets/Widget.h"

namespace Tolvane::Widget {

// A widget with tabs: each tab is a widget of its own with a tab button; one tab is current.
class CompositieWidget : public Widget {
public:
    struct TabWidgetElement {
        WidgetName id = WidgetName::None;
        engine::Ref<ThreeStateButton> tabButton;
        engine::Ref<Widget> tabWidget;

        static void Reflect(engine::TypeInfo<TabWidgetElement>& t) {
            t.field("id", &TabWidgetElement::id)
                .field("tabButton", &TabWidgetElement::tabButton)
                .field("tabWidget", &TabWidgetElement::tabWidget);
        }
    };

    bool hasInited = false;
    // No widget: no current tab yet.
    TabWidgetElement currentElement;
    std::vector<TabWidgetElement> tabWidgets;
    // Refreshed every frame.
    std::vector<engine::Ref<Widget>> autoUpdateWidgets;

    void ChangeToWidget(WidgetName id, bool isPlayHideTween, bool isPlayShowTween);
    // Shows (flag true) or hides the tab button of the tab that holds this widget.
    void ToggleTabWidget(Widget* tabWidget, bool flag);
    // Null when no tab has that id.
    TabWidgetElement* GetTabWidget(WidgetName id);
    // Prepares the tabs once: each gets its id, is hidden without tween, its button unchosen.
    void CheckInitTabWidgets();
    // To the first tab, in list order, whose button object is switched on.
    void ChangeToTopAavaiableWidget();
    // By the sibling index of the tab buttons.
    void SortTabWidgets();
    // The id of the current tab; none while there is none.
    std::optional<WidgetName> CurrentTabId() const;

    void UpdateWidget() override;
    void Update() override { UpdateWidget(); }

    static void Reflect(engine::TypeInfo<CompositieWidget>& t);
};

}  // namespace Tolvane::Widget
