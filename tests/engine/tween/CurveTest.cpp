/*
 * Checks keyframe curves and colour gradients by sampling them with Evaluate and comparing against
 * values worked out by hand. Objects are built in code or read from JSON through FieldTraits, with
 * a context that answers every reference lookup with null. Curves come first, from interpolation
 * through wrap modes, key order and file form; gradients then follow the same pattern of good,
 * empty and damaged input. The tests build their own objects and share no fixture, so none depends
 * on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

using namespace engine;

namespace {

// Implements both contexts so that one object serves reading and writing. Null answers are enough
// because keys, modes and colours refer to no engine objects.
class NoRefs final : public ReadContext, public WriteContext {
public:
    Object* ResolveRef(const Json&) override { return nullptr; }
    Object* LoadResource(const std::string&, const std::type_info&) override { return nullptr; }
    Json RefFor(const Object*) override { return nullptr; }
};

// Reads into a default curve, so whatever the JSON leaves out keeps its default value.
AnimationCurve ReadCurve(const char* json) {
    NoRefs ctx;
    AnimationCurve c;
    FieldTraits<AnimationCurve>::Read(c, Json::parse(json), ctx);
    return c;
}

Gradient ReadGradient(const char* json) {
    NoRefs ctx;
    Gradient g;
    FieldTraits<Gradient>::Read(g, Json::parse(json), ctx);
    return g;
}

struct CurvePoint {
    float t;
    float expected;
};

TEST(AnimationCurveTest, HermiteUsesTheTangents) {
    // (0, 0) leaving with slope 2, (2, 1) arriving flat; dt = 2.
    AnimationCurve c{Keyframe(0, 0, 0, 2), Keyframe(2, 1, 0, 0)};
    // The first value and the last tangent are zero, which leaves two terms of the Hermite sum:
    // the out slope times dt, 2 * 2 = 4, weighted by h10, and the end value 1 weighted by h01.
    // Leaving out the dt factor would still pass at both ends, so the middle points matter.
    const CurvePoint points[] = {
        {0, 0},
        {0.5f, 0.71875f},  // s = 0.25: h10 * 2 * 2 + h01 = 0.140625 * 4 + 0.15625
        {1, 1.0f},         // s = 0.5: 0.125 * 4 + 0.5
        {2, 1},
    };
    for (auto p : points) {
        EXPECT_NEAR(c.Evaluate(p.t), p.expected, 1e-6f) << "t = " << p.t;
    }
}

TEST(AnimationCurveTest, FlatTangentsGiveTheSmoothStep) {
    // With both slopes zero the curve reduces to 3s^2 - 2s^3. At 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, and 0.75 mirrors it.
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.75f), 0.84375f, 1e-6f);
}

TEST(AnimationCurveTest, LinearAndConstantFactories) {
    // The slope is 10 / (3 - 1) = 5 and the line starts at time 1, so 1.6 gives 0.6 * 5 = 3.
    AnimationCurve line = AnimationCurve::Linear(1, 0, 3, 10);
    EXPECT_NEAR(line.Evaluate(1.6f), 3.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.5f), 7.5f, 1e-5f);
    AnimationCurve flat = AnimationCurve::Constant(0, 1, 3);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.4f), 3);
    // Equal times would divide by zero: one key instead.
    EXPECT_EQ(AnimationCurve::Linear(2, 5, 2, 9).length(), 1);
}

struct WrapRow {
    WrapMode pre, post;
    float t;
    float expected;
};

TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
    // Each row leaves the key range 0..1 on one side and the mode for that side decides. Loop
    // keeps the remainder, so 1.25 becomes 0.25 and -0.25 becomes 0.75. PingPong mirrors odd
    // passes, so 1.25 becomes 0.75, while 2.25 is in an even pass again and becomes 0.25.
    const WrapRow rows[] = {
        {WrapMode::Clamp, WrapMode::Clamp, -3, 0},     {WrapMode::Clamp, WrapMode::Clamp, 5, 1},
        {WrapMode::Clamp, WrapMode::Loop, 1.25f, 0.25f}, {WrapMode::Clamp, WrapMode::PingPong, 1.25f, 0.75f},
        {WrapMode::Clamp, WrapMode::PingPong, 2.25f, 0.25f}, {WrapMode::Loop, WrapMode::Clamp, -0.25f, 0.75f},
        {WrapMode::PingPong, WrapMode::Clamp, -0.25f, 0.25f},
    };
    for (const WrapRow& r : rows) {
        // On this line the value equals the time, so the expected numbers are the wrapped times
        // themselves.
        AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
        c.preWrapMode = r.pre;
        c.postWrapMode = r.post;
        EXPECT_NEAR(c.Evaluate(r.t), r.expected, 1e-5f)
            << EnumName(r.pre) << "/" << EnumName(r.post) << " at " << r.t;
    }
}

TEST(AnimationCurveTest, DegenerateCurvesGiveNeutralValues) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0);
    // One key spans no time, so there is no period to loop over; its value holds everywhere,
    // whatever the wrap mode.
    AnimationCurve single{Keyframe(3, 7)};
    single.postWrapMode = WrapMode::Loop;
    EXPECT_EQ(single.Evaluate(-10), 7);
    EXPECT_EQ(single.Evaluate(100), 7);
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    line.postWrapMode = WrapMode::Loop;
    // Neither time can be folded into the range, even with Loop set: NaN gives 0 and positive
    // infinity gives the last key's value.
    EXPECT_EQ(line.Evaluate(NAN), 0);
    EXPECT_EQ(line.Evaluate(INFINITY), 1);
}

TEST(AnimationCurveTest, InfiniteOutTangentHoldsTheValue) {
    // An infinite slope cannot go into the Hermite sum, so it means a step: 2 holds until the next
    // key's time is reached, and 5 applies from exactly there.
    AnimationCurve c{Keyframe(0, 2, 0, INFINITY), Keyframe(1, 5)};
    EXPECT_EQ(c.Evaluate(0.99f), 2);
    EXPECT_EQ(c.Evaluate(1), 5);
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndTimesAreUnique) {
    AnimationCurve c;
    // AddKey returns the index where the key landed, or -1 when it is refused for a time already
    // taken or not a number. After these calls the times are 0, 0.5, 1 with values 0, 2, 1.
    EXPECT_EQ(c.AddKey(1, 1), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(0.5f, 2), 1);
    EXPECT_EQ(c.AddKey(0.5f, 3), -1);
    EXPECT_EQ(c.AddKey(NAN, 3), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].value, 2);
    // Moving the key at 0 to time 2 re-sorts it behind 0.5 and 1, so its index changes from 0 to
    // 2. Callers must go on with the returned index.
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 9)), 2);
    EXPECT_EQ(c[0].time, 0.5f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(1, 0)), -1);  // clashes with the key at 1: unchanged
    EXPECT_EQ(c[0].time, 0.5f);
    // An index past the end is ignored.
    c.RemoveKey(7);
    EXPECT_EQ(c.length(), 3);
}

TEST(AnimationCurveTest, ReadsFromSceneFileForm) {
    // A key array is time, value, in tangent, out tangent. The keys are listed backwards on
    // purpose: reading has to sort them, giving the same curve as the Hermite test.
    AnimationCurve c = ReadCurve(R"({"keys": [[2, 1, 0, 0], [0, 0, 0, 2]], "preWrapMode": "Clamp",
                                     "postWrapMode": "PingPong"})");
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c[0].time, 0);
    EXPECT_EQ(c.postWrapMode, WrapMode::PingPong);
    EXPECT_NEAR(c.Evaluate(1), 1.0f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(3), 1.0f, 1e-6f);  // ping-pong back to t = 1

    // Keys may also be objects with named members, and members left out, such as the tangents of
    // the first key, are accepted.
    AnimationCurve named = ReadCurve(R"({"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3,
                                         "inTangent": 2}]})");
    ASSERT_EQ(named.length(), 2);
    EXPECT_EQ(named[1].inTangent, 2);
}

TEST(AnimationCurveTest, BadFileEntriesAreSkippedWithAWarning) {
    Log::Capture log;
    // Three of the six entries are unreadable: "x", the lone [1] and the one with text as its
    // tangent. One bad entry does not stop the read, so [2, 2] at the end still arrives.
    AnimationCurve c = ReadCurve(R"({"keys": [[0, 0], "x", [1], [0, 5], [1, 1, "a"], [2, 2]],
                                     "postWrapMode": "Sideways"})");
    EXPECT_EQ(c.length(), 2);  // (0, 0) and (2, 2): the repeated time 0 is dropped
    EXPECT_EQ(c.postWrapMode, WrapMode::Clamp);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unreadable key"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "repeated a time"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sideways"));

    AnimationCurve keep = AnimationCurve::Linear(0, 0, 1, 1);
    NoRefs ctx;
    // An array where an object is expected leaves the curve as it was, with the two keys from
    // Linear.
    FieldTraits<AnimationCurve>::Read(keep, Json::array({1, 2}), ctx);
    EXPECT_EQ(keep.length(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "expected an object"));
}

TEST(AnimationCurveTest, WriteReadsBackTheSameCurve) {
    // The infinite tangent is the hard part of the round trip, since JSON has no number for
    // infinity; Write and Read must agree on how to store it.
    AnimationCurve c{Keyframe(0, 1, 0, INFINITY), Keyframe(0.5f, 2, -1, 3), Keyframe(1, 0)};
    c.preWrapMode = WrapMode::Loop;
    c.postWrapMode = WrapMode::PingPong;
    NoRefs ctx;
    Json j = FieldTraits<AnimationCurve>::Write(c, ctx);
    AnimationCurve back;
    FieldTraits<AnimationCurve>::Read(back, j, ctx);
    EXPECT_EQ(back, c);
}

// ---- gradients ----

Gradient RedToBlueFading() {
    Gradient g;
    // Colours and alphas are separate key lists, each pairing a value with its time, so the alpha
    // fades from 1 to 0 independently of the colour.
    g.SetKeys({{Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}, {0, 1}});
    return g;
}

struct GradientPoint {
    float t;
    Color expected;
};

TEST(GradientTest, BlendMixesNeighbouringKeys) {
    Gradient g = RedToBlueFading();
    // At 0.25 the mix is three quarters red and one quarter blue, with alpha 0.75. Times outside
    // 0..1 take the nearest end key.
    const GradientPoint points[] = {
        {-1, {1, 0, 0, 1}}, {0, {1, 0, 0, 1}}, {0.25f, {0.75f, 0, 0.25f, 0.75f}}, {1, {0, 0, 1, 0}}, {2, {0, 0, 1, 0}},
    };
    for (auto p : points)
        EXPECT_TRUE(Color::Approximately(g.Evaluate(p.t), p.expected)) << "t = " << p.t << ": " << g.Evaluate(p.t);
}

TEST(GradientTest, FixedTakesTheNextKey) {
    Gradient g;
    // The keys are given out of time order and must be sorted to red 0, green 0.5, blue 1. The
    // single alpha key applies at every time.
    g.SetKeys({{Color::green(), 0.5f}, {Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}});
    g.mode = GradientMode::Fixed;
    // Fixed takes the first key at or after the time: 0.25 and 0.5 both give green, 0.6 already
    // gives blue.
    const GradientPoint points[] = {
        {0, Color::red()}, {0.25f, Color::green()}, {0.5f, Color::green()}, {0.6f, Color::blue()}, {1, Color::blue()},
    };
    for (auto p : points) {
        EXPECT_EQ(g.Evaluate(p.t), p.expected) << "t = " << p.t;
    }
    g.mode = GradientMode::Blend;
    EXPECT_TRUE(Color::Approximately(g.Evaluate(0.75f), Color(0, 0.5f, 0.5f, 1)));
}

TEST(GradientTest, DefaultAndEmptyGradientsAreOpaqueWhite) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white());
    Gradient empty;
    empty.SetKeys({}, {});
    EXPECT_EQ(empty.Evaluate(0.3f), Color::white());
    EXPECT_EQ(empty.Evaluate(NAN), Color::white());
}

TEST(GradientTest, ReadsAndWritesSceneFileForm) {
    // Gradient keys put the time last, unlike curve keys: [0, 0, 1, 1] is blue at 1 and the alpha
    // key [1, 0] is alpha 1 at 0.
    Gradient g = ReadGradient(R"({"colorKeys": [[0, 0, 1, 1], [1, 0, 0, 0]], "alphaKeys": [[1, 0], [0, 1]],
                                  "mode": "Blend"})");
    EXPECT_EQ(g, RedToBlueFading());
    Gradient fixed = ReadGradient(R"({"mode": "Fixed"})");
    EXPECT_EQ(fixed.mode, GradientMode::Fixed);
    EXPECT_EQ(fixed.colorKeys().size(), 2u);  // keeps its keys when the file gives none

    NoRefs ctx;
    Gradient back;
    FieldTraits<Gradient>::Read(back, FieldTraits<Gradient>::Write(g, ctx), ctx);
    EXPECT_EQ(back, g);

    Log::Capture log;
    // The first entry is too short and the second is text, so green at 0.5 is the one key left.
    Gradient bad = ReadGradient(R"({"colorKeys": [[1, 0], "red", [0, 1, 0, 0.5]]})");
    EXPECT_EQ(bad.colorKeys().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unreadable key"));
}

}  // namespace
