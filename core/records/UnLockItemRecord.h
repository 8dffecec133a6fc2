#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"
#include "core/records/ItemTypeRecord.h"
#include "core/records/UnlockTypeRecord.h"

// Price and stock of anything that can be unlocked.
class UnLockItemRecord : public DataRecord, public IRecordPropertyInfo {
    RECORD_TYPE(UnLockItemRecord, "UnLockItem")

    RECORD_FIELD(int, goodCount)  // remaining stock, -1 unlimited
    RECORD_FIELD(int, coin)  // price in coins
    RECORD_FIELD(std::string, firstPurchaseIcon)  // icon when the record's own is empty
    RECORD_FIELD(std::string, info, override)  // info when the record's own is empty
    RECORD_REFERENCE(UnlockTypeRecord, unlockType)  // allowed ways of unlocking
    RECORD_REFERENCE(ItemTypeRecord, itemType)  // kind of the thing

private:
    friend struct RecordFieldAccess;
    template <class V>
    void VisitFields(V& v) {
        v("goodCount", goodCount_);
        v("coin", coin_);
        v("firstPurchaseIcon", firstPurchaseIcon_);
        v("info", info_);
        v("unlockType", unlockType_);
        v("itemType", itemType_);
    }

    int goodCount_ = 0;
    int coin_ = 0;
    std::string firstPurchaseIcon_;
    std::string info_;
    std::shared_ptr<UnlockTypeRecord> unlockType_;
    std::shared_ptr<ItemTypeRecord> itemType_;
};
