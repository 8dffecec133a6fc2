// Math library tests: conventions (left-handed, Y up, degrees, Euler Z-X-Y) and edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    // The tolerance is an absolute straight-line distance, so vectors with large coordinates need
    // a larger eps than the default. A NaN distance makes the comparison false and so counts as a
    // mismatch.
    if (Vector3::Distance(a, b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}
// Euler triples compared per component modulo 360.
::testing::AssertionResult SameAngles(const Vector3& a, const Vector3& b, float eps = 1e-2f) {
    // DeltaAngle takes the short way round, so 359.999 and 0 differ by only 0.001 and match. A
    // plain subtraction would report almost 360.
    for (int i = 0; i < 3; ++i)
        if (Mathf::Abs(Mathf::DeltaAngle(a[i], b[i])) > eps)
            return ::testing::AssertionFailure() << a << " vs " << b;
    return ::testing::AssertionSuccess();
}

}  // namespace

// ---------------------------------------------------------------- Mathf

TEST(MathfTest, RepeatPingPongDeltaAngleLerpAngle) {
    // One row feeds both functions, because PingPong has twice the period of Repeat. With t = -0.5
    // and len = 2, Repeat wraps up to 1.5, while PingPong wraps to 3.5 in a period of 4 and folds
    // back to 0.5.
    struct Row { float t, len, repeat, pingpong; };
    for (Row r : {Row{0, 3, 0, 0}, Row{2.5f, 2, 0.5f, 1.5f}, Row{-0.5f, 2, 1.5f, 0.5f}, Row{5, 2, 1, 1},
                  Row{4, 2, 0, 0}, Row{3, 2, 1, 1}, Row{7.25f, 10, 7.25f, 7.25f}, Row{-3, 2, 1, 1}}) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(r.t, r.len), r.repeat) << r.t << " " << r.len;
        EXPECT_FLOAT_EQ(Mathf::PingPong(r.t, r.len), r.pingpong) << r.t << " " << r.len;
    }
    // The signed difference lies above -180 and up to 180 inclusive. Exactly 180 stays positive,
    // while 181 becomes -179. Whole turns in either input drop out, so 1080 to 45 gives 45.
    struct D { float a, b, delta; };
    for (D d : {D{0, 90, 90}, D{10, 350, -20}, D{350, 10, 20}, D{0, 180, 180}, D{0, 181, -179}, D{720, 0, 0},
                D{-90, 270, 0}, D{1080, 45, 45}}) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(d.a, d.b), d.delta) << d.a << " -> " << d.b;
    }
    // The result is the start plus a fraction of the short difference, 350 + 20 * 0.5, and isn't
    // wrapped afterwards. That is why 360 is expected here and not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);  // goes through 0, not 180
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 90, 2.0f), 90.0f);  // t clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // A step of 50 exceeds the remaining 20 degrees, so the target comes back as it was given.
    // Adding the difference to the start would yield 370 instead.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
}

// Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. The rows at
// 2.4 and 2.6 show that other values still go to the nearest integer.
TEST(MathfTest, RoundingHalvesToEven) {
    struct Row { float in; int out; };
    for (Row r : {Row{0.5f, 0}, Row{1.5f, 2}, Row{2.5f, 2}, Row{3.5f, 4}, Row{-0.5f, 0}, Row{-1.5f, -2},
                  Row{-2.5f, -2}, Row{2.4f, 2}, Row{2.6f, 3}, Row{-2.6f, -3}, Row{0, 0}}) {
        EXPECT_EQ(Mathf::RoundToInt(r.in), r.out) << r.in;
        // Float equality treats -0 and 0 as equal, so the -0.5 row passes whichever sign of zero
        // Round returns.
        EXPECT_EQ(Mathf::Round(r.in), static_cast<float>(r.out)) << r.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT32_MAX);  // saturates instead of UB
    // NaN has no integer value and a plain cast of it would be undefined, so a fixed result is
    // pinned down here.
    EXPECT_EQ(Mathf::RoundToInt(NAN), INT32_MIN);
}

TEST(MathfTest, MiscScalar) {
    // Zero counts as positive, so Sign returns 1 or -1 for the inputs here and not 0. Negative
    // zero compares equal to zero and follows the same rule.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    // Equal end points would mean dividing by 5 - 5, so the function has to answer 0 before it
    // divides.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    // The list type is spelled out because empty braces give the compiler no element type to
    // deduce. An empty list yields 0.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    // At 1.0 neighbouring floats are about 1.19e-7 apart, so the second argument rounds to the
    // next float up. The two values really differ, and plain equality would fail.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Exact powers map to themselves, 5 goes up to 8, and 0 stays 0 although it is not a power of
    // two.
    EXPECT_EQ(Mathf::NextPowerOfTwo(1), 1);
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(64), 64);
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
    // 5 is one away from 4 and three away from 8. 6 is two away from both, which makes it the tie
    // case below.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(6), 8);  // tie goes up
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
    // The check runs at compile time, so Clamp01 and Clamp must stay constexpr or this file stops
    // building.
    static_assert(Mathf::Clamp01(2.0f) == 1.0f && Mathf::Clamp(5, 0, 3) == 3);
}

// SmoothDamp keeps its state in the velocity argument, which it reads and updates by reference.
// The same variable must be passed on successive calls for one motion, and unrelated motions need
// their own.
TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    float x = 0, vel = 0;
    for (int i = 0; i < 300; ++i) {
        // 300 steps of 1/60 second simulate 5 seconds, long against the smoothing time of 0.3, so
        // the value has time to settle. The assertion in the loop stops at the first step that
        // passes the target.
        x = Mathf::SmoothDamp(x, 10.0f, vel, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_NEAR(vel, 0.0f, 1e-2f);
    // maxSpeed limits the speed.
    float y = 0, v2 = 0;
    // With a speed limit of 5 and a step of 0.1 seconds the value may move at most 0.5, however
    // far away the target is.
    y = Mathf::SmoothDamp(y, 100.0f, v2, 1.0f, 5.0f, 0.1f);
    EXPECT_LE(y, 0.5f + 1e-4f);
    // deltaTime 0 is a no-op (no division by zero).
    float v3 = 1.0f;
    // The velocity is 1 on entry, so this also shows that a leftover speed moves nothing when no
    // time passes.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 5.0f, v3, 0.5f, Mathf::Infinity, 0.0f), 3.0f);

    Vector3 p = Vector3::zero(), pv;
    Vector3 target(1, 2, -3);
    for (int i = 0; i < 300; ++i) p = Vector3::SmoothDamp(p, target, pv, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_TRUE(Near(p, target, 1e-3f));
    // A fast initial velocity would carry past the target: clamp to it and stop.
    Vector3 fast(100, 0, 0);
    // At speed 100 a step of 0.1 seconds could cover far more than the single unit to the target.
    // The comparison is exact because the clamp returns the target itself, not a value close to
    // it.
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), Vector3::right(), fast, 0.1f, Mathf::Infinity, 0.1f),
              Vector3::right());
    // The velocity has to be cleared along with the clamp, or the next call would start from the
    // old speed and push away from the target again.
    EXPECT_EQ(fast, Vector3::zero());
    float fv = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, fv, 0.1f, Mathf::Infinity, 0.1f), 1.0f);
}

TEST(MathfTest, PerlinNoiseDeterministicInRange) {
    float a = Mathf::PerlinNoise(1.3f, 7.7f);
    EXPECT_EQ(a, Mathf::PerlinNoise(1.3f, 7.7f));
    float mn = 1, mx = 0;
    // The samples run from -50 to about 224 in x and from 3 to about 145 in y, so negative
    // coordinates are covered too. The minimum starts at 1 and the maximum at 0 so that samples
    // inside the range replace both.
    for (int i = 0; i < 2000; ++i) {
        float n = Mathf::PerlinNoise(i * 0.137f - 50.0f, i * 0.071f + 3.0f);
        mn = Mathf::Min(mn, n);
        mx = Mathf::Max(mx, n);
    }
    EXPECT_GE(mn, 0.0f);
    EXPECT_LE(mx, 1.0f);
    // A constant 0.5 would satisfy the two range checks above, so these bounds require a real
    // spread of values.
    EXPECT_LT(mn, 0.35f);  // actually varies
    EXPECT_GT(mx, 0.65f);
    // Continuous: a tiny step gives a tiny change.
    EXPECT_NEAR(Mathf::PerlinNoise(2.5f, 2.5f), Mathf::PerlinNoise(2.5001f, 2.5f), 1e-3f);
}

// ---------------------------------------------------------------- Vectors

TEST(VectorTest, BasicsAndConventions) {
    // The pair of products fixes the axis layout: right is +X, up is +Y and forward is +Z.
    // Swapping the operands of a cross product flips its sign, so argument order matters to
    // callers.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(1, 2, 3) / 2.0f, Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
    // A length this small is treated as zero. Dividing by it would blow rounding noise up into an
    // arbitrary unit direction.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    Vector3 v(1, 2, 3);
    // The index operator hands out a reference, so a write through index 2 reaches z.
    v[2] = 9;
    EXPECT_EQ(v.z, 9.0f);
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    // The added w is 0, so multiplying this vector by a matrix leaves translation out. A position
    // needs w set to 1.
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_TRUE(Vector3::Approximately(Vector3(1, 1, 1), Vector3(1, 1, 1.000001f)));
    // The equality operators compare exactly, and these z values are a few float steps apart.
    // Approximately is the call to use for computed results.
    EXPECT_NE(Vector3(1, 1, 1), Vector3(1, 1, 1.000001f));
    static_assert(Vector3::Dot(Vector3::one(), Vector3::one()) == 3.0f);
}

TEST(VectorTest, AnglesProjectionsAndMoves) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f);
    // The angle to a zero vector has no meaning, and dividing by its length would give NaN, so 0
    // is the agreed answer.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    // Seen from above, turning from forward to right is clockwise and counts as positive about up.
    // The 2D version below uses the opposite sense.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);  // CCW positive
    // The axis need not have unit length. The dot product is 8, divided by the squared length 4
    // gives 2, and 2 times (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up()), Vector3(3, 0, 5)));
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero()), Vector3::zero());
    // Reflection subtracts twice the part along the normal: the dot product is -1, so 2 is added
    // to y and -1 becomes 1.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 10, 0), 2), Vector3(0, 2, 0)));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    // A step longer than the distance left ends on the target, so repeated calls can't oscillate
    // around it.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 3), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2.0f), Vector3::one());
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    // Slerp keeps direction on the arc and lerps length.
    Vector3 s = Vector3::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f);
    // Lengths 2 and 4 average to 3, and halfway along the 90 degree arc is 45 degrees from either
    // end.
    EXPECT_NEAR(s.magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(s, Vector3::right()), 45.0f, 1e-3f);
    // Opposite vectors don't define a plane to turn in, so any perpendicular direction is a valid
    // midpoint. The checks cover only its length and its angle to the start.
    Vector3 opp = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    EXPECT_NEAR(opp.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(opp, Vector3::right()), 90.0f, 1e-3f);
}

// ---------------------------------------------------------------- Quaternion

TEST(QuaternionTest, EulerRoundTripTable) {
    // Several Euler triples can describe one rotation, so the table lists the form that
    // eulerAngles settles on. In the locked rows y absorbs z: (90, 0, 30) reads back as y = 0 -
    // 30, which is 330, and (270, 45, 45) as y = 45 + 45, which is 90.
    struct Row { Vector3 in, out; };
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, -45, 0}, {0, 315, 0}},
        {{0, 0, -10}, {0, 0, 350}},
        {{45, 400, 0}, {45, 40, 0}},
        {{30, 200, 100}, {30, 200, 100}},
        {{-30, -60, -120}, {330, 300, 240}},
        {{89, 10, 20}, {89, 10, 20}},
        {{120, 0, 0}, {60, 180, 180}},  // x beyond 90 reads back as the equivalent (180-x, y+180, z+180)
        {{180, 0, 0}, {0, 180, 180}},
        // Gimbal lock: only y -+ z is defined; z reads back 0.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 0, 30}, {90, 330, 0}},
        {{-90, 0, 30}, {270, 30, 0}},
        {{270, 45, 45}, {270, 90, 0}},
    };
    for (const Row& r : rows) {
        Quaternion q = Quaternion::Euler(r.in);
        Vector3 e = q.eulerAngles();
        EXPECT_TRUE(SameAngles(e, r.out)) << "Euler" << r.in;
        // SameAngles ignores whole turns and would accept 360 for 0 or -90 for 270, so the range
        // from 0 up to but not including 360 needs its own check.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << r.in;
            EXPECT_LT(e[i], 360.0f) << r.in;
        }
        // Rebuilding the rotation from the angles read back proves that the two triples are
        // equivalent, apart from whether the table row itself is right.
        EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(e), q, 1e-2f)) << r.in << " -> " << e;
    }
    // Exact read-back of a clean value (no 359.9999 noise).
    Vector3 e = Quaternion::Euler(-90, 0, 0).eulerAngles();
    EXPECT_NEAR(e.x, 270.0f, 1e-3f);
    EXPECT_EQ(e.y, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
    EXPECT_EQ(Quaternion::identity().eulerAngles(), Vector3::zero());
}

TEST(QuaternionTest, EulerOrderIsZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // In a product the rightmost rotation acts first, so the roll about forward stands last and
    // the yaw about up stands first.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                          Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_TRUE(Quaternion::Approximately(q, composed));
    // Euler read back over random rotations, including near-gimbal.
    Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        Quaternion r = Random::rotation();
        // The rotations are compared, not the angles, since different triples can mean the same
        // rotation. The tolerance is wider than in the table because precision drops near 90
        // degrees of pitch.
        EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(r.eulerAngles()), r, 0.05f)) << r;
    }
    Random::InitState(0);  // leave the global generator as other tests expect it
    // These pitches lie within 0.1 degree of the lock on both sides, where a switch between the
    // normal and the locked formula would show up as a jump.
    for (float x : {89.9f, 89.99f, 90.01f, -89.99f}) {
        Quaternion r = Quaternion::Euler(x, 25, 70);
        EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(r.eulerAngles()), r, 0.05f)) << x;
    }
}

TEST(QuaternionTest, RotatesVectorsLeftHanded) {
    // These three lines fix the sign of each angle: positive yaw turns forward to the right,
    // positive pitch tips it down, and positive roll lifts right towards up.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(180, Vector3::up()) * Vector3(1, 2, 3), Vector3(-1, 2, -3)));
    Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(90, 0, 0);
    // (a * b) * v == a * (b * v): b applied first.
    EXPECT_TRUE(Near((a * b) * Vector3::forward(), a * (b * Vector3::forward())));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * Vector3(1, 2, 3)), Vector3(1, 2, 3)));
    // A zero axis names no direction to turn about, so the angle is ignored.
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());

    float angle;
    Vector3 axis;
    Quaternion::AngleAxis(70, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    // The axis went in with length sqrt(2) and comes back with length 1, so AngleAxis must
    // normalise it first. Otherwise the quaternion would not be a unit one and the angle would be
    // off.
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
}

TEST(QuaternionTest, LookAndFromToRotation) {
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
    Vector3 dir = Vector3(1, -2, 3).normalized();
    Quaternion q = Quaternion::LookRotation(dir, Vector3::up());
    EXPECT_TRUE(Near(q * Vector3::forward(), dir));
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);  // no roll
    // An upside-down result would also keep the right vector level, so the sign of the up
    // component is needed to rule it out.
    EXPECT_GT(Vector3::Dot(q * Vector3::up(), Vector3::up()), 0.0f);
    // Degenerate inputs stay finite.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // With the view along the up hint their cross product is zero, and the side vector has to come
    // from elsewhere. The roll is then a free choice, so only the forward direction is tested.
    Quaternion straightUp = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    EXPECT_TRUE(Near(straightUp * Vector3::forward(), Vector3::up()));

    for (auto [from, to] : std::vector<std::pair<Vector3, Vector3>>{
             {Vector3::forward(), Vector3::right()}, {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
             {Vector3::up(), Vector3::down()}, {Vector3::right(), Vector3::left()}, {Vector3::one(), Vector3::one()}}) {
        Quaternion r = Quaternion::FromToRotation(from, to);
        // A rotation can't change length, so both ends are normalised before comparing. The
        // opposite pairs in the list have a zero cross product and need a fallback axis.
        EXPECT_TRUE(Near(r * from.normalized(), to.normalized())) << from << " -> " << to;
    }
}

TEST(QuaternionTest, InterpolationAndAngle) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion(-b.x, -b.y, -b.z, -b.w)), 0.0f, 1e-3f);  // q == -q
    // The dot product here is about 1 - 4e-9, which a float rounds to 1, so a plain arccosine of
    // it would give 0. The angle must come from a formula that stays accurate near zero.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);     // small angles precise
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // At the halfway point a normalised linear blend coincides with the spherical one by symmetry.
    // At other fractions the two can differ, so this is not a general identity.
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Shorter arc even when the target is given as -q.
    Quaternion nb(-b.x, -b.y, -b.z, -b.w);
    // Without flipping the sign of one end the path would go the 270 degree way round, and its
    // midpoint would be a yaw of -135 instead of 45.
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
    // The limit exceeds the 90 degrees between the two, so the target is returned exactly and not
    // overshot.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 200), b);
    EXPECT_NEAR(Quaternion(0, 0, 0, 2).normalized().w, 1.0f, 1e-6f);
}

// ---------------------------------------------------------------- Matrix4x4

TEST(MatrixTest, TRSInverseRoundTripAndMultiply) {
    Vector3 pos(1, -2, 3);
    Quaternion rot = Quaternion::Euler(20, 130, -40);
    Vector3 scl(2, 0.5f, 3);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scl);
    EXPECT_TRUE(Matrix4x4::Approximately(m * m.inverse(), Matrix4x4::identity(), 1e-5f));
    EXPECT_TRUE(Matrix4x4::Approximately(m.inverse().inverse(), m, 1e-4f));
    Vector3 p(0.3f, 4, -1);
    // The parts apply in a fixed order: scale first, then rotation, then translation. The scale
    // differs per axis so that swapping scale and rotation would change the result.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scl, p)));
    // MultiplyPoint divides by the resulting w. The bottom row of a TRS matrix is (0, 0, 0, 1), so
    // w is 1 and the shorter 3x4 form gives the same point.
    EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // Vectors are scaled and rotated but not moved, so pos is absent on the right-hand side.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scl, p)));
    EXPECT_TRUE(Matrix4x4::Approximately(
        m, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scl)));
    // Layout: column-major, translation in column 3 / m[12..14], operator()(row, col).
    EXPECT_EQ(m.m[12], 1.0f);
    // Row 1 of column 3 is the y translation, stored at index 1 + 3 * 4 = 13 in the column-major
    // array.
    EXPECT_EQ(m(1, 3), -2.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(1, -2, 3, 1));
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));
    EXPECT_EQ(m.transpose()(3, 1), -2.0f);
    EXPECT_TRUE(Quaternion::Approximately(m.rotation(), rot, 1e-2f));
    EXPECT_TRUE(Near(m.lossyScale(), scl));
    // The rotation contributes a factor of 1 and the translation nothing, which leaves the product
    // of the scales, 2 * 0.5 * 3.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
    // Flattening y loses information and no inverse exists. The zero matrix stands for that, so
    // callers can recognise it by exact comparison.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero());  // singular
}

TEST(MatrixTest, ProjectionConventions) {
    // Perspective: camera looks down +Z; near -> NDC z -1, far -> +1, x/y divided by depth.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, 1.0f, 100.0f);
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, 1)), Vector3(0, 0, -1)));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, 100)), Vector3(0, 0, 1)));
    // A vertical field of view of 90 degrees gives a half height of 10 at depth 10, and aspect 2
    // makes the half width 20, so the point lands in the corner. Its z is borrowed from a point on
    // the axis because projected depth isn't linear.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(20, 10, 10)), Vector3(1, 1, p.MultiplyPoint(Vector3(0, 0, 10)).z)));
    Vector4 clip = p * Vector4(0, 0, 5, 1);
    // The clip w equals the view depth, which is what the later divide uses to shrink distant
    // points. It is positive in front of the camera because the view runs along +Z.
    EXPECT_FLOAT_EQ(clip.w, 5.0f);
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 2, 10.5f)), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -2, 0.5f)), Vector3(-1, -1, -1)));
    // LookAt is camera-to-world: its forward column points at the target.
    Matrix4x4 cam = Matrix4x4::LookAt(Vector3(0, 0, -10), Vector3::zero());
    EXPECT_TRUE(Near(cam.MultiplyVector(Vector3::forward()), Vector3::forward()));
    // The inverse takes world positions into camera space, where the target sits 10 units ahead on
    // +Z.
    EXPECT_TRUE(Near(cam.inverse().MultiplyPoint(Vector3::zero()), Vector3(0, 0, 10)));
}

// ---------------------------------------------------------------- Color

TEST(ColorTest, Color32RoundingAndHtml) {
    EXPECT_EQ(Color32(Color(0.5f, 0, 1, 1)), Color32(128, 0, 255, 255));  // 127.5 -> 128 (even)
    EXPECT_EQ(Color32(Color(-1, 2, 0.2f, 0.0f)), Color32(0, 255, 51, 0));  // clamped
    // Scaled back by 255 the channels are 1.5, 2.5, 0.4 and 0.6. Both ties go to 2, the even
    // neighbour, and the others go to the nearest byte.
    EXPECT_EQ(Color32(Color(1.5f / 255.0f, 2.5f / 255.0f, 0.4f / 255.0f, 0.6f / 255.0f)), Color32(2, 2, 0, 1));
    Color back = Color32(255, 0, 51, 255);
    EXPECT_TRUE(Color::Approximately(back, Color(1, 0, 0.2f, 1)));
    // The counter is an int because a uint8_t wraps from 255 to 0, and the loop would never end.
    for (int i = 0; i < 256; ++i) {  // byte -> float -> byte is lossless
        uint8_t b = static_cast<uint8_t>(i);
        ASSERT_EQ(Color32(Color(Color32(b, b, b, b))).r, b);
    }

    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
    // 0.0039 * 255 is about 0.99 and prints as 01. The alpha of 127.5 rounds to 128, which is 80
    // in hex.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0, 0, 0.0039f, 0.5f)), "00000180");

    Color c;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#FF8000", c));
    EXPECT_EQ(Color32(c), Color32(255, 128, 0, 255));
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#ff800080", c));
    EXPECT_EQ(Color32(c), Color32(255, 128, 0, 128));
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#F80", c));
    // In the short form each digit is doubled, so 8 becomes hex 88, which is 136, and not 80.
    EXPECT_EQ(Color32(c), Color32(255, 136, 0, 255));
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#F808", c));
    EXPECT_EQ(Color32(c), Color32(255, 136, 0, 136));
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("Red", c));
    EXPECT_EQ(c, Color::red());
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("yellow", c));
    EXPECT_EQ(c, Color(1, 1, 0, 1));
    Color untouched(0.1f, 0.2f, 0.3f, 0.4f);
    c = untouched;
    // Accepted digit counts are 3, 4, 6 and 8, so 5, 7 and 10 digits fail, as do non-hex digits, a
    // missing hash and an unknown name. A failed parse must leave the output as it was, which lets
    // callers preset a default.
    for (const char* bad : {"", "#", "FF0000", "#FF000", "#GG0000", "#FF00000", "notacolor", "#FF0000FF00"}) {
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(bad, c)) << bad;
        EXPECT_EQ(c, untouched) << bad;
    }
}

TEST(ColorTest, OperatorsAndHsv) {
    // The default colour is fully transparent, while the three-argument constructor makes an
    // opaque one.
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(1, 1, 1).a, 1.0f);
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
    // The scalar multiplies alpha as well, so dimming a colour this way also makes it more
    // transparent.
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    EXPECT_TRUE(Color::Approximately(Color::HSVToRGB(0, 1, 1), Color::red()));
    EXPECT_TRUE(Color::Approximately(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color::green()));
    EXPECT_TRUE(Color::Approximately(Color::HSVToRGB(1.0f, 1, 1), Color::red()));  // hue wraps
    float h, s, v;
    Color::RGBToHSV(Color(0.2f, 0.4f, 0.8f), h, s, v);
    EXPECT_TRUE(Color::Approximately(Color::HSVToRGB(h, s, v), Color(0.2f, 0.4f, 0.8f)));
    EXPECT_NEAR(v, 0.8f, 1e-6f);
    Color::RGBToHSV(Color::gray(), h, s, v);
    // Gray has equal channels, so the hue formula would divide by a zero spread. Hue and
    // saturation are both set to 0 instead.
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
}

// ---------------------------------------------------------------- Rect / Bounds / Ray

TEST(RectTest, ContainsOverlapsAndNormalized) {
    Rect r(0, 0, 10, 5);
    // The minimum edges belong to the rectangle and the maximum edges don't, so a point on the
    // border between two neighbours falls in just one of them.
    EXPECT_TRUE(r.Contains(Vector2(0, 0)));      // min edge inside
    EXPECT_FALSE(r.Contains(Vector2(10, 2)));    // max edge outside
    EXPECT_TRUE(r.Contains(Vector2(9.99f, 4.99f)));
    EXPECT_FALSE(r.Contains(Vector2(-0.01f, 1)));
    EXPECT_TRUE(Rect(10, 5, -10, -5).Contains(Vector2(5, 2)));  // negative size
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching
    // A width of -4 from x = 12 covers 8 to 12, which reaches into the 0 to 10 span. Comparing the
    // raw edges would miss it.
    EXPECT_TRUE(r.Overlaps(Rect(12, 3, -4, 1)));  // negative size
    EXPECT_EQ(Rect(10, 5, -10, -5).xMin(), 10.0f);  // raw edge
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(r.center(), Vector2(5, 2.5f));
    Rect s = r;
    // Moving the left edge from 0 to 2 also cuts the width from 10 to 8. Assigning x alone would
    // shift the whole rectangle.
    s.SetXMin(2);
    EXPECT_EQ(s, Rect(2, 0, 8, 5));  // right edge fixed
    s.SetYMax(1);
    EXPECT_EQ(s.height, 1.0f);
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(0.5f, 1)), Vector2(5, 5));
    // The y value 10 is twice the height, so the fraction 2 is clamped to 1.
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(2.5f, 10)), Vector2(0.25f, 1));
    EXPECT_EQ(Rect::PointToNormalized(Rect(0, 0, 0, 0), Vector2(1, 1)), Vector2(0, 0));  // no NaN
}

TEST(BoundsTest, ContainmentAndRayIntersection) {
    // The second argument is the full size and not the half extent, so the box runs from -1 to 1
    // on all axes.
    Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));  // faces inclusive
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
    EXPECT_EQ(b.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)), Vector3(0.2f, 0.3f, 0.4f));
    // Boxes that only share a face count as intersecting, unlike rectangles, where touching edges
    // don't overlap.
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(3.1f, 0, 0), Vector3(2, 2, 2))));

    Bounds e(Vector3(1, 1, 1), Vector3::zero());
    // The zero-size box still holds its own point (1, 1, 1), so that point stays inside as the box
    // grows. This step stretches it to (-1, 1, 1) and (1, 3, 1) before the second box is merged.
    e.Encapsulate(Vector3(-1, 3, 1));
    e.Encapsulate(Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2)));
    EXPECT_EQ(e.min(), Vector3(-1, -1, 1));
    EXPECT_EQ(e.max(), Vector3(1, 3, 6));
    e.Expand(2);
    // Expand adds its argument to the total size, half on either side, which turns (2, 4, 5) into
    // (4, 6, 7).
    EXPECT_EQ(e.size(), Vector3(4, 6, 7));

    float d = -1;
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::forward()), &d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, -5, 0), Vector3(1, 1, 0)), &d));
    // Ray normalises its direction, so the distance is in world units: from (-5, -5) to the corner
    // at (-1, -1) is sqrt(16 + 16).
    EXPECT_NEAR(d, std::sqrt(32.0f), 1e-4f);
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero(), Vector3::up()), &d));  // from inside
    // A ray that starts inside reports 0, not the distance to the face where it leaves.
    EXPECT_EQ(d, 0.0f);
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::back())));  // behind
    // The direction has no y component, so the ray never crosses the y planes. Its start alone
    // decides, and y = 2 lies outside the -1 to 1 range.
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3(0, 2, -5), Vector3::forward())));  // parallel, outside
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 1, -5), Vector3::forward())));   // grazing a face

    Ray ray(Vector3(1, 0, 0), Vector3(0, 0, 10));
    EXPECT_EQ(ray.direction, Vector3::forward());
    // The direction was given with length 10, but 3 means three units along the normalised one,
    // not 30.
    EXPECT_EQ(ray.GetPoint(3), Vector3(1, 0, 3));
}

// ---------------------------------------------------------------- Random

class RandomTest : public ::testing::Test {
protected:
    // Random is global state shared by the whole test binary. The framework runs this after a
    // failed assertion too, so an injected source or a seed can't leak into the next test.
    void TearDown() override {
        Random::ResetSource();
        Random::InitState(0);
    }
};

TEST_F(RandomTest, SeedIsDeterministic) {
    Random::InitState(1234);
    std::vector<float> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::value());
    // The integer draw follows the 20 floats, so it matches later only if the float draws consumed
    // the same amount of the sequence.
    int ia = Random::Range(0, 1000);
    Random::InitState(1234);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::value(), a[i]);
    }
    EXPECT_EQ(Random::Range(0, 1000), ia);
    Random::InitState(1235);
    EXPECT_NE(Random::value(), a[0]);
}

TEST_F(RandomTest, RangeEdgeCases) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns the first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(7, 8), 7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The upper bound is exclusive, leaving -3 to 2. With 2000 draws the chance of missing one of
    // the six values is negligible.
    EXPECT_EQ(seen.size(), 6u);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 2^32 - 1, which doesn't fit in a signed int, so it has to be
        // computed in an unsigned or wider type.
        int v = Random::Range(INT32_MIN, INT32_MAX);  // full range: no overflow
        ASSERT_LT(v, INT32_MAX);
    }
    // Injected extremes hit both ends exactly.
    Random::SetSource([] { return 0u; });
    EXPECT_EQ(Random::value(), 0.0f);
    EXPECT_EQ(Random::Range(10, 20), 10);
    EXPECT_EQ(Random::Range(2.0f, 3.0f), 2.0f);
    Random::SetSource([] { return 0xFFFFFFFFu; });
    EXPECT_EQ(Random::value(), 1.0f);  // inclusive
    // The largest draw gives 19 for integers but the full 3.0 for floats below: integer ranges
    // exclude the upper bound and float ranges include it.
    EXPECT_EQ(Random::Range(10, 20), 19);
    EXPECT_EQ(Random::Range(2.0f, 3.0f), 3.0f);
    // A reversed float range isn't collapsed as the integer one is. It runs from the first
    // argument to the second, so the largest draw ends on 2.
    EXPECT_EQ(Random::Range(3.0f, 2.0f), 2.0f);
    // Fixed-draw geometry helpers never hang on a constant source.
    EXPECT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f + 1e-5f);
    EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    // The normal generator must be back before the loop, or all 200 rounds would test the same
    // constant draw.
    Random::ResetSource();
    for (int i = 0; i < 200; ++i) {
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
        Quaternion q = Random::rotation();
        // The dot product of a quaternion with itself is its squared length, so this checks that
        // rotation returns unit quaternions.
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        float v = Random::value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
        Color c = Random::ColorHSV();
        ASSERT_EQ(c.a, 1.0f);
    }
}
