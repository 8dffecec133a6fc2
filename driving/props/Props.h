#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}

// A cargo zone: counts the boxes named "good" inside and tells the level on every arrival.
class GoodTriger : public engine::Behaviour {
public:
    int totleGoods = 0;
    std::vector<engine::Ref<engine::Transform>> goods;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Enter(engine::GameObject* other);
    void Leave(engine::GameObject* other);
    static void Reflect(engine::TypeInfo<GoodTriger>& t);
};

// A cargo box: asleep until seen; the vehicle hitting it once sends it flying.
class HitedBox : public engine::Behaviour {
public:
    bool hasDestroy = false;
    std::string soundName = "Crash";
    bool isWakeWhenShow = false;
    bool addForce = false;
    float powerScale = 50;

    void Start() override;
    void OnBecameVisible() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void Hit(engine::GameObject* other);
    static void Reflect(engine::TypeInfo<HitedBox>& t);

private:
    engine::Rigidbody* body();
    engine::Ref<engine::Rigidbody> _targetRigidbody;
};

// An obstacle that breaks after the wheels have been on it for keeTime seconds in all.
class CarItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> normalState;
    engine::Ref<engine::GameObject> breakState;
    int hitCount = 0;
    float keeTime = 0.5f;
    engine::Ref<engine::ParticleSystem> par;
    bool hasbreak = false;

    void Start() override;
    void Update() override;
    void Break();
    // Sent by each wheel that comes onto or leaves this object.
    void OnWheelHitEnter() { hitCount += 1; }
    void OnWheelHitExit() { hitCount -= 1; }
    static void Reflect(engine::TypeInfo<CarItem>& t);
};

// A bridge that falls apart breakTime seconds after the vehicle first touches it.
class BreakBridge : public engine::Behaviour {
public:
    bool hasTouched = false;
    std::vector<engine::Ref<engine::Transform>> bodys;
    float breakTime = 2;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void Touch(engine::GameObject* root);
    void Breaked();
    void Hide();
    static void Reflect(engine::TypeInfo<BreakBridge>& t);
};

class FireTriger : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> par;
    bool playSound = true;
    void OnTriggerEnter(engine::Collider* other) override;
    static void Reflect(engine::TypeInfo<FireTriger>& t);
};

class AccelerateFireTriger : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> fire;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    static void Reflect(engine::TypeInfo<AccelerateFireTriger>& t);
};

// A random layout of mission points: keeps some, moves the start to one of them, keeps one finish.
class LevelCreator : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> missionlist;
    std::vector<engine::Ref<engine::GameObject>> finallist;
    engine::Ref<engine::Transform> startpoint;
    int number = 4;

    void CreartLevel();
    static void Reflect(engine::TypeInfo<LevelCreator>& t);
};

// Puts the vehicle back at a marked place, at rest.
class BackPostion : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::GameObject> vPostion;
    void Back();
    static void Reflect(engine::TypeInfo<BackPostion>& t);
};

class Ball : public engine::Behaviour {
public:
    static void Reflect(engine::TypeInfo<Ball>& t) { (void)t; }
};
