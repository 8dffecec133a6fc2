#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}
class BusRoadInfo;
class DancePeople;
class UITween;

// A bus stop on a parking bay: when the bus has parked, its waiting passengers walk in one by
// one; when all are aboard the stop goes and "BusPeopleGoInOver" gives the control back.
class BusParkMission : public engine::Behaviour {
public:
    std::vector<engine::Ref<DancePeople>> list;
    engine::Ref<BusRoadInfo> info;
    int nowindex = 0;
    bool detect = false;

    void Start() override;
    void Update() override;
    void Init();
    void ParkOK(engine::GameObject* obj);
    void NextPeople();

    static void Reflect(engine::TypeInfo<BusParkMission>& t);

private:
    std::vector<engine::Ref<engine::Transform>> path_;
};

// The walk from the kerb into the bus; carried by the bus's "ParkCube".
class BusRoadInfo : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> list;
    static void Reflect(engine::TypeInfo<BusRoadInfo>& t);
};

// A waiting passenger.
class DancePeople : public engine::Behaviour {
public:
    std::vector<std::string> danceArray;
    std::vector<engine::Ref<engine::Transform>> walkPoints;
    int nowPoint = 0;
    bool walkToTarget = false;

    void Start() override;
    void Update() override;
    void WalkToTarget(const std::vector<engine::Ref<engine::Transform>>& points);
    void SetSpeed();

    static void Reflect(engine::TypeInfo<DancePeople>& t);

private:
    // The passenger's own animator ("stand", "IdleWalk", "UphillWalk"); none is fine.
    engine::Animator* animator();
    engine::Ref<engine::Animator> animator_;
};

// Opens the two station doors when anything comes in.
class StationDoor : public engine::Behaviour {
public:
    std::vector<engine::Ref<UITween>> doors;
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    static void Reflect(engine::TypeInfo<StationDoor>& t);
};

// Keeps one of several candidate stop places, at random.
class RandomStopPosition : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> stopPoints;
    void Awake() override;
    static void Reflect(engine::TypeInfo<RandomStopPosition>& t);
};
