/*
 * Runs two endless-style routines for a bystander: one picks a random gesture every few seconds,
 * the other turns the figure along the camera's line ten times a second.
 */
#include "garage/showcase/GaragePeopleAI.h"

#include "engine/core/Random.h"
#include "engine/core/Registration.h"

using namespace engine;

void GaragePeopleAI::Start() {
    if (!animator) animator = GetComponent<Animator>();
    _Camera = Camera::main();
    StartCoroutine(Gestures());
    // Both ends are set before Facing starts, since it reads them on each pass.
    current = transform();
    target = _Camera ? _Camera->transform() : nullptr;
    StartCoroutine(Facing());
}

void GaragePeopleAI::ChangeGuesture() {
    if (!animator || AnimParameters.empty()) return;
    // All flags are cleared first, so that only the new gesture is set; a leftover one could win
    // over it in BystanderPose.
    for (const auto& p : AnimParameters) animator->SetBool(p, false);
    animator->SetBool(AnimParameters[static_cast<size_t>(Random::Range(0, static_cast<int>(AnimParameters.size())))], true);
}

Routine GaragePeopleAI::Gestures() {
    // Once the flag is found false the routine ends, and setting it again does not restart it.
    while (doChangeGuesture) {
        ChangeGuesture();
        co_await WaitForSeconds{static_cast<float>(Random::Range(1, 6))};
    }
    co_await NextFrame{};
}

Routine GaragePeopleAI::Facing() {
    for (;;) {
        if (target && current) {
            Vector3 d = current->position() - target->position();
            // Dropping the height keeps the figure upright. A direction of 1 faces away from the
            // camera, -1 towards it.
            d.y = 0;
            targetForward = d * static_cast<float>(direction);
            // Straight above or below the camera there is no direction to take, so the old one
            // stays.
            if (targetForward.sqrMagnitude() > 1e-8f) current->SetForward(targetForward.normalized());
        }
        co_await WaitForSeconds{0.1f};
    }
}

void GaragePeopleAI::Reflect(TypeInfo<GaragePeopleAI>& t) {
    t.field("animator", &GaragePeopleAI::animator)
        .field("_Camera", &GaragePeopleAI::_Camera)
        .field("doChangeGuesture", &GaragePeopleAI::doChangeGuesture)
        .field("AnimParameters", &GaragePeopleAI::AnimParameters)
        .field("target", &GaragePeopleAI::target)
        .field("current", &GaragePeopleAI::current)
        .field("targetForward", &GaragePeopleAI::targetForward)
        .field("direction", &GaragePeopleAI::direction)
        .method("ChangeGuesture", &GaragePeopleAI::ChangeGuesture);
}

ENGINE_COMPONENT(GaragePeopleAI)
