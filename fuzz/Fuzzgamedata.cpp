// Any bytes as the game-data document, every field of every item read in every typed form.
// The general reader alone must read the same bytes the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/records/RecordStore.h"
#include "core/records/RecordTableCompare.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

namespace {

// Reads the same text into a second store and traps on any difference. The item counts are
// compared first, so walking only the general store's keys is enough: with equal counts and each
// key found in both, the other store can't hold an extra item.
void ExpectSameAsGeneralReader(const RecordStore& store, bool ok, std::string_view text) {
    RecordStore general;
    bool generalOk = general.InitFromDocumentForTesting(text, "fuzz");
    if (ok != generalOk || store.Items().size() != general.Items().size()) __builtin_trap();
    for (const auto& [key, item] : general.Items()) {
        const RecordFieldTable* mine = store.FindItem(key);
        if (!mine || !SameKindAndValue(*mine, item) || store.SchemaOf(key) != general.SchemaOf(key)) __builtin_trap();
        const std::string schema = general.SchemaOf(key);
        const auto* keys = store.KeysOf(schema);
        const auto* generalKeys = general.KeysOf(schema);
        // The key lists must be missing in both stores or present and equal in both. The null
        // tests come first, so the contents are compared only when there are two lists.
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
    // Called before the result is tested, because the two readers must also agree on what they
    // refuse.
    ExpectSameAsGeneralReader(store, ok, text);
    if (!ok) return 0;
    for (auto& [key, item] : store.Items()) {
        store.SchemaOf(key);
        if (!item.is_object()) continue;
        for (auto& [field, value] : item.items()) {
            const char* f = field.c_str();
            // Each field is read as each type, whatever it holds, so the paths for mismatched
            // values run too. The results are dropped.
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
