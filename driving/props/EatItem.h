#pragma once
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"

// A cash or nitro pickup: spins while seen near the vehicle; the player vehicle takes it while
// the level runs, posting postMessage ("EatCash", "EatNos").
class EatItem : public engine::Behaviour {
public:
    enum class EatItemType { Cash = 0, Nos = 1 };

    bool hasEat = false;
    bool visible = false;
    std::string postMessage;
    std::string eatSound;
    EatItemType itemType = EatItemType::Cash;
    float rotationSpeed = 300;  // degrees per second
    engine::Ref<engine::GameObject> effectItem;
    engine::Ref<engine::Transform> target;
    float rotationMaxDistance = 50;

    void Update() override;
    void OnBecameVisible() override { visible = true; }
    void OnBecameInvisible() override { visible = false; }
    void OnTriggerEnter(engine::Collider* other) override;
    // The entering object; the pickup acts on the player vehicle only.
    void Touch(engine::GameObject* other);

    static void Reflect(engine::TypeInfo<EatItem>& t);
};

ENGINE_ENUM_NAMES(EatItem::EatItemType, {"Cash", EatItem::EatItemType::Cash}, {"Nos", EatItem::EatItemType::Nos})

// A star pickup: one coin on the tally, taken whatever the level's state.
class EatStar : public engine::Behaviour {
public:
    bool hasEat = false;
    bool visible = false;

    void Update() override;
    void OnBecameVisible() override { visible = true; }
    void OnBecameInvisible() override { visible = false; }
    void OnTriggerEnter(engine::Collider* other) override;
    void Touch(engine::GameObject* other);

    static void Reflect(engine::TypeInfo<EatStar>& t);
};

// The finish line: the player vehicle crossing it wins the level.
class EndTriger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void Touch(engine::GameObject* other);

    static void Reflect(engine::TypeInfo<EndTriger>& t) { (void)t; }
};
