// Any bytes as the game-data document, every field of every item read in every typed form.
// The same bytes behind a byte-order mark take the general reader's path; both must agree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/records/RecordStore.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

namespace {

bool SameKindAndValue(const RecordFieldTable& a, const RecordFieldTable& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameKindAndValue(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameKindAndValue(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

void ExpectSameAsGeneralReader(const RecordStore& store, bool ok, std::string_view text) {
    if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xEF) return;  // already marked
    RecordStore general;
    bool generalOk = general.InitFromText("\xEF\xBB\xBF" + std::string(text), "fuzz");
    if (ok != generalOk || store.Items().size() != general.Items().size()) __builtin_trap();
    for (const auto& [key, item] : general.Items()) {
        const RecordFieldTable* mine = store.FindItem(key);
        if (!mine || !SameKindAndValue(*mine, item) || store.SchemaOf(key) != general.SchemaOf(key)) __builtin_trap();
        const std::string schema = general.SchemaOf(key);
        const auto* keys = store.KeysOf(schema);
        const auto* generalKeys = general.KeysOf(schema);
        if ((keys == nullptr) != (generalKeys == nullptr) || (keys && *keys != *generalKeys)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Log::Capture quiet;
    quiet.Clear();
    RecordStore store;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool ok = store.InitFromText(text, "fuzz");
    ExpectSameAsGeneralReader(store, ok, text);
    if (!ok) return 0;
    for (auto& [key, item] : store.Items()) {
        store.SchemaOf(key);
        if (!item.is_object()) continue;
        for (auto& [field, value] : item.items()) {
            const char* f = field.c_str();
            RecordStore::ReadInt(item, f, key);
            RecordStore::ReadFloat(item, f, key);
            RecordStore::ReadBool(item, f, key);
            RecordStore::ReadString(item, f, key);
            RecordStore::ReadColor(item, f, key);
            RecordStore::ReadReference(item, f, key);
            RecordStore::ReadReferenceList(item, f, key);
            RecordStore::ReadPoints(item, f, key);
        }
    }
    return 0;
}
