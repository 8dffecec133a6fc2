/*
 * Picks the car to drive in one pass over the car keys, remembering both whether the asked key
 * exists and the last owned key seen.
 */
#include "core/records/CarOwnership.h"

#include "core/records/CarRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "engine/core/Log.h"

namespace CarOwnership {

std::string DrivableCar(const std::string& asked) {
    std::string lastOwned;
    bool known = false;
    for (const std::string& key : RecordDataExtensions::GetKeysList<CarRecord>()) {
        // Noted before the ownership test, so a locked car still counts as known.
        known = known || key == asked;
        auto car = RecordDataExtensions::TryGetCustom<CarRecord>(key);
        if (!car || !car->isunlcok()) continue;
        if (key == asked) return asked;
        // Overwritten by each owned car: with A and C owned and B locked, asking for B gives C.
        lastOwned = key;
    }
    // A bus the game does not know is missing, not locked: the level says so itself.
    if (!known) return asked;
    if (lastOwned.empty()) {
        engine::Log::Error("CarOwnership: no bus is owned; '" + asked + "' is driven as asked");
        return asked;
    }
    engine::Log::Warning("CarOwnership: the bus '" + asked + "' is not owned; the level drives '" + lastOwned + "'");
    return lastOwned;
}

}  // namespace CarOwnership
