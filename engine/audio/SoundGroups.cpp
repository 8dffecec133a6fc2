/*
 * Plays short effects by group name on a pool of at most 32 reusable audio sources. Play records
 * the request, applies the group's limits, picks a variation and hands it to an idle or new voice;
 * Tick then moves following voices, runs fades and clears what a finished voice held. Groups set
 * in code come before those of the JSON file, and bus changes made at run time come before the
 * file's buses. All of this shares one State, which Reset replaces whole after stopping the
 * voices.
 */
#include "engine/audio/SoundGroups.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// More voices than this at once is a runaway loop in game code, not a soundscape.
constexpr size_t kMaxVoices = 32;

// A pooled source and what it was last used for. The group name stays after the sound ends, so a
// matching name alone does not mean it plays; ask Busy as well. A fadeTotal of 0 means no fade
// runs.
struct Voice {
    Ref<AudioSource> source;
    std::string group;
    Ref<Transform> follow;
    bool following = false;
    float fadeFrom = 0;
    double fadeLeft = 0;
    double fadeTotal = 0;
};

struct State {
    std::vector<SoundGroups::PlayRequest> requests;
    std::vector<Voice> voices;
    std::map<std::string, SoundGroupDef> defined;
    SoundGroupFile file;
    bool fileLoaded = false;
    std::string fileRoot;
    std::map<std::string, BusDef> buses;  // changes made at run time, over the file's
    // Time of each group's last real start, on the unscaled clock; a refused request does not
    // write here, so it does not lengthen the retrigger wait.
    std::map<std::string, double> lastStart;
    std::set<std::string> warned;
};

State& S() {
    static State state;
    return state;
}

// The insert reports whether the key is new, so a call made every frame logs once until Reset. The
// prefixes group: and clip: let one group warn of both troubles.
void WarnOnce(const std::string& key, const std::string& line) {
    if (S().warned.insert(key).second) Log::Warning(line);
}

// Reads the file again only when the resource root changes. The loaded flag is set before the
// read, so a missing or broken file is not tried again on each lookup.
void EnsureFile() {
    State& s = S();
    std::string root = Resources::Root().generic_string();
    if (s.fileLoaded && s.fileRoot == root) return;
    s.fileLoaded = true;
    s.fileRoot = root;
    s.file = {};
    auto path = Resources::Resolve("Audio/SoundGroups", {".json"});
    if (path.empty()) return;  // a game without sound groups is allowed
    if (auto doc = ReadJsonFile(path)) s.file = ParseSoundGroups(*doc, "Audio/SoundGroups.json");
}

BusDef ReadBus(const std::string& name) {
    State& s = S();
    if (auto it = s.buses.find(name); it != s.buses.end()) return it->second;
    EnsureFile();
    if (auto f = s.file.buses.find(name); f != s.file.buses.end()) return f->second;
    return BusDef{name, 1, false};
}

BusDef& WriteBus(const std::string& name) {
    State& s = S();
    if (auto it = s.buses.find(name); it != s.buses.end()) return it->second;
    BusDef def = ReadBus(name);
    return s.buses[name] = def;
}

// A paused voice counts as busy, so its source is not handed to another sound and it still fills
// its group's voice limit.
bool Busy(const Voice& v) {
    AudioSource* src = v.source.get();
    return src && (src->isPlaying() || src->isPaused());
}

// The pointer goes into the voices vector and holds only until that vector next grows or shrinks.
// Null when 32 voices exist and all are busy.
Voice* FreeVoice() {
    State& s = S();
    std::erase_if(s.voices, [](const Voice& v) { return !v.source; });
    for (auto& v : s.voices)
        if (!Busy(v)) return &v;
    if (s.voices.size() >= kMaxVoices) return nullptr;
    AudioLayer* layer = AudioLayer::Instance();
    GameObject* go = GameObject::Create("Voice");
    go->transform()->SetParent(layer->transform(), false);
    auto* src = go->AddComponent<AudioSource>();
    src->playOnAwake = false;
    s.voices.push_back(Voice{Ref<AudioSource>(src), {}, nullptr});
    return &s.voices.back();
}

float Finite(float v, float fallback, const char* what, const std::string& group) {
    if (std::isfinite(v)) return v;
    Log::Warning("SoundGroups: '" + group + "' asked with a " + what + " that is not a number");
    return fallback;
}

}  // namespace

AudioSource* SoundGroups::Play(const std::string& group, float volume, float pitch, float delay, Transform* follow) {
    if (group.empty()) {
        Log::Error("SoundGroups: Play without a group name");
        return nullptr;
    }
    State& s = S();
    // Kept as asked, before clamping and before the limits, so a refused request shows up in the
    // history too.
    s.requests.push_back(PlayRequest{group, volume, pitch, delay, Ref<Transform>(follow)});
    volume = std::clamp(Finite(volume, 1, "volume", group), 0.0f, 1.0f);
    pitch = std::clamp(Finite(pitch, 1, "pitch", group), 0.0f, 3.0f);
    delay = std::max(0.0f, Finite(delay, 0, "delay", group));

    const SoundGroupDef* def = Find(group);
    if (!def) {
        WarnOnce("group:" + group, "SoundGroups: no sound group '" + group + "'");
        return nullptr;
    }
    const double now = Time::unscaledTimeAsDouble();
    if (def->retriggerLimit > 0) {
        auto last = s.lastStart.find(group);
        // With a limit of 0.1, a start at 5.00 holds back a call at 5.05 and lets one at 5.20
        // through.
        if (last != s.lastStart.end() && now - last->second < def->retriggerLimit) return nullptr;
    }
    if (def->voiceLimit > 0 && static_cast<int>(PlayingVoices(group).size()) >= def->voiceLimit) return nullptr;

    // A random variation; one whose clip is missing gives way to the next.
    const size_t n = def->variations.size();
    size_t first = n > 1 ? static_cast<size_t>(Random::Range(0, static_cast<int>(n))) : 0;
    const SoundVariationDef* chosen = nullptr;
    AudioClip* clip = nullptr;
    // With three variations and a first pick of 2 this tries 2, 0, 1, and stops at the first clip
    // that loads. No variations leaves clip null.
    for (size_t i = 0; i < n && !clip; ++i) {
        chosen = &def->variations[(first + i) % n];
        clip = Resources::Load<AudioClip>(chosen->clip);
    }
    if (!clip) {
        WarnOnce("clip:" + group, "SoundGroups: no clip of '" + group + "' could be loaded");
        return nullptr;
    }

    Voice* voice = FreeVoice();
    if (!voice) {
        Log::Warning("SoundGroups: all " + std::to_string(kMaxVoices) + " voices are busy; '" + group + "' not played");
        return nullptr;
    }
    AudioSource* src = voice->source.get();
    float variedPitch = chosen->pitch;
    if (chosen->randomPitch > 0) variedPitch += Random::Range(-chosen->randomPitch, chosen->randomPitch);
    voice->group = group;
    voice->follow = follow;
    voice->following = follow != nullptr;
    // A reused voice may still hold a fade cut short since the last Tick; left in place it would
    // pull the new sound down.
    voice->fadeTotal = voice->fadeLeft = 0;
    src->gameObject()->name = group;
    src->clip = clip;
    src->loop = false;
    src->mute = false;
    src->SetRoute(AudioRoute::SoundGroup, def->bus);
    src->SetVolume(volume * chosen->volume);
    src->SetPitch(variedPitch * pitch);
    src->SetSpatialBlend(follow ? def->spatialBlend : 0.0f);
    // Placed now, since Tick moves it only later and the start would be heard from the voice's
    // last place.
    if (follow) src->transform()->SetPosition(follow->position());
    src->Stop();
    src->PlayDelayed(delay);
    s.lastStart[group] = now;
    return src;
}

void SoundGroups::Stop(const std::string& group) {
    for (auto& v : S().voices)
        if (v.group == group && v.source) {
            v.source->Stop();
            v.fadeTotal = v.fadeLeft = 0;
        }
}

void SoundGroups::StopAll() {
    for (auto& v : S().voices)
        if (v.source) v.source->Stop();
}

void SoundGroups::FadeOut(const std::string& group, float seconds) {
    for (auto& v : S().voices) {
        if (v.group != group || !Busy(v)) continue;
        if (!std::isfinite(seconds) || seconds <= 0) {
            v.source->Stop();
            continue;
        }
        // A fade already running goes on from where it is.
        v.fadeFrom = v.source->volume();
        v.fadeTotal = v.fadeLeft = seconds;
    }
}

bool SoundGroups::IsPlaying(const std::string& group) { return !PlayingVoices(group).empty(); }

std::vector<AudioSource*> SoundGroups::PlayingVoices(const std::string& group) {
    std::vector<AudioSource*> out;
    for (auto& v : S().voices)
        if (v.group == group && Busy(v)) out.push_back(v.source.get());
    return out;
}

std::vector<std::string> SoundGroups::PlayingGroups() {
    std::vector<std::string> out;
    for (auto& v : S().voices)
        if (Busy(v) && std::find(out.begin(), out.end(), v.group) == out.end()) out.push_back(v.group);
    return out;
}

bool SoundGroups::HasGroup(const std::string& group) { return Find(group) != nullptr; }

void SoundGroups::Define(SoundGroupDef group) {
    if (group.name.empty() || group.variations.empty()) {
        Log::Error("SoundGroups: a group needs a name and at least one variation");
        return;
    }
    std::string name = group.name;
    S().defined[name] = std::move(group);
}

// A group set in code is found without touching the file. The pointer leads into a map, so adding
// other groups leaves it valid; Reset or a reread of the file does not.
const SoundGroupDef* SoundGroups::Find(const std::string& group) {
    State& s = S();
    if (auto it = s.defined.find(group); it != s.defined.end()) return &it->second;
    EnsureFile();
    if (auto it = s.file.groups.find(group); it != s.file.groups.end()) return &it->second;
    return nullptr;
}

void SoundGroups::SetBusVolume(const std::string& bus, float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("SoundGroups: bus '" + bus + "' volume that is not a number ignored");
        return;
    }
    WriteBus(bus).volume = std::clamp(volume, 0.0f, 1.0f);
}

float SoundGroups::BusVolume(const std::string& bus) { return ReadBus(bus).volume; }
void SoundGroups::SetBusMute(const std::string& bus, bool mute) { WriteBus(bus).mute = mute; }
bool SoundGroups::IsBusMuted(const std::string& bus) { return ReadBus(bus).mute; }

float SoundGroups::BusGain(const std::string& bus) {
    if (bus.empty()) return 1;
    BusDef b = ReadBus(bus);
    return b.mute ? 0.0f : b.volume;
}

std::vector<std::string> SoundGroups::History() {
    std::vector<std::string> names;
    for (const auto& r : S().requests) names.push_back(r.group);
    return names;
}

const std::vector<SoundGroups::PlayRequest>& SoundGroups::Requests() { return S().requests; }

void SoundGroups::Reset() {
    // Stop first: the new State forgets the voices, and after that nothing here could reach their
    // sources.
    StopAll();
    S() = State{};
}

void SoundGroups::Tick(double unscaledDelta) {
    State& s = S();
    std::erase_if(s.voices, [](const Voice& v) { return !v.source; });
    for (auto& v : s.voices) {
        AudioSource* src = v.source.get();
        if (!Busy(v)) {
            v.following = false;
            v.follow = nullptr;
            v.fadeTotal = v.fadeLeft = 0;
            continue;
        }
        // A destroyed transform leaves the sound where it last was.
        if (v.following)
            if (Transform* t = v.follow.get()) src->transform()->SetPosition(t->position());
        // A paused sound keeps its place in the fade. From 0.8 over 2 seconds, half a second in
        // leaves 1.5, so the volume is 0.8 * 0.75 = 0.6.
        if (v.fadeTotal > 0 && !src->isPaused()) {
            v.fadeLeft -= unscaledDelta;
            if (v.fadeLeft <= 0) {
                src->Stop();
                v.fadeTotal = v.fadeLeft = 0;
            } else {
                src->SetVolume(v.fadeFrom * static_cast<float>(v.fadeLeft / v.fadeTotal));
            }
        }
    }
}

}  // namespace engine
