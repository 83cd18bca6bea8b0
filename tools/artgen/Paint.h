#pragma once
// Painting primitives of the art generator: a floating-point RGBA canvas,
// seeded noise, soft shapes and brush dabs. Everything here is deterministic:
// the same calls with the same seeds give the same pixels, so generated art
// can be rebuilt byte for byte and checked by a test.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

constexpr float kPi = 3.14159265358979f;

struct Col {
    float r = 0, g = 0, b = 0;
    constexpr Col() = default;
    constexpr Col(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
    constexpr Col operator+(Col o) const { return {r + o.r, g + o.g, b + o.b}; }
    constexpr Col operator-(Col o) const { return {r - o.r, g - o.g, b - o.b}; }
    constexpr Col operator*(float s) const { return {r * s, g * s, b * s}; }
    constexpr Col operator*(Col o) const { return {r * o.r, g * o.g, b * o.b}; }
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// Colour from a 0xRRGGBB literal, so palettes read like a painter's swatches.
constexpr Col Hex(uint32_t v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}
inline Col Mix(Col a, Col b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Shifts saturation: s < 1 greys the colour, s > 1 makes it richer.
inline Col Saturate(Col c, float s) { float l = c.Luma(); return Mix(Col{l, l, l}, c, s); }

// Small, fast, portable generator (PCG32); std distributions are not used
// because their output differs between standard libraries.
class Rng {
public:
    explicit Rng(uint64_t seed) { state_ = 0; Next(); state_ += seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull; Next(); }
    uint32_t Next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        uint32_t x = uint32_t(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = uint32_t(old >> 59u);
        return (x >> rot) | (x << ((32 - rot) & 31));
    }
    float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }  // inclusive
    bool Chance(float p) { return Uniform() < p; }
    // Roughly normal, sum of uniforms.
    float Gauss() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0f) * 1.732f; }

private:
    uint64_t state_;
};

// Value noise and fractal sums of it, seeded so each world and scene differs.
class Noise {
public:
    explicit Noise(uint32_t seed) : seed_(seed) {}
    float Value(float x, float y) const;  // 0..1, smooth
    float Value1(float x) const { return Value(x, 0.5f); }
    float Fbm(float x, float y, int octaves, float gain = 0.5f) const;  // ~0..1
    float Fbm1(float x, int octaves, float gain = 0.5f) const { return Fbm(x, 7.31f, octaves, gain); }
    float Ridge(float x, int octaves) const;  // sharp crests, 0..1

private:
    float Lattice(int x, int y) const;
    uint32_t seed_;
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Canvas of premultiplied-free RGBA floats, row 0 at the top.
class Image {
public:
    Image() = default;
    Image(int w, int h, Rgba fill = {});
    int w() const { return w_; }
    int h() const { return h_; }
    Rgba& At(int x, int y) { return px_[size_t(y) * w_ + x]; }
    const Rgba& At(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    Col ColAt(int x, int y) const { const Rgba& p = At(x, y); return {p.r, p.g, p.b}; }
    Col Sample(float x, float y) const;  // bilinear, clamped
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    // "Over" blend of colour c with coverage a.
    void Blend(int x, int y, Col c, float a) {
        if (!Inside(x, y) || a <= 0) return;
        Rgba& p = At(x, y);
        a = std::min(a, 1.0f);
        float na = a + p.a * (1 - a);
        if (na <= 0) return;
        float k = a / na;
        p.r += (c.r - p.r) * k;
        p.g += (c.g - p.g) * k;
        p.b += (c.b - p.b) * k;
        p.a = na;
    }
    std::vector<Rgba>& pixels() { return px_; }
    const std::vector<Rgba>& pixels() const { return px_; }

    // Encodes to 8-bit with ordered dithering (smooth skies without bands).
    std::vector<uint8_t> ToRgba8() const;
    std::vector<uint8_t> EncodeJpeg(int quality = 85) const;
    std::vector<uint8_t> EncodePng() const;
    Image Downscaled(int nw, int nh) const;  // area average
    Image Blurred(float radius) const;       // separable box blur x3 (alpha too)

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Soft round brush dab: colour c, radius r, edge softness 0..1, opacity a.
void Dab(Image& img, float cx, float cy, float r, Col c, float a, float soft = 0.5f);
// Elliptical dab rotated by angle (radians); rx along the angle, ry across.
void Stroke(Image& img, float cx, float cy, float rx, float ry, float angle, Col c, float a, float soft = 0.5f);

// Signed distances (negative inside) used by the crisp sprite shapes.
float SdCircle(float px, float py, float cx, float cy, float r);
float SdRoundBox(float px, float py, float cx, float cy, float hw, float hh, float r);
float SdSegment(float px, float py, float ax, float ay, float bx, float by);
struct Pt { float x, y; };
float SdPolygon(float px, float py, const std::vector<Pt>& poly);

// Fills where sd(x, y) < 0 with antialiased edges; shade(x, y, d) gives the
// colour at a pixel and its distance d (<= 0) from the edge.
template <class Sd, class Shade>
void FillSdf(Image& img, int x0, int y0, int x1, int y1, Sd sd, Shade shade, float alpha = 1.0f) {
    x0 = std::max(x0, 0); y0 = std::max(y0, 0);
    x1 = std::min(x1, img.w() - 1); y1 = std::min(y1, img.h() - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float d = sd(fx, fy);
            float cov = Clamp01(0.5f - d);
            if (cov <= 0) continue;
            img.Blend(x, y, shade(fx, fy, d), cov * alpha);
        }
}

// Fills a polygon with a shader colour and soft edge of `soft` pixels.
template <class Shade>
void FillPolygon(Image& img, const std::vector<Pt>& poly, Shade shade, float alpha = 1.0f, float soft = 1.0f) {
    float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
    for (auto& p : poly) { minx = std::min(minx, p.x); maxx = std::max(maxx, p.x); miny = std::min(miny, p.y); maxy = std::max(maxy, p.y); }
    int pad = int(soft) + 2;
    int x0 = std::max(0, int(minx) - pad), x1 = std::min(img.w() - 1, int(maxx) + pad);
    int y0 = std::max(0, int(miny) - pad), y1 = std::min(img.h() - 1, int(maxy) + pad);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float d = SdPolygon(fx, fy, poly);
            float cov = Clamp01(0.5f - d / soft);
            if (cov <= 0) continue;
            img.Blend(x, y, shade(fx, fy), cov * alpha);
        }
}

// Drop shadow: blurred alpha of `shape` offset by (dx, dy), drawn beneath it.
Image WithDropShadow(const Image& shape, float dx, float dy, float blur, float opacity, Col tint = {0.12f, 0.08f, 0.05f});
// Composites src over dst at offset.
void Composite(Image& dst, const Image& src, int ox, int oy, float alpha = 1.0f);

}  // namespace art
