#pragma once
// The older item shop: a list of buttons for a vehicle's paints, wheels and side rails, each
// bought with coins or a video, and the new-unlock item pairing a buy action with a video button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/records/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class RewardWatchAdButton;

class ItemBuyButton : public engine::Behaviour {
public:
    enum class ItemType { wheel = 0, paint = 1, board = 2 };
    engine::Ref<engine::Image> paintColor;
    engine::Ref<engine::Image> button;
    engine::Ref<engine::Image> carlock;
    engine::Ref<engine::Text> needmoney;
    std::shared_ptr<ItemRecord> data;
    ItemType type = ItemType::paint;
    int nowLevel = 0;

    // The record's icon, or its unlock item's first-purchase icon when it has none.
    static std::string IconPath(const ItemRecord& item);

    void LoadData(std::shared_ptr<ItemRecord> ndata);
    void OnClick();
    // True when the coins bought it.
    bool BuyYes();
    void WatchBuyOk();
    void ChangeData();
    static void Reflect(engine::TypeInfo<ItemBuyButton>& t);

private:
    void UnlockedLook();
    void LockedLook();
    std::string Price() const;
};

class ItemListCtrl : public engine::Behaviour {
public:
    enum class ItemType { paint = 0, wheel = 1 };
    engine::Ref<engine::RectTransform> plane;
    engine::Ref<engine::GameObject> copyobj;
    std::vector<engine::Ref<engine::GameObject>> list;
    engine::Vector2 startpos;
    engine::Vector2 offectDistance{0, -150};
    bool isScroll = false;
    int NowItemIndex = -1;
    bool isFreash = false;
    std::vector<engine::Ref<ItemBuyButton>> itemlist;
    ItemType itemType = ItemType::paint;

    void CreatList(const std::vector<std::shared_ptr<ItemRecord>>& datas);
    void FreashData(const std::vector<std::shared_ptr<ItemRecord>>& datas);
    void Start() override;
    static void Reflect(engine::TypeInfo<ItemListCtrl>& t);
};

class NewUnlockItem : public engine::Behaviour {
public:
    engine::Ref<RewardWatchAdButton> watchbutton;
    std::function<void()> buyAction;

    void SetwatchadButton(std::function<void()> buyevent, std::function<void()> watchevent);
    void BuyItem();
    void OnWatchVideo(RewardWatchAdButton* target);
    void HideButton() {}
    static void Reflect(engine::TypeInfo<NewUnlockItem>& t);
};

// The debugging screen's older shop: the chosen bus's paints (or wheels, by the list's item type)
// in the list, and a new-unlock item that buys, or unlocks for a video, the first still locked.
class ItemShopTestPanel : public engine::Behaviour {
public:
    engine::Ref<ItemListCtrl> list;
    engine::Ref<NewUnlockItem> newUnlock;

    void Start() override;
    static void Reflect(engine::TypeInfo<ItemShopTestPanel>& t);

private:
    ItemBuyButton* FirstLocked() const;
};

ENGINE_ENUM_NAMES(ItemBuyButton::ItemType, {"wheel", ItemBuyButton::ItemType::wheel},
                  {"paint", ItemBuyButton::ItemType::paint}, {"board", ItemBuyButton::ItemType::board})
ENGINE_ENUM_NAMES(ItemListCtrl::ItemType, {"paint", ItemListCtrl::ItemType::paint},
                  {"wheel", ItemListCtrl::ItemType::wheel})
