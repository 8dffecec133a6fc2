#pragma once
// What the sound data files describe:
//   Audio/SoundGroups.json  {"buses": {"Effects": {"volume": 1, "mute": false}},
//                            "groups": {"Buy": {"bus": "Effects", "retriggerLimit": 0.05, "voiceLimit": 4,
//                                               "spatialBlend": 1,
//                                               "variations": [{"clip": "Audio/Buy", "volume": 1,
//                                                               "pitch": 1, "randomPitch": 0.05}]}}}
//   Audio/Playlists.json    {"playlists": {"Cover": {"loop": true,
//                                                    "songs": [{"clip": "Audio/Music/MenuLoop", "volume": 0.8}]}}}
// A bad entry is logged and left out; a bad number is logged and clamped.
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

struct SoundVariationDef {
    std::string clip;  // resource path of the clip
    float volume = 1;
    float pitch = 1;
    float randomPitch = 0;  // the pitch varies by up to this much either way
};

struct SoundGroupDef {
    std::string name;
    std::string bus;
    std::vector<SoundVariationDef> variations;
    float retriggerLimit = 0;  // seconds that must pass between two starts of the group
    int voiceLimit = 0;        // voices of the group at once; 0 = no limit of its own
    float spatialBlend = 1;    // for sounds attached to a transform
};

struct BusDef {
    std::string name;
    float volume = 1;
    bool mute = false;
};

struct SongDef {
    std::string clip;
    float volume = 1;
};

struct PlaylistDef {
    std::string name;
    std::vector<SongDef> songs;
    bool loop = true;  // after the last song the first comes again
};

struct SoundGroupFile {
    std::map<std::string, SoundGroupDef> groups;
    std::map<std::string, BusDef> buses;
};

// `origin` names the file in log lines.
SoundGroupFile ParseSoundGroups(const Json& doc, const std::string& origin);
std::map<std::string, PlaylistDef> ParsePlaylists(const Json& doc, const std::string& origin);

}  // namespace engine
