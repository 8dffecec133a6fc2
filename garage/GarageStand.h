#pragma once
#include "engine/core/GameObject.h"

// Turns the display stand slowly about its vertical axis, on unscaled time.
class GarageStand : public engine::Behaviour {
public:
    float degreesPerSecond = 20;
    void Update() override;
    static void Reflect(engine::TypeInfo<GarageStand>& t);

private:
    float angle_ = 0;
    bool started_ = false;
};
