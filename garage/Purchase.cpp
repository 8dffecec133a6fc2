/*
 * Sells by coins or by video in one sequence: refuse, open a RecordBatch, take any payment, then
 * let Land run the grant and commit. The refusals come before the batch, so they leave coins and
 * stock untouched.
 */
#include "garage/Purchase.h"

#include "core/main/Main.h"
#include "core/records/Records.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/Log.h"

using namespace engine;

namespace Purchase {

namespace {
Result Land(RecordBatch& batch, const Grant& grant, const std::string& what) {
    if (midPurchaseForTesting) midPurchaseForTesting();
    // An empty grant counts as success. A grant that returns false skips Commit, and either
    // failure rolls the batch back.
    if ((grant && !grant()) || !batch.Commit()) {
        batch.Rollback();
        Log::Error("Purchase: " + what + " could not be saved; nothing was charged or unlocked");
        return Result::NotSaved;
    }
    return Result::Bought;
}
}  // namespace

Result ByCoins(int coins, const std::shared_ptr<UnLockItemRecord>& stock, bool owned, const Grant& grant, bool sound,
               const std::string& what) {
    if (owned) {
        Log::Info("Purchase: " + what + " is owned already; not sold again");
        return Result::Owned;
    }
    if (stock && !Main::CheckUnlockItemsAvailable(stock)) {
        Log::Warning("Purchase: " + what + " is sold out");
        return Result::SoldOut;
    }
    if (coins < 0) {
        // A price below zero would pay the buyer.
        Log::Error("Purchase: " + what + " has the price " + std::to_string(coins) + "; not sold");
        return Result::NoPrice;
    }
    if (!Main::CheckEnoughtMoney(coins)) return Result::NotEnoughCoins;
    // Opened before PayMoeny so that the rollback in Land covers the coins and the stock as well
    // as the grant.
    RecordBatch batch;
    if (!Main::PayMoeny(coins, false)) return Result::NotSaved;
    if (stock) Main::SellUnlockItems(stock);
    const Result r = Land(batch, grant, what);
    // Comes after Land, so a purchase that was rolled back makes no sound.
    if (r == Result::Bought && sound) SoundGroups::Play("Buy");
    return r;
}

Result ByCoins(const std::shared_ptr<UnLockItemRecord>& price, bool owned, const Grant& grant, bool sound,
               const std::string& what) {
    // An owned thing passes without a price, because the other overload answers Owned before it
    // looks at the 0 passed here.
    if (!owned && (!price || price->Key().empty())) {
        Log::Error("Purchase: " + what + " has no price; not sold");
        return Result::NoPrice;
    }
    return ByCoins(price ? price->coin() : 0, price, owned, grant, sound, what);
}

Result ByVideo(bool owned, const Grant& grant, const std::string& what) {
    if (owned) {
        Log::Info("Purchase: " + what + " is owned already");
        return Result::Owned;
    }
    RecordBatch batch;
    return Land(batch, grant, what);
}

}  // namespace Purchase
