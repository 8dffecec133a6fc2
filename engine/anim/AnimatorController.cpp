/*
 * Turns JSON animator graphs into AnimatorController objects and keeps one shared copy of each
 * loaded clip and graph. LoadController looks in the cache, reads the file through ReadAsset, then
 * hands the document to FromJson, which calls back into LoadClip for the clips its states name.
 * FromJson reads parameters before states and states before transitions, because names are turned
 * into list indices as they are met. The first mistake ends the parse with a null result and one
 * message. Both caches live in a single function-local object, which SetFolder, Clear and the
 * reset hook empty.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Resources.h"

namespace engine {

// The layer is checked first because StatesOf indexes layers[layer - 1] directly. With two entries
// in layers, layerCount() is 3 and layer 3 gives -1. Otherwise the result is a position within
// that layer's own list, so an index from one layer means nothing in another.
int AnimatorController::FindState(const std::string& state, int layer) const {
    if (layer < 0 || layer >= layerCount()) return -1;
    const auto& list = StatesOf(layer);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// Returns the object only once everything was accepted, so a half-read graph is dropped with its
// shared_ptr. error must point to a string, since the failure paths write through it, and has to
// be empty on entry because the transition reader tests it for that.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, const std::string& source,
                                                                 const ClipLoader& clips, std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = source + ": " + why;
        return nullptr;
    };
    if (!j.is_object()) return fail("a graph is an object");
    auto c = std::make_shared<AnimatorController>();
    if (!ReadText(j, "name", c->name)) return fail("/name: expected a text");
    static const std::map<std::string, AnimatorParameterType> kinds = {{"Float", AnimatorParameterType::Float},
                                                                        {"Int", AnimatorParameterType::Int},
                                                                        {"Bool", AnimatorParameterType::Bool},
                                                                        {"Trigger", AnimatorParameterType::Trigger}};
    if (auto ps = j.find("parameters"); ps != j.end()) {
        if (!ps->is_array()) return fail("/parameters: expected a list");
        for (size_t i = 0; i < ps->size(); ++i) {
            const auto& p = (*ps)[i];
            std::string where = JsonPath::Index("/parameters", i);
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return fail(where + ": needs a name");
            AnimatorParameter par;
            par.name = p["name"].get<std::string>();
            std::string type = "Float";
            auto k = ReadText(p, "type", type) ? kinds.find(type) : kinds.end();
            if (k == kinds.end()) return fail(where + "/type: Float, Int, Bool or Trigger");
            par.type = k->second;
            if (auto d = p.find("default"); d != p.end()) {
                if (d->is_boolean()) par.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
                else if (d->is_number()) par.defaultValue = d->get<float>();
                else return fail(where + "/default: expected a number or true/false");
            }
            if (c->FindParameter(par.name) >= 0) return fail(where + ": parameter '" + par.name + "' twice");
            c->parameters.push_back(std::move(par));
        }
    }
    // The states, default and transitions of one layer (the document itself for layer 0).
    auto readLayer = [&](const nlohmann::json& node, const std::string& base, std::vector<AnimatorStateDef>& states,
                         std::vector<AnimatorTransitionDef>& transitions, int& defaultState) -> bool {
        auto bad = [&](const std::string& why) {
            *error = source + ": " + why;
            return false;
        };
        auto find = [&](const std::string& n) {
            for (size_t i = 0; i < states.size(); ++i)
                if (states[i].name == n) return static_cast<int>(i);
            return -1;
        };
        auto ss = node.find("states");
        // An empty list is refused too, because defaultState starts at 0 and has to name a state
        // that exists.
        if (ss == node.end() || !ss->is_array() || ss->empty()) return bad(base + "/states: expected a list of states");
        for (size_t i = 0; i < ss->size(); ++i) {
            const auto& s = (*ss)[i];
            std::string where = JsonPath::Index(base + "/states", i);
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return bad(where + ": needs a name");
            AnimatorStateDef st;
            st.name = s["name"].get<std::string>();
            if (find(st.name) >= 0) return bad(where + ": state '" + st.name + "' twice");
            if (auto sp = s.find("speed"); sp != s.end()) {
                if (!sp->is_number() || !std::isfinite(sp->get<float>())) return bad(where + "/speed: expected a number");
                st.speed = sp->get<float>();
            }
            if (auto cl = s.find("clip"); cl != s.end()) {
                if (!cl->is_string()) return bad(where + "/clip: expected a clip path");
                std::string why;
                // An empty loader must not be called, as std::function throws then; without a
                // loader, a state that names a clip is refused. A state with no clip key skips
                // this and keeps a null clip.
                st.clip = clips ? clips(cl->get<std::string>(), &why) : nullptr;
                if (!st.clip) return bad(where + "/clip: no clip '" + cl->get<std::string>() + "'" + (why.empty() ? "" : " (" + why + ")"));
            }
            states.push_back(std::move(st));
        }
        // Turns a state name into its index in states, so it can run only after that list is
        // complete. "Any" gives -1 only where anyAllowed is set: from may use it, while to and
        // defaultState look it up like an ordinary name. An unknown name leaves -1 in *out as
        // well, so callers go by the returned bool.
        auto stateAt = [&](const nlohmann::json& v, const std::string& where, bool anyAllowed, int* out) -> bool {
            if (!v.is_string()) {
                *error = source + ": " + where + ": expected a state name";
                return false;
            }
            std::string n = v.get<std::string>();
            if (anyAllowed && n == "Any") {
                *out = -1;
                return true;
            }
            *out = find(n);
            if (*out < 0) *error = source + ": " + where + ": no state '" + n + "'";
            return *out >= 0;
        };
        if (auto d = node.find("defaultState"); d != node.end())
            if (!stateAt(*d, base + "/defaultState", false, &defaultState)) return false;
        static const std::map<std::string, AnimatorConditionMode> modes = {
            {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
            {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
            {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}};
        if (auto ts = node.find("transitions"); ts != node.end()) {
            if (!ts->is_array()) return bad(base + "/transitions: expected a list");
            for (size_t i = 0; i < ts->size(); ++i) {
                const auto& t = (*ts)[i];
                std::string where = JsonPath::Index(base + "/transitions", i);
                if (!t.is_object()) return bad(where + ": expected an object");
                AnimatorTransitionDef tr;
                // A missing from counts as "Any", so {"to": "Run", "exitTime": 0.9} gives from -1
                // and hasExitTime true, and is accepted without conditions if a state Run exists.
                if (!stateAt(t.value("from", nlohmann::json("Any")), where + "/from", true, &tr.from)) return false;
                if (!t.contains("to") || !stateAt(t["to"], where + "/to", false, &tr.to)) {
                    // stateAt has already written a more exact message when to was present but
                    // wrong. The text is still empty only when the key itself is missing.
                    if (error->empty()) *error = source + ": " + where + "/to: needs a state";
                    return false;
                }
                if (auto e = t.find("exitTime"); e != t.end()) {
                    // The negated comparison refuses negative numbers and would also refuse a NaN,
                    // which compares false with everything. hasExitTime records that the key was
                    // there, since an exit time of 0 is allowed and can't serve as a marker.
                    if (!e->is_number() || !(e->get<float>() >= 0)) return bad(where + "/exitTime: a normalized time");
                    tr.hasExitTime = true;
                    tr.exitTime = e->get<float>();
                }
                if (auto d = t.find("duration"); d != t.end()) {
                    if (!d->is_number() || !(d->get<float>() >= 0)) return bad(where + "/duration: seconds");
                    tr.duration = d->get<float>();
                }
                if (auto cs = t.find("conditions"); cs != t.end()) {
                    if (!cs->is_array()) return bad(where + "/conditions: expected a list");
                    for (size_t k = 0; k < cs->size(); ++k) {
                        const auto& cj = (*cs)[k];
                        std::string cw = JsonPath::Index(where + "/conditions", k);
                        if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string())
                            return bad(cw + ": needs a parameter");
                        AnimatorCondition cond;
                        std::string pn = cj["parameter"].get<std::string>();
                        cond.parameter = c->FindParameter(pn);
                        if (cond.parameter < 0) return bad(cw + "/parameter: no parameter '" + pn + "'");
                        std::string mode = "If";
                        auto m = ReadText(cj, "mode", mode) ? modes.find(mode) : modes.end();
                        if (m == modes.end()) return bad(cw + "/mode: If, IfNot, Greater, Less, Equals or NotEqual");
                        cond.mode = m->second;
                        if (auto th = cj.find("threshold"); th != cj.end()) {
                            if (!th->is_number()) return bad(cw + "/threshold: expected a number");
                            cond.threshold = th->get<float>();
                        }
                        tr.conditions.push_back(cond);
                    }
                }
                // With neither a condition nor an exit time, nothing would say when the transition
                // is due.
                if (tr.conditions.empty() && !tr.hasExitTime) return bad(where + ": needs conditions or an exit time");
                transitions.push_back(std::move(tr));
            }
        }
        return true;
    };
    // readLayer has already written the message, so null is returned directly instead of through
    // fail, which would overwrite it.
    if (!readLayer(j, "", c->states, c->transitions, c->defaultState)) return nullptr;
    if (auto ls = j.find("layers"); ls != j.end()) {
        if (!ls->is_array()) return fail("/layers: expected a list");
        // Entry i here becomes layer i + 1 in StatesOf and the other accessors, as the base layer
        // is 0.
        for (size_t i = 0; i < ls->size(); ++i) {
            const auto& l = (*ls)[i];
            std::string where = JsonPath::Index("/layers", i);
            if (!l.is_object() || !l.contains("name") || !l["name"].is_string()) return fail(where + ": needs a name");
            AnimatorLayerDef layer;
            layer.name = l["name"].get<std::string>();
            if (auto w = l.find("weight"); w != l.end()) {
                if (!w->is_number() || !(w->get<float>() >= 0 && w->get<float>() <= 1))
                    return fail(where + "/weight: a number from 0 to 1");
                layer.weight = w->get<float>();
            }
            if (auto m = l.find("mask"); m != l.end()) {
                if (!m->is_array()) return fail(where + "/mask: expected a list of bone names");
                for (size_t k = 0; k < m->size(); ++k) {
                    if (!(*m)[k].is_string()) return fail(JsonPath::Index(where + "/mask", k) + ": expected a bone name");
                    layer.mask.push_back((*m)[k].get<std::string>());
                }
            }
            if (!readLayer(l, where, layer.states, layer.transitions, layer.defaultState)) return nullptr;
            c->layers.push_back(std::move(layer));
        }
    }
    return c;
}

namespace {
struct AssetCache {
    std::filesystem::path folder;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
};
AssetCache& Cache() {
    static AssetCache c;
    return c;
}

// Joins folder, path and ext into one file name: "hero/walk" with ".clip.json" becomes
// hero/walk.clip.json under Folder(). A refused path returns before *file is set; an empty one is
// refused because only the extension would be left as a name.
bool ReadAsset(const std::string& path, const char* ext, nlohmann::json& doc, std::string* error,
               std::filesystem::path* file) {
    if (!Resources::IsSafePath(path) || path.empty()) {
        *error = "refused path '" + path + "'";
        return false;
    }
    *file = AnimAssets::Folder() / (path + ext);
    return ReadJsonFile(*file, doc, error);
}
}  // namespace

std::filesystem::path AnimAssets::Folder() {
    auto& c = Cache();
    return c.folder.empty() ? Resources::Root().parent_path() / "anim" : c.folder;
}

// Cached entries are keyed by relative path alone, so they are dropped with the folder change;
// otherwise "hero/walk" would still give the clip from the old folder.
void AnimAssets::SetFolder(const std::filesystem::path& folder) {
    Clear();
    Cache().folder = folder;
}

// Only the cache's own references go away. Clips and graphs still held elsewhere live on, and a
// later load of the same path builds a new object.
void AnimAssets::Clear() {
    Cache().clips.clear();
    Cache().controllers.clear();
}

// A hit returns the shared object without touching the disk. Failures are not stored, so a later
// call for a bad path tries the file again and picks up a corrected one. The message goes either
// to error or to the log, never to both.
std::shared_ptr<const AnimationClip> AnimAssets::LoadClip(const std::string& path, std::string* error) {
    auto& c = Cache();
    if (auto it = c.clips.find(path); it != c.clips.end()) return it->second;
    std::string why;
    nlohmann::json doc;
    std::filesystem::path file;
    std::shared_ptr<AnimationClip> clip;
    if (ReadAsset(path, ".clip.json", doc, &why, &file)) {
        clip = AnimationClip::FromJson(doc, file.string(), &why);
        if (clip && clip->name.empty()) clip->name = path;
    }
    if (!clip) {
        if (error) *error = why;
        else Log::Error("Animation clip '" + path + "' refused: " + why);
        return nullptr;
    }
    c.clips[path] = clip;
    return clip;
}

std::shared_ptr<const AnimatorController> AnimAssets::LoadController(const std::string& path, std::string* error) {
    auto& c = Cache();
    if (auto it = c.controllers.find(path); it != c.controllers.end()) return it->second;
    std::string why;
    nlohmann::json doc;
    std::filesystem::path file;
    std::shared_ptr<AnimatorController> graph;
    if (ReadAsset(path, ".controller.json", doc, &why, &file)) {
        // LoadClip gets FromJson's string as its error, so a bad clip is not logged by itself but
        // ends up in brackets inside the graph's message. Clips that loaded before the graph
        // failed stay cached.
        graph = AnimatorController::FromJson(doc, file.string(),
                                             [](const std::string& p, std::string* e) { return LoadClip(p, e); }, &why);
        if (graph && graph->name.empty()) graph->name = path;
    }
    if (!graph) {
        if (error) *error = why;
        else Log::Error("Animator graph '" + path + "' refused: " + why);
        return nullptr;
    }
    c.controllers[path] = graph;
    return graph;
}

}  // namespace engine

// The caches are static and would otherwise carry clips and graphs across a reset.
ENGINE_STARTUP { engine::FrameHooks::AddResetHook([] { engine::AnimAssets::Clear(); }); }
