#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/ParticleSystem.h"

// The stunt game's flip celebration: a banner tween, a sound and a burst for each flip the
// vehicle's flip counter announces ("forwardFlip", "backwardFlip" on the scene's bus).
class FlipEffect : public engine::Behaviour {
public:
    std::string effectTweenName1;  // forward flips
    std::string effectTweenName2;  // backward flips
    std::string soundEffect;
    engine::Ref<engine::ParticleSystem> particleEffect;

    // Both banners snap hidden.
    void InitTweenEffect();
    void forwardFlip();
    void backwardFlip();

    void Start() override;
    static void Reflect(engine::TypeInfo<FlipEffect>& t);

private:
    void Celebrate(const std::string& tweenName);
};
