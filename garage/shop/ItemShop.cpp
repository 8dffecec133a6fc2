/*
 * Fills a list with one button per item record and lets the player unlock or apply the item behind
 * it. A click on an unlocked item posts a change notification; a click on a locked one opens a
 * question that is given the names of the coin and video handlers. Both handlers go through
 * Purchase, passing a function that sets the record's unlock flag, and on success they redraw the
 * button and post the same notification. ItemListCtrl builds its buttons once and later loads new
 * records into them, while the test panel at the end points one offer at the first locked button.
 */
#include "garage/shop/ItemShop.h"

#include <cmath>

#include "core/bus/NotificationCenter.h"
#include "core/main/Main.h"
#include "core/records/CarRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "core/sound/SoundSetting.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "garage/Purchase.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"
#include "services/ads/WatchAdToUnlockItem.h"
#include "ui/dialogs/InfoWindowsCtrl.h"

using namespace engine;

// --- ItemBuyButton ------------------------------------------------------------------------------

std::string ItemBuyButton::IconPath(const ItemRecord& item) {
    // The item's own icon wins; the one from its unlock record is the fallback, and with neither
    // the path is empty.
    if (!item.icon().empty()) return item.icon();
    auto unlock = item.unLockItem();
    return unlock ? unlock->firstPurchaseIcon() : "";
}

// Reads "0" when there is no record or no unlock entry.
std::string ItemBuyButton::Price() const {
    auto unlock = data ? data->unLockItem() : nullptr;
    return std::to_string(unlock ? unlock->coin() : 0);
}

// A null record is still stored: the look stays as it was, but clicks and purchases then do
// nothing.
void ItemBuyButton::LoadData(std::shared_ptr<ItemRecord> ndata) {
    data = std::move(ndata);
    if (!data) return;
    if (data->isunlcok()) UnlockedLook();
    else LockedLook();
}

// Uses data unchecked, as LockedLook does, so callers test it first.
void ItemBuyButton::UnlockedLook() {
    if (paintColor) {
        paintColor->SetColor(data->paintcolor());
        if (type == ItemType::wheel || type == ItemType::board) {
            paintColor->SetSprite(Resources::Load<Sprite>(type == ItemType::wheel ? IconPath(*data) : "Icon/Installed"));
            paintColor->SetNativeSize();
            // White replaces the paint colour set above, so a wheel or board picture is not
            // tinted; a paint button keeps its colour.
            paintColor->SetColor(Color::white());
        }
    }
    if (button) button->SetColor(Color::white());
    if (carlock) carlock->gameObject()->SetActive(false);
}

void ItemBuyButton::LockedLook() {
    const Color c = data->paintcolor();
    // Half strength marks a locked item: a paint of 0.8, 0.4, 0.2 is shown as 0.4, 0.2, 0.1. The
    // paint branch sets alpha to 1, so the swatch is darker but not see-through.
    const Color h{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
    if (paintColor) {
        if (type == ItemType::paint) {
            paintColor->SetColor({h.r, h.g, h.b, 1});
        } else if (type == ItemType::wheel) {
            paintColor->SetSprite(Resources::Load<Sprite>(IconPath(*data)));
            paintColor->SetNativeSize();
        } else {
            // A board keeps the sprite it already has while locked.
            paintColor->SetNativeSize();
        }
    }
    if (button) button->SetColor({0.5f, 0.5f, 0.5f, 1});
    if (carlock) carlock->gameObject()->SetActive(true);
    if (needmoney) needmoney->SetText(Price());
}

void ItemBuyButton::OnClick() {
    SoundSetting::PlaySound("Menu_Click01", 1);
    if (!data) return;
    if (data->isunlcok()) return ChangeData();
    const char* question = type == ItemType::paint   ? "Do you wanna unlock this paint?"
                           : type == ItemType::wheel ? "Do you wanna unlock this tyre?"
                                                     : "Do you wanna unlock this side rail?";
    // The last two arguments match method names registered in Reflect; rename a handler and both
    // places have to follow.
    WatchAdToUnlockItem::AddInfo(gameObject(), question, Price(), "BuyYes", "WatchBuyOk");
}

// True means bought just now. Too few coins open the shop question and give false, as does each
// other result.
bool ItemBuyButton::BuyYes() {
    if (!data) return false;
    // A copy of the pointer, so the unlock function keeps its record alive and still acts on it if
    // LoadData gives the button another one meanwhile.
    auto item = data;
    const auto r = Purchase::ByCoins(item->unLockItem(), item->isunlcok(), [item] { return item->set_isunlcok(true); },
                                     true, item->Key());
    if (r == Purchase::Result::NotEnoughCoins)
        InfoWindowsCtrl::AddInfo(gameObject(), "Not enough cash!\nDo you wanna buy some?", "GoShop", false, "OnClick");
    if (r != Purchase::Result::Bought) return false;
    UnlockedLook();
    ChangeData();
    return true;
}

// The video counterpart of BuyYes: no price is passed, and the purchase sound is played here after
// success.
void ItemBuyButton::WatchBuyOk() {
    if (!data) return;
    auto item = data;
    if (Purchase::ByVideo(item->isunlcok(), [item] { return item->set_isunlcok(true); }, item->Key()) !=
        Purchase::Result::Bought)
        return;
    UnlockedLook();
    ChangeData();
    SoundSetting::PlaySound("Buy");
}

// Posts the button as sender and a name, with no item attached, so a listener has to get the
// record from the button. Types other than paint and wheel count as boards.
void ItemBuyButton::ChangeData() {
    auto* bus = NotificationCenter::DefaultCenter();
    if (!bus) return;
    bus->PostNotification(this, type == ItemType::paint   ? "ChangeColor"
                                : type == ItemType::wheel ? "ChangeWheel"
                                                          : "ChangeBoard");
}

void ItemBuyButton::Reflect(TypeInfo<ItemBuyButton>& t) {
    t.field("paintColor", &ItemBuyButton::paintColor)
        .field("button", &ItemBuyButton::button)
        .field("carlock", &ItemBuyButton::carlock)
        .field("needmoney", &ItemBuyButton::needmoney)
        .field("type", &ItemBuyButton::type)
        .field("nowLevel", &ItemBuyButton::nowLevel)
        .method("OnClick", &ItemBuyButton::OnClick)
        .method("BuyYes", &ItemBuyButton::BuyYes)
        .method("WatchBuyOk", &ItemBuyButton::WatchBuyOk)
        .method("ChangeData", &ItemBuyButton::ChangeData);
}

ENGINE_COMPONENT(ItemBuyButton)

// --- ItemListCtrl -------------------------------------------------------------------------------

void ItemListCtrl::Start() {
    // The template is hidden, which is why CreatList has to activate each copy.
    if (copyobj) copyobj->SetActive(false);
}

void ItemListCtrl::CreatList(const std::vector<std::shared_ptr<ItemRecord>>& datas) {
    // The buttons are built once; later calls load the new records into them.
    if (isFreash) return FreashData(datas);
    Log::Info(std::string("创建列表:") + (itemType == ItemType::paint ? "paint" : "wheel"));
    list.clear();
    itemlist.clear();
    if (!copyobj || !plane) {
        Log::Warning("ItemListCtrl: no button template or plane", this);
        // Leaves isFreash false, so a later call tries to build again.
        return;
    }
    auto* tpl = dynamic_cast<RectTransform*>(copyobj->transform());
    startpos = tpl ? tpl->anchoredPosition() : Vector2{};
    if (isScroll) {
        // The offset may be negative because rows run downwards, hence the absolute value: -150
        // with 6 items gives a height of 900.
        plane->SetSizeDelta({140, std::fabs(offectDistance.y) * static_cast<float>(datas.size())});
        if (auto* image = plane->gameObject()->GetComponent<Image>()) image->SetEnabled(false);
    }
    for (size_t i = 0; i < datas.size(); ++i) {
        GameObject* go = Instantiate(copyobj.get(), plane.get(), true);
        if (!go) continue;
        go->transform()->SetLocalScale({1, 1, 1});
        go->SetActive(true);
        go->name = "ItemListInfo_[" + std::to_string(i) + "]";
        // Counted from the template's place: a start of -40 and an offset of -150 put copy 2 at
        // -340.
        if (auto* rt = dynamic_cast<RectTransform*>(go->transform()))
            rt->SetAnchoredPosition(startpos + offectDistance * static_cast<float>(i));
        // Holds every copy made, while itemlist takes just those with an ItemBuyButton, so the two
        // can differ in length.
        list.push_back(go);
        if (auto* b = go->GetComponent<ItemBuyButton>()) {
            itemlist.push_back(b);
            b->LoadData(datas[i]);
        }
    }
    isFreash = true;
}

void ItemListCtrl::FreashData(const std::vector<std::shared_ptr<ItemRecord>>& datas) {
    // Call CreatList first: once this is set, CreatList comes here instead of building buttons.
    isFreash = true;
    if (datas.size() > itemlist.size())
        Log::Warning("ItemListCtrl: " + std::to_string(datas.size()) + " items for " + std::to_string(itemlist.size()) +
                         " buttons; the rest are left out",
                     this);
    // Stops at the shorter of the two; with 3 items for 5 buttons the last two are not touched.
    for (size_t i = 0; i < datas.size() && i < itemlist.size(); ++i)
        if (itemlist[i]) itemlist[i]->LoadData(datas[i]);
}

void ItemListCtrl::Reflect(TypeInfo<ItemListCtrl>& t) {
    t.field("plane", &ItemListCtrl::plane)
        .field("copyobj", &ItemListCtrl::copyobj)
        .field("offectDistance", &ItemListCtrl::offectDistance)
        .field("isScroll", &ItemListCtrl::isScroll)
        .field("NowItemIndex", &ItemListCtrl::NowItemIndex)
        .field("itemType", &ItemListCtrl::itemType);
}

ENGINE_COMPONENT(ItemListCtrl)

// --- NewUnlockItem ------------------------------------------------------------------------------

void NewUnlockItem::SetwatchadButton(std::function<void()> buyevent, std::function<void()> watchevent) {
    // Stored before the test below, so buying with coins works without a video button.
    buyAction = std::move(buyevent);
    if (!watchbutton) return;
    Ref<NewUnlockItem> self(this);
    watchbutton->availableActionButton = [self](RewardWatchAdButton* button) {
        if (self) self->OnWatchVideo(button);
    };
    watchbutton->finishWatchAdAction = std::move(watchevent);
}

void NewUnlockItem::BuyItem() {
    if (buyAction) buyAction();
}

void NewUnlockItem::OnWatchVideo(RewardWatchAdButton* target) {
    if (auto* sdk = SDKManager::Instance()) sdk->WatchRewardAd(target);
}

void NewUnlockItem::Reflect(TypeInfo<NewUnlockItem>& t) {
    t.field("watchbutton", &NewUnlockItem::watchbutton)
        .method("BuyItem", &NewUnlockItem::BuyItem)
        .method("HideButton", &NewUnlockItem::HideButton);
}

ENGINE_COMPONENT(NewUnlockItem)

// --- ItemShopTestPanel --------------------------------------------------------------------------

void ItemShopTestPanel::Start() {
    Main* main = Main::Sington();
    const std::string key = main ? main->GetUserData()->nowcar() : "";
    std::shared_ptr<CarRecord> car;
    // The first record found serves as a fallback, and one whose key matches the current car
    // replaces it. With cars A, B, C and key B, car is A, then B, and C leaves it alone.
    for (auto& c : RecordDataExtensions::GetDataList<CarRecord>())
        if (c && (!car || c->Key() == key)) car = c;
    if (!car) {
        Log::Warning("ItemShopTestPanel: no vehicle records", this);
        return;
    }
    // Any type but wheel gets the paint list.
    if (list) list->CreatList(list->itemType == ItemListCtrl::ItemType::wheel ? car->wheel_list : car->paint_list);
    if (!newUnlock) return;
    Ref<ItemShopTestPanel> self(this);
    // The target is looked up when a button is pressed or a video ends, not now, so after each
    // unlock the offer moves to the next locked item. With none left, nothing happens.
    newUnlock->SetwatchadButton(
        [self] {
            if (ItemBuyButton* b = self ? self->FirstLocked() : nullptr) b->BuyYes();
        },
        [self] {
            if (ItemBuyButton* b = self ? self->FirstLocked() : nullptr) b->WatchBuyOk();
        });
}

// Goes in list order and skips buttons without a record; null means no locked item was found. The
// pointer is not owned by the caller.
ItemBuyButton* ItemShopTestPanel::FirstLocked() const {
    if (!list) return nullptr;
    for (const auto& b : list->itemlist)
        if (b && b->data && !b->data->isunlcok()) return b.get();
    return nullptr;
}

void ItemShopTestPanel::Reflect(TypeInfo<ItemShopTestPanel>& t) {
    t.field("list", &ItemShopTestPanel::list).field("newUnlock", &ItemShopTestPanel::newUnlock);
}

ENGINE_COMPONENT(ItemShopTestPanel)
