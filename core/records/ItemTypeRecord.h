#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordProperties.h"

// A kind of unlockable thing ("Vehicle", "Wheel", "Board", "Paint", "Scene", "GameMode", "Stunt").
class ItemTypeRecord : public DataRecord, public IRecordPropertyTypeName {
    RECORD_TYPE(ItemTypeRecord, "ItemType")

    RECORD_FIELD(std::string, TypeName, override)

private:
    friend struct RecordFieldAccess;
    template <class V>
    void VisitFields(V& v) {
        v("TypeName", TypeName_);
    }

    std::string TypeName_;
};
