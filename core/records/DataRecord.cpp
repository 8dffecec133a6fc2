/*
 * Carries the saving and undo side of records. Batches form a stack through g_currentBatch and
 * outer_; a record changed inside one leaves an undo step, and End either runs those steps or
 * hands them to the outer batch.
 */
#include "core/records/DataRecord.h"

#include <algorithm>

using engine::Log;

namespace {
RecordBatch* g_currentBatch = nullptr;
}

DataRecord::~DataRecord() {
    // Undo steps hold a raw pointer to the field; this flag tells them that it is gone.
    if (alive_) *alive_ = false;
}

void DataRecord::ReportSaveFailure(const char* field) const {
    Log::Error(std::string(RecordTypeName()) + " " + key_ + ": saving " + field +
               " failed; the record keeps its previous value");
}

bool DataRecord::SavePoints(const std::vector<engine::Vector3>& points, const char* name) {
    if (RecordStore::Save(FieldKey(name), points)) return true;
    ReportSaveFailure(name);
    return false;
}

RecordBatch::RecordBatch() : outer_(g_currentBatch) { g_currentBatch = this; }

RecordBatch::~RecordBatch() {
    if (active_) Rollback();
}

RecordBatch* RecordBatch::Current() { return g_currentBatch; }

bool RecordBatch::Commit() {
    if (!active_) {
        Log::Error("RecordBatch: Commit on a batch that has already ended");
        return false;
    }
    bool landed = prefs_.Commit();
    End(landed);
    return landed;
}

void RecordBatch::Rollback() {
    if (!active_) return;
    prefs_.Rollback();
    End(false);
}

void RecordBatch::End(bool landed) {
    active_ = false;
    if (g_currentBatch == this) g_currentBatch = outer_;
    if (landed && outer_) {
        // Still undone if the outer batch fails.
        for (auto& undo : undo_) outer_->Remember(std::move(undo));
    } else if (!landed) {
        // Newest first, so the oldest value wins: after 100 to 80 to 50 the steps restore 80, then
        // 100.
        std::for_each(undo_.rbegin(), undo_.rend(), [](auto& undo) { undo(); });
    }
    undo_.clear();
}
