#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The get-in point of a vehicle: v gets in, c gets out, each behind a one-second fade so the
// switch happens while the screen is black. Posts "RideCar" and "UnRideCar" for scene logic.
class GoUpTriger : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> car;

    void Update() override;
    void DoRide();
    void DoUnRide();
    static void Reflect(engine::TypeInfo<GoUpTriger>& t);

protected:
    void Post(const char* name);
};

// The same point under its other name, as older scenes place it.
class RideTriger : public GoUpTriger {
public:
    static void Reflect(engine::TypeInfo<RideTriger>& t);
};
