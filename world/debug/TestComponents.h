#pragma once
// Small sample and test components of the debugging scenes.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Rect.h"

namespace engine {
class Collider;
class Text;
class Transform;
}  // namespace engine

// Notes the name of the first active object with a tag, in the first frame.
class FindObject : public engine::Behaviour {
public:
    std::string tag = "SpeedRoad";
    std::string ObjectName;
    bool DoOnce = true;

    void Update() override;
    static void Reflect(engine::TypeInfo<FindObject>& t);
};

// Colour of the box the editor draws over a trigger volume (an editor guide only).
class TriggerDraw : public engine::Behaviour {
public:
    engine::Color color{1, 0.92f, 0.016f, 1};
    static void Reflect(engine::TypeInfo<TriggerDraw>& t);
};

// Lists the components of one registered type under its object.
class DemoScript1 : public engine::Behaviour {
public:
    bool includeInactive = false;
    std::string targetTypeName;
    std::vector<engine::Ref<engine::Component>> list;
    engine::Ref<engine::Component> current;

    void Start() override { GetComponentList(); }
    void GetComponentList();
    static void Reflect(engine::TypeInfo<DemoScript1>& t);
};

// Drops its object at a random spot above an area, at start and whenever it hits the catcher.
class RespawnController : public engine::Behaviour {
public:
    float StartingMinHeight = 20;
    float StartingMaxHeight = 40;
    engine::Rect StartingRange{-5, -5, 10, 10};
    engine::Ref<engine::Collider> RespawnCollider;

    void Start() override { Spawn(); }
    void OnCollisionEnter(const engine::Collision& c) override;
    void Spawn();
    static void Reflect(engine::TypeInfo<RespawnController>& t);
};

// Pushes its rigid body sideways at start.
class Ctrl : public engine::Behaviour {
public:
    void Start() override;
    static void Reflect(engine::TypeInfo<Ctrl>&) {}
};

// Logs whatever enters its trigger.
class CubeRwst : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    static void Reflect(engine::TypeInfo<CubeRwst>&) {}
};

// Survives scene loads; sas() clears every active object named "Tree".
class Dontde : public engine::Behaviour {
public:
    void Start() override;
    void sas();
    static void Reflect(engine::TypeInfo<Dontde>& t);
};

// A source and a result text for filling data tables by hand.
class DataFillHelper : public engine::Behaviour {
public:
    engine::Ref<engine::Text> sourceText;
    engine::Ref<engine::Text> resultText;
    static void Reflect(engine::TypeInfo<DataFillHelper>& t);
};

// Empty markers kept so scenes that carry them still load.
class DemoScript2 : public engine::Behaviour {
public:
    static void Reflect(engine::TypeInfo<DemoScript2>&) {}
};
class MultipleTemplatesManager : public engine::Behaviour {
public:
    static void Reflect(engine::TypeInfo<MultipleTemplatesManager>&) {}
};
class ParseProjectSetting : public engine::Behaviour {
public:
    static void Reflect(engine::TypeInfo<ParseProjectSetting>&) {}
};
