#pragma once
// 4x4 float matrix, column-major: m[col * 4 + row]; (*this)(row, col) reads element row/col.
// Column vectors: v' = M * v, so A * B applies B first. Translation lives in column 3.
//
// Projection conventions: Perspective and Ortho map a left-handed view space (camera at the
// origin looking down +Z, +Y up, +X right) to OpenGL clip space (NDC x, y, z in [-1, 1], near
// plane -> z = -1, far plane -> z = +1, clip w = +z_view). They do NOT
// flip z, because our camera space already looks down +Z.
// LookAt returns the camera-to-world (object) transform; the view matrix is its inverse().
#include <cassert>
#include <iosfwd>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    // Zero matrix; use identity() for the identity.
    constexpr Matrix4x4() = default;
    // Four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    constexpr float& operator()(int row, int col) { assert(row >= 0 && row < 4 && col >= 0 && col < 4); return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { assert(row >= 0 && row < 4 && col >= 0 && col < 4); return m[col * 4 + row]; }
    // Flat column-major index.
    constexpr float& operator[](int i) { assert(i >= 0 && i < 16); return m[i]; }
    constexpr float operator[](int i) const { assert(i >= 0 && i < 16); return m[i]; }

    constexpr Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr void SetColumn(int c, const Vector4& v) { m[c * 4] = v.x; m[c * 4 + 1] = v.y; m[c * 4 + 2] = v.z; m[c * 4 + 3] = v.w; }
    constexpr void SetRow(int r, const Vector4& v) { m[r] = v.x; m[4 + r] = v.y; m[8 + r] = v.z; m[12 + r] = v.w; }
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    static constexpr Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 r = identity();
        r.m[12] = v.x; r.m[13] = v.y; r.m[14] = v.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(const Vector3& s) {
        Matrix4x4 r;
        r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z; r.m[15] = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    // Translation * Rotation * Scale (scale applied first).
    static constexpr Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
        float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        Matrix4x4 r;
        r.m[0] = (1.0f - (yy + zz)) * s.x; r.m[1] = (xy + wz) * s.x; r.m[2] = (xz - wy) * s.x; r.m[3] = 0.0f;
        r.m[4] = (xy - wz) * s.y; r.m[5] = (1.0f - (xx + zz)) * s.y; r.m[6] = (yz + wx) * s.y; r.m[7] = 0.0f;
        r.m[8] = (xz + wy) * s.z; r.m[9] = (yz - wx) * s.z; r.m[10] = (1.0f - (xx + yy)) * s.z; r.m[11] = 0.0f;
        r.m[12] = pos.x; r.m[13] = pos.y; r.m[14] = pos.z; r.m[15] = 1.0f;
        return r;
    }
    // Vertical fov in degrees; see the header comment for the clip conventions.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Camera-to-world transform at `from` looking at `to` (TRS(from, LookRotation(to - from, up), 1)).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up = Vector3::up());

    // General inverse; returns zero() when the matrix is singular.
    Matrix4x4 inverse() const;
    float determinant() const;
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) r.m[rr * 4 + c] = m[c * 4 + rr];
        return r;
    }
    // Rotation part of a TRS matrix (assumes no shear).
    Quaternion rotation() const;
    // Column lengths of the upper 3x3 (sign of negative scale is lost).
    Vector3 lossyScale() const;

    // Full projective transform: divides by w (no guard against w == 0).
    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        float inv = 1.0f / w;
        return {x * inv, y * inv, z * inv};
    }
    // Affine transform (ignores the bottom row). Faster; use for TRS matrices.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction transform (no translation).
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
                m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr bool operator==(const Matrix4x4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i]) return false;
        return true;
    }
    constexpr bool operator!=(const Matrix4x4& o) const { return !(*this == o); }
    static constexpr bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f) {
        for (int i = 0; i < 16; ++i) {
            float d = a.m[i] - b.m[i];
            if (d > eps || d < -eps) return false;
        }
        return true;
    }
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        float b0 = b.m[c * 4], b1 = b.m[c * 4 + 1], b2 = b.m[c * 4 + 2], b3 = b.m[c * 4 + 3];
        for (int row = 0; row < 4; ++row)
            r.m[c * 4 + row] = a.m[row] * b0 + a.m[4 + row] * b1 + a.m[8 + row] * b2 + a.m[12 + row] * b3;
    }
    return r;
}
constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine
