/*
 * Toggles between closing the whole widget stack into a static cache and pushing that cache back.
 * A press on the button picks the direction by whether the cache holds records. Caching pops from
 * the top down and stores records bottom first, so replaying them in order rebuilds the stack.
 */
#include "ui/widgets/WidgetPopAndCacheButton.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/loop/GameLoop.h"
#include "ui/widgets/Widget.h"
#include "ui/widgets/WidgetManager.h"

ENGINE_COMPONENT(WidgetPopAndCacheButton)

using Tolvane::Widget::Widget;
using Tolvane::Widget::WidgetManager;
using Tolvane::Widget::WidgetName;
using Tolvane::Widget::WidgetPushData;

namespace {
// A fresh game (and every test) starts with an empty cache.
const int g_WidgetPopAndCacheButtonResetHook =
    engine::GameLoop::AddResetHook([] { WidgetPopAndCacheButton::cacheWidgets.clear(); });
}  // namespace

void WidgetPopAndCacheButton::Awake() {
    if (!button) button = GetComponent<engine::Button>();
}

void WidgetPopAndCacheButton::Start() {
    if (!button) return;
    // The listener holds a Ref, not a bare this, so a click after the component is gone does
    // nothing.
    engine::Ref<WidgetPopAndCacheButton> self(this);
    button->onClick.AddListener([self] {
        if (self) self->OnButtonClick();
    });
}

void WidgetPopAndCacheButton::OnButtonClick() {
    if (!cacheWidgets.empty())
        CheckPushCacheWidgets(true);
    else
        CacheWidgets();
}

void WidgetPopAndCacheButton::CacheWidgets() {
    if (!cacheWidgets.empty())
        engine::Log::Error("Already Cache widgets before, Please push it before cache widgets again");
    WidgetManager* manager = WidgetManager::Instance();
    if (!manager) {
        engine::Log::Error("No WidgetManager in the scene, nothing to cache");
        return;
    }
    // A pop may take the manager down with it; the Ref lets the loop notice and end.
    engine::Ref<WidgetManager> keep(manager);
    manager->ClearNullItems();
    while (keep && manager->nowStackSize() > 0) {
        Widget* top = manager->GetTopWidget();
        Widget* below = manager->GetWidget(1);
        engine::CanvasGroup* belowGroup = below ? below->GetComponent<engine::CanvasGroup>() : nullptr;
        // Read before the pop, while the widget below is still in its covered state. With C over B
        // over A, the records end up as A, B, C, and C's record notes whether B was interactable.
        WidgetPushData record(top->Id(), false, true, belowGroup && belowGroup->interactable,
                              top->transform()->GetSiblingIndex() == 0, true);
        int before = manager->nowStackSize();
        // Each record goes in front: the bottom widget ends up first, ahead of older records.
        cacheWidgets.insert(cacheWidgets.begin(), record);
        manager->Pop(false);
        manager->ClearNullItems();
        // Without this check, a pop that removes nothing would keep the loop adding records
        // forever.
        if (keep && manager->nowStackSize() >= before) {
            engine::Log::Error("CacheWidgets: the stack did not shrink, stopped");
            return;
        }
    }
}

bool WidgetPopAndCacheButton::CheckPushCacheWidgets(bool pushCache) {
    WidgetManager* manager = WidgetManager::Instance();
    // Worked out before the push, which empties the cache and would turn the answer false.
    bool ready = !cacheWidgets.empty() && manager && manager->nowStackSize() == 0;
    if (pushCache) PushCacheWidgets();
    return ready;
}

void WidgetPopAndCacheButton::PushCacheWidgets() {
    WidgetManager* manager = WidgetManager::Instance();
    if (!manager) {
        engine::Log::Error("No WidgetManager in the scene, the cached widgets stay cached");
        return;
    }
    // Emptied first: the pushes may cache again.
    std::vector<WidgetPushData> records;
    // The swap also keeps the list being replayed apart from any records added meanwhile.
    records.swap(cacheWidgets);
    manager->PushWidgets(records);
}

void WidgetPopAndCacheButton::Reflect(engine::TypeInfo<WidgetPopAndCacheButton>& t) {
    t.field("button", &WidgetPopAndCacheButton::button)
        .method("OnButtonClick", &WidgetPopAndCacheButton::OnButtonClick);
}
