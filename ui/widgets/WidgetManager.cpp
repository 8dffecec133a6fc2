/*
 * Keeps a stack of panels, front entry on top, and turns pushes and pops into creating, parenting,
 * showing, hiding and destroying them. A push reuses a pooled instance or builds one from its
 * database row, deals with the previous top, then shows and records the new panel. A pop of the
 * top shows the panel below, hides the leaving one and destroys it unless it is pooled. Hooks run
 * in between and may destroy panels, so the steps hold Refs and test them again.
 */
#include "ui/widgets/WidgetManager.h"

#include <algorithm>
#include <string>

#include "core/helpers/ExtensityMethod.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "ui/tween/WidgetUITween.h"
#include "ui/widgets/CompositieWidget.h"
#include "ui/widgets/Widget.h"
#include "ui/widgets/WidgetDatabase.h"

ENGINE_COMPONENT_AS(Tolvane::Widget::WidgetManager, "Tolvane.Widget.WidgetManager")

namespace Tolvane::Widget {

using ExtensityMethodLibrary::ExtensityMethod;

namespace {

std::string Now() { return std::to_string(engine::Time::unscaledTime()); }

void SetInteractable(Widget* widget, bool value) {
    if (engine::CanvasGroup* group = widget->CanvasGroup()) group->interactable = value;
}

}  // namespace

// ---- push ----

Widget* WidgetManager::Push(WidgetName id, bool isPlayHideTween, bool lastActive, bool lastInteractive,
                            bool firstChild, bool isPlayShowTween) {
    if (debugLog) engine::Log::Info("start Push" + ToString(id) + " --> Time :" + Now(), gameObject());
    // Entries of destroyed widgets must go first, because the front of the stack is taken as the
    // top right after.
    ClearNullItems();

    Widget* top = GetTopWidget();
    // A widget already on top comes back untouched: no Init, no Show, and the other arguments are
    // ignored.
    if (top && top->Id() == id) return top;

    const WidgetData* row = nullptr;
    // With a panel on top the row is wanted even for a reused instance, as its dialog flag decides
    // below whether that panel has to go.
    if (top) row = GetWidgetData(id);

    // Resolve the new widget before anything on screen changes: a push that cannot be made
    // leaves the stack as it was.
    Widget* widget = GetPooledWidget(id);
    // m_pooledWidgets also lists instances that are not pooled, such as one lower on the stack or
    // one still playing its hide. Those are not reused; a second instance with the same id is
    // built.
    if (!widget || !widget->IsPoolOnLoad()) {
        if (!top) row = GetWidgetData(id);
        widget = CreateWidget(id, row);
        if (!widget) return nullptr;
    }
    engine::Ref<Widget> keep(widget);
    bool newIsDialog = row ? row->dialogWidget : widget->IsDialogWidget();

    if (top) {
        engine::Ref<Widget> previous(top);
        SetInteractable(top, lastInteractive);
        // The previous top goes if the caller says so, and in any case when both are dialogs. It
        // also leaves the stack: pushing a dialog over the stack dialog, menu gives new dialog,
        // menu, and a later pop returns to the menu.
        if (!lastActive || (newIsDialog && top->IsDialogWidget())) {
            top->Hide(isPlayHideTween);
            if (previous) RemoveFromStack(previous.get());
        }
    }
    // The hide hooks of the old top may have destroyed the new widget.
    if (!keep) return nullptr;
    // A pooled widget still lower on the stack moves to the top instead of being listed twice.
    RemoveFromStack(widget);

    if (engine::CanvasScaler* scaler = widget->GetComponent<engine::CanvasScaler>()) {
        // Its own canvas root: leave it where it is, and let later widgets land inside it.
        engine::Behaviour* canvasRoot = scaler;
        // Removed and added again, so a root pushed a second time is listed once and becomes the
        // newest, which TopAvailableParent tries first.
        std::erase_if(additionParent,
                      [canvasRoot](const engine::Ref<engine::Behaviour>& s) { return s.get() == canvasRoot; });
        additionParent.emplace_back(canvasRoot);
    } else {
        widget->transform()->SetParent(TopAvailableParent(), false);
    }
    if (firstChild)
        widget->transform()->SetAsFirstSibling();
    else
        widget->transform()->SetAsLastSibling();

    // Init comes after parenting, so it can rely on the widget's place in the hierarchy, and
    // before Show, so it can set up what is about to be seen.
    widget->Init();
    if (!keep) return nullptr;
    widget->Show(isPlayShowTween);
    if (!keep) return nullptr;
    // Listed only after Show has returned: hooks that run during Init or Show still see the old
    // stack, and a widget destroyed by them is never recorded.
    m_stack.insert(m_stack.begin(), keep);
    return widget;
}

Widget* WidgetManager::Push(WidgetName compositieId, WidgetName id, bool isPlayHideTween, bool lastActive,
                            bool lastInteractive, bool firstChild, bool isPlayShowTween) {
    // An id with a database row of its own is a panel, not a tab, and is pushed directly even when
    // a composite is named.
    if (compositieId == WidgetName::None || GetWidgetData(id))
        return Push(id, isPlayHideTween, lastActive, lastInteractive, firstChild, isPlayShowTween);
    // If the composite is already on top this returns it unchanged, and only the tab switch below
    // has an effect.
    Widget* widget = Push(compositieId, isPlayHideTween, lastActive, lastInteractive, firstChild, isPlayShowTween);
    if (!widget) return nullptr;
    auto* composite = dynamic_cast<CompositieWidget*>(widget);
    if (!composite) {
        engine::Log::Error("<color=red>Widget is not a tabbed composite:</color> " + ToString(compositieId) +
                               ", cannot open its tab " + ToString(id),
                           gameObject());
        // The panel has been pushed by now, so it is returned although no tab could be opened.
        return widget;
    }
    composite->ChangeToWidget(id, isPlayHideTween, isPlayShowTween);
    return widget;
}

Widget* WidgetManager::Push(const WidgetPushData* data) { return data ? data->Push() : nullptr; }

Widget* WidgetManager::SetPushOver(WidgetName id, bool lastActive, bool lastInteractive, bool firstChild) {
    return Push(id, false, lastActive, lastInteractive, firstChild, false);
}

Widget* WidgetManager::PushWidgets(const std::vector<WidgetName>& ids) {
    return PushWidgets(true, false, false, true, ids);
}

Widget* WidgetManager::PushWidgets(bool lastActive, bool isPlayShowTween, const std::vector<WidgetName>& ids) {
    return PushWidgets(lastActive, false, false, isPlayShowTween, ids);
}

Widget* WidgetManager::PushWidgets(bool lastActive, bool lastInteractive, bool firstChild, bool isPlayShowTween,
                                   const std::vector<WidgetName>& ids) {
    // Stays null for an empty list. Otherwise the result is that of the last push alone, so null
    // does not mean that the earlier ones failed.
    Widget* last = nullptr;
    for (size_t i = 0; i < ids.size(); ++i) {
        // With three ids and isPlayShowTween true, the pushes get true, true, false.
        bool show = i + 1 < ids.size() ? isPlayShowTween : false;
        last = Push(ids[i], false, lastActive, lastInteractive, firstChild, show);
    }
    return last;
}

void WidgetManager::PushWidgets(const std::vector<WidgetPushData>& records) {
    // A copy: a push may run code that changes the caller's list.
    const std::vector<WidgetPushData> copy = records;
    for (const WidgetPushData& record : copy) record.Push();
}

// ---- pop ----

void WidgetManager::Pop(bool isPlayShowTween) {
    if (debugLog)
        engine::Log::Info(std::string("Pop ") + engine::FlagText(isPlayShowTween) + " -> Time " + Now(), gameObject());
    ClearNullItems();
    if (m_stack.empty()) {
        engine::Log::Info("<color=red>There is no more Widget in stack:</color> -> " + Now());
        return;
    }
    // Taken from the front after the clean-up above, so the entry is a live widget.
    PopEntry(m_stack.front().get(), isPlayShowTween, true);
}

void WidgetManager::Pop(WidgetName id, bool isPlayShowTween) {
    if (debugLog)
        engine::Log::Error("Pop " + ToString(id) + " -> " + engine::FlagText(isPlayShowTween) + " -> Time " + Now(),
                           gameObject());
    ClearNullItems();
    if (m_stack.empty()) {
        engine::Log::Info("<color=red>There is no more item in stack:</color>");
        return;
    }
    Widget* top = m_stack.front().get();
    // Only a pop of the top brings back the panel below; GetWidget finds the topmost match when
    // the id is elsewhere on the stack.
    if (top->Id() == id) {
        PopEntry(top, isPlayShowTween, true);
    } else if (Widget* below = GetWidget(id)) {
        // Not on top: only that widget leaves; the ones above and below stay as they are.
        PopEntry(below, isPlayShowTween, false);
    } else {
        engine::Log::Info("<color=red>There is no Active Widget by this Id:</color> " + ToString(id));
    }
}

// Shared by both pops. The panel below is shown before the leaving one starts to hide, so there is
// no moment with neither on screen.
void WidgetManager::PopEntry(Widget* widget, bool isPlayShowTween, bool reShowBelow) {
    engine::Ref<Widget> leaving(widget);
    if (reShowBelow && m_stack.size() >= 2 && m_stack.front().get() == widget) {
        if (Widget* below = m_stack[1].get()) {
            // Only a dialog below may animate. After Pop(true) over a plain panel, that panel
            // takes its shown look at once.
            below->Show(isPlayShowTween && below->IsDialogWidget());
            SetInteractable(below, true);
        }
    }
    if (!leaving) return;
    // The hide always animates; isPlayShowTween concerns only the panel below.
    leaving->Hide(true);
    if (leaving && !leaving->IsPoolOnLoad()) {
        if (UITween* tween = leaving->UITweens()) {
            // Gone when its hide animation ends.
            engine::Ref<WidgetManager> manager(this);
            // Must come after Hide, which puts its own callback on the same tween: that one would
            // only switch the object off, this one destroys it. The captured Refs cover a manager
            // or widget that is gone by the time the tween ends.
            tween->OverCallBack = [manager, leaving] {
                if (!leaving) return;
                if (manager) manager->ForgetInstance(leaving.get());
                leaving->DestroyWidget();
            };
            _UITween = tween;
        } else {
            // No tween means no end to wait for, so the instance goes now.
            ForgetInstance(leaving.get());
            leaving->DestroyWidget();
        }
    }
    // Off the stack at once, though its hide may still be playing; during that time it no longer
    // counts as the top.
    RemoveFromStack(widget);
}

void WidgetManager::PopAllWidgets() {
    ClearNullItems();
    while (!m_stack.empty()) {
        size_t before = m_stack.size();
        Pop(false);
        ClearNullItems();
        // With 3 widgets a pop should leave 2; if a hook pushes one more the count is 3 again, and
        // the loop ends here.
        if (m_stack.size() >= before) {
            // Something pushed again while we popped: stop rather than loop for ever.
            engine::Log::Error("PopAllWidgets: the stack did not shrink, stopped with " +
                                   std::to_string(m_stack.size()) + " widgets",
                               gameObject());
            return;
        }
    }
}

// Removes a widget without animation. Unlike Pop, it does not show the panel below or make it
// clickable again, even when the widget was on top.
void WidgetManager::SetPopOver(WidgetName id) {
    ClearNullItems();
    if (m_stack.empty()) {
        engine::Log::Info("<color=red>There is no more item in stack:</color>");
        return;
    }
    Widget* widget = GetWidget(id);
    if (!widget) {
        engine::Log::Info("<color=red>There is no Active Widget by this Id:</color> " + ToString(id));
        return;
    }
    engine::Ref<Widget> leaving(widget);
    widget->Hide(false);
    if (leaving && !leaving->IsPoolOnLoad()) {
        ForgetInstance(leaving.get());
        leaving->DestroyWidget();
    }
    RemoveFromStack(widget);
}

// Destroys the instances without calling Hide, so no OnHide fires and no tween plays. It goes
// through m_pooledWidgets rather than the stack, which also reaches pooled panels that are hidden
// at the moment.
void WidgetManager::UnWindStack() {
    const std::vector<engine::Ref<Widget>> instances = m_pooledWidgets;
    for (const auto& entry : instances)
        if (Widget* w = entry.get(); w && w->IsAlive()) w->DestroyWidget();
    m_pooledWidgets.clear();
    m_stack.clear();
}

// ---- queries ----

Widget* WidgetManager::GetTopWidget() const { return m_stack.empty() ? nullptr : m_stack.front().get(); }

// Index 0 is the top, and higher indices lie deeper.
Widget* WidgetManager::GetWidget(int index) const {
    if (index < 0 || index >= nowStackSize()) return nullptr;
    return m_stack[static_cast<size_t>(index)].get();
}

// Searches from the top down, so of two instances with one id the upper is returned. Tabs inside a
// composite are not looked at.
Widget* WidgetManager::GetWidget(WidgetName name) const {
    for (const auto& entry : m_stack)
        if (Widget* w = entry.get(); w && w->IsAlive() && w->Id() == name) return w;
    return nullptr;
}

bool WidgetManager::CheckWidget(WidgetName id) const { return GetWidget(id) != nullptr; }

bool WidgetManager::CheckTopWidget(WidgetName id) const {
    Widget* top = GetTopWidget();
    if (!top || !top->IsAlive()) return false;
    if (top->Id() == id) return true;
    // With no current tab the optional is empty and compares unequal to every id.
    if (auto* composite = dynamic_cast<CompositieWidget*>(top)) return composite->CurrentTabId() == id;
    return false;
}

void WidgetManager::UpdateWidget(WidgetName name) {
    if (Widget* w = GetWidget(name)) w->UpdateWidget();
}

// Only a missing database is logged. An id without a row gives a silent null, which the composite
// push relies on to recognise a tab. The pointer goes into the row list and lasts until that list
// changes.
const WidgetData* WidgetManager::GetWidgetData(WidgetName id) {
    WidgetDatabase* database = Database();
    if (!database) {
        engine::Log::Error("<color=red>Can't find the template of the target widget:</color> " + ToString(id),
                           gameObject());
        return nullptr;
    }
    for (const WidgetData& row : database->GetDatabase())
        if (row.Id == id) return &row;
    return nullptr;
}

// Loads the template only; no instance is made and the stack does not change.
void WidgetManager::ResourceLoad(WidgetName id) {
    const WidgetData* row = GetWidgetData(id);
    if (row && !row->perfabPath.empty()) engine::Resources::Load<engine::Template>(row->perfabPath);
}

void WidgetManager::ClearNullItems() {
    ExtensityMethod::ClearNullItem(m_stack);
    ExtensityMethod::ClearNullItem(m_pooledWidgets);
}

// ---- private ----

Widget* WidgetManager::GetPooledWidget(WidgetName name) const {
    // Covers hidden instances as well as those on the stack.
    for (const auto& entry : m_pooledWidgets)
        if (Widget* w = entry.get(); w && w->IsAlive() && w->Id() == name) return w;
    return nullptr;
}

engine::Transform* WidgetManager::TopAvailableParent() {
    ExtensityMethod::ClearNullItem(additionParent);
    // Newest canvas root first, passing over those that are inactive, as a widget placed there
    // would not be seen. With none left, the scene's own parent is used.
    for (auto it = additionParent.rbegin(); it != additionParent.rend(); ++it)
        if (engine::Behaviour* scaler = it->get(); scaler->gameObject()->activeInHierarchy())
            return scaler->transform();
    return m_parent.get();
}

WidgetDatabase* WidgetManager::Database() {
    // Loaded on first use and kept; a failed load is tried again on the next call.
    if (!m_database) m_database = engine::Resources::LoadData<WidgetDatabase>("WidgetDatabase");
    return m_database ? &m_database->value() : nullptr;
}

// Each failure is logged and gives null, and nothing is recorded until the widget has been found
// on the instance.
Widget* WidgetManager::CreateWidget(WidgetName id, const WidgetData* row) {
    if (!row) {
        engine::Log::Error("<color=red>Can't find the template of the target widget:</color> " + ToString(id),
                           gameObject());
        return nullptr;
    }
    auto* prefab = row->perfabPath.empty() ? nullptr : engine::Resources::Load<engine::Template>(row->perfabPath);
    if (!prefab) {
        engine::Log::Error("<color=red>Can't find the template of the target widget:</color> " + ToString(id) +
                               " at '" + row->perfabPath + "'",
                           gameObject());
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab);
    if (!go) {
        engine::Log::Error("<color=red>Can't instantiate the target widget:</color> " + ToString(id), gameObject());
        return nullptr;
    }
    Widget* widget = go->GetComponent<Widget>();
    if (!widget) {
        engine::Log::Error("<color=red>The template has no widget on its root:</color> " + ToString(id) + " at '" +
                               row->perfabPath + "'",
                           gameObject());
        // Switched off before Destroy, so the rejected object is already inactive when it is
        // handed over.
        go->SetActive(false);
        engine::Destroy(go);
        return nullptr;
    }
    widget->SetIsPoolOnLoad(row->PoolOnLoad);
    widget->SetIsDialogWidget(row->dialogWidget);
    // Replaces the id stored in the template, because lookups on the stack and among the instances
    // go by this one.
    widget->SetId(id);
    m_pooledWidgets.emplace_back(widget);
    return widget;
}

void WidgetManager::RemoveFromStack(const Widget* widget) {
    // Erases every entry of this widget and does nothing if there is none. The pointer is only
    // compared, not followed.
    std::erase_if(m_stack, [widget](const engine::Ref<Widget>& w) { return w.get() == widget; });
}

void WidgetManager::ForgetInstance(const Widget* widget) {
    // Takes the instance out of the reuse list, so GetPooledWidget cannot return it once its
    // destruction has been ordered.
    std::erase_if(m_pooledWidgets, [widget](const engine::Ref<Widget>& w) { return w.get() == widget; });
}

void WidgetManager::Awake() {
    wSingleton<WidgetManager>::Awake();
    // A second manager stops here and sets up neither parent nor stack.
    if (IsDuplicate()) return;
    // A parent already assigned, for instance through the reflected field, is kept and the tag is
    // not searched.
    if (!m_parent) {
        engine::GameObject* parent = engine::GameObject::FindWithTag("Parent");
        if (!parent) {
            engine::Log::Error("<color=red>Create new tag Parent & assign it to Canvas(parent):</color>", gameObject());
            // Without a parent the rest is skipped too, so no templates are prepared.
            return;
        }
        m_parent = parent->transform();
    }
    if (!m_stack.empty())
        engine::Log::Error("m_stack is dirty while <color=red>Create new m_stack:</color> -> " +
                               std::to_string(engine::Time::time()),
                           gameObject());
    m_stack.clear();
    // Panels that open by themselves (the day's bonus) are built now, while the scene loads,
    // not in the frame they open.
    m_prepared.clear();
    // Checks that the file resolves before asking for it, so a project without a database just
    // skips the preparation.
    WidgetDatabase* database = engine::Resources::Resolve("WidgetDatabase", {".json"}).empty() ? nullptr : Database();
    if (database)
        for (const WidgetData& row : database->GetDatabase()) {
            // A missing template is told when the panel is asked for, as before.
            if (row.PoolOnLoad || row.perfabPath.empty() ||
                engine::Resources::Resolve(row.perfabPath, {".json"}).empty())
                continue;
            // Reached only for rows that are not pooled and whose template file resolves.
            // m_prepared keeps a hold on each prepared template.
            if (auto* prefab = engine::Resources::Load<engine::Template>(row.perfabPath)) {
                prefab->Prepare();
                m_prepared.emplace_back(prefab);
            }
        }
}

void WidgetManager::Reflect(engine::TypeInfo<WidgetManager>& t) {
    // The stack and the instance list are not registered; they exist only at run time.
    t.field("debugLog", &WidgetManager::debugLog)
        .field("m_parent", &WidgetManager::m_parent)
        .method("PopAllWidgets", &WidgetManager::PopAllWidgets)
        .method("UnWindStack", &WidgetManager::UnWindStack)
        .method("ClearNullItems", &WidgetManager::ClearNullItems)
        .method("Pop", static_cast<void (WidgetManager::*)(bool)>(&WidgetManager::Pop));
}

}  // namespace Tolvane::Widget
