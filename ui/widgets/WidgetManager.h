#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/widgets/WidgetName.h"
#include "ui/widgets/WidgetPushData.h"
#include "ui/widgets/wSingleton.h"

namespace engine {
class Template;
}

namespace engine {
template <class S>
class DataAsset;
}  // namespace engine

struct WidgetData;
class WidgetDatabase;

namespace Tolvane::Widget {

class Widget;
class UITween;

// The scene's stack of open panels (index 0 is the top). It creates panels from the widget
// database, reuses pooled ones, and owns every instance it created.
class WidgetManager : public wSingleton<WidgetManager> {
public:
    // A log line for every push and pop.
    bool debugLog = false;

    Widget* Push(WidgetName id, bool isPlayHideTween = true, bool lastActive = true, bool lastInteractive = false,
                 bool firstChild = false, bool isPlayShowTween = true);
    // A tab id without a row of its own opens its composite and switches to that tab.
    Widget* Push(WidgetName compositieId, WidgetName id, bool isPlayHideTween = true, bool lastActive = true,
                 bool lastInteractive = false, bool firstChild = false, bool isPlayShowTween = true);
    // None for a null record.
    Widget* Push(const WidgetPushData* data);
    void Pop(bool isPlayShowTween = true);
    void Pop(WidgetName id, bool isPlayShowTween = true);
    void PopAllWidgets();
    // A push without any tween.
    Widget* SetPushOver(WidgetName id, bool lastActive = true, bool lastInteractive = false, bool firstChild = false);
    // Takes the widget of that id off the stack at once, without tween.
    void SetPopOver(WidgetName id);
    Widget* PushWidgets(const std::vector<WidgetName>& ids);
    Widget* PushWidgets(bool lastActive, bool isPlayShowTween, const std::vector<WidgetName>& ids);
    // Every id but the last plays its show tween as asked; the last one is shown without.
    Widget* PushWidgets(bool lastActive, bool lastInteractive, bool firstChild, bool isPlayShowTween,
                        const std::vector<WidgetName>& ids);
    void PushWidgets(const std::vector<WidgetPushData>& records);
    // Destroys every instance this manager created and empties the stack.
    void UnWindStack();

    int nowStackSize() const { return static_cast<int>(m_stack.size()); }
    Widget* GetTopWidget() const;
    // Null for an index outside the stack.
    Widget* GetWidget(int index) const;
    // The first widget of that id from the top; null when none.
    Widget* GetWidget(WidgetName name) const;
    bool CheckWidget(WidgetName id) const;
    // The top has that id, or the top is a tabbed composite whose current tab has it.
    bool CheckTopWidget(WidgetName id) const;
    void UpdateWidget(WidgetName name);
    // The first database row of that id; null when none.
    const WidgetData* GetWidgetData(WidgetName id);
    // Loads the template of that id ahead of its first push.
    void ResourceLoad(WidgetName id);
    void ClearNullItems();

    void Awake() override;

    static void Reflect(engine::TypeInfo<WidgetManager>& t);

private:
    Widget* GetPooledWidget(WidgetName name) const;
    engine::Transform* TopAvailableParent();
    WidgetDatabase* Database();
    // A new instance from the row's template; null (logged) when it cannot be made.
    Widget* CreateWidget(WidgetName id, const WidgetData* row);
    // Hides and takes off one stacked widget; with reShowBelow the next one down comes back first.
    void PopEntry(Widget* widget, bool isPlayShowTween, bool reShowBelow);
    void RemoveFromStack(const Widget* widget);
    void ForgetInstance(const Widget* widget);

    engine::Ref<engine::Transform> m_parent;
    // Canvas scalers of widgets that are canvas roots of their own (held as behaviours: a
    // scaler's own Handle() hides the one a Ref needs).
    std::vector<engine::Ref<engine::Behaviour>> additionParent;
    std::vector<engine::Ref<Widget>> m_stack;
    std::vector<engine::Ref<Widget>> m_pooledWidgets;
    // Built ahead and held while this manager lives, so a scene change keeps them.
    std::vector<engine::Ref<engine::Template>> m_prepared;
    engine::Ref<UITween> _UITween;
    engine::Ref<engine::DataAsset<WidgetDatabase>> m_database;
};

}  // namespace Tolvane::Widget
