// The icon-list shake, the flip celebration, the ring pulse and the two vehicle effects.
#include <gtest/gtest.h>

#include "core/bus/NotificationCenter.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "ui/tween/UITween.h"
#include "world/effects/EffectAnimate.h"
#include "world/effects/FlipEffect.h"
#include "world/effects/ShakeItem.h"
#include "world/effects/VehicleEffects.h"

namespace {

class EffectsTest : public enginetest::EngineTest {
protected:
    // An icon at rest has scale one, so any other scale means that its shake has begun.
    static bool Shaking(engine::Transform* t) { return t->localScale() != engine::Vector3::one(); }
};

TEST_F(EffectsTest, ShakesStartItemByItemAndARepeatRestartsThemAllFromScaleOne) {
    auto* shaker = engine::GameObject::Create("StuntList")->AddComponent<ShakeItem>();
    engine::Transform* icons[3];
    for (auto*& icon : icons) {
        icon = engine::GameObject::Create("icon")->transform();
        shaker->items.push_back(icon);
    }
    shaker->ShakeItems();
    // The checks at 0.06, 0.28 and 0.52 s bracket the starts: the second icon begins between the
    // first two times, the third between the last two.
    Frames(3, 0.02);  // 0.06 s
    EXPECT_TRUE(Shaking(icons[0]));
    EXPECT_FALSE(Shaking(icons[1]));
    Frames(11, 0.02);  // 0.28 s
    EXPECT_TRUE(Shaking(icons[1]));
    EXPECT_FALSE(Shaking(icons[2]));
    Frames(12, 0.02);  // 0.52 s
    EXPECT_TRUE(Shaking(icons[2]));

    // Called while icons are off their size. The scales must be one before any frame runs, or the
    // new shake would start from a distorted icon.
    shaker->ShakeItems();
    for (auto* icon : icons) {
        EXPECT_EQ(icon->localScale(), engine::Vector3::one());
    }
    Frames(3, 0.02);
    EXPECT_TRUE(Shaking(icons[0]));
    EXPECT_FALSE(Shaking(icons[2]));  // its delay counts from the new start
    shaker->ResetItems();
    // Long enough to pass the latest start seen above, so a delayed shake that survived the reset
    // would have begun by now.
    Seconds(1.5);
    for (auto* icon : icons) {
        EXPECT_EQ(icon->localScale(), engine::Vector3::one());
    }
}

TEST_F(EffectsTest, EachFlipReplaysItsBannerFromHiddenWithItsBurst) {
    auto banner = [](const char* name) {
        auto* go = engine::GameObject::Create(name);
        engine::RectTransform::Ensure(go);
        auto* t = go->AddComponent<UITween>();
        t->tweenName = name;
        t->tweenType = UITween::UITweenType::uiScale;
        t->showTime = 0.5f;
        t->showStartScale = engine::Vector3::zero();
        t->showTargetScale = engine::Vector3::one();
        t->hideScale = engine::Vector3::zero();
        // Starts fully shown, so the zero scale checked after the first frame must come from the
        // effect hiding it.
        go->transform()->SetLocalScale(engine::Vector3::one());
        return go->transform();
    };
    engine::Transform* front = banner("FrontFlip");
    engine::Transform* back = banner("BackFlip");
    auto* go = engine::GameObject::Create("FlipCelebration");
    auto* burst = go->AddComponent<engine::ParticleSystem>();
    // Without this the burst could already be playing by itself, and the isPlaying check after the
    // notification would prove nothing.
    burst->main.playOnAwake = false;
    burst->main.loop = false;
    auto* effect = go->AddComponent<FlipEffect>();
    effect->effectTweenName1 = "FrontFlip";
    effect->effectTweenName2 = "BackFlip";
    effect->particleEffect = burst;
    Frames(1);
    EXPECT_EQ(front->localScale().x, 0);  // both hidden when the level starts
    EXPECT_EQ(back->localScale().x, 0);

    // The post reaches the effect synchronously: the burst is playing before another frame has
    // run.
    NotificationCenter::DefaultCenter()->PostNotification(nullptr, "forwardFlip");
    EXPECT_TRUE(burst->isPlaying());
    Seconds(0.3);
    float midway = front->localScale().x;
    EXPECT_GT(midway, 0.2f);
    EXPECT_EQ(back->localScale().x, 0);
    // Posted 0.3 s into a show of 0.5 s. Carrying on from there would make the banner larger in
    // the next frame; a smaller scale shows that it went back to hidden first.
    NotificationCenter::DefaultCenter()->PostNotification(nullptr, "forwardFlip");
    Frames(1);
    EXPECT_LT(front->localScale().x, midway);  // from hidden again
    Seconds(0.6);
    EXPECT_NEAR(front->localScale().x, 1, 1e-3);

    NotificationCenter::DefaultCenter()->PostNotification(nullptr, "backwardFlip");
    Seconds(0.6);
    EXPECT_NEAR(back->localScale().x, 1, 1e-3);
}

TEST_F(EffectsTest, RingsCloseHalfTheGapEachStepOneAfterAnotherAndReset) {
    auto* go = engine::GameObject::Create("Pulse");
    auto* pulse = go->AddComponent<EffectAnimate>();
    engine::Image* rings[3];
    for (auto*& ring : rings) {
        auto* r = engine::GameObject::Create("ring");
        engine::RectTransform::Ensure(r);
        ring = r->AddComponent<engine::Image>();
        // A colour other than white, so that the reset has to restore the ring's own colour and
        // not a default.
        ring->SetColor(engine::Color(1, 0.8f, 0, 1));
    }
    pulse->circleImage1 = rings[0];
    pulse->circleImage2 = rings[1];
    pulse->circleImage3 = rings[2];
    Frames(1, 0.05);
    // Scale goes 1, 2, 2.5: half the remaining gap to 3 at each step. Alpha likewise halves from 1
    // to 0.5 on its way to 0. The second ring is still waiting for its delay.
    EXPECT_FLOAT_EQ(rings[0]->transform()->localScale().x, 2);
    EXPECT_FLOAT_EQ(rings[0]->color().a, 0.5f);
    EXPECT_EQ(rings[1]->transform()->localScale().x, 1);
    Frames(1, 0.05);
    EXPECT_FLOAT_EQ(rings[0]->transform()->localScale().x, 2.5f);
    Frames(4, 0.05);  // ring 2's first step comes at 0.1 s, ring 3's at 0.2 s
    EXPECT_GT(rings[1]->transform()->localScale().x, 1);
    EXPECT_GT(rings[2]->transform()->localScale().x, 1);
    // The reset has to work on an inactive object too, where no further frame would tidy up the
    // rings.
    go->SetActive(false);
    pulse->ResetImage();
    for (auto* ring : rings) {
        EXPECT_EQ(ring->transform()->localScale(), engine::Vector3::one());
        EXPECT_EQ(ring->color(), engine::Color(1, 0.8f, 0, 1));
    }
}

TEST_F(EffectsTest, TheBoostFlameBurnsOnlyInsideTaggedZones) {
    auto* bus = engine::GameObject::Create("Bus");
    auto* flame = engine::GameObject::Create("Flame");
    auto* boost = bus->AddComponent<boostEffect>();
    boost->boostEffect1 = flame;
    // The flame was created active, so the first frame must switch it off.
    Frames(1);
    EXPECT_FALSE(flame->activeSelf());
    auto* zone = engine::GameObject::Create("SpeedZone");
    zone->tag = "AccelerateSpead";
    auto* zoneCollider = zone->AddComponent<engine::BoxCollider>();
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<engine::BoxCollider>();
    // The trigger handlers are called directly, so no bodies or physics steps are needed. The wall
    // has no zone tag: entering it must not light the flame, and leaving it must not put out one
    // lit by a zone.
    boost->OnTriggerEnter(wall);
    EXPECT_FALSE(flame->activeSelf());
    boost->OnTriggerEnter(zoneCollider);
    EXPECT_TRUE(flame->activeSelf());
    boost->OnTriggerExit(wall);
    EXPECT_TRUE(flame->activeSelf());
    boost->OnTriggerExit(zoneCollider);
    EXPECT_FALSE(flame->activeSelf());
}

TEST_F(EffectsTest, SmokeStopsWhileFastAndComesBackStandingStill) {
    auto* bus = engine::GameObject::Create("Bus");
    auto* smoke = bus->AddComponent<engine::ParticleSystem>();
    // The component has to remember this rate, since later steps expect exactly 20 back after it
    // was set to 0.
    smoke->emission.rateOverTime = 20;
    auto* par = bus->AddComponent<SmokePar>();
    par->smoke = smoke;
    Frames(1, 0.1);
    EXPECT_EQ(smoke->emission.rateOverTime, 20);
    struct Step {
        float moveBy;  // metres in a frame of 0.1 s
        double dt;
        float rate;
    };
    // The speeds are 6, 4, 5.5 and 0 m/s, so the limit lies between 4 and 5.5. In the paused steps
    // no time passes: distance over time is infinite for 0.01 m, which stops the smoke, and 0/0
    // for no movement, which is not a number, exceeds no limit and leaves the smoke on.
    for (Step s : {Step{0.6f, 0.1, 0}, Step{0.4f, 0.1, 20}, Step{0.55f, 0.1, 0}, Step{0, 0.1, 20}, Step{0.01f, 0, 0},
                   Step{0, 0, 20}}) {
        bus->transform()->SetPosition(bus->transform()->position() + engine::Vector3(0, 0, s.moveBy));
        if (s.dt == 0) engine::Time::SetTimeScale(0);  // a paused frame
        Frames(1, 0.1);
        // Restored before the next step, which would otherwise run paused as well.
        engine::Time::SetTimeScale(1);
        EXPECT_EQ(smoke->emission.rateOverTime, s.rate) << "moved " << s.moveBy << " in " << s.dt << " s";
    }
}

}  // namespace
