/*
 * Paints in memory on float RGBA images and turns the result into PNG or JPEG bytes. The noise
 * methods sum layers of Value, which blends the random corner numbers that Lattice makes. The Sd
 * functions return a distance in pixels that is negative inside the shape, so shapes can be joined
 * with min and cut with max. Brushes and Composite write through Image::Blend, and both encoders
 * go through ToRgba8 before the stb writers.
 */
#include "tools/artgen/Paint.h"

#include <cstdio>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace art {

// Hashes a grid corner and the seed, so the same input gives the same number in 0 to 1, both ends
// included. Negative coordinates are fine, as the unsigned casts and products simply wrap.
float Noise::Lattice(int x, int y) const {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed_ * 0xCB1AB31Fu;
    h ^= h >> 15; h *= 0x2C1B3C6Du; h ^= h >> 12; h *= 0x297A2D39u; h ^= h >> 15;
    return (h & 0xFFFFFF) / 16777215.0f;
}

float Noise::Value(float x, float y) const {
    // Floor, not a plain cast: x = -0.3 must give cell -1 with tx = 0.7, where truncation would
    // give cell 0 and a negative tx.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // The quintic fade has zero slope and curvature at 0 and 1, so neighbouring cells meet without
    // a visible crease.
    tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    float a = Lattice(ix, iy), b = Lattice(ix + 1, iy), c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

float Noise::Fbm(float x, float y, int octaves, float gain) const {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Value(x, y);
        norm += amp;
        // Rotate between octaves so the lattice grid never lines up.
        float nx = x * 1.6f - y * 1.2f + 17.3f, ny = x * 1.2f + y * 1.6f - 9.1f;
        // Both new coordinates are worked out from the old pair before either is replaced. The
        // step doubles the frequency, since 1.6 and 1.2 make a vector of length 2.
        x = nx; y = ny;
        amp *= gain;
    }
    return sum / norm;
}

float Noise::Ridge(float x, int octaves) const {
    float sum = 0, amp = 0.5f, norm = 0, y = 3.7f;
    for (int i = 0; i < octaves; ++i) {
        // Folds the noise so that 0.5 becomes a crest of 1 and both extremes fall to 0; squaring
        // then narrows the crests.
        float v = 1 - std::fabs(Value(x, y) * 2 - 1);
        sum += amp * v * v;
        norm += amp;
        // Each octave reads another row of the noise, so its crests do not simply repeat the
        // previous ones.
        x = x * 2.03f + 5.1f; y += 11.3f;
        amp *= 0.5f;
    }
    return sum / norm;
}

Image::Image(int w, int h, Rgba fill) : w_(w), h_(h), px_(size_t(w) * h, fill) {}

Col Image::Sample(float x, float y) const {
    // Pixel centres lie at half coordinates: x = 2.0 becomes 1.5, an even mix of pixels 1 and 2.
    // Clamping repeats the border pixels outside the image.
    x = std::clamp(x - 0.5f, 0.0f, float(w_ - 1));
    y = std::clamp(y - 0.5f, 0.0f, float(h_ - 1));
    int x0 = int(x), y0 = int(y);
    int x1 = std::min(x0 + 1, w_ - 1), y1 = std::min(y0 + 1, h_ - 1);
    float tx = x - x0, ty = y - y0;
    Col a = ColAt(x0, y0), b = ColAt(x1, y0), c = ColAt(x0, y1), d = ColAt(x1, y1);
    return Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
}

std::vector<uint8_t> Image::ToRgba8() const {
    // Ordered thresholds that break up banding in smooth gradients. A level of 100.25 becomes 101
    // on 4 of every 16 pixels and 100 on the rest, while whole levels stay unchanged.
    static const float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(size_t(w_) * h_ * 4);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Rgba& p = At(x, y);
            float dither = (bayer[y & 3][x & 3] + 0.5f) / 16.0f;
            auto q = [&](float v) { return uint8_t(std::clamp(int(v * 255.0f + dither), 0, 255)); };
            size_t i = (size_t(y) * w_ + x) * 4;
            out[i] = q(p.r); out[i + 1] = q(p.g); out[i + 2] = q(p.b);
            // Alpha is rounded plainly, so the dither pattern never shows up in the transparency.
            out[i + 3] = uint8_t(std::clamp(int(p.a * 255.0f + 0.5f), 0, 255));
        }
    return out;
}

// stb may hand over the encoded data in several pieces, so each call appends to the vector passed
// as ctx.
static void AppendBytes(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    auto* d = static_cast<uint8_t*>(data);
    v->insert(v->end(), d, d + size);
}

std::vector<uint8_t> Image::EncodeJpeg(int quality) const {
    std::vector<uint8_t> rgba = ToRgba8(), rgb(size_t(w_) * h_ * 3);
    // Alpha is dropped, not blended onto a background, so transparent pixels show whatever colour
    // they hold.
    for (size_t i = 0, n = size_t(w_) * h_; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(AppendBytes, &out, w_, h_, 3, rgb.data(), quality);
    return out;
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> rgba = ToRgba8(), out;
    stbi_write_png_to_func(AppendBytes, &out, w_, h_, 4, rgba.data(), w_ * 4);
    return out;
}

Image Image::Downscaled(int nw, int nh) const {
    Image out(nw, nh);
    float sx = float(w_) / nw, sy = float(h_) / nh;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            // Averages whole source pixels: 5 columns into 2 gives columns 0 to 1 and 2 to 4. The
            // max keeps at least one pixel in the box when the target is larger than the source.
            int xa = int(x * sx), xb = std::max(xa + 1, int((x + 1) * sx));
            int ya = int(y * sy), yb = std::max(ya + 1, int((y + 1) * sy));
            Rgba acc{};
            float n = 0;
            for (int yy = ya; yy < std::min(yb, h_); ++yy)
                for (int xx = xa; xx < std::min(xb, w_); ++xx) {
                    const Rgba& p = At(xx, yy);
                    // Weight colour by alpha so transparent borders do not darken edges.
                    acc.r += p.r * p.a; acc.g += p.g * p.a; acc.b += p.b * p.a; acc.a += p.a;
                    n += 1;
                }
            Rgba& o = out.At(x, y);
            if (acc.a > 0) { o.r = acc.r / acc.a; o.g = acc.g / acc.a; o.b = acc.b / acc.a; }
            o.a = n > 0 ? acc.a / n : 0;
        }
    return out;
}

Image Image::Blurred(float radius) const {
    // Three box passes each way come close to a Gaussian blur. Radius 8 gives r = 4, a window of 9
    // pixels; the smallest window is 3, even for radius 0.
    int r = std::max(1, int(radius / 1.7f));
    Image a = *this, b(w_, h_);
    auto pass = [&](const Image& src, Image& dst, bool horizontal) {
        int n = horizontal ? w_ : h_, m = horizontal ? h_ : w_;
        std::vector<Rgba> line(n);
        for (int j = 0; j < m; ++j) {
            for (int i = 0; i < n; ++i) line[i] = horizontal ? src.At(i, j) : src.At(j, i);
            Rgba acc{};
            auto add = [&](const Rgba& p, float s) { acc.r += p.r * p.a * s; acc.g += p.g * p.a * s; acc.b += p.b * p.a * s; acc.a += p.a * s; };
            // Fills the window around pixel 0, with the end pixels repeated past the border. After
            // that each step adds one pixel and removes one, so the cost does not grow with r.
            for (int k = -r; k <= r; ++k) add(line[std::clamp(k, 0, n - 1)], 1);
            float inv = 1.0f / (2 * r + 1);
            for (int i = 0; i < n; ++i) {
                Rgba o{};
                o.a = acc.a * inv;
                // Adding and subtracting floats leaves tiny remainders, and dividing by one of
                // those would give wild colours.
                if (acc.a > 1e-6f) { o.r = acc.r / acc.a; o.g = acc.g / acc.a; o.b = acc.b / acc.a; }
                (horizontal ? dst.At(i, j) : dst.At(j, i)) = o;
                add(line[std::clamp(i - r, 0, n - 1)], -1);
                add(line[std::clamp(i + r + 1, 0, n - 1)], 1);
            }
        }
    };
    // Each round ends with the vertical pass writing back into a, which is why a is returned.
    for (int it = 0; it < 3; ++it) { pass(a, b, true); pass(b, a, false); }
    return a;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write; it also flushes, so a
    // full disk may only show here.
    return std::fclose(f) == 0 && ok;
}

void Stroke(Image& img, float cx, float cy, float rx, float ry, float angle, Col c, float a, float soft) {
    // The larger radius bounds the ellipse at any angle.
    float R = std::max(rx, ry) + 1;
    int x0 = int(std::floor(cx - R)), x1 = int(std::ceil(cx + R));
    int y0 = int(std::floor(cy - R)), y1 = int(std::ceil(cy + R));
    x0 = std::max(x0, 0); y0 = std::max(y0, 0);
    x1 = std::min(x1, img.w() - 1); y1 = std::min(y1, img.h() - 1);
    float ca = std::cos(angle), sa = std::sin(angle);
    // The share of the radius painted at full strength: soft 0 fades only the antialiased rim,
    // soft 1 fades from the centre out.
    float inner = 1 - Clamp01(soft);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
            float d = std::sqrt(u * u + v * v);
            if (d >= 1) continue;
            // Edge antialiasing at small radii plus the brush's own softness.
            float edge = std::min(1.0f, (1 - d) * std::min(rx, ry));
            float k = d <= inner ? 1.0f : 1 - Smooth(inner, 1.0f, d);
            img.Blend(x, y, c, a * std::min(k, edge));
        }
}

void Dab(Image& img, float cx, float cy, float r, Col c, float a, float soft) {
    Stroke(img, cx, cy, r, r, 0, c, a, soft);
}

float SdCircle(float px, float py, float cx, float cy, float r) {
    return std::hypot(px - cx, py - cy) - r;
}

float SdRoundBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    // The half sizes include the rounding, so r should not exceed hw or hh. With hw = 10 and r =
    // 3, the middle of the right side gives qx = 3 and a distance of 0.
    float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdSegment(float px, float py, float ax, float ay, float bx, float by) {
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    float l = bax * bax + bay * bay;
    // Clamping h gives round ends, and a segment of no length acts as a point. Subtracting a half
    // width from the result makes a thick line.
    float h = l > 0 ? Clamp01((pax * bax + pay * bay) / l) : 0;
    return std::hypot(pax - bax * h, pay - bay * h);
}

float SdPolygon(float px, float py, const std::vector<Pt>& v) {
    float d = 1e20f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        float l = ex * ex + ey * ey;
        float h = l > 0 ? Clamp01((wx * ex + wy * ey) / l) : 0;
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // Counts edges crossed to the right of the point, so either winding works. The first test
        // also rules out horizontal edges, which would divide by zero.
        if ((v[i].y > py) != (v[j].y > py) && px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

void Composite(Image& dst, const Image& src, int ox, int oy, float alpha) {
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) {
            const Rgba& p = src.At(x, y);
            dst.Blend(x + ox, y + oy, {p.r, p.g, p.b}, p.a * alpha);
        }
}

Image WithDropShadow(const Image& shape, float dx, float dy, float blur, float opacity, Col tint) {
    Image shadow(shape.w(), shape.h());
    for (int y = 0; y < shape.h(); ++y)
        for (int x = 0; x < shape.w(); ++x) {
            Rgba& s = shadow.At(x, y);
            // The shadow has the shape's own size, so the shape needs an empty margin wide enough
            // for the offset and blur.
            s = {tint.r, tint.g, tint.b, 0};
            int sx = int(std::lround(x - dx)), sy = int(std::lround(y - dy));
            if (shape.Inside(sx, sy)) s.a = shape.At(sx, sy).a * opacity;
        }
    Image out = shadow.Blurred(blur);
    // The blur loses the tint where alpha is close to zero, so it is set again before the shape
    // goes on top.
    for (auto& p : out.pixels()) { p.r = tint.r; p.g = tint.g; p.b = tint.b; }
    Composite(out, shape, 0, 0);
    return out;
}

}  // namespace art
