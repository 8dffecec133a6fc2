/*
 * Decides whether some locked car is within the player's means and keeps the hint's armed state as
 * a stored 0 or 1. The two are independent: OpenHint arms without asking CheckContentCondition, so
 * combining them is left to the caller.
 */
#include "core/main/BuyCarHintRule.h"

#include "core/main/Main.h"
#include "core/records/CarRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/UnLockItemRecord.h"
#include "core/records/UserDataRecord.h"
#include "engine/prefs/Prefs.h"

using namespace engine;

bool BuyCarHintRule::CheckContentCondition() {
    Main* main = Main::Sington();
    auto user = main ? main->GetUserData() : nullptr;
    if (!user) return false;
    for (auto& car : RecordDataExtensions::GetDataList<CarRecord>()) {
        if (!car || car->isunlcok()) continue;
        auto price = car->unLockItem();
        // The first locked car that can be paid for ends the search; a balance equal to the price
        // is enough.
        if (price && price->coin() <= user->money()) return true;
    }
    return false;
}

void BuyCarHintRule::OpenHint() { Prefs::SetInt(BuyHint, 1); }

bool BuyCarHintRule::IsArmed() { return Prefs::GetInt(BuyHint, 0) == 1; }

void BuyCarHintRule::Disarm() { Prefs::SetInt(BuyHint, 0); }
