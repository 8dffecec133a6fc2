// The interface value tweens: each starts with the scene, runs on unscaled time (the game may be
// paused behind them), restarts from its start value and holds its last value when ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "world/effects/ColorAniamtion.h"
#include "world/effects/TransformAnimations.h"

namespace {

class ValueTweenTest : public enginetest::EngineTest {};

struct Sample {
    double at;  // seconds since the scene started
    float expected;
};

struct Case {
    const char* name;
    // Builds the tween on a fresh interface element; returns what it shows, as one number.
    std::function<std::function<float()>(engine::GameObject*, ValueTweenBase*&)> build;
    float tolerance;
    std::vector<Sample> samples;
};

TEST_F(ValueTweenTest, EachTweenFollowsItsValueOnUnscaledTimeAndHoldsWhenEnded) {
    const std::vector<Case> cases = {
        {"typewriter reveals a character per whole number, never beyond the text",
         [](engine::GameObject* go, ValueTweenBase*& out) {
             auto* text = go->AddComponent<engine::Text>();
             auto* a = go->AddComponent<TextAnimation>();
             a->item = text;
             a->tipInfo = "FLIP";
             a->startValue = 0;
             a->endValue = 6;  // past the end: the whole text
             a->duration = 6;
             a->loopCount = 1;
             out = a;
             return [text] { return static_cast<float>(text->text().size()); };
         },
         0,
         {{0, 0}, {0.9, 0}, {1.1, 1}, {2.5, 2}, {3.95, 3}, {4.2, 4}, {5.9, 4}}},
        {"typewriter counts characters, not bytes, in multi-byte text",
         [](engine::GameObject* go, ValueTweenBase*& out) {
             auto* text = go->AddComponent<engine::Text>();
             auto* a = go->AddComponent<TextAnimation>();
             a->item = text;
             a->tipInfo = "\u00dcb\u20ac\u00f6";  // two, one, three and two bytes
             a->startValue = 0;
             a->endValue = 4;
             a->duration = 4;
             a->loopCount = 1;
             out = a;
             // The characters shown, or -1 when the text ends inside a character.
             return [text, a] {
                 const std::string& t = text->text();
                 if (a->tipInfo.compare(0, t.size(), t) != 0) return -1.0f;
                 if (t.size() < a->tipInfo.size() && (static_cast<unsigned char>(a->tipInfo[t.size()]) & 0xC0) == 0x80)
                     return -1.0f;
                 float n = 0;
                 for (unsigned char c : t) n += (c & 0xC0) != 0x80;
                 return n;
             };
         },
         0,
         {{0, 0}, {1.1, 1}, {2.1, 2}, {3.1, 3}, {3.95, 3}}},
        {"scale runs from start to end, Yoyo back",
         [](engine::GameObject* go, ValueTweenBase*& out) {
             auto* rect = go->GetComponent<engine::RectTransform>();
             auto* a = go->AddComponent<ScaleAnimation>();
             a->item = rect;
             a->startValue = {1, 1, 1};
             a->endValue = {2, 3, 1};
             a->loopType = engine::LoopType::Yoyo;
             out = a;
             return [rect] { return rect->localScale().y; };
         },
         0.06f,
         {{0, 1}, {0.5, 2}, {1.0, 3}, {1.5, 2}}},
        {"rotation turns the local Euler angles",
         [](engine::GameObject* go, ValueTweenBase*& out) {
             auto* rect = go->GetComponent<engine::RectTransform>();
             auto* a = go->AddComponent<RotationAnimation>();
             a->item = rect;
             a->startValue = {0, 0, 0};
             a->endValue = {0, 0, 90};
             a->duration = 2;
             out = a;
             return [rect] { return rect->localEulerAngles().z; };
         },
         1.0f,
         {{0, 0}, {1.0, 45}, {1.9, 85.5f}, {2.5, 22.5f}}},  // Restart: from 0 again
        {"gradient colour at the value",
         [](engine::GameObject* go, ValueTweenBase*& out) {
             auto* image = go->AddComponent<engine::Image>();
             auto* a = go->AddComponent<ColorAniamtion>();
             a->item = image;
             a->colorGradient.SetKeys({{engine::Color(1, 0, 0, 1), 0}, {engine::Color(0, 0, 1, 1), 1}}, {{1, 0}, {1, 1}});
             out = a;
             return [image] { return image->color().b; };
         },
         0.03f,
         {{0, 0}, {0.5, 0.5f}, {0.98, 0.98f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameLoop::ResetAll();
        engine::World::Get().CreateScene("Test");
        auto* go = engine::GameObject::Create("element");
        engine::RectTransform::Ensure(go);
        ValueTweenBase* tween = nullptr;
        auto shown = c.build(go, tween);
        engine::Time::SetTimeScale(0);  // a paused game: the tweens go on
        Frames(1);  // the scene starts: the tween shows its start value
        double now = 1.0 / 60;
        for (const Sample& s : c.samples) {
            if (s.at > now) Seconds(s.at - now);
            now = std::max(now, s.at);
            EXPECT_NEAR(shown(), s.expected, c.tolerance + 0.02f * (c.tolerance > 0)) << "at " << s.at << " s";
        }
        // Ended, it stays; started again, it is back at its start at once.
        tween->EndTween();
        float held = shown();
        Seconds(0.4);
        EXPECT_EQ(shown(), held);
        tween->StartTween();
        EXPECT_NEAR(shown(), c.samples.front().expected, 1e-4);
        engine::Time::SetTimeScale(1);
    }
}

}  // namespace
