#pragma once
#include "engine/canvas/Image.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector3.h"

// Three rings that grow and fade one after another while the object is active.
class EffectAnimate : public engine::Behaviour {
public:
    engine::Ref<engine::Image> circleImage1;
    engine::Ref<engine::Image> circleImage2;
    engine::Ref<engine::Image> circleImage3;
    float animateTime = 0.5f;  // share of the gap closed per step
    engine::Vector3 targetVector3{3, 3, 3};
    int text = 0;
    engine::Color oldColor = engine::Color::white();
    float time1 = 0.1f;
    float time2 = 0.2f;

    void PlayEffect();
    void PlayEffect1() { Step(circleImage1.get()); }
    void PlayEffect2() { Step(circleImage2.get()); }
    void PlayEffect3() { Step(circleImage3.get()); }
    void ResetImage();

    void Start() override;
    void Update() override { PlayEffect(); }
    static void Reflect(engine::TypeInfo<EffectAnimate>& t);

private:
    void Step(engine::Image* ring);
};
