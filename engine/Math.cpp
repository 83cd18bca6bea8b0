/*
 * Holds the heavier quaternion and matrix routines declared in engine/Math.h. The matrix builders
 * start from a default Mat4, which is the identity, and write only the cells that differ, so they
 * depend on that default. Both vector helpers go through the Vec4 product and differ in the w they
 * feed it: 1 lets the translation column act, 0 cancels it. Quaternion inputs are taken as unit
 * length throughout.
 */
#include "engine/Math.h"

namespace eng {

// Blends along the arc between two unit rotations, with t held to 0..1. For rotations 90 degrees
// apart about one axis the dot is 0.7071, omega is 45 degrees, and t = 0.5 gives both weights
// 0.3827 / 0.7071 = 0.5412.
Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = mathf::Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation; flipping b when the dot is negative
    // makes the blend take the shorter way round.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0 = 1 - t, s1 = t;
    // Nearly equal rotations keep the linear weights: sinom would approach zero and the divisions
    // with it, and a dot rounded above 1 would make acos return NaN.
    if (cosom < 0.9995f) {
        float omega = std::acos(cosom), sinom = std::sin(omega);
        s0 = std::sin((1 - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    // Linear weights give a result slightly shorter than unit length, so it is scaled back.
    return Quat{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.Normalized();
}

// The dot of unit quaternions is the cosine of half the angle, hence the doubling; fabs makes q
// and -q count as one rotation, so the result lies in 0..180.
float Quat::Angle(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot just past 1, where acos gives NaN.
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

// The product applies o first, then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4(p, 1);
    // An affine matrix leaves w at 1 and needs no divide; a w of 0 cannot be divided by, so xyz
    // comes back as it is.
    return r.w != 0 && r.w != 1 ? Vec3{r.x / r.w, r.y / r.w, r.z / r.w} : r.xyz();
}

Vec3 Mat4::MultiplyVector(Vec3 v) const { return (*this * Vec4(v, 0)).xyz(); }

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.at(row, c) = at(c, row);
    return r;
}

// Builds the adjugate from cofactors, then divides by the determinant. A determinant of exactly 0
// yields the identity, so callers get no failure signal.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix is the determinant, which reuses
    // cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    if (det == 0) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    // Each column is a rotated axis times its scale, so a point is scaled, then rotated, then
    // moved by t.
    Vec3 cx = q * Vec3{1, 0, 0} * s.x, cy = q * Vec3{0, 1, 0} * s.y, cz = q * Vec3{0, 0, 1} * s.z;
    r.at(0, 0) = cx.x; r.at(1, 0) = cx.y; r.at(2, 0) = cx.z;
    r.at(0, 1) = cy.x; r.at(1, 1) = cy.y; r.at(2, 1) = cy.z;
    r.at(0, 2) = cz.x; r.at(1, 2) = cz.y; r.at(2, 2) = cz.z;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // View space looks along +z: z_ndc = -1 at near, +1 at far.
    r.at(2, 2) = (f + n) / (f - n);
    // With n = 1 and f = 3 the two z terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives
    // 3 / 3 = 1.
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;
    // Clears the identity's 1 so that clip w is exactly the view-space z, which the perspective
    // divide needs.
    r.at(3, 3) = 0.0f;
    return r;
}

// Maps each range linearly to -1..1 and leaves w at 1. With l = 0 and rt = 800, x = 400 becomes
// 400 * 0.0025 - 1 = 0. The two ends of a range must differ, or the divisions are by zero.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (rt - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

}  // namespace eng
