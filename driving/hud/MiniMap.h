/*
 * Declares the map and the two components that put things on it: points, whose markers move with
 * their objects, and blocks, which stay where they were first drawn. The map creates the UI
 * objects, and each component keeps the reference to its own.
 */
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}
class MiniMapPoint;
class MiniMapKuai;

// A small top-down map in a HUD corner: world x is map x, world z is map y. Markers follow
// their objects every frame; blocks are drawn once, below them.
class MiniMap : public engine::Behaviour {
public:
    // Holds no point twice. An entry turns null when its object is destroyed, and Update skips it.
    std::vector<engine::Ref<MiniMapPoint>> points;
    std::vector<engine::Ref<engine::Transform>> limits;  // top, bottom, left, right
    // Parent of all markers and blocks; it is shifted when followPlayer is set.
    engine::Ref<engine::RectTransform> map;
    // Turned against the player's heading when isAngleFollowPlayer is set.
    engine::Ref<engine::RectTransform> center;
    // Map units per world unit, for points only.
    float scale = 1;
    engine::Vector2 centeroffset;
    bool followPlayer = false;
    bool isAngleFollowPlayer = false;
    // The map that awoke last, or null when there is none.
    static inline engine::Ref<MiniMap> single;
    engine::Ref<engine::RectTransform> rectTransform;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void AddPoint(MiniMapPoint* point);
    void RemovePoint(MiniMapPoint* point);
    void AddMapKuai(MiniMapKuai* block);

    static void Reflect(engine::TypeInfo<MiniMap>& t);

private:
    engine::Image* MakeImage(const std::string& name, engine::Sprite* sprite, const engine::Color& colour);
};

class MiniMapPoint : public engine::Behaviour {
public:
    enum class MiniPointType { Player = 0, Other = 1 };
    MiniPointType type = MiniPointType::Other;
    engine::Ref<engine::Sprite> pointSptite;
    // Made by AddPoint and destroyed by RemovePoint; null while the point is off the map.
    engine::Ref<engine::GameObject> inMiniMapUI;
    engine::Color uiColor = engine::Color(1, 1, 1, 1);
    // Holds the marker at the map's limits instead of letting it leave them.
    bool alwaysShow = true;
    float width = 32;
    float height = 32;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeInfo<MiniMapPoint>& t);

private:
    bool started_ = false;
};

// A fixed piece of the map: moving its object after it was added does not move the image.
class MiniMapKuai : public engine::Behaviour {
public:
    // Used for both width and height.
    float size = 130;
    engine::Ref<engine::GameObject> inMiniMapUI;
    engine::Color uiColor = engine::Color(1, 1, 1, 1);
    engine::Ref<engine::Sprite> mapSprite;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeInfo<MiniMapKuai>& t);

private:
    bool started_ = false;
};
