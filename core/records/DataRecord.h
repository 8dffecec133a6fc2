#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/records/RecordStore.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

// Base of every game-data record: an item key plus typed fields. Records are plain
// objects, a fresh one on every fetch and for every reference (RecordDataExtensions);
// setters write a changed value to the preferences at once under Key + "_" + field.
// A write that fails leaves the record's value as it was, so setting the same value
// again retries it.
class DataRecord {
public:
    DataRecord() = default;
    explicit DataRecord(std::string key) : key_(std::move(key)) {}
    virtual ~DataRecord();
    // Two records never share state: copy by fetching again.
    DataRecord(const DataRecord&) = delete;
    DataRecord& operator=(const DataRecord&) = delete;

    // Empty when the record is not bound to an item.
    const std::string& Key() const { return key_; }

    // Fills the fields from the item's table (none: keep the zeros), then overlays saved values.
    virtual void LoadFromDict(const std::string& key, const RecordFieldTable* table) = 0;
    // Overlays the values saved under key only.
    virtual void LoadFromSavedData(const std::string& key) = 0;
    void SetNullDataState() { key_.clear(); }

    virtual const char* RecordTypeName() const = 0;
    virtual const char* SchemaName() const = 0;

    std::string FieldKey(const char* field) const { return key_ + "_" + field; }

protected:
    template <class V>
    bool SetField(V& field, const V& value, const char* name);
    // References are compared by identity and stored as the referenced item's key.
    template <class R>
    bool SetReference(std::shared_ptr<R>& field, const std::shared_ptr<R>& value, const char* name);
    // Point lists are saved on request only, without comparing.
    bool SavePoints(const std::vector<engine::Vector3>& points, const char* name);

private:
    friend struct RecordFieldAccess;
    friend class RecordDataExtensions;
    // Makes this (a default-made record of the same type) a deep copy of `from`: references
    // are copied too, never shared. What a fetch does for a record it has built already.
    virtual void CopyFrom(const DataRecord& from) = 0;
    template <class V>
    void RememberForBatch(V& field);
    void ReportSaveFailure(const char* field) const;

    std::string key_;
    // Lets a batch that outlives this record skip restoring it; made by the first change in a batch.
    std::shared_ptr<bool> alive_;
};

// Groups record changes that must land together (a payment and what it buys): the
// preference writes share one transaction, and when it does not commit, the records
// changed inside it take back their previous values too. Nested batches join the outer
// one. Records changed inside should outlive it (those that do not are skipped).
class RecordBatch {
public:
    RecordBatch();
    ~RecordBatch();  // without Commit: rolls back
    RecordBatch(const RecordBatch&) = delete;
    RecordBatch& operator=(const RecordBatch&) = delete;

    bool Commit();
    void Rollback();

    static RecordBatch* Current();

private:
    friend class DataRecord;
    void Remember(std::function<void()> undo) { undo_.push_back(std::move(undo)); }
    void End(bool landed);

    engine::Prefs::Batch prefs_;
    std::vector<std::function<void()>> undo_;
    RecordBatch* outer_ = nullptr;
    bool active_ = true;
};

template <class V>
void DataRecord::RememberForBatch(V& field) {
    if (RecordBatch* batch = RecordBatch::Current()) {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        batch->Remember([alive = alive_, target = &field, old = field]() {
            if (*alive) *target = old;
        });
    }
}

template <class V>
bool DataRecord::SetField(V& field, const V& value, const char* name) {
    if (field == value) return true;
    if (!RecordStore::Save(FieldKey(name), value)) {
        ReportSaveFailure(name);
        return false;
    }
    RememberForBatch(field);
    field = value;
    return true;
}

template <class R>
bool DataRecord::SetReference(std::shared_ptr<R>& field, const std::shared_ptr<R>& value, const char* name) {
    if (!value || value->Key().empty()) {
        engine::Log::Error(std::string(RecordTypeName()) + " " + key_ + ": " + name +
                           " cannot be set to none or to a record without a key; kept");
        return false;
    }
    if (field == value) return true;
    if (!RecordStore::Save(FieldKey(name), value->Key())) {
        ReportSaveFailure(name);
        return false;
    }
    RememberForBatch(field);
    field = value;
    return true;
}

// ---- declaring record types ----

// Scalars by value, everything else by const reference.
template <class T>
using RecordArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// The identity of a record type and its two loading operations (defined with RECORD_LOADING).
#define RECORD_TYPE(Type, Schema)                                                  \
public:                                                                            \
    static constexpr const char* kTypeName = #Type;                                \
    static constexpr const char* kSchema = Schema;                                 \
    using DataRecord::DataRecord;                                                  \
    const char* RecordTypeName() const override { return kTypeName; }              \
    const char* SchemaName() const override { return kSchema; }                    \
    void LoadFromDict(const std::string& key, const RecordFieldTable* table) override; \
    void LoadFromSavedData(const std::string& key) override;                       \
                                                                                   \
private:                                                                           \
    void CopyFrom(const DataRecord& from) override;                                \
                                                                                   \
public:

// In the record's .cpp, after including core/records/RecordFields.h.
#define RECORD_LOADING(Type)                                                             \
    void Type::LoadFromDict(const std::string& key, const RecordFieldTable* table) {     \
        RecordFieldAccess::LoadFromDict(*this, key, table);                              \
    }                                                                                    \
    void Type::LoadFromSavedData(const std::string& key) { RecordFieldAccess::LoadFromSavedData(*this, key); } \
    void Type::CopyFrom(const DataRecord& from) { RecordFieldAccess::Copy(*this, static_cast<const Type&>(from)); }

// Getter name() and saving setter set_name(value) of a field stored in name_.
// Pass `override` when the pair implements a property interface.
#define RECORD_FIELD(Type, name, ...)                                                     \
    RecordArg<Type> name() const __VA_ARGS__ { return name##_; }                          \
    bool set_##name(RecordArg<Type> value) __VA_ARGS__ { return SetField(name##_, value, #name); }

#define RECORD_REFERENCE(Type, name, ...)                                                        \
    const std::shared_ptr<Type>& name() const __VA_ARGS__ { return name##_; }                    \
    bool set_##name(const std::shared_ptr<Type>& value) __VA_ARGS__ {                            \
        return SetReference(name##_, value, #name);                                              \
    }
