/*
 * Opens and closes a panel by playing its assigned tweens or, when the list is empty, by switching
 * its own scale between one and zero.
 */
#include "ui/levels/LevelAndScenePanelControl.h"

#include "engine/core/Registration.h"

using namespace engine;

void LevelAndScenePanelControl::Start() {
    _instance = this;
    // Resets the flag alone; scale and tweens stay as the scene set them.
    isShow = false;
}

void LevelAndScenePanelControl::Show() {
    isShow = true;
    if (uitween.empty()) {
        transform()->SetLocalScale(Vector3::one());
        return;
    }
    // Empty slots in the list are skipped.
    for (auto& t : uitween)
        if (t) t->Show();
}

void LevelAndScenePanelControl::Hide() {
    isShow = false;
    if (uitween.empty()) {
        transform()->SetLocalScale(Vector3::zero());
        return;
    }
    for (auto& t : uitween)
        if (t) t->Hide();
}

void LevelAndScenePanelControl::Reflect(TypeInfo<LevelAndScenePanelControl>& t) {
    t.field("isShow", &LevelAndScenePanelControl::isShow)
        .field("uitween", &LevelAndScenePanelControl::uitween)
        .method("Show", &LevelAndScenePanelControl::Show)
        .method("Hide", &LevelAndScenePanelControl::Hide);
}

ENGINE_COMPONENT(LevelAndScenePanelControl)
