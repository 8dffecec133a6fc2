#pragma once
// Tweens driven by stepping the headless game at 60 frames a second.
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

namespace tweentest {

class TweenTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(7);
    }

    engine::Transform* MakeTransform(const char* name = "item") {
        return engine::GameObject::Create(name, scene)->transform();
    }

    // A plain float driven through a getter and a setter, eased linearly.
    engine::TweenHandle Value(float& v, float end, float duration) {
        return engine::Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            ->SetEase(engine::Ease::Linear);
    }

    // Records what happened, in order.
    std::vector<std::string> events;
    engine::TweenCallback Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

}  // namespace tweentest
