#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/widgets/WidgetPushData.h"

namespace engine {
class Button;
}

// Closes every open widget while remembering them, and opens them again on the next press (or
// from the back button). The cache outlives scene loads.
class WidgetPopAndCacheButton : public engine::Behaviour {
public:
    // Bottom of the stack first, so pushing it in order rebuilds the stack.
    static inline std::vector<Tolvane::Widget::WidgetPushData> cacheWidgets;
    engine::Ref<engine::Button> button;

    void OnButtonClick();
    static int cacheWidgetCount() { return static_cast<int>(cacheWidgets.size()); }
    static void CacheWidgets();
    // True when the cache holds records and the stack is empty; with pushCache the cache is
    // pushed back whatever the answer.
    static bool CheckPushCacheWidgets(bool pushCache = false);
    static void PushCacheWidgets();

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeInfo<WidgetPopAndCacheButton>& t);
};
