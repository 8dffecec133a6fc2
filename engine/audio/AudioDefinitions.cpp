/*
 * Reads buses, sound groups and playlists from JSON and keeps whatever is usable. Section finds
 * the named block, then entries are built field by field through Number, Flag and Text, which put
 * defaults or limits in place of bad values. Groups and playlists that end up without a single
 * clip are logged and left out, while the rest of the document still loads. The where texts grow
 * with each level, so a log line names the origin, the entry and the item.
 */
#include "engine/audio/AudioDefinitions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {

// A missing key gives fallback silently; a wrong type gives it with a warning. Numbers out of
// range are moved to the nearer limit, so a volume of 1.5 with limits 0 and 1 gives 1. The
// comparison is done in double before narrowing, so a huge number is clamped rather than
// overflowing the float.
float Number(const Json& obj, const char* key, float fallback, float lo, float hi, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) {
        Log::Warning(where + ": " + key + " is not a number; using " + NumberText(fallback));
        return fallback;
    }
    double v = it->get<double>();
    if (v < lo || v > hi) {
        float clamped = static_cast<float>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
        Log::Warning(where + ": " + key + " " + it->dump() + " is outside " + NumberText(lo) + ".." +
                     NumberText(hi) + "; using " + NumberText(clamped));
        return clamped;
    }
    return static_cast<float>(v);
}

bool Flag(const Json& obj, const char* key, bool fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) {
        Log::Warning(where + ": " + key + " is not true or false");
        return fallback;
    }
    return it->get<bool>();
}

// Absent and non-string values both give an empty text, which the parsers treat as "no clip" where
// a clip is needed.
std::string Text(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing section is not an error and gives null without a log line. The pointer leads into doc
// and is valid only as long as doc lives unchanged.
const Json* Section(const Json& doc, const char* key, const std::string& origin) {
    if (!doc.is_object()) {
        Log::Error(origin + ": expected a JSON object");
        return nullptr;
    }
    auto it = doc.find(key);
    if (it == doc.end()) return nullptr;
    if (!it->is_object()) {
        Log::Error(origin + ": \"" + key + "\" should map names to entries");
        return nullptr;
    }
    return &*it;
}

}  // namespace

SoundGroupFile ParseSoundGroups(const Json& doc, const std::string& origin) {
    SoundGroupFile out;
    if (const Json* buses = Section(doc, "buses", origin)) {
        for (auto& [name, entry] : buses->items()) {
            std::string where = origin + " bus '" + name + "'";
            if (!entry.is_object()) {
                Log::Error(where + ": not an object; left out");
                continue;
            }
            out.buses[name] = BusDef{name, Number(entry, "volume", 1, 0, 1, where), Flag(entry, "mute", false, where)};
        }
    }
    const Json* groups = Section(doc, "groups", origin);
    // The buses read so far are still returned when there are no groups.
    if (!groups) return out;
    for (auto& [name, entry] : groups->items()) {
        std::string where = origin + " group '" + name + "'";
        if (name.empty() || !entry.is_object()) {
            Log::Error(where + ": not an object; left out");
            continue;
        }
        SoundGroupDef g;
        g.name = name;
        g.bus = Text(entry, "bus");
        g.retriggerLimit = Number(entry, "retriggerLimit", 0, 0, 60, where);
        // The cast drops the fraction, so 2.9 becomes 2.
        g.voiceLimit = static_cast<int>(Number(entry, "voiceLimit", 0, 0, 64, where));
        g.spatialBlend = Number(entry, "spatialBlend", 1, 0, 1, where);
        auto vars = entry.find("variations");
        if (vars != entry.end() && vars->is_array()) {
            for (size_t i = 0; i < vars->size(); ++i) {
                const Json& v = (*vars)[i];
                // i is the place in the document, not in g.variations, so the logged number still
                // fits after entries have been skipped.
                std::string vwhere = where + " variation " + std::to_string(i);
                std::string clip = v.is_object() ? Text(v, "clip") : std::string();
                if (clip.empty()) {
                    Log::Error(vwhere + ": no clip; left out");
                    continue;
                }
                g.variations.push_back(SoundVariationDef{clip, Number(v, "volume", 1, 0, 1, vwhere),
                                                         Number(v, "pitch", 1, 0, 3, vwhere),
                                                         Number(v, "randomPitch", 0, 0, 3, vwhere)});
            }
        }
        // Covers absent variations, a value that is not a list, and a list whose entries were all
        // refused.
        if (g.variations.empty()) {
            Log::Error(where + ": no usable variations; left out");
            continue;
        }
        out.groups[name] = std::move(g);
    }
    return out;
}

std::map<std::string, PlaylistDef> ParsePlaylists(const Json& doc, const std::string& origin) {
    std::map<std::string, PlaylistDef> out;
    const Json* lists = Section(doc, "playlists", origin);
    if (!lists) return out;
    for (auto& [name, entry] : lists->items()) {
        std::string where = origin + " playlist '" + name + "'";
        if (name.empty() || !entry.is_object()) {
            Log::Error(where + ": not an object; left out");
            continue;
        }
        PlaylistDef p;
        p.name = name;
        p.loop = Flag(entry, "loop", true, where);
        auto songs = entry.find("songs");
        if (songs != entry.end() && songs->is_array()) {
            for (size_t i = 0; i < songs->size(); ++i) {
                const Json& s = (*songs)[i];
                std::string swhere = where + " song " + std::to_string(i);
                // A song is either an object with a clip or just the clip's text; the short form
                // gets volume 1. Anything else gives an empty clip and is skipped.
                std::string clip = s.is_object() ? Text(s, "clip") : s.is_string() ? s.get<std::string>() : "";
                if (clip.empty()) {
                    Log::Error(swhere + ": no clip; left out");
                    continue;
                }
                p.songs.push_back(SongDef{clip, s.is_object() ? Number(s, "volume", 1, 0, 1, swhere) : 1.0f});
            }
        }
        if (p.songs.empty()) {
            Log::Error(where + ": no songs; left out");
            continue;
        }
        out[name] = std::move(p);
    }
    return out;
}

}  // namespace engine
