// Colour flashers: the triangle-wave flash of materials, lights, sprites and flares, and the two
// endless colour cycles. Each case samples the colour it drives at given times of scaled time.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Projector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "world/dressing/SceneDressing.h"
#include "world/effects/FlashColor.h"
#include "world/effects/VehicleEffects.h"

namespace {

using engine::Color;

class FlasherTest : public enginetest::EngineTest {};

// Samples of a case must stand in ascending order of at, because the run loop only steps forward
// by the difference from the last one.
struct FlasherSample {
    double at;
    Color expected;
};

struct FlasherCase {
    const char* name;
    // Called once the case has a fresh scene. The inner function reads the driven colour through
    // pointers into that scene, so it may not be kept for the next case.
    std::function<std::function<Color()>()> build;  // returns what the flasher colours
    std::vector<FlasherSample> samples;
};

// Red and green rise while blue falls, so every point of the flash has a colour of its own;
// halfway all three stand at 0.5. Alpha stays 1 throughout.
const Color kStart(0, 0, 1, 1), kEnd(1, 1, 0, 1);

// Takes the lerp by value, so its target lists must be filled before the call. Start and end are
// overwritten here, and the timing is left at the component's defaults.
FlashColor* Flasher(ColorLerp lerp) {
    auto* flash = engine::GameObject::Create("flash")->AddComponent<FlashColor>();
    lerp.start = kStart;
    lerp.end = kEnd;
    flash->colorLerps.push_back(std::move(lerp));
    return flash;
}

// Each call makes another cube, which lets a test colour several materials independently.
engine::Material* OwnMaterial() {
    auto* go = engine::Primitives::CreateObject(engine::PrimitiveType::Cube);
    return go->GetComponent<engine::MeshRenderer>()->material();
}

TEST_F(FlasherTest, EveryFlasherReachesItsColoursOnTime) {
    const std::vector<FlasherCase> cases = {
        {"flash of a light: end on the full second, start half a second later",
         [] {
             // One way takes half a second. At 1.25 s the flash is halfway back from the end at
             // 1.0 to the start at 1.5, hence 0.5 in red, green and blue.
             auto* light = engine::GameObject::Create("lamp")->AddComponent<engine::Light>();
             ColorLerp l;
             l.lights.push_back(light);
             Flasher(l);
             return [light] { return light->color; };
         },
         {{0.5, kStart}, {1.0, kEnd}, {1.25, Color(0.5f, 0.5f, 0.5f, 1)}, {1.5, kStart}, {2.0, kEnd}}},
        {"flash of a sprite and of a lens flare",
         [] {
             auto* go = engine::GameObject::Create("sign");
             auto* sprite = go->AddComponent<engine::SpriteRenderer>();
             auto* flare = go->AddComponent<engine::LensFlare>();
             ColorLerp l;
             l.sprites.push_back(sprite);
             l.lens.push_back(flare);
             Flasher(l);
             // Sprite and flare must agree exactly. If they differ, the 9s are returned, which no
             // expected colour comes near, so the sample fails.
             return [sprite, flare] { return sprite->color() == flare->color ? sprite->color() : Color(9, 9, 9, 9); };
         },
         {{0.5, kStart}, {1.0, kEnd}}},
        {"flash of a material's emission",
         [] {
             engine::Material* m = OwnMaterial();
             ColorLerp l;
             l.materialList.push_back(m);
             l.colorPropertyNames = {"_EmissionColor"};
             Flasher(l);
             return [m] { return m->GetColor("_EmissionColor"); };
         },
         {{0.5, kStart}, {1.0, kEnd}}},
        {"door cycle: red, green, yellow at half strength, then red again",
         [] {
             // The sample at 0.88 s lies 0.28 s into the 0.3 s leg from green to half yellow, so
             // red is 0.5 * 0.28 / 0.3 = 0.467.
             auto* go = engine::Primitives::CreateObject(engine::PrimitiveType::Cube);
             auto* door = go->AddComponent<ColorDoor>();
             return [door] { return door->mat ? door->mat->color() : Color(9, 9, 9, 9); };
         },
         {{0.3, Color(0.5f, 0, 0, 0.5f)}, {0.6, Color(0, 0.5f, 0, 0.5f)}, {0.88, Color(0.467f, 0.463f, 0.007f, 0.5f)},
          {1.2, Color(0.5f, 0, 0, 0.5f)}}},
        {"light cycle: red, green, blue, then back",
         [] {
             // After blue the cycle turns back through green; it does not jump from blue to red.
             auto* go = engine::GameObject::Create("disco");
             auto* light = go->AddComponent<engine::Light>();
             go->AddComponent<LightChange>();
             return [light] { return light->color; };
         },
         {{0.5, Color::red()}, {1.0, Color::green()}, {1.5, Color::blue()}, {2.0, Color::green()}, {2.5, Color::red()}}},
        {"blinking sign: to half white and back in 0.8 s",
         [] {
             // Each direction takes 0.8 s. At 2.0 s the second fade is 0.4 s old, halfway from 1
             // to 0.5, which gives 0.75 in all four channels.
             auto* go = engine::Primitives::CreateObject(engine::PrimitiveType::Cube);
             auto* sign = go->AddComponent<Pai>();
             return [sign] { return sign->mat ? sign->mat->color() : Color(9, 9, 9, 9); };
         },
         {{0.8, Color(0.5f, 0.5f, 0.5f, 0.5f)}, {1.6, Color::white()}, {2.0, Color(0.75f, 0.75f, 0.75f, 0.75f)}}},
    };
    for (const FlasherCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before the scene and the scene before the build, so every case starts
        // from a clean loop and its now of 0 holds.
        engine::GameLoop::ResetAll();
        engine::World::Get().CreateScene("Test");
        auto colour = c.build();
        // Frames of 1/50 s land exactly on the samples.
        double now = 0;
        for (const FlasherSample& s : c.samples) {
            // Rounding keeps a floating-point remainder from costing a frame. The step from 1.0 to
            // 1.25 is 12.5 frames and becomes 13, so that sample is read at 1.26 s with red at
            // 0.48, inside the 0.03 tolerance.
            int frames = static_cast<int>(std::lround((s.at - now) * 50));
            Frames(frames, 0.02);
            // Adds the frames really run, not the time asked for, so a rounded step is made up by
            // the next one.
            now += frames * 0.02;
            Color got = colour();
            EXPECT_NEAR(got.r, s.expected.r, 0.03) << "at " << s.at;
            EXPECT_NEAR(got.g, s.expected.g, 0.03) << "at " << s.at;
            EXPECT_NEAR(got.b, s.expected.b, 0.03) << "at " << s.at;
            EXPECT_NEAR(got.a, s.expected.a, 0.03) << "at " << s.at;
        }
    }
}

TEST_F(FlasherTest, ColorLerpNamesPerMaterialTheLastServingTheRestAndClampsItsValue) {
    engine::Material* m[3] = {OwnMaterial(), OwnMaterial(), OwnMaterial()};
    ColorLerp l;
    l.start = kStart;
    l.end = kEnd;
    l.materialList = {m[0], m[1], m[2]};
    l.colorPropertyNames = {"_Color", "_TintColor"};
    Color c = l.Lerp(1.5f);  // clamped to the end
    EXPECT_EQ(c, kEnd);
    // Only the colour is clamped; the value is kept as it was passed in.
    EXPECT_EQ(l.lerpValue, 1.5f);
    EXPECT_EQ(m[0]->color(), kEnd);
    EXPECT_EQ(m[1]->GetColor("_TintColor"), kEnd);
    // Two names serve three materials, so the third falls back on the last name, not on the first.
    EXPECT_EQ(m[2]->GetColor("_TintColor"), kEnd);
    EXPECT_FALSE(m[2]->colors().count("_Color"));
    EXPECT_EQ(l.Lerp(-2), kStart);
    // A missing material is passed over.
    l.materialList[1] = nullptr;
    EXPECT_EQ(l.Lerp(0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(FlasherTest, AHandSetValueIsUsedWhenTheFlashDoesNotAnimate) {
    auto* light = engine::GameObject::Create("lamp")->AddComponent<engine::Light>();
    ColorLerp l;
    l.lights.push_back(light);
    FlashColor* flash = Flasher(l);
    flash->animate = false;
    flash->lerpValue = 0.25f;
    // An animating flash would stand at 0.4 after 0.7 s and show blue 0.6. The fixed value of 0.25
    // gives 1 - 0.25 = 0.75 instead.
    Seconds(0.7);
    EXPECT_NEAR(light->color.b, 0.75f, 1e-4);
}

}  // namespace
