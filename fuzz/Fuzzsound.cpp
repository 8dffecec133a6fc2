// Any bytes as the sound-group table and as the playlist table.
#include "engine/audio/AudioDefinitions.h"
#include "engine/core/Registration.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Json doc;
    if (!fuzz::ReadJson(data, size, doc)) return 0;
    engine::ParseSoundGroups(doc, "Audio/SoundGroups.json");
    engine::ParsePlaylists(doc, "Audio/Playlists.json");
    return 0;
}
