#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
}
class Tip;

// A tip volume pinned over a world object; it may remember in the preferences that it was
// shown. Only level 1 keeps them: the level rules switch them off elsewhere.
class WorldItemTipTrigger : public engine::Behaviour {
public:
    bool onlyFirstTimeShowTip = false;
    engine::Ref<engine::GameObject> worldItem;
    std::string tipName;
    engine::Ref<Tip> currentTip;
    engine::Ref<engine::Camera> worldCamera;
    engine::Vector3 targetWorldPositon;
    engine::Vector3 targetScreenPosition;
    bool alwaysTrack = true;
    bool showTipFlag = true;

    std::string Key() const { return "WorldItemTipTrigger_" + tipName; }
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Touch(engine::GameObject* other);
    void Place();
    bool CheckTipAvailable() const;

    static void Reflect(engine::TypeInfo<WorldItemTipTrigger>& t);
};

// A level-1 volume that shows the tip template `tip` once.
class TipTrigrt : public engine::Behaviour {
public:
    std::string tip;

    void OnTriggerEnter(engine::Collider* other) override;
    void Touch();

    static void Reflect(engine::TypeInfo<TipTrigrt>& t);
};
