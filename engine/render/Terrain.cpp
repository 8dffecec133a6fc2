/*
 * Turns a square grid of heights into ground that can be drawn, sampled and edited. Awake repairs
 * the loaded TerrainData first, since sampling divides by its size and meshing by resolution - 1.
 * Edits go through Terrain::SetHeights or end with DataChanged, which marks the mesh stale and
 * calls the listeners; DrawMesh rebuilds it on the next request and otherwise returns the cached
 * one. A grid row (y) becomes local z, while the height itself becomes local y.
 */
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
// Two samples per side make one cell; with fewer, 1 / (res - 1) in DrawMesh would divide by zero.
constexpr int kMinResolution = 2;
constexpr int kMaxResolution = 4097;
}  // namespace

void TreePrototype::Reflect(TypeInfo<TreePrototype>& t) { t.field("prefab", &TreePrototype::prefab); }

void TreeInstance::Reflect(TypeInfo<TreeInstance>& t) {
    t.field("position", &TreeInstance::position)
        .field("widthScale", &TreeInstance::widthScale)
        .field("heightScale", &TreeInstance::heightScale)
        .field("rotation", &TreeInstance::rotation)
        .field("prototypeIndex", &TreeInstance::prototypeIndex);
}

void TerrainLayer::Reflect(TypeInfo<TerrainLayer>& t) { t.field("diffuseTexture", &TerrainLayer::diffuseTexture); }

void DetailPrototype::Reflect(TypeInfo<DetailPrototype>& t) {
    t.field("prototype", &DetailPrototype::prototype).field("prototypeTexture", &DetailPrototype::prototypeTexture);
}

void TerrainData::Validate(const std::string& owner) {
    if (heightmapResolution < kMinResolution || heightmapResolution > kMaxResolution) {
        Log::Error("Terrain " + owner + ": height-map resolution " + std::to_string(heightmapResolution) +
                   " is outside 2.." + std::to_string(kMaxResolution) + "; using 33");
        heightmapResolution = 33;
        // The old heights were laid out for another row length, so keeping them would shear the
        // ground; it starts flat instead.
        heights.clear();
    }
    const size_t n = static_cast<size_t>(heightmapResolution) * heightmapResolution;
    if (!heights.empty() && heights.size() != n)
        Log::Error("Terrain " + owner + ": " + std::to_string(heights.size()) + " heights for a grid of " +
                   std::to_string(n) + "; the rest are flat");
    // Pads a short list with 0 and cuts a long one: 1000 heights on a 33 x 33 grid gain 89 zeros.
    // An empty list means flat ground and is not logged.
    heights.resize(n, 0.f);
    int bad = 0;
    for (float& h : heights) {
        if (std::isfinite(h) && h >= 0 && h <= 1) continue;
        // 1.5 becomes 1 and -0.2 becomes 0, but NaN and both infinities become 0.
        h = std::isfinite(h) ? std::clamp(h, 0.f, 1.f) : 0.f;
        ++bad;
    }
    if (bad) Log::Error("Terrain " + owner + ": " + std::to_string(bad) + " heights outside 0..1 were clamped");
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(size[i]) || size[i] <= 0) {
            Log::Error("Terrain " + owner + ": size must be positive; using 1 on that axis");
            size[i] = 1;
        }
}

float TerrainData::GetHeight(int x, int y) const {
    if (x < 0 || y < 0 || x >= heightmapResolution || y >= heightmapResolution) return 0;
    size_t i = static_cast<size_t>(y) * heightmapResolution + x;
    // The list can be shorter than the grid, for instance empty before Validate has run; such
    // cells read as flat.
    return i < heights.size() ? heights[i] : 0.f;
}

std::vector<std::vector<float>> TerrainData::GetHeights(int xBase, int yBase, int width, int height) const {
    std::vector<std::vector<float>> out;
    // The request is clipped, so the result can start later than asked: xBase -2 with width 5
    // gives columns 0 to 2, and the first value of a row is column 0.
    const int x0 = std::max(0, xBase), x1 = std::min(heightmapResolution, xBase + width);
    const int y0 = std::max(0, yBase), y1 = std::min(heightmapResolution, yBase + height);
    if (x0 >= x1) return out;
    for (int y = y0; y < y1; ++y) {
        auto& row = out.emplace_back();
        for (int x = x0; x < x1; ++x) row.push_back(GetHeight(x, y));
    }
    return out;
}

void TerrainData::SetHeights(int xBase, int yBase, const std::vector<std::vector<float>>& block) {
    // Sizes the list to the grid first, so the index below is valid even when no heights were
    // stored yet.
    heights.resize(static_cast<size_t>(heightmapResolution) * heightmapResolution, 0.f);
    for (size_t r = 0; r < block.size(); ++r) {
        int y = yBase + static_cast<int>(r);
        if (y < 0 || y >= heightmapResolution) continue;
        for (size_t c = 0; c < block[r].size(); ++c) {
            int x = xBase + static_cast<int>(c);
            if (x < 0 || x >= heightmapResolution) continue;
            float v = block[r][c];
            heights[static_cast<size_t>(y) * heightmapResolution + x] = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
        }
    }
}

void TerrainData::Reflect(TypeInfo<TerrainData>& t) {
    t.field("size", &TerrainData::size)
        .field("heightmapResolution", &TerrainData::heightmapResolution)
        .field("heights", &TerrainData::heights)
        .field("treePrototypes", &TerrainData::treePrototypes)
        .field("treeInstances", &TerrainData::treeInstances)
        .field("terrainLayers", &TerrainData::terrainLayers)
        .field("detailPrototypes", &TerrainData::detailPrototypes);
}

// Defined here, where Mesh.h is included, because the header only forward-declares Mesh and
// unique_ptr needs the full type to delete it.
Terrain::Terrain() = default;
Terrain::~Terrain() = default;

std::vector<Terrain*> Terrain::activeTerrains() {
    std::vector<Terrain*> out;
    for (Terrain* t : FindObjectsOfType<Terrain>())
        if (t->enabled()) out.push_back(t);
    return out;
}

Terrain* Terrain::activeTerrain() {
    auto all = activeTerrains();
    return all.empty() ? nullptr : all.front();
}

void Terrain::Awake() {
    terrainData.Validate(gameObject()->name);
    meshDirty_ = true;
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
    const TerrainData& d = terrainData;
    const int res = d.heightmapResolution;
    if (res < 2) return transform()->position().y;
    Vector3 local = transform()->InverseTransformPoint(worldPosition);
    // With size 100 and 33 samples, local x 50 gives fx 16. Points beyond the edge take the height
    // at the edge.
    float fx = std::clamp(local.x / d.size.x, 0.f, 1.f) * (res - 1);
    float fz = std::clamp(local.z / d.size.z, 0.f, 1.f) * (res - 1);
    // Stops at the last cell so that x0 + 1 stays in the grid. With 33 samples the far edge gives
    // fx 32, x0 31 and tx 1, which is exactly the last column.
    int x0 = std::min(static_cast<int>(fx), res - 2), z0 = std::min(static_cast<int>(fz), res - 2);
    float tx = fx - x0, tz = fz - z0;
    float h0 = d.GetHeight(x0, z0) * (1 - tx) + d.GetHeight(x0 + 1, z0) * tx;
    float h1 = d.GetHeight(x0, z0 + 1) * (1 - tx) + d.GetHeight(x0 + 1, z0 + 1) * tx;
    float h = (h0 * (1 - tz) + h1 * tz) * d.size.y;
    return transform()->TransformPoint(Vector3(local.x, h, local.z)).y;
}

void Terrain::SetHeights(int xBase, int yBase, const std::vector<std::vector<float>>& block) {
    terrainData.SetHeights(xBase, yBase, block);
    DataChanged();
}

void Terrain::DataChanged() {
    meshDirty_ = true;
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    // A callback may add listeners and so reallocate listeners_, hence the loop over a copy. The
    // owner is tested again because an earlier callback may have destroyed it.
    auto copy = listeners_;
    for (auto& l : copy)
        if (l.owner) l.fn();
}

void Terrain::AddChangeListener(Object* owner, std::function<void()> fn) {
    listeners_.push_back({owner, std::move(fn)});
}

Mesh* Terrain::DrawMesh() {
    const TerrainData& d = terrainData;
    const int res = d.heightmapResolution;
    // Gives no mesh while list and grid disagree, as after changing the resolution by hand without
    // resizing the heights.
    if (res < 2 || d.heights.size() != static_cast<size_t>(res) * res) return nullptr;
    if (mesh_ && !meshDirty_) return mesh_.get();
    if (!mesh_) {
        mesh_ = std::make_unique<Mesh>();
        mesh_->name = gameObject()->name + " Terrain";
    }
    std::vector<Vector3> verts;
    std::vector<Vector2> uv;
    verts.reserve(static_cast<size_t>(res) * res);
    uv.reserve(verts.capacity());
    const float step = 1.f / (res - 1);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            verts.emplace_back(x * step * d.size.x, d.GetHeight(x, z) * d.size.y, z * step * d.size.z);
            uv.emplace_back(x * step, z * step);
        }
    std::vector<int> tris;
    tris.reserve(static_cast<size_t>(res - 1) * (res - 1) * 6);
    for (int z = 0; z + 1 < res; ++z)
        for (int x = 0; x + 1 < res; ++x) {
            // With res 3 the first cell has i = 0 and gives the triangles 0, 3, 1 and 3, 4, 1. The
            // last row and column start no cell.
            int i = z * res + x;
            // Clockwise seen from above, so the ground faces up.
            tris.insert(tris.end(), {i, i + res, i + 1, i + res, i + res + 1, i + 1});
        }
    // Drops the old indices before the vertices change; after a shrink they could point past the
    // end of the new list.
    mesh_->SetTriangles(std::vector<int>{});
    mesh_->SetVertices(std::move(verts));
    mesh_->SetUV(std::move(uv));
    mesh_->SetTriangles(std::move(tris));
    mesh_->RecalculateNormals();
    meshDirty_ = false;
    return mesh_.get();
}

Material* Terrain::DrawMaterial() {
    if (Material* m = sharedMaterial()) return m;
    Texture2D* ground = nullptr;
    for (auto& layer : terrainData.terrainLayers)
        if ((ground = layer.diffuseTexture.get())) break;
    if (!ground) {
        // Shared by the terrains that have neither a material nor a ground texture, so recolouring
        // it changes them all.
        static Material* grass = [] {
            auto* m = new Material("Standard");  // lives for the whole run
            m->name = "Terrain-Grass";
            m->SetColor(Color(0.47f, 0.78f, 0.36f, 1));
            return m;
        }();
        return grass;
    }
    // The first ground layer's texture, repeated every 10 units.
    if (!layerMaterial_) {
        layerMaterial_ = std::make_unique<Material>("Standard");
        layerMaterial_->name = gameObject()->name + " Terrain";
    }
    // Set again on each call so that edits to the layers or the size show up. The mesh's UVs run
    // 0..1 over the whole terrain, so the scale is the number of repeats: 100 units give 10.
    layerMaterial_->SetMainTexture(ground);
    layerMaterial_->SetMainTextureScale({terrainData.size.x / 10, terrainData.size.z / 10});
    return layerMaterial_.get();
}

bool Terrain::LocalBounds(Bounds& out) const {
    const TerrainData& d = terrainData;
    if (d.heightmapResolution < 2) return false;
    // Starts reversed so that the first height sets both ends, which relies on heights lying in
    // 0..1. Heights from 0.2 to 0.5 with size.y 30 give a box from y 6 to y 15.
    float lo = 1, hi = 0;
    for (float h : d.heights) lo = std::min(lo, h), hi = std::max(hi, h);
    if (d.heights.empty()) lo = hi = 0;
    Vector3 min(0, lo * d.size.y, 0), max(d.size.x, hi * d.size.y, d.size.z);
    out = Bounds((min + max) * 0.5f, max - min);
    return true;
}

void Terrain::Reflect(TypeInfo<Terrain>& t) { t.base<Renderer>().field("terrainData", &Terrain::terrainData); }

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Terrain, "Terrain")
