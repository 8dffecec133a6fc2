#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordStore.h"

// The only way game code reaches the game data: loads the document once per run, lists
// item keys by schema, gives records by key (a fresh object every time, saved values
// over the document's) and finds records in lists. Main thread only.
//
// Each item is built once while the document and the saved values stay as they are: every
// later fetch of it, and every further reference to it, gets a copy of that build, the same
// as building it again would give, as its own object. Builds that met a problem are not kept,
// so each one reports it again.
class RecordDataExtensions {
public:
    RecordDataExtensions() = delete;

    // Loads the document on the first call of the run; a failed load is not retried.
    static void InitRecordStore();
    static const RecordStore::ItemTable& GetDataDictionary();

    // Keys of a schema in document order; empty for an unknown schema or a failed load.
    static std::vector<std::string> GetKeysList(const std::string& schema);
    template <class T>
    static std::vector<std::string> GetKeysList() {
        return GetKeysList(std::string(T::kSchema));
    }
    template <class T>
    static std::vector<std::string> GetKeysList(const std::vector<std::shared_ptr<T>>& list) {
        std::vector<std::string> keys;
        keys.reserve(list.size());
        for (const auto& r : list) keys.push_back(r ? r->Key() : std::string());
        return keys;
    }

    // False, with "Null Item Of Target Key:" + key logged, when the document lacks the item.
    static bool ExistKey(const std::string& key);

    // Builds the record of a key. A missing item gives an unbound record (empty Key,
    // holding what was saved under the key) and false.
    template <class T>
    static bool TryGetCustom(const std::string& key, std::shared_ptr<T>& out) {
        Fetch fetch;
        out = std::make_shared<T>();
        if (const DataRecord* built = fetch.Built(T::kTypeName, key)) {
            static_cast<DataRecord&>(*out).CopyFrom(*built);
            return true;
        }
        bool found = BuildRecord(*out, key);
        if (found && fetch.Clean()) {
            // A copy of its own: the caller may change the plain fields of the one it got.
            auto kept = std::make_shared<T>();
            static_cast<DataRecord&>(*kept).CopyFrom(*out);
            fetch.Keep(T::kTypeName, key, std::move(kept));
        }
        return found;
    }
    // Makes a record that is held for long what a fetch of its key gives now, in place, so every
    // holder sees the last write. False (record unchanged) for an unbound record or a missing item.
    template <class T>
    static bool Refresh(T& record) {
        if (record.Key().empty()) return false;
        std::shared_ptr<T> fresh;
        if (!TryGetCustom<T>(record.Key(), fresh)) return false;
        static_cast<DataRecord&>(record).CopyFrom(*fresh);
        return true;
    }
    // The same, but none for a missing item.
    template <class T>
    static std::shared_ptr<T> TryGetCustom(const std::string& key) {
        std::shared_ptr<T> out;
        return TryGetCustom<T>(key, out) ? out : nullptr;
    }
    // Finds the record with the key in a list; out is the element or none.
    template <class T>
    static bool TryGetCustom(const std::vector<std::shared_ptr<T>>& list, const std::string& key,
                             std::shared_ptr<T>& out) {
        int index = GetElementIndex<T>(list, key);
        out = index >= 0 ? list[static_cast<size_t>(index)] : nullptr;
        return index >= 0;
    }
    template <class T>
    static std::shared_ptr<T> TryGetCustom(const std::vector<std::shared_ptr<T>>& list, const std::string& key) {
        std::shared_ptr<T> out;
        TryGetCustom<T>(list, key, out);
        return out;
    }

    // One record per key, in order; keys without an item are skipped.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetDataList(const std::vector<std::string>& keys) {
        std::vector<std::shared_ptr<T>> list;
        list.reserve(keys.size());
        for (const auto& key : keys)
            if (auto r = TryGetCustom<T>(key)) list.push_back(std::move(r));
        return list;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetDataList(const std::string& schema) {
        return GetDataList<T>(GetKeysList(schema));
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetDataList() {
        return GetDataList<T>(GetKeysList<T>());
    }

    // Index of the first record with the key, or -1. Entries that are none or unbound are
    // logged and skipped; an empty key logs "Data Key is null".
    template <class T>
    static int GetElementIndex(const std::vector<std::shared_ptr<T>>& list, const std::string& key) {
        if (key.empty()) return ReportEmptyKey();
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& r = list[i];
            if (!r || r->Key().empty()) {
                ReportNullEntry(i);
                continue;
            }
            if (r->Key() == key) return static_cast<int>(i);
        }
        return -1;
    }
    template <class T>
    static int GetElementIndex(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& record) {
        return GetElementIndex<T>(list, record ? record->Key() : std::string());
    }

    template <class T>
    static bool IsNullOrEmpty(const std::shared_ptr<T>& record) {
        return !record || record->Key().empty();
    }

    // Builds a record in place (the step every fetch and every reference goes through).
    static bool BuildRecord(DataRecord& record, const std::string& key);

    // Tests and tools: forget the document so the next lookup loads it again.
    static void ResetRecordStore();

private:
    // Open while one record is fetched: tells whether its build may be kept for later fetches.
    class Fetch {
    public:
        Fetch();
        Fetch(const Fetch&) = delete;
        Fetch& operator=(const Fetch&) = delete;

        // The record of that type and key built earlier from the same saved values, or null.
        const DataRecord* Built(const char* type, const std::string& key) const;
        // False when a build in this fetch met a problem (logged again by each build) or the
        // saved values changed meanwhile.
        bool Clean() const;
        void Keep(const char* type, const std::string& key, std::shared_ptr<const DataRecord> record) const;

    private:
        std::uint64_t problems_;
        std::uint64_t changes_;
    };

    static int ReportEmptyKey();
    static void ReportNullEntry(size_t index);
};
