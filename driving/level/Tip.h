#pragma once
#include <string>

#include "engine/core/GameObject.h"

// A tutorial card: it freezes the game, may be closed after 1 s of real time by the next tap,
// and may chain a further tip.
class Tip : public engine::Behaviour {
public:
    bool readOver = false;
    engine::Ref<engine::Transform> tipRoot;
    std::string nextTip;
    float delayTime = 0;

    void Start() override;
    void Update() override;
    void ShowNextTip();

    static void Reflect(engine::TypeInfo<Tip>& t);
};
