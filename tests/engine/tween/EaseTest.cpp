/*
 * Checks the easing functions against a table of hand-computed values, with default and with
 * custom parameters. The same table also drives the name round trip and the clamping test, so an
 * ease added to it is covered by all three. One further test reads the tween enums from JSON
 * through reflection, as a scene file would supply them. Everything here calls plain functions,
 * with no game loop or running tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/Tweener.h"

using namespace engine;

namespace {

// Values at t = 0, 0.25, 0.5, 0.75, 1 worked out from each ease's formula.
struct EaseRow {
    Ease ease;
    float at[5];
};

// The Out rows mirror the In rows as 1 - In(1 - t): OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
// InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975, so values may leave 0..1 between
// the ends. In the flash rows a downward trip is one minus the eased progress: InFlash at 0.5 is
// halfway down the second trip, 1 - 0.5 * 0.5 = 0.75.
const EaseRow kEaseTable[] = {
    {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
    // 1 - cos(t pi/2), sin(t pi/2), (1 - cos(t pi)) / 2
    {Ease::InSine, {0, 0.0761205f, 0.2928932f, 0.6173166f, 1}},
    {Ease::OutSine, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
    {Ease::InOutSine, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
    {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
    {Ease::InCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {Ease::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Ease::InOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {Ease::InQuart, {0, 0.00390625f, 0.0625f, 0.31640625f, 1}},
    {Ease::OutQuart, {0, 0.68359375f, 0.9375f, 0.99609375f, 1}},
    {Ease::InOutQuart, {0, 0.03125f, 0.5f, 0.96875f, 1}},
    {Ease::InQuint, {0, 0.0009765625f, 0.03125f, 0.2373046875f, 1}},
    {Ease::OutQuint, {0, 0.7626953125f, 0.96875f, 0.9990234375f, 1}},
    {Ease::InOutQuint, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    // 2^(10t - 10) with exact ends
    {Ease::InExpo, {0, 0.0055243f, 0.03125f, 0.1767767f, 1}},
    {Ease::OutExpo, {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},
    {Ease::InOutExpo, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Ease::InCirc, {0, 0.0317542f, 0.1339746f, 0.3385622f, 1}},
    {Ease::OutCirc, {0, 0.6614378f, 0.8660254f, 0.9682458f, 1}},
    {Ease::InOutCirc, {0, 0.0669873f, 0.5f, 0.9330127f, 1}},
    // amplitude 1, period 0.3 (in-out 0.45)
    {Ease::InElastic, {0, -0.0055243f, -0.015625f, 0.0883883f, 1}},
    {Ease::OutElastic, {0, 0.9116117f, 1.015625f, 1.0055243f, 1}},
    {Ease::InOutElastic, {0, 0.011969f, 0.5f, 0.988031f, 1}},
    // overshoot 1.70158
    {Ease::InBack, {0, -0.0641366f, -0.0876975f, 0.1825903f, 1}},
    {Ease::OutBack, {0, 0.8174097f, 1.0876975f, 1.0641366f, 1}},
    {Ease::InOutBack, {0, -0.0996818f, 0.5f, 1.0996818f, 1}},
    {Ease::InBounce, {0, 0.02734375f, 0.234375f, 0.52734375f, 1}},
    {Ease::OutBounce, {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
    {Ease::InOutBounce, {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
    // three trips, thirds of the time each: up, down, up
    {Ease::Flash, {0, 0.75f, 0.5f, 0.25f, 1}},
    {Ease::InFlash, {0, 0.5625f, 0.75f, 0.0625f, 1}},
    {Ease::OutFlash, {0, 0.9375f, 0.25f, 0.4375f, 1}},
    {Ease::InOutFlash, {0, 0.875f, 0.5f, 0.125f, 1}},
};

TEST(EaseTest, EveryEaseMatchesItsFormula) {
    const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const EaseRow& row : kEaseTable) {
        for (int i = 0; i < 5; ++i) {
            // The irrational values in the table are rounded to seven decimals, so an exact
            // comparison would fail.
            EXPECT_NEAR(Easing::Evaluate(row.ease, ts[i]), row.at[i], 1e-5f)
                << EnumName(row.ease) << " at t = " << ts[i];
        }
    }
}

TEST(EaseTest, EveryEaseHasAName) {
    for (const EaseRow& row : kEaseTable) {
        // Name and parser must agree in both directions, because scene files store the name. The
        // assertion comes before the dereference, since reading an empty optional is undefined.
        std::string name = EnumName(row.ease);
        auto back = EnumParse<Ease>(name);
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(*back, row.ease);
    }
}

TEST(EaseTest, TweenSettingsReadFromSceneFiles) {
    // A local type with a static Reflect is enough for FieldTraits to match JSON members to fields
    // by name. The defaults all differ from the values in the JSON, so a field that was not read
    // would show.
    struct Fields {
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        RotateMode rotateMode = RotateMode::Fast;
        static void Reflect(TypeInfo<Fields>& t) {
            t.field("ease", &Fields::ease).field("loopType", &Fields::loopType).field("rotateMode", &Fields::rotateMode);
        }
    };
    // Enum fields need no object lookup, and nothing is written here, so a read context that
    // returns null is enough.
    class NoRefs final : public ReadContext {
    public:
        Object* ResolveRef(const Json&) override { return nullptr; }
        Object* LoadResource(const std::string&, const std::type_info&) override { return nullptr; }
    } ctx;
    Fields f;
    FieldTraits<Fields>::Read(f, Json::parse(R"({"ease": "OutBack", "loopType": "Yoyo", "rotateMode": "FastBeyond360"})"),
                              ctx);
    EXPECT_EQ(f.ease, Ease::OutBack);
    EXPECT_EQ(f.loopType, LoopType::Yoyo);
    EXPECT_EQ(f.rotateMode, RotateMode::FastBeyond360);
}

TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
    for (const EaseRow& row : kEaseTable) {
        // Exact equality is right here, because a clamped call must evaluate the very same
        // progress.
        EXPECT_EQ(Easing::Evaluate(row.ease, -0.5f), Easing::Evaluate(row.ease, 0)) << EnumName(row.ease);
        EXPECT_EQ(Easing::Evaluate(row.ease, 3.0f), Easing::Evaluate(row.ease, 1)) << EnumName(row.ease);
        // NaN compares false with everything, so it can slip through a clamp made of plain
        // comparisons; it has to count as 0.
        EXPECT_EQ(Easing::Evaluate(row.ease, NAN), Easing::Evaluate(row.ease, 0)) << EnumName(row.ease);
    }
}

// The meaning of the two params depends on the ease. The first is the overshoot for back, the
// amplitude for elastic and the number of trips for flash; the second is the period for elastic
// and the damping for flash. NaN stands in the second place where back has no use for it.
struct ParamRow {
    const char* what;
    Ease ease;
    EaseParams params;
    float t;
    float expected;
};

TEST(EaseTest, ParametersShapeBackElasticAndFlash) {
    // OutBack with overshoot 3 at 0.5 is 1 - 4 * 0.125 + 3 * 0.25 = 1.25. The elastic row with
    // period -1 must equal the default OutElastic value at 0.5 in the table above. For the damped
    // flash at 0.25, two trips put the raw value at 0.5, and the fade 1 - 0.25 makes it 0.375.
    // Minus four trips count as one, so InFlash is plain t squared, 0.25 at the middle.
    const ParamRow rows[] = {
        // overshoot 0: plain cubic
        {"back without overshoot", Ease::InBack, {0, NAN}, 0.5f, 0.125f},
        {"back overshoot 3", Ease::OutBack, {3, NAN}, 0.5f, 1.25f},
        // amplitude 2, period 0.5: shift 1/24; 1 + 2 * 2^-2.5 * sin(2.61799)
        {"elastic amplitude 2 period 0.5", Ease::OutElastic, {2, 0.5f}, 0.25f, 1.1767767f},
        {"elastic with a bad period uses its own", Ease::OutElastic, {1, -1}, 0.5f, 1.015625f},
        // two trips end back at the start
        {"flash two trips, middle", Ease::Flash, {2, 0}, 0.5f, 1.0f},
        {"flash two trips, end", Ease::Flash, {2, 0}, 1.0f, 0.0f},
        // damping 1 shrinks the swings to nothing by the end: r * (1 - t)
        {"damped flash", Ease::Flash, {2, 1}, 0.25f, 0.375f},
        {"damped flash at the top", Ease::Flash, {2, 1}, 0.5f, 0.5f},
        {"damped flash late", Ease::Flash, {2, 1}, 0.75f, 0.125f},
        // damping -1 grows them from nothing: r * t
        {"growing flash", Ease::Flash, {3, -1}, 0.5f, 0.25f},
        {"growing flash ends at the end", Ease::Flash, {3, -1}, 1.0f, 1.0f},
        {"one trip is linear", Ease::Flash, {1, 0}, 0.3f, 0.3f},
        {"trips below one count as one", Ease::InFlash, {-4, 0}, 0.5f, 0.25f},
    };
    for (const ParamRow& r : rows) {
        // The label names the row on failure, since several rows share an ease.
        EXPECT_NEAR(Easing::Evaluate(r.ease, r.t, r.params), r.expected, 1e-5f) << r.what;
    }
}

}  // namespace
