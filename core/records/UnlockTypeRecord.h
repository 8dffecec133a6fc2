#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"

// Words the unlock panel looks for in an unlock-type key (a key offers a way when it contains the word).
enum class UnlockTypeRecordKeys { Coin = 0, WatchAd = 2, CoinAndAd = 4, Gift = 5 };
const char* ToString(UnlockTypeRecordKeys key);

// A way of unlocking ("Coin", "WatchAd", "CoinAndWatchAd", "Gift").
class UnlockTypeRecord : public DataRecord, public IRecordPropertyTypeName {
    RECORD_TYPE(UnlockTypeRecord, "UnlockType")

    RECORD_FIELD(std::string, TypeName, override)

private:
    friend struct RecordFieldAccess;
    template <class V>
    void VisitFields(V& v) {
        v("TypeName", TypeName_);
    }

    std::string TypeName_;
};
