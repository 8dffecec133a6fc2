// Any bytes as the game-data document, every field of every item read in every typed form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/records/RecordStore.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Log::Capture quiet;
    quiet.Clear();
    RecordStore store;
    if (!store.InitFromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz")) return 0;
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
