#pragma once
// Scene dressing that makes arenas and roads look alive; none of it affects play.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

// A spectator: a random outfit and one of five poses, chosen once just after it starts.
class Audience : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;  // poses are states "0".."4"
    std::vector<engine::Ref<engine::Texture2D>> list;

    void Start() override;
    void ChangePose();
    static void Reflect(engine::TypeInfo<Audience>& t);
};

// Sends a flock of birds across now and then.
class BirdsBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Template> birdsTemplate;
    float birdTimer = 0;  // game time of the next flock, seconds since start-up
    // The graphics quality level (0 lowest .. 5); flocks fly from level 3 up.
    static inline int qualityLevel = 5;

    void Start() override;
    void Update() override;
    void StartBirds();
    static void Reflect(engine::TypeInfo<BirdsBehaviour>& t);
};

// An idle bystander who, after thinking a while, yawns or shifts once.
class GuyAI : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    float thinkTime = 10;

    void Start() override;
    static void Reflect(engine::TypeInfo<GuyAI>& t);
};
