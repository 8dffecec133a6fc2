/*
 * Four independent effects: an object toggled by trigger zones, smoke switched by measured speed,
 * and two endless colour cycles. The first reacts to physics callbacks and the second compares
 * positions between frames, while the colour cycles build a looping tween sequence at start and
 * leave the rest to the tween system. Those sequences write through raw pointers and are
 * registered under their component, which kills them when it is destroyed.
 */
#include "world/effects/VehicleEffects.h"

#include <cmath>
#include <limits>

#include "engine/core/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace {
// Compared as text with the zone's tag, so the spelling must stay the same as in the scenes.
constexpr const char* kBoostTag = "AccelerateSpead";

bool IsBoostZone(engine::Collider* other) { return other && other->gameObject()->CompareTag(kBoostTag); }

// Alpha is halved too: red becomes (0.5, 0, 0, 0.5).
engine::Color Half(engine::Color c) { return engine::Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f); }
}  // namespace

void boostEffect::Start() {
    if (boostEffect1) boostEffect1->SetActive(false);
}

void boostEffect::OnTriggerEnter(engine::Collider* other) {
    if (IsBoostZone(other) && boostEffect1 && !boostEffect1->activeSelf()) boostEffect1->SetActive(true);
}

void boostEffect::OnTriggerExit(engine::Collider* other) {
    if (IsBoostZone(other) && boostEffect1 && boostEffect1->activeSelf()) boostEffect1->SetActive(false);
}

void boostEffect::Reflect(engine::TypeInfo<boostEffect>& t) { t.field("boostEffect1", &boostEffect::boostEffect1); }

void SmokePar::Start() {
    // Without this the first Update would measure the distance from the default position and see a
    // false jump.
    oldPosition = transform()->position();
    if (auto* s = smoke.get()) {
        startSpeed = s->main.startSpeed;
        startLife = s->main.startLifetime;
        // Remembered because Update overwrites the emission rate and needs the original to restore
        // it.
        startemis = s->emission.rateOverTime;
    }
}

void SmokePar::Update() {
    engine::Vector3 p = transform()->position();
    float moved = (p - oldPosition).magnitude();
    float dt = engine::Time::deltaTime();
    // A paused frame: any movement counts as fast, none as standing.
    if (dt > 0)
        speed = moved / dt;
    else
        speed = moved > 0 ? std::numeric_limits<float>::infinity() : 0;
    oldPosition = p;
    // Moving 0.1 units in 0.016 s is 6.25 a second, so emission is 0; 0.05 units is about 3.1 and
    // restores the starting rate. The infinity from a paused frame counts as fast here.
    if (auto* s = smoke.get()) s->emission.rateOverTime = speed > kFastSpeed ? 0 : startemis;
}

void SmokePar::Reflect(engine::TypeInfo<SmokePar>& t) {
    t.field("smoke", &SmokePar::smoke)
        .field("speed", &SmokePar::speed)
        .field("startSpeed", &SmokePar::startSpeed)
        .field("startSpeedScale", &SmokePar::startSpeedScale)
        .field("startLife", &SmokePar::startLife)
        .field("startLifeScale", &SmokePar::startLifeScale)
        .field("startemis", &SmokePar::startemis)
        .field("emisScale", &SmokePar::emisScale)
        .field("oldPosition", &SmokePar::oldPosition);
}

void ColorDoor::Start() {
    auto* r = GetComponent<engine::Renderer>();
    mat = r ? r->material() : nullptr;
    engine::Material* m = mat.get();
    if (!m) return;
    // m is captured by value because the tweens run long after Start has returned.
    auto step = [m](engine::Color to) {
        return engine::Tween::To([m] { return m->color(); }, [m](engine::Color c) { m->SetColor(c); }, to, 0.3f)
            ->SetEase(engine::Ease::Linear);
    };
    auto seq = engine::Tween::Sequence();
    // Three steps of 0.3 s make a cycle of 0.9 s.
    seq->Append(step(Half(engine::Color::red())))
        ->Append(step(Half(engine::Color::green())))
        ->Append(step(Half(engine::Color(1, 0.92f, 0.016f, 1))));
    seq->SetLoops(-1, engine::LoopType::Restart)->SetTarget(this);
}

// The sequence loops without end, so it has to be killed here or it would go on writing to the
// material after the component is gone.
void ColorDoor::OnDestroy() { engine::Tween::Kill(this); }

void LightChange::Start() {
    slight = GetComponent<engine::Light>();
    engine::Light* l = slight.get();
    if (!l) return;
    auto step = [l](engine::Color to) {
        return engine::Tween::To([l] { return l->color; }, [l](engine::Color c) { l->color = c; }, to, 0.5f)
            ->SetEase(engine::Ease::Linear);
    };
    auto seq = engine::Tween::Sequence();
    seq->Append(step(engine::Color::red()))->Append(step(engine::Color::green()))->Append(step(engine::Color::blue()));
    // Yoyo runs the 1.5 s sequence forwards, then backwards.
    seq->SetLoops(-1, engine::LoopType::Yoyo)->SetTarget(this);
}

void LightChange::OnDestroy() { engine::Tween::Kill(this); }

ENGINE_COMPONENT(boostEffect)
ENGINE_COMPONENT(SmokePar)
ENGINE_COMPONENT(ColorDoor)
ENGINE_COMPONENT(LightChange)
