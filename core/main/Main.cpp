/*
 * Keeps one live user record with its coins and answers from it across the game. Sington finds or
 * builds the hub, and GetUserData and GetNowLevelData pass a call made on another instance to it.
 * Their cached records are refreshed in place when the preferences' change count has moved.
 * Balance changes meet in Adjust, which clamps and saves; both PayMoeny forms wrap it in a
 * RecordBatch, so a failed commit takes the charge back.
 */
#include "core/main/Main.h"

#include <climits>
#include <cmath>

#include "engine/audio/SoundGroups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

using engine::Log;

ENGINE_COMPONENT(Main)

engine::Ref<Main> Main::_mainSington;

namespace {
const char* const kUserDataKey = "UserData";
const char* const kBuySound = "Buy";
}  // namespace

Main* Main::Sington() {
    Main* main = _mainSington.get();
    // A hub that is set but no longer alive is replaced by a new one whose caches start empty, so
    // its first GetUserData loads the record again.
    if (main && main->IsAlive()) return main;
    engine::GameObject* go = engine::GameObject::Create("Main");
    engine::DontDestroyOnLoad(go);
    _mainSington = nullptr;  // lets the new component's Awake take the place
    main = go->AddComponent<Main>();
    _mainSington = main;
    RecordDataExtensions::InitRecordStore();
    return main;
}

void Main::Awake() {
    Main* current = _mainSington.get();
    if (current && current != this && current->IsAlive()) {
        // A second hub would keep a second user record.
        Log::Warning("Main: another Main is already running; this one is removed", this);
        engine::Destroy(this);
        return;
    }
    _mainSington = this;
    RecordDataExtensions::InitRecordStore();
}

std::shared_ptr<UserDataRecord> Main::GetUserData() {
    Main* hub = Sington();
    if (hub != this) return hub->GetUserData();
    // Read before the load, not after: a write that happens while loading then shows as a
    // difference on the next call and causes a refresh.
    const std::uint64_t changes = engine::Prefs::ChangeCount();
    if (!_userData || _userData->Key().empty())
        RecordDataExtensions::TryGetCustom<UserDataRecord>(kUserDataKey, _userData);
    else if (changes != userDataSeen_)
        RecordDataExtensions::Refresh(*_userData);
    userDataSeen_ = changes;
    return _userData;
}

float Main::animatorSpeed() {
    Main* hub = Sington();
    // Goes to the cached record directly and skips the change-count check of GetUserData. A speed
    // saved through another copy is therefore seen only after something has called GetUserData.
    if (!hub->_userData) hub->GetUserData();
    float speed = hub->_userData->animatorSpeed();
    // NaN already fails the comparison with 0; isfinite is there to turn away infinity.
    if (speed > 0 && std::isfinite(speed)) return speed;
    // Stunt timings divide by this factor. Read every frame, so said once per hub.
    if (!hub->speedReported_) {
        hub->speedReported_ = true;
        Log::Error("Main: animatorSpeed " + std::to_string(speed) + " is not a positive number; using 1");
    }
    return 1;
}

std::string Main::GetLevelDataKey(int number) { return "level" + std::to_string(number); }

std::shared_ptr<LevelDataRecord> Main::GetNowLevelData() {
    Main* hub = Sington();
    if (hub != this) return hub->GetNowLevelData();
    // The user record is brought up to date first, so a nowlevel saved elsewhere already counts
    // here. When it moves from 7 to 8, the key becomes "level8", no longer matches the cached
    // "level7", and the other branch fetches the new level.
    std::string key = GetLevelDataKey(GetUserData()->nowlevel());
    const std::uint64_t changes = engine::Prefs::ChangeCount();
    if (nowLevel && !nowLevel->Key().empty() && nowLevel->Key() == key) {
        if (changes != nowLevelSeen_) RecordDataExtensions::Refresh(*nowLevel);
    } else {
        RecordDataExtensions::TryGetCustom<LevelDataRecord>(key, nowLevel);
    }
    nowLevelSeen_ = changes;
    return nowLevel;
}

std::shared_ptr<LevelDataRecord> Main::GetLevelData(int number) {
    std::shared_ptr<LevelDataRecord> level;
    RecordDataExtensions::TryGetCustom<LevelDataRecord>(GetLevelDataKey(number), level);
    return level;
}

bool Main::CheckEnoughtMoney(int amount) { return Sington()->GetUserData()->money() >= amount; }

bool Main::CheckEnoughtMoney(const std::shared_ptr<UnLockItemRecord>& item) {
    // HasPrice has to stand first: it stops a null item before coin() is read from it.
    return HasPrice(item, "CheckEnoughtMoney") && CheckEnoughtMoney(item->coin());
}

bool Main::EarnMoney(int amount, bool playSoundEffect) { return Adjust(amount, playSoundEffect, "EarnMoney"); }

bool Main::PayMoeny(int amount, bool playSoundEffect) {
    // Leaving the function without a successful Commit lets the destructor roll the charge back.
    RecordBatch payment;
    // Widened before the minus sign, because the negative of INT_MIN does not fit an int. Adjust
    // gets false for the sound, which waits until the commit has succeeded.
    if (!Adjust(-static_cast<std::int64_t>(amount), false, "PayMoeny") || !payment.Commit()) return false;
    if (playSoundEffect) engine::SoundGroups::Play(kBuySound);
    return true;
}

bool Main::AdjustMoney(int offset, bool playSoundEffect) { return Adjust(offset, playSoundEffect, "AdjustMoney"); }

bool Main::PayMoeny(const std::shared_ptr<UnLockItemRecord>& item, bool playSoundEffect) {
    if (!HasPrice(item, "PayMoeny")) return false;
    RecordBatch batch;
    bool landed = Adjust(-static_cast<std::int64_t>(item->coin()), false, "PayMoeny");
    if (landed) {
        // Inside the same batch as the charge, so a commit that fails gives back both the coins
        // and the stock count.
        SellUnlockItems(item);
        landed = batch.Commit();
    }
    if (!landed) {
        Log::Error("Main.PayMoeny: paying for " + item->Key() + " could not be saved; nothing was charged or sold");
        return false;
    }
    if (playSoundEffect) engine::SoundGroups::Play(kBuySound);
    return true;
}

bool Main::Adjust(std::int64_t offset, bool playSoundEffect, const char* operation) {
    auto user = Sington()->GetUserData();
    if (user->Key().empty()) {
        // Saving would land under "_money", apart from the real balance.
        Log::Error(std::string("Main.") + operation + ": there is no user record; the balance is not changed");
        return false;
    }
    // Summed in 64 bits so the range test sees the true result: 2147483000 + 1000 is 2147484000,
    // above INT_MAX, and is held at 2147483647 instead of wrapping to a negative balance.
    std::int64_t target = static_cast<std::int64_t>(user->money()) + offset;
    if (target > INT_MAX || target < INT_MIN) {
        Log::Warning(std::string("Main.") + operation + ": balance out of range; held at the limit");
        target = target > INT_MAX ? INT_MAX : INT_MIN;
    }
    // An unchanged balance counts as success without a write; a failed save leaves the old balance
    // and plays no sound.
    if (!user->set_money(static_cast<int>(target))) return false;
    if (playSoundEffect) engine::SoundGroups::Play(kBuySound);
    return true;
}

void Main::SellUnlockItems(const std::shared_ptr<UnLockItemRecord>& item) {
    if (!item) {
        Log::Error("Main.SellUnlockItems: the unlock item is none");
        return;
    }
    if (item->Key().empty()) {
        Log::Error("Main.SellUnlockItems: the unlock item has no key; its stock is not changed");
        return;
    }
    int count = item->goodCount();
    // -1 marks unlimited stock and must be tested before the sold-out check below, which would
    // catch it too. A count of 3 is saved as 2.
    if (count == -1) return;
    if (count <= 0) {
        Log::Warning(item->Key() + " --> Good have been sell out. Shouldn't be sell again");
        return;
    }
    item->set_goodCount(count - 1);
}

bool Main::CheckUnlockItemsAvailable(const std::shared_ptr<UnLockItemRecord>& item) {
    if (!item) {
        Log::Error("Main.CheckUnlockItemsAvailable: the unlock item is none");
        return false;
    }
    return item->goodCount() != 0;
}

bool Main::HasPrice(const std::shared_ptr<UnLockItemRecord>& item, const char* operation) {
    if (!item) {
        Log::Error(std::string("Main.") + operation + ": the unlock item is none");
        return false;
    }
    if (item->Key().empty()) {
        // An unbound item's price is not the game's price.
        Log::Error(std::string("Main.") + operation + ": the unlock item has no key; its price is unknown");
        return false;
    }
    return true;
}
