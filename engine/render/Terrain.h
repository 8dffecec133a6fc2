#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class Template;
class Texture2D;

struct TreePrototype {
    Ref<Template> prefab;
    static void Reflect(TypeInfo<TreePrototype>& t);
};

// One placed tree: position in 0..1 of the terrain's size per axis.
struct TreeInstance {
    Vector3 position;
    float widthScale = 1;
    float heightScale = 1;
    float rotation = 0;
    int prototypeIndex = 0;
    static void Reflect(TypeInfo<TreeInstance>& t);
};

struct TerrainLayer {
    Ref<Texture2D> diffuseTexture;
    static void Reflect(TypeInfo<TerrainLayer>& t);
};

// A detail layer shows either a small object or a texture (grass).
struct DetailPrototype {
    Ref<Template> prototype;
    Ref<Texture2D> prototypeTexture;
    static void Reflect(TypeInfo<DetailPrototype>& t);
};

// A square grid of heights, each 0..1 of size.y, over size.x by size.z. Row z, column x is
// heights[z * heightmapResolution + x]; cell spacing is size / (resolution - 1).
struct TerrainData {
    Vector3 size{100, 30, 100};
    int heightmapResolution = 33;
    std::vector<float> heights;
    std::vector<TreePrototype> treePrototypes;
    std::vector<TreeInstance> treeInstances;
    std::vector<TerrainLayer> terrainLayers;
    std::vector<DetailPrototype> detailPrototypes;

    // Brings a grid read from a file into shape: resolution 2..4097, heights resolution²
    // (missing ones 0), every height in 0..1. Logs what it had to mend.
    void Validate(const std::string& owner);
    // Row-major block [row][column] starting at (xBase, yBase); cells outside the grid are left out.
    std::vector<std::vector<float>> GetHeights(int xBase, int yBase, int width, int height) const;
    // Writes a block back; cells outside the grid are skipped, values clamped to 0..1.
    void SetHeights(int xBase, int yBase, const std::vector<std::vector<float>>& block);
    // 0 outside the grid.
    float GetHeight(int x, int y) const;
    static void Reflect(TypeInfo<TerrainData>& t);
};

// A height-map ground. Draws its grid as one mesh (the first material, or the game's grass
// colour); a TerrainCollider on the object gives physics the same heights.
class Terrain : public Renderer {
public:
    TerrainData terrainData;

    // The first enabled terrain on an active object; null without one.
    static Terrain* activeTerrain();
    static std::vector<Terrain*> activeTerrains();

    // World height of the ground below a world point (bilinear between cells).
    float SampleHeight(const Vector3& worldPosition) const;
    void SetHeights(int xBase, int yBase, const std::vector<std::vector<float>>& block);
    // Call after editing terrainData by hand: the mesh and colliders follow.
    void DataChanged();

    // Called whenever the heights change, while the owner lives.
    void AddChangeListener(Object* owner, std::function<void()> fn);

    // The mesh the window draws (rebuilt when the data changed) and its material: the renderer's
    // first, else the first ground layer's texture tiled every 10 units, else plain grass.
    Mesh* DrawMesh();
    Material* DrawMaterial();

    bool LocalBounds(Bounds& out) const override;
    void Awake() override;
    static void Reflect(TypeInfo<Terrain>& t);

    Terrain();
    ~Terrain() override;

private:
    std::unique_ptr<Mesh> mesh_;
    std::unique_ptr<Material> layerMaterial_;
    bool meshDirty_ = true;
    struct Listener {
        Ref<Object> owner;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
