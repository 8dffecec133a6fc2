/*
 * Builds projection and camera matrices and takes matrices apart again into inverse, rotation and
 * scale. Elements written through r(row, col) and those read by flat index share one column-major
 * array, so a[4] is row 0, column 1. A camera's LookAt result goes through inverse() before a
 * projection is multiplied on its left. rotation() depends on lossyScale() to strip scale first.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>
#include <ostream>

namespace engine {

// Needs zFar != zNear and a nonzero aspect, as both are divided by. With zNear 1 and zFar 3, clip
// z is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    float invDepth = 1.0f / (zFar - zNear);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) * invDepth;
    r(2, 3) = -2.0f * zFar * zNear * invDepth;
    // Copies view z into clip w, so the later divide by w shrinks distant points; r(3, 3) stays 0
    // from the constructor.
    r(3, 2) = 1.0f;
    return r;
}

// Each axis is scaled to length 2, then shifted to centre on 0. Left 0 and right 4 give 0.5x - 1,
// so 0 maps to -1 and 4 to 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

// Each s is a 2x2 minor of rows 0 and 1, paired with the c minor of rows 2 and 3 from the two
// remaining columns.
float Matrix4x4::determinant() const {
    const float* a = m;
    float s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[9] - a[8] * a[1], s2 = a[0] * a[13] - a[12] * a[1];
    float s3 = a[4] * a[9] - a[8] * a[5], s4 = a[4] * a[13] - a[12] * a[5], s5 = a[8] * a[13] - a[12] * a[9];
    float c5 = a[10] * a[15] - a[14] * a[11], c4 = a[6] * a[15] - a[14] * a[7], c3 = a[6] * a[11] - a[10] * a[7];
    float c2 = a[2] * a[15] - a[14] * a[3], c1 = a[2] * a[11] - a[10] * a[3], c0 = a[2] * a[7] - a[6] * a[3];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Laplace expansion by 2x2 minors, in double for accuracy. Element (r, c) is a[c*4 + r].
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    // Treat the array as row-major B = M^T; inv(M) = inv(B)^T, so invert B and store it transposed.
    double s0 = a[0] * a[5] - a[1] * a[4], s1 = a[0] * a[6] - a[2] * a[4], s2 = a[0] * a[7] - a[3] * a[4];
    double s3 = a[1] * a[6] - a[2] * a[5], s4 = a[1] * a[7] - a[3] * a[5], s5 = a[2] * a[7] - a[3] * a[6];
    double c5 = a[10] * a[15] - a[11] * a[14], c4 = a[9] * a[15] - a[11] * a[13], c3 = a[9] * a[14] - a[10] * a[13];
    double c2 = a[8] * a[15] - a[11] * a[12], c1 = a[8] * a[14] - a[10] * a[12], c0 = a[8] * a[13] - a[9] * a[12];
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero counts as singular. Double keeps small scales invertible: 1e-16 on three
    // axes gives 1e-48, which a float would round to 0.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    double id = 1.0 / det;
    double b[16];  // inverse of row-major B, row-major
    b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * id;
    b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * id;
    b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * id;
    b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * id;
    b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * id;
    b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * id;
    b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * id;
    b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * id;
    b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * id;
    b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * id;
    b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * id;
    b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * id;
    b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * id;
    b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * id;
    b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * id;
    b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * id;
    // B^-1 row-major == (M^-1)^T row-major == M^-1 column-major: same flat layout.
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(b[i]);
    return r;
}

Quaternion Matrix4x4::rotation() const {
    Vector3 s = lossyScale();
    // A collapsed axis has no direction left to recover, and dividing by its length would yield
    // NaN.
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::identity();
    const Matrix4x4& a = *this;
    return Quaternion::FromRotationMatrix(a(0, 0) / s.x, a(0, 1) / s.y, a(0, 2) / s.z,
                                          a(1, 0) / s.x, a(1, 1) / s.y, a(1, 2) / s.z,
                                          a(2, 0) / s.x, a(2, 1) / s.y, a(2, 2) / s.z);
}

// Rotation preserves length, so a first column of (0, 3, 0) gives x = 3.
Vector3 Matrix4x4::lossyScale() const {
    return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude()};
}

// Prints row by row despite the column storage, with no newline after the last row.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& a) {
    for (int r = 0; r < 4; ++r)
        os << (r ? "\n" : "") << a(r, 0) << '\t' << a(r, 1) << '\t' << a(r, 2) << '\t' << a(r, 3);
    return os;
}

}  // namespace engine
