/*
 * Declares a panel with a visibility flag and optional tweens, reachable through one static
 * reference that Start fills in.
 */
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/tween/WidgetUITween.h"

// The garage's level panel: shown by Play, hidden by back.
class LevelAndScenePanelControl : public engine::Behaviour {
public:
    bool isShow = false;
    std::vector<engine::Ref<Tolvane::Widget::UITween>> uitween;

    static LevelAndScenePanelControl* instance() { return _instance.get(); }

    void Start() override;
    void Show();
    void Hide();

    static void Reflect(engine::TypeInfo<LevelAndScenePanelControl>& t);

private:
    // Set in Start, so a panel that starts later replaces an earlier one.
    static inline engine::Ref<LevelAndScenePanelControl> _instance;
};
