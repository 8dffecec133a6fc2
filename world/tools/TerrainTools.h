/*
 * Declares three terrain components whose settings are public fields on the component itself, with
 * a static Reflect for each to describe them. Each holds a reference to one terrain, and the
 * viewer adds lists of plain records and references beside it. In the plane setter the conversion
 * and test helpers are const or static, so they leave the settings alone, and the working height
 * grid is handed in by reference and handed back the same way. The enum name tables at the end
 * depend on the class bodies before them.
 */
#pragma once
// Edit-time tools for height-map terrains: TerrainPlaneSetter converts between world points and
// height-map cells and flattens the ground onto its own colliders, TerrainDataViewer lists what
// a terrain holds, TerrainHeightMap keeps the import settings of a height picture.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Terrain.h"

namespace engine {
// Names are enough here because both types are used only through Ref and plain pointers; code that
// reaches into one needs its full header.
class Template;
class Texture2D;
}  // namespace engine

class TerrainPlaneSetter : public engine::Behaviour {
public:
    // The spelling OnlyDecreaseHeigh is repeated as a string in the name table below, so a rename
    // has to touch both places.
    enum class TerrainSetterMode { TargetHeight = 0, OnlyIncreaseHeight = 1, OnlyDecreaseHeigh = 2 };
    enum class TerrainColliderDetectFace { UpFace = 0, DownFace = 1 };

    engine::Ref<engine::Terrain> targetTerrain;
    engine::Vector3 targetUnit{1, 1, 0};
    float interval = 0.25f;
    engine::Vector3 colliderArea{1, 1, 1};
    float detectHighOffset = 1000;
    bool cancelFlag = false;
    TerrainSetterMode setterMode = TerrainSetterMode::TargetHeight;
    TerrainColliderDetectFace detectFace = TerrainColliderDetectFace::UpFace;

    // The editor's reset: the active terrain.
    void Reset();
    void FreshUnit();
    engine::Vector3 WorldToTerrainPostion(const engine::Vector3& worldPosition) const;
    engine::Vector3 TerrainToWorldPosition(const engine::Vector3& terrainPosition) const;
    // Two separate arguments pick this cell overload. Floats passed here are cut to int by the
    // language: 2.9 arrives as 2.
    engine::Vector3 TerrainToWorldPosition(int x, int y) const;
    float GetTerrainHeight(int x, int y) const;
    // 0 for a cell outside the grid.
    static float GetTerrainHeight(const engine::TerrainData& data, int x, int y);
    // The index is a float, so a fractional cell coordinate can be tested before it is turned into
    // an int.
    static bool IsAvailableIndex(float value, int heightmapReSolution);
    // The mode is an argument, so a caller can ask about one that differs from setterMode.
    bool IsAvailableHeight(const engine::Vector3& terrainPosition, TerrainSetterMode mode) const;
    // heights is the whole grid, [row z][column x].
    std::vector<std::vector<float>>& CheckTerrainHeightValue(std::vector<std::vector<float>>& heights,
                                                             const engine::Vector3& worldPosition,
                                                             TerrainSetterMode mode) const;
    // Being static, this cannot read detectFace; the caller has to pass the face it wants.
    static float CheckFacePoint(float heightValue, float tempValue, TerrainColliderDetectFace faceValue);
    bool IsAvailableCollider(const engine::RaycastHit& hit) const;
    // Lays the ground of every cell under this object's colliders onto their chosen face.
    void SetTerrainPlane();

    static void Reflect(engine::TypeInfo<TerrainPlaneSetter>& t);
};

class TerrainDataViewer : public engine::Behaviour {
public:
    struct TerrainTree {
        std::string name;
        engine::Vector3 position;
        float rotation = 0;
        // A raw pointer that starts null: copying the record copies only the address, and a reader
        // must test it first.
        engine::Template* templateObject = nullptr;
        float widthScale = 1;
        float heightScale = 1;
        int index = 0;
        static TerrainTree From(const engine::TreeInstance& instance, const engine::TerrainData& data);
    };

    engine::Ref<engine::Terrain> targetTerrain;
    std::vector<engine::Ref<engine::Template>> templates;
    std::vector<engine::Ref<engine::Texture2D>> terrainTextures;
    int treeCount = 0;
    std::vector<int> treeId;
    std::vector<engine::Ref<engine::Template>> detailObject;
    std::vector<engine::Ref<engine::Texture2D>> detailTexture;
    engine::Ref<engine::Transform> treeInstanceRoot;
    std::vector<int> createTreeId;

    void Reset();
    void FreshData();
    static void Reflect(engine::TypeInfo<TerrainDataViewer>& t);
};

class TerrainHeightMap : public engine::Behaviour {
public:
    enum class ChanelMask { R = 0, G = 1, B = 2, A = 3 };
    engine::Ref<engine::Texture2D> heightMapTexture;
    ChanelMask targetMask = ChanelMask::R;
    engine::Ref<engine::Terrain> terrain;
    float addjustOffset = 0;

    void Reset();
    static void Reflect(engine::TypeInfo<TerrainHeightMap>& t);
};

// The enums are nested, so these tables must follow the classes and use qualified names. A new
// enumerator needs its own pair here.
ENGINE_ENUM_NAMES(TerrainPlaneSetter::TerrainSetterMode, {"TargetHeight", TerrainPlaneSetter::TerrainSetterMode::TargetHeight},
                  {"OnlyIncreaseHeight", TerrainPlaneSetter::TerrainSetterMode::OnlyIncreaseHeight},
                  {"OnlyDecreaseHeigh", TerrainPlaneSetter::TerrainSetterMode::OnlyDecreaseHeigh})
ENGINE_ENUM_NAMES(TerrainPlaneSetter::TerrainColliderDetectFace, {"UpFace", TerrainPlaneSetter::TerrainColliderDetectFace::UpFace},
                  {"DownFace", TerrainPlaneSetter::TerrainColliderDetectFace::DownFace})
ENGINE_ENUM_NAMES(TerrainHeightMap::ChanelMask, {"R", TerrainHeightMap::ChanelMask::R}, {"G", TerrainHeightMap::ChanelMask::G},
                  {"B", TerrainHeightMap::ChanelMask::B}, {"A", TerrainHeightMap::ChanelMask::A})
