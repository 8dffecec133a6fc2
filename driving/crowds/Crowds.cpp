/*
 * Drives three kinds of scenery from timers and random picks. Audience and GuyAI each wait once
 * after Start, then choose a pose or an idle state and do nothing further. BirdsBehaviour instead
 * compares a due time with the game clock each frame, spawns a flock when that time has passed and
 * sets the next one.
 */
#include "driving/crowds/Crowds.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

using namespace engine;

// The random delay spreads a crowd that starts together over several frames.
void Audience::Start() { Invoke("ChangePose", Random::Range(0.1f, 0.2f)); }

void Audience::ChangePose() {
    if (!list.empty())
        if (auto* r = GetComponent<MeshRenderer>())
            if (Material* m = r->material()) m->SetMainTexture(list[Random::Range(0, static_cast<int>(list.size()))].get());
    // Range leaves out its upper integer bound, so 0 to 5 gives the states "0" to "4".
    if (animator) animator->Play(std::to_string(Random::Range(0, 5)));
}

void Audience::Reflect(TypeInfo<Audience>& t) {
    t.field("animator", &Audience::animator).field("list", &Audience::list).method("ChangePose", &Audience::ChangePose);
}

namespace {
// A flock has flown past long before this; old ones must not pile up over a long session.
constexpr float kFlockLife = 30;
}  // namespace

void BirdsBehaviour::Start() {
    // Levels 0 to 2 switch the component off here, so Update never gets to send a flock.
    if (qualityLevel <= 2) {
        SetEnabled(false);
        return;
    }
    birdTimer = static_cast<float>(Random::Range(2, 5));
}

void BirdsBehaviour::Update() {
    if (birdTimer < Time::time()) StartBirds();
}

void BirdsBehaviour::StartBirds() {
    if (birdsTemplate) {
        GameObject* flock = Instantiate(birdsTemplate.get(), transform()->position(), transform()->rotation());
        if (flock) {
            if (auto* ps = flock->GetComponentInChildren<ParticleSystem>()) ps->Play();
            Destroy(flock, kFlockLife);
        }
    }
    // Set even when there is no template, so the next attempt waits 5 to 19 seconds instead of
    // coming every frame.
    birdTimer = Time::time() + static_cast<float>(Random::Range(5, 20));
}

void BirdsBehaviour::Reflect(TypeInfo<BirdsBehaviour>& t) {
    t.field("birdsTemplate", &BirdsBehaviour::birdsTemplate).field("birdTimer", &BirdsBehaviour::birdTimer);
}

namespace {
Routine Think(Ref<GuyAI> guy, float seconds) {
    co_await WaitForSeconds{seconds};
    static const char* kIdles[] = {"Yawn", "ilde1", "idle2", "IdleStand"};
    // The bystander may be destroyed while the coroutine waits, so the Ref is tested before use.
    if (guy && guy->animator) guy->animator->Play(kIdles[Random::Range(0, 4)]);
}
}  // namespace

void GuyAI::Start() { StartCoroutine(Think(Ref<GuyAI>(this), thinkTime)); }

void GuyAI::Reflect(TypeInfo<GuyAI>& t) {
    t.field("animator", &GuyAI::animator).field("thinkTime", &GuyAI::thinkTime);
}

ENGINE_COMPONENT(Audience)
ENGINE_COMPONENT(BirdsBehaviour)
ENGINE_COMPONENT(GuyAI)
