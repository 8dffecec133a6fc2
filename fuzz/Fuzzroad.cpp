// Any bytes as a road rotation table, read as a tile placement reads it.
#include "engine/core/Registration.h"
#include "fuzz/FuzzSupport.h"
#include "world/roads/RoadMapCreator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    fuzz::UseResourceFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteResource("RoadMapData/Fuzz.json", data, size);
    for (const auto& row : Map::LoadTable("RoadMapData/Fuzz"))
        if (row.outRotate.size() != row.outMap.size()) __builtin_trap();
    engine::Resources::UnloadAll();
    return 0;
}
