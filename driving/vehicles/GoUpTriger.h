#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The get-in point of a vehicle: v gets in, c gets out, each behind a one-second fade so the
// switch happens while the screen is black. Posts "RideCar" and "UnRideCar" for scene logic.
class GoUpTriger : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> car;
    // Scene logic may refuse a switch (ride true: getting in). It is asked when the key goes
    // down and again when the fade reaches black, since things move while the screen fades.
    std::function<bool(GoUpTriger& door, bool ride)> allow;

    // The fade and the sound of a key press, after the check.
    void Request(bool ride);
    void Update() override;
    void DoRide();
    void DoUnRide();
    static void Reflect(engine::TypeInfo<GoUpTriger>& t);

protected:
    void Post(const char* name);
    bool Allowed(bool ride) { return !allow || allow(*this, ride); }
};

// The same point under its other name, as older scenes place it.
class RideTriger : public GoUpTriger {
public:
    static void Reflect(engine::TypeInfo<RideTriger>& t);
};
