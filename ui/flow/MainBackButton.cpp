/*
 * Turns a back press, from the button or the Escape key, into closing one layer or changing scene.
 * OnBackClick drops presses that come too soon, tries CloseScreenPanel, and otherwise hands over
 * to the static OnBackAction, which takes the first layer it finds open. NeedBackButton tests the
 * same conditions as OnBackAction, so that Update can hide the button when that would have nothing
 * to do.
 */
#include "ui/flow/MainBackButton.h"

#include <cmath>

#include "core/bus/NotificationCenter.h"
#include "core/flow/ChangeScene.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "ui/levels/LevelAndScenePanelControl.h"
#include "ui/widgets/WidgetManager.h"
#include "ui/widgets/WidgetPopAndCacheButton.h"

using namespace engine;
using Tolvane::Widget::WidgetManager;

namespace {

WidgetManager* Stack() { return WidgetManager::Instance(); }

int StackSize() {
    WidgetManager* m = Stack();
    return m ? m->nowStackSize() : 0;
}

bool PanelShown() {
    LevelAndScenePanelControl* panel = LevelAndScenePanelControl::instance();
    return panel && panel->IsAlive() && panel->isShow;
}

}  // namespace

void MainBackButton::Awake() {
    if (!backButton) backButton = GetComponent<Button>();
}

void MainBackButton::Start() {
    // A negative time means no press yet, so the first press is accepted whatever the clock says.
    lastClickTime = -1;
    if (backButton) listener_ = backButton->onClick.AddListener([this] { OnBackClick(); });
}

void MainBackButton::OnDestroy() {
    if (backButton && listener_ >= 0) backButton->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void MainBackButton::OnBackClick() {
    float now = static_cast<float>(Time::realtimeSinceStartup());
    // With an interval of 1, presses at 10.0 and 10.6 give one action; the ignored press does not
    // move lastClickTime, so one at 11.1 counts again.
    if (lastClickTime >= 0 && now - lastClickTime < clickMinInterval) {
        Log::Error("Ignore Double Click", this);
        return;
    }
    lastClickTime = now;
    if (CloseScreenPanel()) {
        if (NotificationCenter* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(this, "SetAllUnchoosed");
        return;
    }
    OnBackAction(this, backSceneName);
}

// Gives way while any layer that OnBackAction would close is still open, so a panel is closed only
// after those.
bool MainBackButton::CloseScreenPanel() {
    if (screenPanels.empty() || StackSize() > 0 || PanelShown() || WidgetPopAndCacheButton::CheckPushCacheWidgets(false))
        return false;
    for (const auto& panel : screenPanels) {
        // Shown: active and not scaled down to nothing by its closing tween.
        if (!panel || !panel->activeInHierarchy() || std::fabs(panel->transform()->localScale().x) < 0.01f) continue;
        // The press is used up even if nothing on the panel answers "Close".
        panel->SendMessage("Close", {}, SendMessageOptions::DontRequireReceiver);
        return true;
    }
    return false;
}

bool MainBackButton::OnBackAction(Component* aSender, const std::string& backSceneName) {
    bool acted = true;
    // Put-aside widgets come first only while the stack is empty; with 2 widgets on the stack, the
    // top one is popped instead.
    if (WidgetPopAndCacheButton::CheckPushCacheWidgets(false) && StackSize() == 0) {
        WidgetPopAndCacheButton::PushCacheWidgets();
    } else if (StackSize() > 0) {
        // A size above 0 means the manager exists, because StackSize gives 0 without one.
        Stack()->Pop(true);
    } else if (PanelShown()) {
        LevelAndScenePanelControl::instance()->Hide();
    } else if (!backSceneName.empty()) {
        ChangeScene::StartChange(backSceneName, 2);
    } else {
        acted = false;
    }
    if (NotificationCenter* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(aSender, "SetAllUnchoosed");
    return acted;
}

bool MainBackButton::NeedBackButton(const std::string& backSceneName) {
    if (WidgetManager* m = Stack()) m->ClearNullItems();
    if (WidgetPopAndCacheButton::CheckPushCacheWidgets(false) && StackSize() == 0) return true;
    if (StackSize() > 0 || PanelShown()) return true;
    return !backSceneName.empty();
}

void MainBackButton::Update() {
    // Comes before the checkifNeedItem test, so the key also works for a button that is never
    // hidden.
    if (backKey && Input::GetKeyDown(KeyCode::Escape)) OnBackClick();
    if (!checkifNeedItem) return;
    bool need = NeedBackButton(backSceneName);
    float scale = need ? 1.f : 0.f;
    // Hidden by a scale of 0 with its object left active, so this Update can go on running and
    // bring the button back.
    transform()->SetLocalScale(Vector3(scale, scale, scale));
    // These objects are shown exactly when the button is not; SetActive is called only on a
    // mismatch, not every frame.
    for (const auto& item : conflitItems)
        if (item && item->activeSelf() == need) item->SetActive(!need);
}

ENGINE_COMPONENT(MainBackButton)
