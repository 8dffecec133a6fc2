#pragma once
#include <string>

#include "engine/core/GameObject.h"

// Tilt steering: every frame the virtual axis reads the device's sideways acceleration times
// gyroTiltMultiplier (not clamped). `keepRegistered` is the first input layer's variant, which
// leaves its axis in place when switched off; the other variant lets go of it.
class AccelerometerAxis : public engine::Behaviour {
public:
    std::string axisName = "Horizontal";
    float gyroTiltMultiplier = 2;
    float valueAxis = 0;
    bool keepRegistered = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<AccelerometerAxis>& t);

protected:
    virtual float Reading() const;
    bool registered = false;
};

// The same over the device's forward (z) acceleration.
class AccelerometerAxis_Z : public AccelerometerAxis {
public:
    static void Reflect(engine::TypeInfo<AccelerometerAxis_Z>& t);

protected:
    float Reading() const override;
};
