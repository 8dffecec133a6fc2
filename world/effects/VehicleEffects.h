#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

// A flame switched on inside zones tagged "AccelerateSpead" and off when leaving them.
class boostEffect : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> boostEffect1;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    static void Reflect(engine::TypeInfo<boostEffect>& t);
};

// Exhaust smoke that stops emitting while its object moves faster than 5 units a second.
class SmokePar : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> smoke;
    float speed = 0;
    float startSpeed = 0;
    float startSpeedScale = 1;
    float startLife = 0;
    float startLifeScale = 1;
    float startemis = 0;
    float emisScale = 1;
    engine::Vector3 oldPosition;

    static constexpr float kFastSpeed = 5;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<SmokePar>& t);
};

// Endless colour cycles on scaled time: a door's own material through red, green and yellow at
// half strength, and a light through red, green and blue and back.
class ColorDoor : public engine::Behaviour {
public:
    engine::Ref<engine::Material> mat;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<ColorDoor>& t) { t.field("mat", &ColorDoor::mat); }
};

class LightChange : public engine::Behaviour {
public:
    engine::Ref<engine::Light> slight;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<LightChange>& t) { t.field("slight", &LightChange::slight); }
};
