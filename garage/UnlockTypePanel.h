#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/records/Records.h"
#include "engine/canvas/Event.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "services/ads/SDKComponent.h"
#include "services/maps/IUnlockPanel.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

// The unlock panel: unlocks one target (a vehicle, paint, wheel, map or stunt) by the ways its
// unlock item allows, coins or a rewarded video, and calls the owner back on success. While the
// target is locked it shows one button group per way; once unlocked, the masked look.
class UnlockTypePanel : public SDKComponent, public IUnlockPanel {
public:
    using Action = std::function<void()>;

    bool showDubugLog = false;
    std::string analyticsKeyWord;
    int coin = 0;
    engine::Event<> successAdditionAction;
    Action successCallback;
    engine::Ref<engine::GameObject> unlockTypesRoot;
    engine::Ref<engine::GameObject> unlockTypeMaskRoot;
    engine::Ref<engine::Text> coinPriceText;
    engine::Ref<engine::GameObject> coinUnlockRoot, coinUnlockMaskRoot;
    Action coinClickAnalyticsAction, coinSuccessAnalyticsAction;
    engine::Ref<engine::GameObject> watchUnlockRoot, watchUnlockMaskRoot;
    Action watchAdClickAnalyticsAction, watchAdSuccessAnalyticsAction;

    // --- the target ---
    template <class T>
    void SetUnlockData(const std::shared_ptr<T>& record, Action callback) {
        if (!record) return;
        SetUnlockType(record->unLockItem(), !record->isunlcok(), std::move(callback));
    }
    void SetUnlockType(const std::shared_ptr<UnLockItemRecord>& item, bool available, Action callback) override;
    void SetUnlockData(const std::string& unlockTypeKey, bool available, int price, Action callback);
    void SetUnlockType(const std::string& unlockTypeKey, bool available);
    void SetAvailable(bool available);

    // --- the ways, bound to the way buttons ---
    // True when the coins were paid and the target unlocked, saved together.
    bool UnLockByCashBuy();
    void UnLockByWatchAd();
    void OnRewardAdCompleted() override;
    void UnlockSuccess();
    void ShowNoEnoughCoinsDialog();
    void ShowNoAdDialog();
    void GoShop();

    void SetUnlockAnalyticsAction(const std::string& keyword);
    void SetUnlockAnalyticsAction(Action coinClick, Action coinSuccess, Action adClick, Action adSuccess);
    void UpdateCoinPriceText();

    // --- availability of the ways ---
    // A way is offered when the key is empty or contains the way's name.
    static bool UnlockTypeAvailable(const std::string& key, UnlockTypeRecordKeys way);
    static bool UnlockTypeAvailable(const std::shared_ptr<UnlockTypeRecord>& type, UnlockTypeRecordKeys way);
    static bool OnlyUnlockTypeAvailable(const std::string& key, UnlockTypeRecordKeys way);
    static bool OnlyUnlockTypeAvailable(const std::shared_ptr<UnlockTypeRecord>& type, UnlockTypeRecordKeys way);
    static bool CoinUnlockAvailable(const std::string& key) { return UnlockTypeAvailable(key, UnlockTypeRecordKeys::Coin); }
    static bool CoinUnlockAvailable(const std::shared_ptr<UnlockTypeRecord>& t) { return UnlockTypeAvailable(t, UnlockTypeRecordKeys::Coin); }
    static bool WatchUnlockAvailable(const std::string& key) { return UnlockTypeAvailable(key, UnlockTypeRecordKeys::WatchAd); }
    static bool WatchUnlockAvailable(const std::shared_ptr<UnlockTypeRecord>& t) { return UnlockTypeAvailable(t, UnlockTypeRecordKeys::WatchAd); }
    static bool OnlyCoinUnlockAvailable(const std::string& key) { return OnlyUnlockTypeAvailable(key, UnlockTypeRecordKeys::Coin); }
    static bool OnlyCoinUnlockAvailable(const std::shared_ptr<UnlockTypeRecord>& t) { return OnlyUnlockTypeAvailable(t, UnlockTypeRecordKeys::Coin); }
    static bool OnlyWatchUnlockAvailable(const std::string& key) { return OnlyUnlockTypeAvailable(key, UnlockTypeRecordKeys::WatchAd); }
    static bool OnlyWatchUnlockAvailable(const std::shared_ptr<UnlockTypeRecord>& t) { return OnlyUnlockTypeAvailable(t, UnlockTypeRecordKeys::WatchAd); }

    // --- record look-ups: the record's own value, else its unlock item's ---
    template <class T>
    static std::string GetIconPath(const T& record) {
        if (!record.icon().empty()) return record.icon();
        return record.unLockItem() ? record.unLockItem()->firstPurchaseIcon() : std::string();
    }
    template <class T>
    static std::string GetInfo(const T& record) {
        if (!record.info().empty()) return record.info();
        return record.unLockItem() ? record.unLockItem()->info() : std::string();
    }
    static engine::Sprite* GetIcon(const std::string& path);
    template <class T>
    static engine::Sprite* GetIcon(const T& record) {
        return GetIcon(GetIconPath(record));
    }

    // --- small helpers ---
    static void InvokeAction(const Action& action) {
        if (action) action();
    }
    static void InvokeAction(engine::Event<>& event) { event.Invoke(); }
    static std::string GetActionInfo(const Action* action);
    template <class T>
    static void AddList(std::vector<T>& showList, std::vector<T>& hideList, const std::vector<T>& items, bool show) {
        auto& to = show ? showList : hideList;
        to.insert(to.end(), items.begin(), items.end());
    }
    template <class T>
    static void RemoveRanger(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items) std::erase(list, item);
    }

    static void ToggleButtonInteractable(engine::Button* button, bool flag);
    static void ToggleButtonInteractable(const std::vector<engine::Ref<engine::Button>>& buttons, bool flag);

    // Sets the object active or inactive only when its own state differs; a missing or destroyed
    // object is skipped.
    static void ToggleOjectActive(engine::GameObject* obj, bool flag);
    static void ToggleOjectActive(const engine::Ref<engine::GameObject>& obj, bool flag) { ToggleOjectActive(obj.get(), flag); }

    // A component's object.
    template <class C>
        requires std::derived_from<C, engine::Component>
    static void ToggleOjectActive(C* component, bool flag) {
        if (component && component->IsAlive()) ToggleOjectActive(component->gameObject(), flag);
    }

    // Lists and arrays of objects or components, as raw pointers or Refs; a missing list and
    // missing entries are skipped.
    template <class E>
    static void ToggleOjectActive(const std::vector<E>* list, bool flag) {
        if (list) ToggleOjectActive(std::span<const E>(*list), flag);
    }
    template <class E>
    static void ToggleOjectActive(const std::vector<E>& list, bool flag) {
        ToggleOjectActive(std::span<const E>(list), flag);
    }
    template <class E, size_t N>
    static void ToggleOjectActive(const E (&items)[N], bool flag) {
        ToggleOjectActive(std::span<const E>(items), flag);
    }
    template <class E>
    static void ToggleOjectActive(std::span<const E> items, bool flag) {
        // A copy: switching an object runs its hooks, which may change the caller's list.
        const std::vector<E> copy(items.begin(), items.end());
        for (const E& item : copy) ToggleOjectActive(Pointer(item), flag);
    }

    static void Reflect(engine::TypeInfo<UnlockTypePanel>& t);

private:
    // The current target's unlock item (its stock is sold with it) and whether it is still locked.
    std::shared_ptr<UnLockItemRecord> unlockItem_;
    bool available_ = true;

    template <class T>
    static T* Pointer(T* p) {
        return p;
    }
    template <class T>
    static T* Pointer(const engine::Ref<T>& r) {
        return r.get();
    }
};
