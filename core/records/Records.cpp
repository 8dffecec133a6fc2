/*
 * Expands the loading macro for nine record types and gives the text of an unlock-type key.
 */
#include "core/records/Records.h"

#include "core/records/RecordFields.h"

RECORD_LOADING(UserDataRecord)
RECORD_LOADING(CarRecord)
RECORD_LOADING(ItemRecord)
RECORD_LOADING(LevelDataRecord)
RECORD_LOADING(SceneDataRecord)
RECORD_LOADING(StuntRecord)
RECORD_LOADING(UnLockItemRecord)
RECORD_LOADING(UnlockTypeRecord)
RECORD_LOADING(ItemTypeRecord)

const char* ToString(UnlockTypeRecordKeys key) {
    switch (key) {
        case UnlockTypeRecordKeys::Coin: return "Coin";
        case UnlockTypeRecordKeys::WatchAd: return "WatchAd";
        case UnlockTypeRecordKeys::CoinAndAd: return "CoinAndAd";
        case UnlockTypeRecordKeys::Gift: return "Gift";
    }
    // Reached by a number without an enumerator, such as 1 or 3, since the values have gaps.
    return "";
}
