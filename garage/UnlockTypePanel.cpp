#include "garage/UnlockTypePanel.h"

void UnlockTypePanel::ToggleOjectActive(engine::GameObject* obj, bool flag) {
    if (!obj || !obj->IsAlive()) return;
    if (obj->activeSelf() != flag) obj->SetActive(flag);
}
