#pragma once
// Road levels: chains of square road tiles on a 220-unit grid. While editing, RoadMapCreator lays
// a random chain (CrearWorld) and records every tile's template name, grid position and angles;
// in play it rebuilds the recorded chain over frames, places the start and end pieces, hands the
// safe points to the save-me panel and static-batches the result once.
//
// Safe-point seam: world/ may not include driving/. A tile's checkpoint is the component named
// "safePoint" on its child object "safePoint"; it is handed over by calling the method
// "AddSafePoint" by name (one argument: that component) on the first enabled component of type
// "SavemePanel" in the loaded scenes. Without a panel or a checkpoint nothing is registered.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/time/Routine.h"

namespace engine {
class Image;
class Text;
class Sprite;
}  // namespace engine

inline constexpr float kRoadGridStep = 220.0f;

struct MapData {
    engine::Vector2 inMap;
    std::vector<float> outRotate;
    std::vector<engine::Vector2> outMap;
    static void Reflect(engine::TypeInfo<MapData>& t);
};

class Map : public engine::Behaviour {
public:
    bool easy = false;
    bool medium = false;
    bool hard = false;
    std::vector<engine::Ref<engine::Renderer>> list;
    std::vector<MapData> mapDatas;
    bool is90 = false;
    engine::Vector2 outMapVec;
    engine::Ref<engine::Transform> busStop;

    void Awake() override;
    void ChooseRotateRandom(engine::Vector2 mapVec);
    void SetVisibal();
    void SetDisVisibal();
    void DestoryBusStop();

    // The rows of a rotation table template. Rows whose two lists differ in length or whose
    // directions are not unit grid vectors are dropped with a log line naming the row.
    static std::vector<MapData> LoadTable(const std::string& path);
    // The Map fields a tile template declares, read without placing it; false without a Map.
    static bool ReadTemplate(const engine::Template* t, Map& out);

    static void Reflect(engine::TypeInfo<Map>& t);
};

class RoadMapCreator : public engine::Behaviour {
public:
    bool autoCreat = true;
    std::vector<engine::Ref<engine::Template>> maps;
    int easyCount = 0, mediumCount = 0, hardCount = 0;
    int easyCountSave = 0, mediumCountSave = 0, hardCountSave = 0;
    engine::Ref<engine::Template> startMap, endMap;
    std::vector<engine::Vector2> mapIndex;
    std::vector<engine::Ref<Map>> loadmap;
    int nowIndex = 0;
    engine::Vector2 nowVec;
    std::vector<std::string> mapsName;
    std::vector<engine::Vector3> mapsPosition;
    std::vector<engine::Vector3> mapsAnlge;
    engine::Vector3 startMapPosition, endMapPosition, startMapAngle, endMapAngle;
    float BestTime = 0;

    void Start() override;
    void CreatLevel();
    engine::Routine LoadLevel();
    bool IsLoading() const { return loading_; }
    // Static-batches everything under the builder, once; asked for while loading, it runs when
    // the last tile is in.
    void Batch();
    engine::Vector3 GetWorldPosition(const engine::Vector3& localPosition) const;
    static engine::GameObject* InstantiateMap(const engine::Template* t, const engine::Vector3& position,
                                              const engine::Quaternion& rotation);
    void ClearInstanceMaps();
    void CrearWorld();
    void CreatOne();
    void Clear();

    static engine::Vector3 GridPosition(engine::Vector2 cell) { return {cell.x * kRoadGridStep, 0, cell.y * kRoadGridStep}; }
    // Hands the checkpoint under a tile to the save-me panel (see the seam above).
    void RegisterSafePoint(engine::GameObject* tile);

    static void Reflect(engine::TypeInfo<RoadMapCreator>& t);

private:
    engine::GameObject* Place(const engine::Template* t, const engine::Vector3& localPos, const engine::Vector3& angles,
                              const std::string& name);
    engine::Ref<engine::Component> panel_;
    bool loading_ = false;
    bool batchPending_ = false;
    bool batched_ = false;
};

class MapSkin : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> maps;
    void Start() override;
    void SetMapName();
    static void Reflect(engine::TypeInfo<MapSkin>& t);
};

class MapViewInfo : public engine::Behaviour {
public:
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Image> view;
    engine::Ref<engine::Image> lockImage;
    void Show(engine::Sprite* image, const std::string& map, bool lockmap);
    static void Reflect(engine::TypeInfo<MapViewInfo>& t);
};

class CountRoadType : public engine::Behaviour {
public:
    std::vector<engine::Ref<RoadMapCreator>> levels;
    std::vector<std::string> roadTypeKeyWords;
    // The report, also logged as one information line.
    std::string CountRoad();
    static bool ContainWords(const std::string& str, const std::vector<std::string>& keyWords, bool requireAll);
    static void Reflect(engine::TypeInfo<CountRoadType>& t);
};
