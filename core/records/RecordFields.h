#pragma once
// Loading for record types. A record lists its fields once, in declared order:
//     template <class V> void VisitFields(V& v) { v("isunlcok", isunlcok_); ... }
// (private, with `friend struct RecordFieldAccess;`), and its LoadFromDict and
// LoadFromSavedData forward to RecordFieldAccess.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/records/DataRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/RecordStore.h"
#include "engine/core/Log.h"

struct RecordFieldAccess {
    template <class R>
    static void LoadFromDict(R& record, const std::string& key, const RecordFieldTable* table) {
        record.key_ = key;
        if (table) {
            TableReader reader{RecordStore::ItemFields(*table, key)};
            record.VisitFields(reader);
        }
        record.LoadFromSavedData(key);
    }

    template <class R>
    static void LoadFromSavedData(R& record, const std::string& key) {
        record.key_ = key;
        SavedReader reader(key);
        record.VisitFields(reader);
    }

    // A deep copy: every field as it is, a new record for every reference.
    template <class R>
    static void Copy(R& to, const R& from) {
        to.key_ = from.key_;
        FieldAddresses source;
        const_cast<R&>(from).VisitFields(source);  // only reads
        FieldCopier copier{source};
        to.VisitFields(copier);
    }

    // (field name, type word) in declared order, as the document's schema members describe them.
    template <class R>
    static std::vector<std::pair<std::string, std::string>> FieldTypes() {
        R record;
        TypeLister lister;
        record.VisitFields(lister);
        return std::move(lister.fields);
    }

private:
    // The document's values.
    struct TableReader {
        RecordStore::ItemFields fields;
        void operator()(const char* name, int& f) { f = fields.Int(name); }
        void operator()(const char* name, float& f) { f = fields.Float(name); }
        void operator()(const char* name, bool& f) { f = fields.Bool(name); }
        void operator()(const char* name, std::string& f) { f = fields.String(name); }
        void operator()(const char* name, engine::Color& f) { f = fields.Color(name); }
        void operator()(const char* name, std::vector<engine::Vector3>& f) { f = fields.Points(name); }
        template <class R>
        void operator()(const char* name, std::shared_ptr<R>& f) {
            RecordDataExtensions::TryGetCustom<R>(fields.Reference(name), f);
        }
        template <class R>
        void operator()(const char* name, std::vector<std::shared_ptr<R>>& f) {
            f.clear();
            for (const auto& refKey : fields.ReferenceList(name)) {
                std::shared_ptr<R> r;
                RecordDataExtensions::TryGetCustom<R>(refKey, r);
                f.push_back(std::move(r));
            }
        }
    };

    // Saved values win over the document's; the current value is the default.
    struct SavedReader {
        explicit SavedReader(const std::string& itemKey) : prefix(itemKey.size() + 1), buffer(itemKey + "_") {}
        size_t prefix;
        std::string buffer;  // one key buffer for every field of the record
        const std::string& PrefsKey(const char* name) {
            buffer.resize(prefix);
            buffer += name;
            return buffer;
        }
        template <class V>
        void operator()(const char* name, V& f) {
            f = RecordStore::GetSaved(PrefsKey(name), f);
        }
        template <class R>
        void operator()(const char* name, std::shared_ptr<R>& f) {
            if (!f) return;  // an unloaded reference has nothing to replace
            std::string stored = RecordStore::GetSaved(PrefsKey(name), f->Key());
            if (stored == f->Key()) return;
            if (stored.empty()) {
                RecordStore::Problem(engine::LogLevel::Warning,
                                     "RecordStore: saved reference \"" + PrefsKey(name) + "\" is empty; ignored");
                return;
            }
            RecordDataExtensions::TryGetCustom<R>(stored, f);
        }
        // Reference lists have no setter, so nothing is ever saved for them.
        template <class R>
        void operator()(const char*, std::vector<std::shared_ptr<R>>&) {}
    };

    // On the stack for the usual record; a long one spills into the list.
    struct FieldAddresses {
        static constexpr size_t kInline = 48;
        const void* inline_[kInline];
        size_t count = 0;
        std::vector<const void*> more;
        template <class V>
        void operator()(const char*, V& f) {
            if (count < kInline) inline_[count] = &f;
            else more.push_back(&f);
            ++count;
        }
        const void* operator[](size_t i) const { return i < kInline ? inline_[i] : more[i - kInline]; }
    };

    // Fills the fields of a record of the same type in the same order as FieldAddresses saw them.
    struct FieldCopier {
        const FieldAddresses& from;
        size_t next = 0;
        template <class V>
        const V& Source() {
            return *static_cast<const V*>(from[next++]);
        }
        template <class R>
        static std::shared_ptr<R> CopyOf(const std::shared_ptr<R>& record) {
            if (!record) return nullptr;
            auto copy = std::make_shared<R>();
            Copy(*copy, *record);
            return copy;
        }
        template <class V>
        void operator()(const char*, V& f) {
            f = Source<V>();
        }
        template <class R>
        void operator()(const char*, std::shared_ptr<R>& f) {
            f = CopyOf(Source<std::shared_ptr<R>>());
        }
        template <class R>
        void operator()(const char*, std::vector<std::shared_ptr<R>>& f) {
            const auto& list = Source<std::vector<std::shared_ptr<R>>>();
            f.clear();
            f.reserve(list.size());
            for (const auto& record : list) f.push_back(CopyOf(record));
        }
    };

    struct TypeLister {
        std::vector<std::pair<std::string, std::string>> fields;
        void operator()(const char* name, int&) { fields.emplace_back(name, "int"); }
        void operator()(const char* name, float&) { fields.emplace_back(name, "float"); }
        void operator()(const char* name, bool&) { fields.emplace_back(name, "bool"); }
        void operator()(const char* name, std::string&) { fields.emplace_back(name, "string"); }
        void operator()(const char* name, engine::Color&) { fields.emplace_back(name, "color"); }
        void operator()(const char* name, std::vector<engine::Vector3>&) { fields.emplace_back(name, "point[]"); }
        template <class R>
        void operator()(const char* name, std::shared_ptr<R>&) {
            fields.emplace_back(name, R::kSchema);
        }
        template <class R>
        void operator()(const char* name, std::vector<std::shared_ptr<R>>&) {
            fields.emplace_back(name, std::string(R::kSchema) + "[]");
        }
    };
};
