/*
 * Holds one vehicle part's data behind generated getters and saving setters. A setter writes to
 * the preferences first and changes the member only when that succeeds, while VisitFields names
 * the same members for RecordFieldAccess.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"
#include "core/records/UnLockItemRecord.h"
#include "engine/core/Color.h"

// One paint, side board or wheel of a vehicle.
class ItemRecord : public DataRecord, public IRecordPropertyIsunlcok, public IRecordPropertyIcon, public IRecordPropertyUnLockItem {
    RECORD_TYPE(ItemRecord, "Item")

    RECORD_FIELD(bool, isunlcok, override)  // owned
    RECORD_FIELD(std::string, resouce)  // resource name part of the model or material
    RECORD_FIELD(std::string, icon, override)
    RECORD_FIELD(engine::Color, paintcolor)
    RECORD_REFERENCE(UnLockItemRecord, unLockItem, override)

private:
    friend struct RecordFieldAccess;
    // Each string equals the name its setter saves under: set_icon on an item keyed "p1" writes
    // "p1_icon".
    template <class V>
    void VisitFields(V& v) {
        v("isunlcok", isunlcok_);
        v("resouce", resouce_);
        v("icon", icon_);
        v("paintcolor", paintcolor_);
        v("unLockItem", unLockItem_);
    }

    bool isunlcok_ = false;
    std::string resouce_;
    std::string icon_;
    engine::Color paintcolor_;
    // The setter refuses none and records without a key, so it cannot clear this reference.
    std::shared_ptr<UnLockItemRecord> unLockItem_;
};
