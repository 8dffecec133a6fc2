#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
}
class ParkInfo;

// One trigger volume of a parking bay; it counts the vehicles' "ParkCube" colliders inside.
class ParkTriger : public engine::Behaviour {
public:
    int hitCount = 0;
    engine::Ref<engine::Transform> target;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Enter(engine::Transform* cube);
    void Leave(engine::Transform* cube);

    static void Reflect(engine::TypeInfo<ParkTriger>& t);
};

// A parking bay: done once the vehicle stands still (horizontally) on the centre trigger,
// touching none of the four edges, for completeTime seconds of game time.
class ParkArea : public engine::Behaviour {
public:
    std::vector<engine::Ref<ParkTriger>> Sides;
    engine::Ref<ParkTriger> center;
    float angle = 0;
    float time = 0;
    float completeTime = 2;
    float progress = 0;
    bool succeed = false;
    std::string ParkCompleteSendMessge = "ParkComplete";
    float targetSpeed = 0;
    engine::Ref<ParkInfo> bar;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<ParkArea>& t);

private:
    void DropBar();
    bool warned_ = false;
};

// The progress bar of a bay, made from the template "ParkInfo".
class ParkInfo : public engine::Behaviour {
public:
    engine::Ref<engine::Image> bar;
    float fill = 0;

    void SetBar(float t);

    static void Reflect(engine::TypeInfo<ParkInfo>& t);
};

// Leaving the playing area ends the level in a crash.
class OutSideTriger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void Touch(engine::GameObject* other);
    static void Reflect(engine::TypeInfo<OutSideTriger>& t) { (void)t; }
};

// A pit or water: the vehicle's "ParkCube" entering or leaving it wrecks the vehicle.
class DeadZone : public engine::Behaviour {
public:
    engine::Color color = engine::Color(1, 0, 0, 0.3f);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Touch(engine::GameObject* other);
    static void Reflect(engine::TypeInfo<DeadZone>& t);
};

// A finish line that ends in a crash: the camera lets go and the rider may play a stunt.
class FinishToDeath : public engine::Behaviour {
public:
    std::string stuntAction;
    bool hasTriggerIn = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void Touch(engine::GameObject* other);
    static void Reflect(engine::TypeInfo<FinishToDeath>& t);
};

// A marker for dangerous stretches; it has no behaviour.
class DangerTriger : public engine::Behaviour {
public:
    static void Reflect(engine::TypeInfo<DangerTriger>& t) { (void)t; }
};
