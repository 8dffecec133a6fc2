/*
 * Generates a road from tile templates on a grid and lays a recorded road out again. Generation
 * moves a cursor from cell to cell, picks random templates, lets each tile choose its turn from a
 * rotation table and records name, position and angles in parallel lists. Level loading works from
 * those lists, spreads the tiles over frames in a coroutine and holds static batching back until
 * it ends. Smaller components attach a view chosen by skin, fill a map card and count tiles by
 * name.
 */
#include "world/roads/RoadMapCreator.h"

#include <cmath>

#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/SceneDataRecord.h"
#include "core/records/UserDataRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFieldTraits.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/StaticBatching.h"
#include "engine/scene/Instantiate.h"
#include "world/tools/EditTime.h"

using namespace engine;

namespace {
// Lets a Map's fields be read from a template with no scene behind it: object references come back
// null, while resources still load.
class NoRefs final : public ReadContext {
public:
    Object* ResolveRef(const Json&) override { return nullptr; }
    Object* LoadResource(const std::string& path, const std::type_info& wanted) override {
        return Resources::Load(path, wanted);
    }
};

// Looks only at the entry's own components, not at children. The result points into the passed
// JSON and is valid only as long as that is.
const Json* MapEntry(const Json& entry) {
    auto it = entry.find("components");
    if (it == entry.end() || !it->is_array()) return nullptr;
    for (auto& c : *it)
        if (c.is_object() && c.value("type", "") == "Map") return &c;
    return nullptr;
}

// Exact on purpose: (1, 0) and (0, -1) pass, (1, 1), (0, 0) and (0.5, 0) do not. The end tile's
// turn is later chosen by comparing with exactly 1 and -1.
bool IsGridDirection(Vector2 v) {
    return (std::fabs(v.x) == 1 && v.y == 0) || (v.x == 0 && std::fabs(v.y) == 1);
}

// Euler angles as recorded: -0 written as 0.
Vector3 Angles(const Transform* t) {
    Vector3 e = t->localEulerAngles();
    // In floating point -0 + 0 is +0, and other values stay unchanged.
    return {e.x + 0.0f, e.y + 0.0f, e.z + 0.0f};
}

std::string Vec(Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
}  // namespace

// ---- MapData / Map ----------------------------------------------------------------------

void MapData::Reflect(TypeInfo<MapData>& t) {
    t.field("inMap", &MapData::inMap).field("outRotate", &MapData::outRotate).field("outMap", &MapData::outMap);
}

// A missing table or one without a Map gives an empty list; a bad row is dropped with an error and
// the remaining rows are kept.
std::vector<MapData> Map::LoadTable(const std::string& path) {
    std::vector<MapData> rows;
    auto* t = Resources::Load<Template>(path);
    if (!t) {
        Log::Error("Map: rotation table '" + path + "' is missing");
        return rows;
    }
    Map m;
    if (!ReadTemplate(t, m)) {
        Log::Error("Map: rotation table '" + path + "' has no Map");
        return rows;
    }
    for (size_t i = 0; i < m.mapDatas.size(); ++i) {
        const MapData& r = m.mapDatas[i];
        std::string name = path + " row " + std::to_string(i) + " (inMap " + Vec(r.inMap) + ")";
        // ChooseRotateRandom reads both lists with one index, so a shorter outRotate would be read
        // past its end.
        if (r.outRotate.size() != r.outMap.size()) {
            Log::Error("Map: " + name + ": outRotate and outMap differ in length, row refused");
            continue;
        }
        bool ok = IsGridDirection(r.inMap);
        for (auto& o : r.outMap) ok = ok && IsGridDirection(o);
        if (!ok) {
            Log::Error("Map: " + name + ": a direction is not a unit grid vector, row refused");
            continue;
        }
        rows.push_back(r);
    }
    return rows;
}

// Copies a template's Map fields into out without instantiating anything. When it returns false,
// out is untouched.
bool Map::ReadTemplate(const Template* t, Map& out) {
    if (!t) return false;
    const Json* c = MapEntry(t->entry());
    if (!c) return false;
    const TypeDesc* desc = TypeRegistry::Get().Find(typeid(Map));
    if (!desc) return false;
    NoRefs ctx;
    // Keys without a matching field are passed over. list and busStop refer to scene objects,
    // which NoRefs cannot resolve; Awake gathers them on a live tile.
    for (auto& [key, value] : c->items())
        if (auto* f = desc->FindField(key); f && key != "list" && key != "busStop") f->read(&out, value, ctx);
    return true;
}

void Map::Awake() {
    if (EditTime::IsEditing()) return;  // placing a tile while editing leaves it as it is
    // Only renderers enabled at this moment are listed, so SetVisibal does not switch on parts
    // that were off from the start.
    list.clear();
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>())
        if (r->enabled()) list.emplace_back(r);
    if (Transform* stop = transform()->Find("BusStop")) {
        busStop = stop;
        // The stop keeps its world pose but no longer goes away with the tile, which is why
        // DestoryBusStop exists. Its renderers were listed before the detach, so they still follow
        // the tile's visibility calls.
        stop->SetParent(nullptr, true);
    }
}

// mapVec is the direction in which the road enters this tile. The row with that inMap offers the
// possible turns; one is drawn at random and its exit stored in outMapVec for the next tile. With
// no matching row, rotation and exit stay as they are.
void Map::ChooseRotateRandom(Vector2 mapVec) {
    mapDatas = LoadTable(is90 ? "RoadMapData/90Road" : "RoadMapData/0Road");
    for (const MapData& row : mapDatas) {
        // The tolerance is on the squared distance, so vectors less than 0.00001 apart match.
        if ((row.inMap - mapVec).sqrMagnitude() >= 1e-10f) continue;
        if (row.outMap.empty()) return;
        // One index picks both angle and exit, which keeps them a pair; with three exits k is 0, 1
        // or 2.
        int k = Random::Range(0, static_cast<int>(row.outMap.size()));
        transform()->SetLocalEulerAngles({0, row.outRotate[k], 0});
        outMapVec = row.outMap[k];
        return;
    }
}

void Map::SetVisibal() {
    for (auto& r : list)
        if (r) r->SetEnabled(true);
}
void Map::SetDisVisibal() {
    for (auto& r : list)
        if (r) r->SetEnabled(false);
}
void Map::DestoryBusStop() {
    if (busStop) Destroy(busStop->gameObject());
}

void Map::Reflect(TypeInfo<Map>& t) {
    t.base<Behaviour>()
        .field("easy", &Map::easy)
        .field("medium", &Map::medium)
        .field("hard", &Map::hard)
        .field("list", &Map::list)
        .field("mapDatas", &Map::mapDatas)
        .field("is90", &Map::is90)
        .field("outMapVec", &Map::outMapVec)
        .field("busStop", &Map::busStop)
        .method("SetVisibal", &Map::SetVisibal)
        .method("SetDisVisibal", &Map::SetDisVisibal)
        .method("DestoryBusStop", &Map::DestoryBusStop);
}

// ---- RoadMapCreator ---------------------------------------------------------------------

Vector3 RoadMapCreator::GetWorldPosition(const Vector3& p) const { return transform()->TransformPoint(p); }

GameObject* RoadMapCreator::InstantiateMap(const Template* t, const Vector3& position, const Quaternion& rotation) {
    if (!t) return nullptr;
    GameObject* go = Instantiate(t, position, rotation);
    // The clone takes the template's name because CreatOne records it in mapsName and loading
    // compares that with GetName().
    if (go) go->name = t->GetName();
    return go;
}

// Lays a template at a pose given in the builder's local space. An empty name keeps the
// template's; a null template or a failed clone gives null.
GameObject* RoadMapCreator::Place(const Template* t, const Vector3& localPos, const Vector3& angles,
                                  const std::string& name) {
    GameObject* go = InstantiateMap(t, GetWorldPosition(localPos), Quaternion::Euler(angles));
    if (!go) return nullptr;
    go->transform()->SetParent(transform(), true);
    // Reparenting keeps the world pose, so the builder's own rotation and scale would leak into
    // the local values. Writing them again restores exactly what was recorded.
    go->transform()->SetLocalPosition(localPos);
    go->transform()->SetLocalScale(Vector3::one());
    go->transform()->SetLocalEulerAngles(angles);
    if (!name.empty()) go->name = name;
    return go;
}

// Passes the tile's safePoint component to the panel's AddSafePoint. Component and method are both
// found by name, so renaming either breaks the link. Tiles without a safe point are skipped.
void RoadMapCreator::RegisterSafePoint(GameObject* tile) {
    if (!tile) return;
    Transform* child = tile->transform()->Find("safePoint");
    Component* point = child ? child->gameObject()->GetComponent("safePoint") : nullptr;
    if (!point) return;
    // The first panel found is kept for later tiles; while there is none, each tile with a safe
    // point searches again.
    if (!panel_) {
        World::Get().ForEachObject(
            [&](GameObject* go) {
                if (panel_) return;
                if (Component* c = go->GetComponent("SavemePanel")) panel_ = c;
            },
            true);
    }
    if (!panel_) return;
    std::any arg = point;
    bool found = false;
    CallMethod(panel_.get(), "AddSafePoint", &arg, &found);
    if (!found) Log::Warning("RoadMapCreator: the save-me panel takes no AddSafePoint", this);
}

void RoadMapCreator::Start() {
    if (!autoCreat) return;
    CreatLevel();
    // The delay need not cover the loading: Batch postpones itself if tiles are still being laid.
    // The method is named as text, so a rename has to change it here too.
    Invoke("Batch", 0.2f);
}

Routine RoadMapCreator::LoadLevel() {
    loading_ = true;
    for (size_t i = 0; i < mapsName.size(); ++i) {
        for (size_t j = 0; j < maps.size(); ++j) {
            // The size checks matter when the recorded lists differ in length: a name without a
            // position or angle lays nothing.
            const Template* t = maps[j].get();
            if (t && i < mapsPosition.size() && i < mapsAnlge.size() && mapsName[i] == t->GetName())
                RegisterSafePoint(Place(t, mapsPosition[i], mapsAnlge[i], ""));
            // Waits a frame after every name and template pair, matching or not: 10 names and 8
            // templates take 80 frames.
            co_await NextFrame{};
        }
    }
    co_await NextFrame{};
    // Cleared before the call below, or Batch would only mark itself pending again.
    loading_ = false;
    if (batchPending_) Batch();
}

// Lays the recorded road in one of two ways. In play, start and end are placed directly, the tiles
// between come from the coroutine, and loadmap is not filled. While editing, everything is placed
// in one call and tracked in loadmap so that it can be removed again.
void RoadMapCreator::CreatLevel() {
    if (!EditTime::IsEditing()) {
        StartCoroutine(LoadLevel());
        GameObject* start = Place(startMap.get(), startMapPosition, startMapAngle, "Start");
        GameObject* end = Place(endMap.get(), endMapPosition, endMapAngle, "End");
        (void)start;
        RegisterSafePoint(end);
        return;
    }
    // Removes the tiles of the previous build, so repeated calls while editing do not pile up
    // roads.
    ClearInstanceMaps();
    GameObject* start = Place(startMap.get(), startMapPosition, startMapAngle, "Start");
    GameObject* end = Place(endMap.get(), endMapPosition, endMapAngle, "End");
    if (start) loadmap.emplace_back(start->GetComponent<Map>());
    // Stops at the shortest of the three recorded lists.
    for (size_t i = 0; i < mapsName.size() && i < mapsPosition.size() && i < mapsAnlge.size(); ++i)
        for (auto& ref : maps)
            if (ref && mapsName[i] == ref->GetName())
                if (GameObject* go = Place(ref.get(), mapsPosition[i], mapsAnlge[i], ""))
                    loadmap.emplace_back(go->GetComponent<Map>());
    if (end) {
        // The end was created before the tiles, so it is moved behind them; hierarchy and loadmap
        // then both follow the order of the road.
        end->transform()->SetAsLastSibling();
        loadmap.emplace_back(end->GetComponent<Map>());
    }
}

void RoadMapCreator::Batch() {
    // One batch of the whole road: a call that comes while tiles are still loading waits for the end.
    if (loading_) {
        batchPending_ = true;
        return;
    }
    // Later calls do nothing once the road has been combined.
    if (batched_) return;
    batched_ = true;
    batchPending_ = false;
    StaticBatchingUtility::Combine(gameObject());
}

// Destroys the tracked tiles but keeps the recorded names, positions and angles, so CreatLevel can
// lay the same road again.
void RoadMapCreator::ClearInstanceMaps() {
    for (auto& m : loadmap)
        if (m && m->IsAlive()) EditTime::DestroyObject(m->gameObject());
    loadmap.clear();
}

// Unlike ClearInstanceMaps, this also wipes the recorded road and puts the cursor back at the
// origin; CreatLevel then has only start and end to lay until a new road is generated.
void RoadMapCreator::Clear() {
    nowIndex = 0;
    nowVec = Vector2(0, 0);
    for (auto& m : loadmap)
        if (m && m->IsAlive()) {
            m->transform()->SetParent(nullptr, true);
            DestroyImmediate(m->gameObject());
        }
    mapIndex.clear();
    loadmap.clear();
    mapsName.clear();
    mapsPosition.clear();
    mapsAnlge.clear();
}

// One attempt to extend the road by a random tile. It may lay nothing, when a quota is used up or
// the template is missing.
void RoadMapCreator::CreatOne() {
    if (maps.empty()) return;
    int k = Random::Range(0, static_cast<int>(maps.size()));
    const Template* t = maps[k].get();
    Map flags;
    // Read from the template, so a refused tile never has to be instantiated.
    Map::ReadTemplate(t, flags);
    // An unset flag passes free; a set one takes a unit from its quota. With quota 1 the first
    // tile lowers it to 0 and the second is refused.
    auto take = [](bool flag, int& quota) {
        if (!flag) return true;
        if (quota <= 0) return false;
        --quota;
        return true;
    };
    if (!take(flags.easy, easyCountSave) || !take(flags.medium, mediumCountSave) || !take(flags.hard, hardCountSave))
        return;
    // The first tile heads along (0, 1); after that the direction is the exit chosen by the tile
    // before.
    Vector2 d = (nowIndex != 0 && !loadmap.empty() && loadmap.back()) ? loadmap.back()->outMapVec : Vector2(0, 1);
    // From cell (0, 1) with exit (1, 0) the next cell is (1, 1).
    Vector2 next = nowVec + d;
    Vector3 g = GridPosition(next);
    GameObject* go = InstantiateMap(t, GetWorldPosition(g), Quaternion::identity());
    if (!go) return;  // a missing template lays nothing
    // The cursor moves only once the clone exists, so a failed one leaves no gap in the road.
    nowVec = next;
    go->transform()->SetParent(transform(), true);
    go->transform()->SetLocalPosition(g);  // exact, whatever the builder's scale
    Map* m = go->GetComponent<Map>();
    // loadmap tracks tiles by their Map, and Clear removes only what is tracked there, so a tile
    // without one gets it now.
    if (!m) m = go->AddComponent<Map>();
    // Has to run before the angles are recorded below. It also sets the outMapVec that the next
    // call reads.
    m->ChooseRotateRandom(d);
    loadmap.emplace_back(m);
    // Entry i of these four lists describes the same tile, so they must grow together.
    mapIndex.push_back(nowVec);
    mapsName.push_back(go->name);
    mapsPosition.push_back(g);
    mapsAnlge.push_back(Angles(go->transform()));
    ++nowIndex;
}

// Generates a whole new road and records it. The random tiles come first, then the start tile goes
// in at the front of loadmap and the end tile at the back. Start and end have their own position
// and angle fields and are not in mapsName.
void RoadMapCreator::CrearWorld() {
    Clear();
    // CreatOne uses up these copies; the configured counts stay as they are for the next run.
    easyCountSave = easyCount;
    mediumCountSave = mediumCount;
    hardCountSave = hardCount;
    for (int tries = 0; tries < 1000 && easyCountSave >= 0 && mediumCountSave >= 0 && hardCountSave >= 0; ++tries)
        CreatOne();
    if (GameObject* start = InstantiateMap(startMap.get(), Vector3::zero(), Quaternion::identity())) {
        Map* m = start->GetComponent<Map>();
        if (!m) m = start->AddComponent<Map>();
        loadmap.insert(loadmap.begin(), Ref<Map>(m));
        start->transform()->SetParent(transform(), true);
        start->transform()->SetAsFirstSibling();
        start->transform()->SetLocalPosition(Vector3::zero());
        start->transform()->SetLocalEulerAngles(Vector3::zero());
        start->transform()->SetLocalScale(Vector3::one());
        startMapPosition = Vector3::zero();
        startMapAngle = Angles(start->transform());
    }
    // If no random tile was laid, this is the start tile, and the end follows its outMapVec.
    Map* last = loadmap.empty() ? nullptr : loadmap.back().get();
    // Moves the cursor one cell beyond the last tile, where the end belongs.
    if (last) nowVec = nowVec + last->outMapVec;
    Vector3 g = GridPosition(nowVec);
    if (GameObject* end = InstantiateMap(endMap.get(), GetWorldPosition(g), Quaternion::identity())) {
        end->transform()->SetParent(transform(), true);
        end->transform()->SetLocalScale(Vector3::one());
        end->transform()->SetLocalPosition(g);
        endMapPosition = g;
        if (last) {
            // Turns the end by the direction in which the road reaches it: (1, 0) gives 270, (-1,
            // 0) 90, (0, 1) 180 and (0, -1) 0. Any other vector leaves the rotation alone.
            Vector2 e = last->outMapVec;
            if (e.x == 1) end->transform()->SetLocalEulerAngles({0, 270, 0});
            else if (e.x == -1) end->transform()->SetLocalEulerAngles({0, 90, 0});
            else if (e.y == 1) end->transform()->SetLocalEulerAngles({0, 180, 0});
            else if (e.y == -1) end->transform()->SetLocalEulerAngles({0, 0, 0});
        }
        Map* m = end->GetComponent<Map>();
        if (!m) m = end->AddComponent<Map>();
        loadmap.emplace_back(m);
        // Recorded after the turn, so loading gives the end the same facing.
        endMapAngle = Angles(end->transform());
    }
    // 13 for each recorded tile, so 20 tiles give 260; start and end do not count.
    BestTime = static_cast<float>(mapsName.size()) * 13;
}

void RoadMapCreator::Reflect(TypeInfo<RoadMapCreator>& t) {
    t.base<Behaviour>()
        .field("autoCreat", &RoadMapCreator::autoCreat)
        .field("maps", &RoadMapCreator::maps)
        .field("easyCount", &RoadMapCreator::easyCount)
        .field("mediumCount", &RoadMapCreator::mediumCount)
        .field("hardCount", &RoadMapCreator::hardCount)
        .field("easyCountSave", &RoadMapCreator::easyCountSave)
        .field("mediumCountSave", &RoadMapCreator::mediumCountSave)
        .field("hardCountSave", &RoadMapCreator::hardCountSave)
        .field("startMap", &RoadMapCreator::startMap)
        .field("endMap", &RoadMapCreator::endMap)
        .field("mapIndex", &RoadMapCreator::mapIndex)
        .field("loadmap", &RoadMapCreator::loadmap)
        .field("nowIndex", &RoadMapCreator::nowIndex)
        .field("nowVec", &RoadMapCreator::nowVec)
        .field("mapsName", &RoadMapCreator::mapsName)
        .field("mapsPosition", &RoadMapCreator::mapsPosition)
        .field("mapsAnlge", &RoadMapCreator::mapsAnlge)
        .field("startMapPosition", &RoadMapCreator::startMapPosition)
        .field("endMapPosition", &RoadMapCreator::endMapPosition)
        .field("startMapAngle", &RoadMapCreator::startMapAngle)
        .field("endMapAngle", &RoadMapCreator::endMapAngle)
        .field("BestTime", &RoadMapCreator::BestTime)
        .method("CreatLevel", &RoadMapCreator::CreatLevel)
        .method("Batch", &RoadMapCreator::Batch)
        .method("ClearInstanceMaps", &RoadMapCreator::ClearInstanceMaps)
        .method("CrearWorld", &RoadMapCreator::CrearWorld)
        .method("CreatOne", &RoadMapCreator::CreatOne)
        .method("Clear", &RoadMapCreator::Clear);
}

// ---- MapSkin, MapViewInfo, CountRoadType ------------------------------------------------

void MapSkin::Start() {
    // Each missing link, from the main object to the template, ends the method quietly and leaves
    // the object without a view.
    Main* main = Main::Sington();
    auto user = main ? main->GetUserData() : nullptr;
    if (!user) return;
    auto record = RecordDataExtensions::TryGetCustom<SceneDataRecord>(user->nowScene());
    if (!record) return;
    // An object named "Tree" with skin 2 loads "View/TreeMap2", so renaming the object changes
    // what it finds.
    std::string path = "View/" + gameObject()->name + "Map" + std::to_string(record->itemSkin());
    auto* t = Resources::Load<Template>(path);
    if (!t) return;
    GameObject* go = Instantiate(t, transform()->position(), Quaternion::identity());
    if (!go) return;
    go->transform()->SetParent(transform(), true);
    go->transform()->SetLocalScale(Vector3::one());
}

// Sorts the maps under new holders named in the pattern Start loads by, counted from 1: maps[0] of
// "Tree" goes under "TreeMap1". An empty slot still gets a holder, which keeps numbers and indices
// in step.
void MapSkin::SetMapName() {
    for (size_t i = 0; i < maps.size(); ++i) {
        GameObject* holder = GameObject::Create(gameObject()->name + "Map" + std::to_string(i + 1), gameObject()->scene());
        holder->transform()->SetPosition(transform()->position());
        if (maps[i]) maps[i]->transform()->SetParent(holder->transform(), true);
    }
}

void MapSkin::Reflect(TypeInfo<MapSkin>& t) {
    t.base<Behaviour>().field("maps", &MapSkin::maps).method("SetMapName", &MapSkin::SetMapName);
}

// Each of the three references is optional. A locked map is drawn at half brightness with its lock
// image on.
void MapViewInfo::Show(Sprite* image, const std::string& map, bool lockmap) {
    if (name) name->SetText(map);
    if (view) {
        view->SetSprite(image);
        view->SetColor(lockmap ? Color(0.5f, 0.5f, 0.5f, 1) : Color(1, 1, 1, 1));
    }
    if (lockImage) lockImage->SetEnabled(lockmap);
}

void MapViewInfo::Reflect(TypeInfo<MapViewInfo>& t) {
    t.base<Behaviour>().field("name", &MapViewInfo::name).field("view", &MapViewInfo::view).field("lockImage", &MapViewInfo::lockImage);
}

// Case-sensitive substring test. "90Road" with the words "90" and "Turn" fails when all are
// required and passes otherwise. An empty word list accepts any string.
bool CountRoadType::ContainWords(const std::string& str, const std::vector<std::string>& keyWords, bool requireAll) {
    if (keyWords.empty()) return true;
    for (auto& k : keyWords) {
        bool has = str.find(k) != std::string::npos;
        if (requireAll && !has) return false;
        if (!requireAll && has) return true;
    }
    // Reached with all words found if all are required, or with none found if one would do, so the
    // flag itself is the answer.
    return requireAll;
}

// Reports, level by level, the tiles whose names hold every key word, then logs and returns the
// text. A level "L1" with one match at index 3 gives "L1 < 1 >3:90Road -->".
std::string CountRoadType::CountRoad() {
    std::string T;
    for (size_t n = 0; n < levels.size(); ++n) {
        RoadMapCreator* b = levels[n].get();
        if (!b) continue;
        std::string M;
        int c = 0;
        for (size_t i = 0; i < b->mapsName.size(); ++i)
            if (ContainWords(b->mapsName[i], roadTypeKeyWords, true)) {
                ++c;
                M += std::to_string(i) + ":" + b->mapsName[i] + " -->";
            }
        if (n > 0) T += "\n";
        T += b->gameObject()->name + " < " + std::to_string(c) + " >" + M + "\n";
    }
    Log::Info(T, this);
    return T;
}

void CountRoadType::Reflect(TypeInfo<CountRoadType>& t) {
    t.base<Behaviour>()
        .field("levels", &CountRoadType::levels)
        .field("roadTypeKeyWords", &CountRoadType::roadTypeKeyWords)
        .method("CountRoad", &CountRoadType::CountRoad);
}

ENGINE_COMPONENT(Map)
ENGINE_COMPONENT(RoadMapCreator)
ENGINE_COMPONENT(MapSkin)
ENGINE_COMPONENT(MapViewInfo)
ENGINE_COMPONENT(CountRoadType)
