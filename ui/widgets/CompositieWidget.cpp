/*
 * Runs a panel made of tabs, with one tab current at a time. The first change or toggle prepares
 * the tabs through CheckInitTabWidgets; ChangeToWidget then hides the current tab, shows the
 * wanted one and stores it in currentElement. Switching off the button of the current tab sends
 * control on to the first tab whose button is still on, so the order of tabWidgets, which
 * SortTabWidgets sets, decides the fallback.
 */
#include "ui/widgets/CompositieWidget.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "ui/animators/ThreeStateButton.h"

ENGINE_COMPONENT_AS(Tolvane::Widget::CompositieWidget, "Tolvane.Widget.CompositieWidget")

namespace Tolvane::Widget {

void CompositieWidget::CheckInitTabWidgets() {
    if (hasInited) return;
    // Set before the loop, so a hide hook that comes back here returns at once instead of
    // preparing the tabs again.
    hasInited = true;
    for (auto& element : std::vector<TabWidgetElement>(tabWidgets)) {
        if (Widget* tab = element.tabWidget.get()) {
            // ToggleTabWidget later finds the tab through the widget's own id, so that id has to
            // match the one in the list.
            tab->SetId(element.id);
            tab->Hide(false);
        }
        if (ThreeStateButton* button = element.tabButton.get()) button->SetChoosed(false);
    }
}

// The first match wins when an id is listed twice. The pointer goes into tabWidgets and is stale
// once that list grows, shrinks or is sorted.
CompositieWidget::TabWidgetElement* CompositieWidget::GetTabWidget(WidgetName id) {
    for (auto& element : tabWidgets)
        if (element.id == id) return &element;
    return nullptr;
}

std::optional<WidgetName> CompositieWidget::CurrentTabId() const {
    // A current tab whose widget has been destroyed counts as no tab.
    if (!currentElement.tabWidget) return std::nullopt;
    return currentElement.id;
}

void CompositieWidget::ChangeToWidget(WidgetName id, bool isPlayHideTween, bool isPlayShowTween) {
    CheckInitTabWidgets();
    if (currentElement.tabWidget && currentElement.id == id) return;
    TabWidgetElement* found = GetTabWidget(id);
    // Both an unknown id and a tab without a live widget end here, before anything is hidden, so
    // the current tab stays as it is.
    if (!found || !found->tabWidget) {
        engine::Log::Error(gameObject()->name + " -> Didn't contain target widget :" + ToString(id) + " -> " +
                               std::to_string(engine::Time::time()),
                           gameObject());
        return;
    }
    // A copy: the hooks of the tabs may change the list.
    TabWidgetElement next = *found;
    if (Widget* old = currentElement.tabWidget.get()) {
        old->Hide(isPlayHideTween);
        if (ThreeStateButton* button = currentElement.tabButton.get()) button->SetChoosed(false);
    }
    if (ThreeStateButton* button = next.tabButton.get()) button->SetChoosed(true);
    if (Widget* tab = next.tabWidget.get()) {
        tab->transform()->SetAsLastSibling();
        tab->Show(isPlayShowTween);
    }
    // Stored last: while the hide and show hooks run, CurrentTabId still answers with the old tab.
    currentElement = next;
}

void CompositieWidget::ToggleTabWidget(Widget* tabWidget, bool flag) {
    CheckInitTabWidgets();
    if (!tabWidget) return;
    TabWidgetElement* element = GetTabWidget(tabWidget->Id());
    if (!element) {
        engine::Log::Warning(gameObject()->name + " -> not a tab of this composite: " + tabWidget->gameObject()->name,
                             gameObject());
        return;
    }
    if (ThreeStateButton* button = element->tabButton.get(); button && button->gameObject()->activeSelf() != flag)
        button->gameObject()->SetActive(flag);
    // The button is already off here, so the search passes over this tab. With tab 1 current and
    // only the button of tab 3 on, tab 3 opens; with no button on, tab 1 stays shown.
    if (!flag && currentElement.tabWidget.get() == tabWidget) ChangeToTopAavaiableWidget();
}

void CompositieWidget::ChangeToTopAavaiableWidget() {
    for (auto& element : tabWidgets) {
        ThreeStateButton* button = element.tabButton.get();
        if (button && button->gameObject()->activeSelf()) {
            WidgetName id = element.id;
            ChangeToWidget(id, true, true);
            return;
        }
    }
}

void CompositieWidget::SortTabWidgets() {
    auto index = [](const TabWidgetElement& e) {
        // A tab without a button sorts to the end, and the stable sort keeps such tabs in their
        // old order: sibling indices 2, none, 0 become 0, 2, none.
        return e.tabButton ? e.tabButton->transform()->GetSiblingIndex() : INT_MAX;
    };
    std::stable_sort(tabWidgets.begin(), tabWidgets.end(),
                     [&](const TabWidgetElement& a, const TabWidgetElement& b) { return index(a) < index(b); });
}

void CompositieWidget::UpdateWidget() {
    // Skipping this widget keeps a list that contains it from recursing without end; the copy lets
    // an update change the list during the loop.
    for (auto& entry : std::vector<engine::Ref<Widget>>(autoUpdateWidgets))
        if (Widget* w = entry.get(); w && w != this) w->UpdateWidget();
}

void CompositieWidget::Reflect(engine::TypeInfo<CompositieWidget>& t) {
    t.base<Widget>()
        .field("hasInited", &CompositieWidget::hasInited)
        .field("tabWidgets", &CompositieWidget::tabWidgets)
        .field("autoUpdateWidgets", &CompositieWidget::autoUpdateWidgets)
        .method("ChangeToTopAavaiableWidget", &CompositieWidget::ChangeToTopAavaiableWidget)
        .method("SortTabWidgets", &CompositieWidget::SortTabWidgets)
        .method("CheckInitTabWidgets", &CompositieWidget::CheckInitTabWidgets);
}

}  // namespace Tolvane::Widget
