#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/records/Records.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The user-data hub: the one user record of the run, the level records, the coin balance
// and the stock of unlockable goods. A long-lived object "Main", created on first use.
//
// Every coin change goes through this instance's user record (GetUserData() or the money
// operations here), so no second copy of the record can write back an older balance.
class Main : public engine::Behaviour {
public:
    // The instance; creates it (and loads the game data) on first use or after it was destroyed.
    static Main* Sington();

    // The one live user record ("UserData"); fetched again while it is unbound. Never none.
    // Held records are live: after any write to the store (through another copy too) the next
    // call makes them what the store holds, in place.
    std::shared_ptr<UserDataRecord> GetUserData();
    // Speed factor of the stunt animations; 1, with an error logged once, when it is not positive.
    static float animatorSpeed();

    static std::string GetLevelDataKey(int number);  // "level" + number
    // The live record of the user's nowlevel: the same object while it names the same level.
    std::shared_ptr<LevelDataRecord> GetNowLevelData();
    // Not cached; an unbound record (empty key) for a number without a level.
    std::shared_ptr<LevelDataRecord> GetLevelData(int number);

    static bool CheckEnoughtMoney(int amount);
    static bool CheckEnoughtMoney(const std::shared_ptr<UnLockItemRecord>& item);

    // The money operations return true when the new balance is saved (or unchanged), and
    // play "Buy" on request only then. The balance is held at int's limits: a payout past the
    // top leaves it at the top.
    static bool EarnMoney(int amount, bool playSoundEffect);
    static bool PayMoeny(int amount, bool playSoundEffect);
    // Charges the item's price and consumes one of its stock (this copy of the item);
    // both land together or neither does.
    static bool PayMoeny(const std::shared_ptr<UnLockItemRecord>& item, bool playSoundEffect);
    static bool AdjustMoney(int offset, bool playSoundEffect);

    static void SellUnlockItems(const std::shared_ptr<UnLockItemRecord>& item);
    // Stock left: any count but 0 (-1 is unlimited).
    static bool CheckUnlockItemsAvailable(const std::shared_ptr<UnLockItemRecord>& item);

    void Awake() override;

private:
    static bool Adjust(std::int64_t offset, bool playSoundEffect, const char* operation);
    static bool HasPrice(const std::shared_ptr<UnLockItemRecord>& item, const char* operation);

    std::shared_ptr<LevelDataRecord> nowLevel;
    std::shared_ptr<UserDataRecord> _userData;
    // The store's change count when each was last made what the store holds.
    std::uint64_t nowLevelSeen_ = 0;
    std::uint64_t userDataSeen_ = 0;
    bool speedReported_ = false;
    static engine::Ref<Main> _mainSington;
};
