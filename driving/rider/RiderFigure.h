#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

// The rider's body: a jointed toy figure built under this object when it wakes, one flat-shaded
// block per bone, named as the rider's clips and the animator's limbs expect (Hips, Spine, Chest,
// Head, Left/Right UpperArm, Forearm, Hand, Thigh, Shin, Foot).
class RiderFigure : public engine::Behaviour {
public:
    engine::Color helmetColor{0.92f, 0.26f, 0.24f, 1};
    engine::Color shirtColor{0.22f, 0.48f, 0.92f, 1};
    engine::Color pantsColor{0.15f, 0.22f, 0.45f, 1};
    engine::Color skinColor{1.0f, 0.80f, 0.62f, 1};
    engine::Color bootColor{0.12f, 0.12f, 0.14f, 1};
    std::string material = "Materials/Toy";

    // Builds the bones when there are none yet; the built figure's root bone.
    engine::Transform* Build();

    void Awake() override { Build(); }
    static void Reflect(engine::TypeInfo<RiderFigure>& t);
};
