/*
 * TerrainPlaneSetter shapes a terrain to the colliders below its own object: FreshUnit works out
 * the size of one grid step, the conversion methods use it to go between world and grid, and
 * SetTerrainPlane casts a ray per grid sample, collects the new heights in a copy of the grid and
 * stores that at the end. In grid coordinates x and z are sample indexes and y is a fraction of
 * the terrain's full height. TerrainDataViewer copies a terrain's trees, layers and details into
 * its own fields. TerrainHeightMap holds its settings and finds its terrain on reset.
 */
#include "world/tools/TerrainTools.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

using namespace engine;

void TerrainPlaneSetter::Reset() { targetTerrain = Terrain::activeTerrain(); }

// Has to run before the conversions and again after the terrain's size or resolution changes,
// since they use the stored targetUnit.
void TerrainPlaneSetter::FreshUnit() {
    Terrain* terrain = targetTerrain.get();
    if (!terrain) {
        Log::Warning("TerrainPlaneSetter: no target terrain", gameObject());
        return;
    }
    const TerrainData& d = terrain->terrainData;
    // The grid's cells sit on both edges: resolution samples span resolution - 1 steps.
    const float steps = static_cast<float>(std::max(1, d.heightmapResolution - 1));
    // A terrain of 1000 by 1000 with 513 samples a side has 512 steps of 1.953125 each. The height
    // is not divided: with a size.y of 600 a stored 0.5 means 300. The lower limit of 1 avoids
    // dividing by zero at a resolution of 1.
    targetUnit = Vector3(d.size.x / steps, d.size.y, d.size.z / steps);
}

// Snaps x and z to the nearest sample but leaves y unrounded. With a unit of 2, a local x of 5
// gives 2.5 and so index 2, while 7 gives 3.5 and so index 4. Indexes can lie outside the grid;
// callers check them with IsAvailableIndex.
Vector3 TerrainPlaneSetter::WorldToTerrainPostion(const Vector3& worldPosition) const {
    Vector3 p = worldPosition;
    if (Terrain* terrain = targetTerrain.get()) p = terrain->transform()->InverseTransformPoint(worldPosition);
    // Halves go to the even number (the default rounding of the floating-point unit).
    return Vector3(std::nearbyint(p.x / targetUnit.x), p.y / targetUnit.y, std::nearbyint(p.z / targetUnit.z));
}

// The reverse of WorldToTerrainPostion apart from the rounding. Without a terrain both skip the
// transform, so they still match each other.
Vector3 TerrainPlaneSetter::TerrainToWorldPosition(const Vector3& terrainPosition) const {
    Vector3 local(targetUnit.x * terrainPosition.x, targetUnit.y * terrainPosition.y, targetUnit.z * terrainPosition.z);
    if (Terrain* terrain = targetTerrain.get()) return terrain->transform()->TransformPoint(local);
    return local;
}

// Here y is the second grid index and ends up as z; the vector's own y is the height read from the
// terrain.
Vector3 TerrainPlaneSetter::TerrainToWorldPosition(int x, int y) const {
    return TerrainToWorldPosition(Vector3(static_cast<float>(x), GetTerrainHeight(x, y), static_cast<float>(y)));
}

float TerrainPlaneSetter::GetTerrainHeight(const TerrainData& data, int x, int y) {
    auto block = data.GetHeights(x, y, 1, 1);
    // The block is indexed row first, z and then x. An empty block counts as height 0.
    return block.empty() || block[0].empty() ? 0.f : block[0][0];
}

float TerrainPlaneSetter::GetTerrainHeight(int x, int y) const {
    Terrain* terrain = targetTerrain.get();
    return terrain ? GetTerrainHeight(terrain->terrainData, x, y) : 0.f;
}

// Takes a float so that the test comes before any conversion to an index. With a resolution of 513
// it accepts 0 to 512; NaN fails both comparisons. A value of -0.3 has been rounded to -0 by then,
// which passes and becomes index 0.
bool TerrainPlaneSetter::IsAvailableIndex(float value, int heightmapReSolution) {
    return value >= 0 && value < static_cast<float>(heightmapReSolution);
}

// Compares with the height stored in the terrain, not with a grid being edited, so a run of
// SetTerrainPlane judges every cell by the heights from before it. Equal heights fail both one-way
// modes.
bool TerrainPlaneSetter::IsAvailableHeight(const Vector3& terrainPosition, TerrainSetterMode mode) const {
    const float ground = GetTerrainHeight(static_cast<int>(terrainPosition.x), static_cast<int>(terrainPosition.z));
    switch (mode) {
        case TerrainSetterMode::TargetHeight: return true;
        case TerrainSetterMode::OnlyIncreaseHeight: return terrainPosition.y > ground;
        case TerrainSetterMode::OnlyDecreaseHeigh: return terrainPosition.y < ground;
    }
    return false;
}

std::vector<std::vector<float>>& TerrainPlaneSetter::CheckTerrainHeightValue(std::vector<std::vector<float>>& heights,
                                                                             const Vector3& worldPosition,
                                                                             TerrainSetterMode mode) const {
    Terrain* terrain = targetTerrain.get();
    if (!terrain) return heights;
    const int res = terrain->terrainData.heightmapResolution;
    Vector3 p = WorldToTerrainPostion(worldPosition);
    // The order matters: the height test turns x and z into integers and reads the terrain there,
    // so both indexes must have passed first.
    if (!IsAvailableIndex(p.x, res) || !IsAvailableIndex(p.z, res) || !IsAvailableHeight(p, mode)) return heights;
    const size_t row = static_cast<size_t>(p.z), col = static_cast<size_t>(p.x);
    // The grid passed in may be smaller than the terrain's, so its own bounds are tested as well.
    // It is changed in place and the same reference is returned.
    if (row < heights.size() && col < heights[row].size()) heights[row][col] = p.y;
    return heights;
}

float TerrainPlaneSetter::CheckFacePoint(float heightValue, float tempValue, TerrainColliderDetectFace faceValue) {
    return faceValue == TerrainColliderDetectFace::UpFace ? std::max(heightValue, tempValue)
                                                          : std::min(heightValue, tempValue);
}

// The rays go through all layers, so this keeps colliders that are not below this object, such as
// those of nearby scenery, from setting the height.
bool TerrainPlaneSetter::IsAvailableCollider(const RaycastHit& hit) const {
    return hit.collider && hit.collider->transform()->IsChildOf(transform());
}

void TerrainPlaneSetter::SetTerrainPlane() {
    Terrain* terrain = targetTerrain.get();
    if (!terrain) {
        Log::Warning("TerrainPlaneSetter: no target terrain", gameObject());
        return;
    }
    FreshUnit();
    // Brings the physics shapes up to date with moved transforms before their bounds are read and
    // rays are cast.
    Physics::SyncTransforms();
    bool any = false;
    Bounds area;
    for (Collider* c : GetComponentsInChildren<Collider>()) {
        if (c->isTrigger()) continue;
        Bounds b = c->bounds();
        // The first box replaces the default one; encapsulating it would pull the default box's
        // own place into the area.
        if (!any) area = b;
        else area.Encapsulate(b);
        any = true;
    }
    if (!any) {
        Log::Warning("TerrainPlaneSetter: no colliders below " + gameObject()->name + " to lay the ground on", gameObject());
        return;
    }
    const int res = terrain->terrainData.heightmapResolution;
    // Works on a full copy, so samples that no ray changes are written back with the values they
    // had.
    auto grid = terrain->terrainData.GetHeights(0, 0, res, res);
    // Reaches at least 1 unit past the colliders on either side. With an offset of 10 and an area
    // 4 high it is 10, and the ray is 2 * 10 + 4 = 24 long; with an area 20 high it is 21 and the
    // ray 62.
    const float reach = std::max(detectHighOffset, area.size().y + 1);
    int written = 0;
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            Vector3 cell = TerrainToWorldPosition(Vector3(static_cast<float>(x), 0, static_cast<float>(z)));
            // Only x and z are compared, so the height of 0 given to the cell does not matter on
            // an upright terrain. Cells outside the colliders' common box cost no ray.
            if (cell.x < area.min().x || cell.x > area.max().x || cell.z < area.min().z || cell.z > area.max().z) continue;
            // A ray meets a shape where it enters: from above for the upper faces, from below for the lower.
            const bool up = detectFace == TerrainColliderDetectFace::UpFace;
            Vector3 origin(cell.x, up ? area.max().y + reach : area.min().y - reach, cell.z);
            bool hitAny = false;
            float face = 0;
            for (const RaycastHit& hit : Physics::RaycastAll(origin, up ? Vector3::down() : Vector3::up(),
                                                             2 * reach + area.size().y, Physics::AllLayers,
                                                             QueryTriggerInteraction::Ignore)) {
                if (!IsAvailableCollider(hit)) continue;
                // The first hit is taken as it is, because the starting 0 is not a measured
                // height: with a single hit at -3, the maximum with 0 would wrongly give 0.
                face = hitAny ? CheckFacePoint(face, hit.point.y, detectFace) : hit.point.y;
                hitAny = true;
            }
            // Gaps between the colliders keep their old height.
            if (!hitAny) continue;
            auto before = grid[z][x];
            // On an upright terrain the position rounds back to the same x and z, so grid[z][x] is
            // the entry that can change and comparing it before and after is enough to count
            // changes.
            CheckTerrainHeightValue(grid, Vector3(cell.x, face, cell.z), setterMode);
            written += grid[z][x] != before;
        }
    // Stored once, after the loop, because IsAvailableHeight reads the terrain's old heights while
    // the loop runs.
    terrain->SetHeights(0, 0, grid);
    Log::Info("TerrainPlaneSetter: " + std::to_string(written) + " heights changed", gameObject());
}

void TerrainPlaneSetter::Reflect(TypeInfo<TerrainPlaneSetter>& t) {
    t.base<Behaviour>()
        .field("targetTerrain", &TerrainPlaneSetter::targetTerrain)
        .field("targetUnit", &TerrainPlaneSetter::targetUnit)
        .field("interval", &TerrainPlaneSetter::interval)
        .field("colliderArea", &TerrainPlaneSetter::colliderArea)
        .field("detectHighOffset", &TerrainPlaneSetter::detectHighOffset)
        .field("cancelFlag", &TerrainPlaneSetter::cancelFlag)
        .field("setterMode", &TerrainPlaneSetter::setterMode)
        .field("detectFace", &TerrainPlaneSetter::detectFace)
        .method("Reset", &TerrainPlaneSetter::Reset)
        .method("FreshUnit", &TerrainPlaneSetter::FreshUnit)
        .method("SetTerrainPlane", &TerrainPlaneSetter::SetTerrainPlane);
}

// An index outside the prototype list gives no template and a name such as "None --> 7", so a
// stale tree still gets an entry.
TerrainDataViewer::TerrainTree TerrainDataViewer::TerrainTree::From(const TreeInstance& instance, const TerrainData& data) {
    TerrainTree tree;
    Template* prefab = nullptr;
    if (instance.prototypeIndex >= 0 && instance.prototypeIndex < static_cast<int>(data.treePrototypes.size()))
        prefab = data.treePrototypes[instance.prototypeIndex].prefab.get();
    tree.name = (prefab ? prefab->GetName() : std::string("None")) + " --> " + std::to_string(instance.prototypeIndex);
    // Tree positions are fractions of the terrain's size: 0.5 on a side of 1000 becomes 500. The
    // terrain's own transform is not applied, so the result is local to it.
    tree.position = Vector3::Scale(instance.position, data.size);
    tree.rotation = instance.rotation;
    tree.templateObject = prefab;
    tree.widthScale = instance.widthScale;
    tree.heightScale = instance.heightScale;
    tree.index = instance.prototypeIndex;
    return tree;
}

void TerrainDataViewer::Reset() { targetTerrain = GetComponent<Terrain>(); }

// Takes a snapshot that does not follow later changes to the terrain. The lists are emptied before
// filling, so repeated calls do not pile up; without a terrain the former contents stay.
void TerrainDataViewer::FreshData() {
    Terrain* terrain = targetTerrain.get();
    if (!terrain) return;
    const TerrainData& d = terrain->terrainData;
    templates.clear();
    // One entry per prototype, empty ones included, so a tree's prototypeIndex can be used as an
    // index into templates.
    for (auto& p : d.treePrototypes) templates.push_back(p.prefab);
    treeCount = static_cast<int>(d.treeInstances.size());
    terrainTextures.clear();
    for (auto& l : d.terrainLayers) terrainTextures.push_back(l.diffuseTexture);
    detailObject.clear();
    detailTexture.clear();
    // Unlike templates, these two lists skip empty and repeated entries, so their positions do not
    // match the prototype indexes.
    for (auto& p : d.detailPrototypes) {
        if (p.prototype && std::find(detailObject.begin(), detailObject.end(), p.prototype) == detailObject.end())
            detailObject.push_back(p.prototype);
        if (p.prototypeTexture &&
            std::find(detailTexture.begin(), detailTexture.end(), p.prototypeTexture) == detailTexture.end())
            detailTexture.push_back(p.prototypeTexture);
    }
    // The set sorts and removes repeats: trees with indexes 3, 0, 3, 1 give 0, 1, 3. Prototypes
    // without a placed tree do not appear.
    std::set<int> ids;
    for (auto& i : d.treeInstances) ids.insert(i.prototypeIndex);
    treeId.assign(ids.begin(), ids.end());
}

void TerrainDataViewer::Reflect(TypeInfo<TerrainDataViewer>& t) {
    t.base<Behaviour>()
        .field("targetTerrain", &TerrainDataViewer::targetTerrain)
        .field("templates", &TerrainDataViewer::templates)
        .field("terrainTextures", &TerrainDataViewer::terrainTextures)
        .field("treeCount", &TerrainDataViewer::treeCount)
        .field("treeId", &TerrainDataViewer::treeId)
        .field("detailObject", &TerrainDataViewer::detailObject)
        .field("detailTexture", &TerrainDataViewer::detailTexture)
        .field("treeInstanceRoot", &TerrainDataViewer::treeInstanceRoot)
        .field("createTreeId", &TerrainDataViewer::createTreeId)
        .method("Reset", &TerrainDataViewer::Reset)
        .method("FreshData", &TerrainDataViewer::FreshData);
}

// Looks on the same object, whereas TerrainPlaneSetter takes the active terrain.
void TerrainHeightMap::Reset() { terrain = GetComponent<Terrain>(); }

void TerrainHeightMap::Reflect(TypeInfo<TerrainHeightMap>& t) {
    t.base<Behaviour>()
        .field("heightMapTexture", &TerrainHeightMap::heightMapTexture)
        .field("targetMask", &TerrainHeightMap::targetMask)
        .field("terrain", &TerrainHeightMap::terrain)
        .field("addjustOffset", &TerrainHeightMap::addjustOffset)
        .method("Reset", &TerrainHeightMap::Reset);
}

ENGINE_COMPONENT(TerrainPlaneSetter)
ENGINE_COMPONENT(TerrainDataViewer)
ENGINE_COMPONENT(TerrainHeightMap)
