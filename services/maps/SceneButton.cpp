/*
 * Fills one map button from its record and carries the player's choice or purchase back into the
 * record and user data. LoadData stores the record and FreshDataState draws it, handing the unlock
 * panel a callback that leads to UnlockSuccess. A choice is written to the user data first and
 * then announced on the notification bus, where each button compares itself with the stored scene.
 * Without a record, the refresh, choice and unlock methods return early.
 */
#include "services/maps/SceneButton.h"

#include <algorithm>
#include <cctype>

#include "core/bus/NotificationCenter.h"
#include "core/main/Main.h"
#include "core/records/UserDataRecord.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Button.h"
#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "ui/widgets/WidgetManager.h"

using namespace engine;

namespace {

// Null when there is no Main, so callers test the result before use.
std::shared_ptr<UserDataRecord> User() {
    Main* main = Main::Sington();
    return main ? main->GetUserData() : nullptr;
}

// The record's icon, or its unlock item's first-purchase icon.
std::string IconPath(const SceneDataRecord& record) {
    if (!record.icon().empty()) return record.icon();
    return record.unLockItem() ? record.unLockItem()->firstPurchaseIcon() : std::string();
}

std::string Upper(std::string s) {
    // The unsigned char parameter matters: toupper is undefined for negative char values other
    // than EOF. Bytes are converted one by one.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Switches only the component, while Show below switches its whole game object.
void Enable(Behaviour* b, bool flag) {
    if (b) b->SetEnabled(flag);
}

void Show(Component* c, bool flag) {
    // Calls SetActive only on a real change, so repeated refreshes don't switch the object again.
    if (c && c->gameObject()->activeSelf() != flag) c->gameObject()->SetActive(flag);
}

}  // namespace

void SceneButton::Awake() {
    if (NotificationCenter* bus = NotificationCenter::DefaultCenter()) bus->AddObserver(this, "FreashSceneChoose");
    // The map's own button chooses it.
    if (auto* button = GetComponent<Button>()) {
        Ref<SceneButton> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
}

void SceneButton::LoadData(std::shared_ptr<SceneDataRecord> record) {
    data = std::move(record);
    FreshDataState();
}

void SceneButton::FreshDataState() {
    if (!data) return;
    std::string icon = IconPath(*data);
    // With no icon path the sprite is null, which replaces the picture left from an earlier
    // record.
    Sprite* sprite = icon.empty() ? nullptr : Resources::Load<Sprite>(icon);
    if (view) view->SetSprite(sprite);
    if (viewmask) viewmask->SetSprite(sprite);
    if (needCoin) needCoin->SetText(std::to_string(data->unLockItem() ? data->unLockItem()->coin() : 0));
    std::string name = Upper(data->sceneShowName());
    if (sceneName) sceneName->SetText(name);
    if (sceneName1) sceneName1->SetText(name);
    // The field is typed as a general component, so the cast finds out whether it offers the
    // unlock interface; an unset or different component is skipped.
    if (auto* panel = dynamic_cast<IUnlockPanel*>(unlockPanel.get())) {
        Ref<SceneButton> self(this);
        panel->SetUnlockType(data->unLockItem(), !data->isunlcok(), [self] {
            if (self) self->UnlockSuccess();
        });
    }
    // A locked map shows the mask, sceneName1 and the lock; an open one shows sceneName instead.
    bool open = data->isunlcok();
    Enable(viewmask.get(), !open);
    Enable(sceneName1.get(), !open);
    Enable(sceneName.get(), open);
    Show(lockImage.get(), !open);
}

void SceneButton::FreashSceneChoose() {
    if (!data) return;
    auto user = User();
    bool chosen = user && user->nowScene() == data->Key();
    Show(outLine.get(), chosen);
    // Only the chosen, open map moves the level selection to its page.
    if (chosen && data->isunlcok() && levelSelct) levelSelct->nowPage = mapNumber;
}

void SceneButton::OnClick() {
    if (!data || !data->isunlcok()) return;
    // Must come before the notification, because FreashSceneChoose reads nowScene to decide which
    // outline to show.
    if (auto user = User()) user->set_nowScene(data->Key());
    if (NotificationCenter* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(this, "FreashSceneChoose");
}

void SceneButton::UnlockSuccess() {
    if (!data) return;
    Main::SellUnlockItems(data->unLockItem());
    // Set before FreshDataState, which reads it to draw the map as open and to tell the panel that
    // no unlock is on offer.
    data->set_isunlcok(true);
    if (auto user = User()) user->set_nowScene(data->Key());
    FreshDataState();
    SoundGroups::Play("Buy");
    if (NotificationCenter* bus = NotificationCenter::DefaultCenter()) {
        // The data refresh goes out before the choice, so listeners have reloaded their records
        // when the outlines are updated.
        bus->PostNotification(this, "FreshSceneData");
        bus->PostNotification(this, "FreashSceneChoose");
    }
}

void SceneButton::GoShop() {
    if (auto* stack = Tolvane::Widget::WidgetManager::Instance())
        stack->Push(Tolvane::Widget::WidgetName::ShopPanle, true, false, false, false, true);
}

ENGINE_COMPONENT(SceneButton)
