/*
 * Converts rotations between quaternions and angle-axis, Euler, matrix and direction forms, and
 * measures and interpolates between them. LookRotation builds three perpendicular axes and passes
 * them to FromRotationMatrix, or turns to FromToRotation when upwards gives no usable side axis.
 * No state is kept between calls. Zero-length quaternions passed to ToAngleAxis or eulerAngles
 * give zero angles, so callers see no division by zero.
 */
#include "engine/core/Quaternion.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

// Wraps degrees into [0, 360); values within 1e-4 of 360 snap to 0 so noise reads back as 0.
float WrapDegrees(double deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270.
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    if (r >= 360.0 - 1e-4) r = 0.0;
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    if (q.w < 0.0f) q = Quaternion(-q.x, -q.y, -q.z, -q.w);  // shorter arc: angle in [0, 180]
    double vlen = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (vlen < 1e-12) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    // atan2 of the half-angle's sine and cosine stays accurate near 0, where acos of w would lose
    // small angles. For (0, 0.7071, 0, 0.7071) it gives 45 degrees, doubled to 90 about up.
    angle = static_cast<float>(2.0 * std::atan2(vlen, double(q.w)) * (180.0 / 3.14159265358979323846));
    axis = Vector3(static_cast<float>(q.x / vlen), static_cast<float>(q.y / vlen),
                   static_cast<float>(q.z / vlen));
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double on the normalised quaternion. R = Ry * Rx * Rz gives
    //   R12 = -sin(x), R02 = sin(y)cos(x), R22 = cos(y)cos(x), R10 = cos(x)sin(z), R11 = cos(x)cos(z).
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-30) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    // This is the magnitude of cos(x), never negative, so x comes out between -90 and 90 before
    // wrapping.
    double cosX = std::sqrt(r10 * r10 + r11 * r11);
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    double ex, ey, ez;
    if (cosX < 1e-5) {
        // Gimbal lock: only y -/+ z is defined. Put it all in y, z = 0.
        double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double r20 = 2.0 * (qx * qz - qw * qy);
        // r12 is -sin(x), so a negative value means x is +90; the -90 case is returned as 270.
        ex = (r12 < 0.0 ? 90.0 : -90.0);
        // With z taken as 0, r00 is cos(y) and -r20 is sin(y); r02 and r22 are both near zero here
        // and cannot give y.
        ey = std::atan2(-r20, r00) * kRad2Deg;
        ez = 0.0;
    } else {
        ex = std::atan2(-r12, cosX) * kRad2Deg;
        ey = std::atan2(r02, r22) * kRad2Deg;
        ez = std::atan2(r10, r11) * kRad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::FromRotationMatrix(float m00, float m01, float m02, float m10, float m11, float m12,
                                          float m20, float m21, float m22) {
    Quaternion q;
    float trace = m00 + m11 + m22;
    // Each branch takes the root for a component that is large enough to divide by, and s is four
    // times that component. A 90 degree turn about Y has trace 1, so s is 2.828 and both y and w
    // become 0.7071.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // For a rotation matrix the largest diagonal entry marks the largest of x, y and z. A half
        // turn about X has diagonal 1, -1, -1, giving s = 4 and x = 1, while w is 0 and could not
        // be the divisor.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(upwards, f);
    float rl = r.magnitude();
    // The length of r is the length of upwards times the sine of its angle to f, so a zero upwards
    // lands here as well as a parallel one.
    if (rl < 1e-6f) return FromToRotation(Vector3::forward(), f);
    r = r / rl;
    Vector3 u = Vector3::Cross(f, r);
    // Columns are the rotated basis vectors: right -> r, up -> u, forward -> f.
    return FromRotationMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // 180 degrees about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The first cross product vanishes when a lies along X, so up replaces right.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which normalise to the
    // sine and cosine of the half angle. At 90 degrees both are 1 and become 0.7071. Opposite
    // directions make both vanish, hence the branch above.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Relative rotation r = conj(a) * b; angle = 2 * atan2(|r.xyz|, |r.w|) (scale-invariant).
    Quaternion r = Quaternion(-a.x, -a.y, -a.z, a.w) * b;
    float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (v == 0.0f) return 0.0f;
    // Abs makes q and -q count as the same rotation and keeps the result at or below 180.
    return 2.0f * std::atan2(v, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float d = Dot(a, b);
    // b and -b are the same rotation; negating one keeps the blend on the shorter arc.
    if (d < 0.0f) {
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        d = -d;
    }
    float wa, wb;
    // sin(theta) nears zero for close inputs, so linear weights avoid the division and the final
    // normalisation restores unit length.
    if (d > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(Mathf::Min(d, 1.0f));
        float s = std::sin(theta);
        // The weights also hold for t outside 0 to 1, which RotateTowards uses to move away. With
        // theta 45 degrees and t 0.5, both are 0.3827 / 0.7071 = 0.541.
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
