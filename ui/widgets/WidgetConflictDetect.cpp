/*
 * Watches the widget stack and gives a set of items one of two looks, available or unavailable.
 * Update asks each frame whether a widget from conflictWidgets is present and applies a look only
 * when the answer changes; Start applies the first one without comparing. The static checks hold
 * the rule itself and can be used without an instance.
 */
#include "ui/widgets/WidgetConflictDetect.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/Registration.h"
#include "ui/widgets/WidgetManager.h"

ENGINE_COMPONENT(WidgetConflictDetect)

using Tolvane::Widget::WidgetManager;
using Tolvane::Widget::WidgetName;

namespace {

// The same rule as the garage's UnlockTypePanel::ToggleOjectActive (which sits above this
// library): only objects whose own state differs are touched; missing ones are skipped.
void ToggleActive(const std::vector<engine::Ref<engine::GameObject>>& items, bool flag) {
    // Switching an object on or off may run code that changes the list, so the loop walks a copy.
    const std::vector<engine::Ref<engine::GameObject>> copy = items;
    for (const auto& item : copy)
        if (engine::GameObject* go = item.get(); go && go->IsAlive() && go->activeSelf() != flag) go->SetActive(flag);
}

}  // namespace

// An empty conflictWidgets list gives true.
bool WidgetConflictDetect::CheckAvailable() const {
    return !CheckWidgetContainInList(conflictWidgets, requireTopWidget);
}

void WidgetConflictDetect::CheckState() {
    stateFlag = CheckAvailable();
    // preStateFlag is the last answer acted on here, so scales and positions are not written again
    // every frame, and changes made to the items by other code last until the next switch.
    if (stateFlag != preStateFlag) {
        preStateFlag = stateFlag;
        SetState(stateFlag);
    }
}

// Applies the stored stateFlag again even if nothing changed; it does not ask the stack, so the
// flag may be as old as the last CheckState.
void WidgetConflictDetect::SetState() {
    preStateFlag = stateFlag;
    SetState(stateFlag);
}

void WidgetConflictDetect::SetState(bool flag) {
    ToggleActive(setActiveItems, flag);
    // Runs second, so an object listed in both lists ends up with the inverse state.
    ToggleActive(setInverseActiveItems, !flag);
    SetScale(flag ? availableStateScale : unAvailableStateScale);
    SetPosition(flag ? availableStatePosition : unAvailableStatePosition);
}

void WidgetConflictDetect::SetScale(const engine::Vector3& scale) {
    for (const auto& item : scaleItems)
        if (item) item->SetLocalScale(scale);
}

void WidgetConflictDetect::SetPosition(const engine::Vector3& anchoredPosition3D) {
    for (const auto& item : positionItems)
        if (item) item->SetAnchoredPosition3D(anchoredPosition3D);
}

bool WidgetConflictDetect::CheckWidgetContainInList(const std::vector<WidgetName>& ids, bool requireTopWidget) {
    for (WidgetName id : ids)
        if (CheckIsTargetWidgetState(id, requireTopWidget)) return true;
    return false;
}

bool WidgetConflictDetect::CheckIsTargetWidgetState(WidgetName id, bool requireTopWidget) {
    WidgetManager* manager = WidgetManager::Instance();
    // Without a manager no widget counts as present, which makes the items available.
    if (!manager) return false;
    // The two modes differ for tabs: the top check also accepts the current tab of a composite,
    // while GetWidget compares only the ids of the stacked widgets themselves.
    return requireTopWidget ? manager->CheckTopWidget(id) : manager->GetWidget(id) != nullptr;
}

// Leaves both flags alone. If the start finds a conflict, preStateFlag is still true by default,
// so the first CheckState applies the unavailable look once more.
void WidgetConflictDetect::Start() { SetState(CheckAvailable()); }

void WidgetConflictDetect::Update() { CheckState(); }

void WidgetConflictDetect::Reflect(engine::TypeInfo<WidgetConflictDetect>& t) {
    t.field("stateFlag", &WidgetConflictDetect::stateFlag)
        .field("preStateFlag", &WidgetConflictDetect::preStateFlag)
        .field("setActiveItems", &WidgetConflictDetect::setActiveItems)
        .field("setInverseActiveItems", &WidgetConflictDetect::setInverseActiveItems)
        .field("scaleItems", &WidgetConflictDetect::scaleItems)
        .field("availableStateScale", &WidgetConflictDetect::availableStateScale)
        .field("unAvailableStateScale", &WidgetConflictDetect::unAvailableStateScale)
        .field("positionItems", &WidgetConflictDetect::positionItems)
        .field("availableStatePosition", &WidgetConflictDetect::availableStatePosition)
        .field("unAvailableStatePosition", &WidgetConflictDetect::unAvailableStatePosition)
        .field("requireTopWidget", &WidgetConflictDetect::requireTopWidget)
        .field("conflictWidgets", &WidgetConflictDetect::conflictWidgets)
        .method("CheckState", &WidgetConflictDetect::CheckState)
        .method("SetState", static_cast<void (WidgetConflictDetect::*)(bool)>(&WidgetConflictDetect::SetState));
}
