/*
 * Gives the engine its plain value types for points, colours, rotations, matrices and boxes, with
 * the short operations inline and the longer ones in Math.cpp. Rotations are built from an angle
 * and axis or from Euler angles, combined by multiplication, and applied to a vector directly or
 * baked into a matrix by TRS. In both quaternion and matrix products the right-hand factor acts
 * first. Operations return new values, apart from the compound assignments and the writable matrix
 * accessor. The == operators compare components exactly, so computed floats call for Approximately
 * instead.
 */
#pragma once
// Small vector, quaternion and matrix types shared by the engine and the game.
// Conventions: left-handed world (x right, y up, z away from the viewer, so a
// camera looks along +z), angles in degrees at the API, column vectors.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    float SqrLength() const { return x * x + y * y; }
    // A vector of length 1e-12 or less gives the zero vector rather than a division by almost
    // nothing, so the result is not unit length in every case.
    Vec2 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec2{}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec3{}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping a and b negates the result. Here x cross y gives (0, 0, 1), which
    // is +z, the direction away from the viewer.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped, unlike mathf::Lerp: t = 1.5 goes half the distance past b.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Use w = 1 for a point and w = 0 for a direction, which a matrix's translation then leaves
    // alone.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA colour, each channel 0..1.
struct Color {
    // The default is opaque white, which leaves a colour unchanged when multiplied with it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Reads 0xRRGGBB: 0xFF8000 gives r = 1, g = 128 / 255 = 0.502 and b = 0. Bits above the low 24
    // are ignored; alpha comes only from the second argument.
    static constexpr Color Hex(uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
    }
    constexpr Color WithAlpha(float a_) const { return {r, g, b, a_}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Blends alpha along with the colour channels and does not clamp t, so a t outside 0..1 can
    // leave the 0..1 range.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

// A rotation as a unit quaternion, the identity by default. Rotating a vector and Inverse hold
// only at unit length; call Normalized when long chains of products let rounding build up.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        // Quaternions carry half the angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071). A
        // zero axis leaves x, y and z at 0, which turns no vector.
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation by z, then x, then y degrees (the usual game-engine Euler order).
    static Quat Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Combines two rotations with q applied first, so a * b and b * a generally differ.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v by two cross products instead of building a matrix. For 90 degrees about y and v =
    // (0, 0, 1), t is (1.4142, 0, 0), t * w adds (1, 0, 0) and the last cross adds (0, 0, -1),
    // leaving (1, 0, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // This is the conjugate, which equals the inverse only for a unit quaternion.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // An all-zero quaternion has no direction to keep and becomes the identity.
        return l > 0 ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    static Quat Slerp(Quat a, Quat b, float t);
    static float Angle(Quat a, Quat b);  // degrees between two rotations
    // Compares components, so q and -q are unequal although they rotate alike; Angle treats them
    // as the same.
    bool operator==(const Quat&) const = default;
};

// Column-major 4x4 matrix (m[col*4+row]), as GLSL expects.
struct Mat4 {
    // Starts as the identity; TRS, the projections and the singular case of Inverse rely on it.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    // Row comes first in the call although storage runs by column: at(0, 3), the x translation, is
    // m[12]. Both indices must be 0..3.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 MultiplyPoint(Vec3 p) const;   // with perspective divide
    Vec3 MultiplyVector(Vec3 v) const;  // ignores translation
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // Projections map view space (looking along +z) to clip space with z in -1..1.
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

namespace mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// lo must not exceed hi; std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
// Interpolation with t clamped to 0..1, as game code expects of a fade.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, with a floor near 9.5e-7 for values
    // around zero. So 1000 and 1000.0005 match (tolerance 0.001), while 0 and 0.000001 do not.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}
}  // namespace mathf

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the border shared by two adjacent rects is in
    // both, and a rect of zero size still contains its own corner.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    // d is a distance along the ray only while direction has unit length, which nothing here
    // enforces.
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

struct Bounds {
    Vec3 center;
    // Half the size on each axis, measured from the center.
    Vec3 extents;
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    // Corners 0 and 4 on an axis give center 2 and extents 2. mn must not exceed mx on any axis,
    // or the extents turn negative and Min and Max swap.
    static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

}  // namespace eng
