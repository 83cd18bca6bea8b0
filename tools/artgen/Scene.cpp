// Scene painter. A scene is built back to front like a gouache painting: sky
// and light first, then far ranges veiled by haze, water mirroring what stands
// above it, nearer ground with its trees and houses, and foreground flowers.
// A final pass re-paints the whole picture as small oriented brush strokes,
// which softens hard edges and gives the surface a hand-made texture.

#include "tools/artgen/Scene.h"

#include <array>
#include <cstdio>

#include "tools/artgen/Worlds.h"

namespace art {

// Paints whole landscapes and tall level maps as float images, and turns a map's level, gate and
// chest points into text. One Painter makes one picture: PaintScene picks seed, composition and
// time of day and passes them on to Run, while PaintMap goes to RunMap. The painter's methods
// share a canvas, a light, a horizon and one random stream, so the order of calls decides both
// what covers what and which numbers each method draws. Season, horizon and light must be set
// before painting starts, because the colour and scale helpers read them. Ground is held as height
// lines, cut against nearer ones, with water and objects laid between.
std::string MapPositionsText(const MapPicture& map) {
    // Map units: 100 picture pixels to one unit, origin at the picture's
    // centre, y up, so positions drop straight into the map sprite's space.
    float cx = map.image.w() * 0.5f, cy = map.image.h() * 0.5f;
    // In a 1000 by 2000 picture the point (600, 700) becomes (600 - 500) / 100 = 1.000 and (1000 -
    // 700) / 100 = 3.000. The y difference is taken the other way round because picture rows grow
    // downward.
    auto fmt = [&](const char* key, Pt p, float z) {
        char buf[96];
        // snprintf stops at the buffer's size and still ends the string, so an overlong key would
        // cut the line short, newline included, instead of writing past the buffer.
        std::snprintf(buf, sizeof buf, "%s: (%.3f, %.3f, %.1f)\n", key, (p.x - cx) / 100.0f, (cy - p.y) / 100.0f, z);
        return std::string(buf);
    };
    std::string out;
    for (size_t i = 0; i < map.levels.size(); ++i) {
        char key[16];
        // Numbering starts at one and is padded to two digits, so index 0 is written as level01
        // and the keys sort as text up to level99.
        std::snprintf(key, sizeof key, "level%02d", int(i + 1));
        out += fmt(key, map.levels[i], -1.0f);
    }
    out += fmt("gatePosition", map.gate, -0.2f);
    out += fmt("chestPosition", map.chest, -0.2f);
    return out;
}

namespace {

// kCompositions is the count, 8, and must stay last: PaintScene and Run wrap an index with it.
// Reordering the names changes the layout that each existing scene index gets.
enum Composition { Valley, Lake, Village, Vista, River, Closeup, Coast, Orchard, kCompositions };

// The colours and settings of one time of day. Lit mixes between ambient and light, Hazed fades
// toward haze, and the sun's position and radius are in pixels.
struct Light {
    Col skyTop, skyMid, skyHorizon;
    Col sun, light, ambient, haze, cloudLit, cloudShade;
    float sunX = 0, sunY = 0, sunR = 0;
    // With showSun off, SunMoon paints nothing, Water leaves out the glitter and Glow runs at half
    // strength. The sun's position still counts, since it decides the lit side of objects and the
    // centre of the glow.
    bool showSun = true, night = false;
    float glow = 1;
    float windows = 0;  // how brightly windows glow (evening)
    // Applied in Lit alone, so it darkens ground and objects at dusk and night but not the sky,
    // clouds or sun, whose colours are used directly.
    float exposure = 1;
};

// Fills in the palette and places the sun. The horizon has to be settled first, as low suns are
// measured up from it. Across and radius are drawn before the switch, then height in each case but
// Dusk, so Dusk takes one number fewer from the shared stream and everything painted after it
// shifts accordingly.
Light MakeLight(TimeOfDay t, Rng& rng, float W, float H, float horizon) {
    Light L;
    L.sunX = W * rng.Range(0.15f, 0.85f);
    L.sunR = W * rng.Range(0.045f, 0.06f);
    switch (t) {
        case TimeOfDay::Dawn:
            L.skyTop = Hex(0x7288c8); L.skyMid = Hex(0xd8b0c0); L.skyHorizon = Hex(0xfcd2a4);
            L.sun = Hex(0xfff2d0); L.light = Hex(0xffd8b8); L.ambient = Hex(0x8a86b0); L.haze = Hex(0xf0c8b8);
            L.cloudLit = Hex(0xffd8c0); L.cloudShade = Hex(0xb898b8);
            // With a height of 1000 and the horizon at row 400, the dawn sun lands between rows
            // 320 and 370, just above the skyline.
            L.sunY = horizon - H * rng.Range(0.03f, 0.08f); L.glow = 1.1f; L.windows = 0.35f;
            break;
        case TimeOfDay::Morning:
            L.skyTop = Hex(0x5c98dc); L.skyMid = Hex(0x9cc8ec); L.skyHorizon = Hex(0xdcecf0);
            L.sun = Hex(0xfffbe8); L.light = Hex(0xfff4dc); L.ambient = Hex(0x9aa8c4); L.haze = Hex(0xd4e4ec);
            L.cloudLit = Hex(0xffffff); L.cloudShade = Hex(0xb8c8dc);
            L.sunY = horizon - H * rng.Range(0.18f, 0.28f); L.glow = 0.6f;
            break;
        case TimeOfDay::Noon:
            L.skyTop = Hex(0x4a88d8); L.skyMid = Hex(0x84bcec); L.skyHorizon = Hex(0xcce6f4);
            L.sun = Hex(0xffffff); L.light = Hex(0xfffaf0); L.ambient = Hex(0xa0b0c8); L.haze = Hex(0xc8e0f0);
            L.cloudLit = Hex(0xffffff); L.cloudShade = Hex(0xc0d0e4);
            L.sunY = H * rng.Range(0.05f, 0.12f); L.glow = 0.45f;
            break;
        case TimeOfDay::Golden:
            L.skyTop = Hex(0x6a8ccc); L.skyMid = Hex(0xe8c8a0); L.skyHorizon = Hex(0xffdca0);
            L.sun = Hex(0xfff0c0); L.light = Hex(0xffdc98); L.ambient = Hex(0x9a8ca8); L.haze = Hex(0xf4d4a8);
            L.cloudLit = Hex(0xfff0c8); L.cloudShade = Hex(0xc8a8a8);
            L.sunY = horizon - H * rng.Range(0.08f, 0.16f); L.glow = 1.2f; L.windows = 0.2f;
            break;
        case TimeOfDay::Sunset:
            L.skyTop = Hex(0x4a4e90); L.skyMid = Hex(0xd8808a); L.skyHorizon = Hex(0xffb468);
            L.sun = Hex(0xffe8a0); L.light = Hex(0xffb070); L.ambient = Hex(0x7a6a9a); L.haze = Hex(0xf0a080);
            L.cloudLit = Hex(0xffb888); L.cloudShade = Hex(0x9a6a98);
            L.sunY = horizon - H * rng.Range(0.0f, 0.04f); L.glow = 1.5f; L.windows = 0.7f;
            break;
        case TimeOfDay::Dusk:
            L.skyTop = Hex(0x2a3266); L.skyMid = Hex(0x7a5a8e); L.skyHorizon = Hex(0xe89078);
            L.sun = Hex(0xffc890); L.light = Hex(0xd89a90); L.ambient = Hex(0x5a5a88); L.haze = Hex(0xb08098);
            L.cloudLit = Hex(0xe09a98); L.cloudShade = Hex(0x5a4a78);
            // The sun has set: it sits 2 percent of the height below the horizon and isn't drawn,
            // while windows glow at full strength.
            L.sunY = horizon + H * 0.02f; L.showSun = false; L.glow = 0.9f; L.windows = 1.0f; L.exposure = 0.9f;
            break;
        case TimeOfDay::Night:
            L.skyTop = Hex(0x101a40); L.skyMid = Hex(0x243a70); L.skyHorizon = Hex(0x4a6090);
            L.sun = Hex(0xf4f0dc); L.light = Hex(0xaab8e0); L.ambient = Hex(0x3a4678); L.haze = Hex(0x4a5a8a);
            L.cloudLit = Hex(0x8a9ac8); L.cloudShade = Hex(0x2a3460);
            L.sunY = H * rng.Range(0.08f, 0.18f); L.night = true; L.glow = 0.5f; L.windows = 1.0f; L.exposure = 0.85f;
            break;
    }
    return L;
}

// Holds all the state of one picture. Its helpers draw from rng_ as they paint, so adding or
// removing a single draw changes what follows in the same picture.
class Painter {
public:
    // The canvas starts opaque black. The generator and the two noise fields get different
    // multiples of seed and world, so their patterns don't coincide. S_ is the width relative to
    // 768 pixels: at 1536 it is 2. Sizes are multiplied by it and noise coordinates divided by it,
    // which keeps the look the same at other resolutions.
    Painter(const SceneOptions& opt, int w, int h)
        : wd_(GetWorld(opt.world)), opt_(opt), img_(w, h, {0, 0, 0, 1}), rng_(opt.seed * 7919u + opt.world * 104729u + 17),
          n1_(opt.seed * 31u + opt.world * 1009u + 1), n2_(opt.seed * 57u + opt.world * 2003u + 2),
          W_(float(w)), H_(float(h)), S_(float(w) / 768.0f) {}

    // Both this and RunMap move img_ out at the end, so a Painter is good for one picture and must
    // not be run again.
    Image Run();
    MapPicture RunMap();

private:
    // Ground layers are height lines: top_[x] is the first covered row.
    struct Layer {
        // One row per picture column, so its length must equal the image width. A smaller value is
        // higher ground. The fraction is kept, because PaintLayer turns it into a soft crest.
        std::vector<float> top;
        float depth;  // 0 near .. 1 far
        int kind;     // 0 hills, 1 mountains, 2 dunes, 3 mesas
        Col lit, shade;
        bool rows = false;
        bool shore = false;  // borders water: a strip of sand at its edge
        bool fields = false;  // hedged fields in perspective
    };

    // A base red of 0.5 with ambient 0.4, light 1.0 and lambert 0.5 gives 0.5 * 0.7 = 0.35 before
    // exposure. Values of lambert outside 0..1 are clamped, so callers may add up light terms
    // without limiting them first.
    Col Lit(Col base, float lambert) const { return base * Mix(L_.ambient, L_.light, Clamp01(lambert)) * L_.exposure; }
    Col Hazed(Col c, float depth) const { return Mix(c, L_.haze, Clamp01(depth)); }
    // Gives -1 for a sun in the left half and 1 otherwise, never 0, so multiplying by it mirrors a
    // sideways offset or light term without losing it.
    float SunSide() const { return L_.sunX < W_ * 0.5f ? -1.0f : 1.0f; }
    // 0 at the bottom edge, 1 at the horizon and above. With a height of 1000 and the horizon at
    // 400, row 700 gives 300 / 600 = 0.5.
    float Depth(float y) const { return Clamp01((H_ - y) / (H_ - horizon_)); }
    // Objects shrink from full size at the bottom edge to 0.12 of it at the horizon. Halfway, 0.5
    // to the power 0.8 is about 0.57, so the scale there is about 0.49 of S_.
    float ScaleAt(float y) const { return S_ * Lerp(1.0f, 0.12f, std::pow(Depth(y), 0.8f)); }
    // Takes one number from the stream. The list must have at least one entry: for an empty one
    // Int(0, -1) would take a remainder by zero.
    template <class T> const T& Pick(const std::vector<T>& v) { return v[size_t(rng_.Int(0, int(v.size()) - 1))]; }

    void Sky();
    void Aurora();
    void Stars();
    void SunMoon();
    void Cloud(float cx, float cy, float cw);
    void Clouds();
    Layer MakeLayer(float base, float amp, float freq, int kind, float depth, uint32_t seed, float bowl = 0, float tilt = 0);
    void PaintLayer(const Layer& layer, const std::vector<float>& limit);
    Col GroundColor(const Layer& layer, float x, float y, float top);
    void Water(float wl, bool sea);
    void RiverBand(const std::vector<float>& topNear, float wl);
    void Tree(TreeKind kind, float x, float base, float size, float depth);
    void Building_(Building kind, float x, float base, float size, float depth);
    void Boat(float x, float y, float size, float depth);
    void Sheep(float x, float base, float size, float depth);
    void Fence(const Layer& layer, float x0, float x1, float off, float size, float depth);
    void Path(float x0, float y0, float x1, float y1, float w0, float w1, Col c);
    void Flowers(const Layer& layer, float density, float depth);
    void Grass(const Layer& layer);
    void Bush(float x, float base, float size, float depth);
    void Birds(int count);
    void Rock(float x, float base, float size, float depth);
    void Populate(const Layer& layer, const std::vector<float>& limit, int trees, int houses, float minDepth);
    void Glow();
    void Painterly();
    void Finish();

    const World& wd_;
    SceneOptions opt_;
    Image img_;
    Rng rng_;
    Noise n1_, n2_;
    Light L_;
    float W_, H_, S_;
    // The skyline's row in pixels. Run keeps it at 0.3 of the height or lower down, so the sky
    // code may divide by it. RunMap puts it far above the picture to switch perspective off.
    float horizon_ = 0;
    bool snowy_ = false;
};

// Writes each pixel outright, including the rows under the horizon, so it must come before
// anything else that should be seen.
void Painter::Sky() {
    for (int y = 0; y < img_.h(); ++y) {
        float t = Clamp01(y / horizon_);
        // Two blends meet at 0.55 of the way down, where both give skyMid with a flat slope, so no
        // band shows at the join.
        Col c = t < 0.55f ? Mix(L_.skyTop, L_.skyMid, Smooth(0, 0.55f, t)) : Mix(L_.skyMid, L_.skyHorizon, Smooth(0.55f, 1.0f, t));
        if (y > horizon_) c = L_.skyHorizon;
        for (int x = 0; x < img_.w(); ++x) {
            // Faint broad streaks keep large areas of sky from looking airbrushed.
            float v = n1_.Fbm(x * 0.004f / S_, y * 0.02f / S_, 3) - 0.5f;
            Col p = c * (1 + v * 0.06f);
            Rgba& o = img_.At(x, y);
            o = {p.r, p.g, p.b, 1};
        }
    }
}

void Painter::Aurora() {
    float base = horizon_ * rng_.Range(0.3f, 0.5f);
    for (int y = 0; y < int(horizon_); ++y)
        for (int x = 0; x < img_.w(); ++x) {
            float fx = x / S_;
            // The curtain's lower edge for this column: a slow sine plus noise around one base row
            // drawn for the whole picture.
            float yc = base + std::sin(fx * 0.008f + 1.3f) * 60 * S_ + (n2_.Fbm(fx * 0.004f, 3.1f, 3) - 0.5f) * 120 * S_;
            // Height above that edge in units of 90 scaled pixels, positive upward. The test below
            // keeps a band from 36 scaled pixels under the edge to 198 over it; outside it the
            // glow has almost died away.
            float dy = (yc - y) / (90 * S_);
            if (dy < -0.4f || dy > 2.2f) continue;
            float curtain = 0.4f + 0.6f * n1_.Fbm(fx * 0.03f, y * 0.002f, 3);
            // Both branches are 1 at the edge, so they join without a step. Below it the light
            // drops off sharply, above it slowly, which gives a crisp hem and a long fading
            // curtain.
            float k = (dy < 0 ? std::exp(-dy * dy * 30) : std::exp(-dy * 1.3f)) * curtain * 0.55f;
            Col c = Mix(Hex(0x6af0b0), Hex(0xa080f0), Clamp01(dy * 0.5f));
            img_.Blend(x, y, c, k);
        }
}

void Painter::Stars() {
    // The count follows the picture's area, so doubling the width gives four times the stars at
    // twice the size and the sky looks equally dense.
    int n = int(420 * S_ * S_);
    for (int i = 0; i < n; ++i) {
        float x = rng_.Range(0, W_), y = rng_.Range(0, horizon_ * 0.9f);
        float r = rng_.Range(0.5f, 1.6f) * S_;
        // Stars dim toward the horizon. Rows stop at 0.9 of the horizon, so the factor never falls
        // below 0.1.
        float a = rng_.Range(0.3f, 1.0f) * (1 - y / horizon_);
        Dab(img_, x, y, r, Hex(0xfff8e8), a, 0.7f);
        // Radii run from 0.5 to 1.6, so about two stars in eleven pass this test and get a wide,
        // faint halo.
        if (r > 1.4f * S_) Dab(img_, x, y, r * 3, Hex(0xc8d8ff), a * 0.15f, 1.0f);
    }
}

void Painter::SunMoon() {
    if (!L_.showSun) return;
    float r = L_.sunR;
    // At night the disc is painted as a moon with noise patches and a bluish halo, and the return
    // keeps the sun from being drawn over it.
    if (L_.night) {
        Dab(img_, L_.sunX, L_.sunY, r * 4, Hex(0x8aa0e0), 0.25f, 1.0f);
        // The box is two pixels larger than the disc so that the antialiased rim isn't cut.
        // FillSdf clips it to the image, so a sun partly outside needs no check here.
        FillSdf(img_, int(L_.sunX - r - 2), int(L_.sunY - r - 2), int(L_.sunX + r + 2), int(L_.sunY + r + 2),
                [&](float x, float y) { return SdCircle(x, y, L_.sunX, L_.sunY, r); },
                [&](float x, float y, float) {
                    float m = n1_.Fbm(x * 0.06f / S_, y * 0.06f / S_, 3);
                    return Mix(Hex(0xfffbea), Hex(0xc8c8c8), Smooth(0.5f, 0.75f, m) * 0.6f);
                });
        return;
    }
    FillSdf(img_, int(L_.sunX - r - 2), int(L_.sunY - r - 2), int(L_.sunX + r + 2), int(L_.sunY + r + 2),
            [&](float x, float y) { return SdCircle(x, y, L_.sunX, L_.sunY, r); },
            [&](float, float, float) { return L_.sun; }, 0.95f);
}

void Painter::Cloud(float cx, float cy, float cw) {
    // A heap of soft dabs on a flat base, lit from the sun's side and top.
    int n = 70;
    float sx = (L_.sunX - cx) / W_;
    // The first pass lays the body in large dabs; the second adds smaller, lighter ones over it as
    // highlights.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            // Gauss can reach about 3.46, which gives 1.14 here, so the next line drops the
            // outliers. A cloud therefore has at most 70 dabs per pass, often a few less.
            float u = rng_.Gauss() * 0.33f;
            if (std::fabs(u) > 0.9f) continue;
            // 1 in the middle and 0 at the ends. It scales both the height and the size of the
            // dabs, so the heap is tallest at its centre and tapers sideways.
            float hgt = (1 - std::fabs(u) / 0.9f);
            float px = cx + u * cw;
            // Both terms are subtracted, so dab centres never fall below cy, and this gives the
            // cloud its level base.
            float py = cy - std::fabs(rng_.Gauss()) * cw * 0.12f * hgt - cw * 0.04f * hgt;
            float r = cw * rng_.Range(0.05f, 0.12f) * (0.5f + hgt);
            float up = Clamp01((cy - py) / (cw * 0.25f));
            // Light builds up from height and side. The side term grows when the dab's offset and
            // the sun's have the same sign: u = 0.5 with sx = 0.4 gives 0.5 + 0.6, clamped to 1.
            float side = Clamp01(0.5f + u * sx * 3);
            float lit = Clamp01(0.25f + up * 0.6f + side * 0.3f + (pass ? 0.2f : 0.0f));
            Col c = Mix(L_.cloudShade, L_.cloudLit, lit);
            // Clouds thin out as they near the skyline: one based right at the horizon gets 1 -
            // 0.8 / 2 = 0.6 of the full opacity.
            float fade = Clamp01(1 - (cy - horizon_ * 0.2f) / (horizon_ * 2));
            Dab(img_, px, py, r * (pass ? 0.7f : 1.0f), c, (pass ? 0.55f : 0.8f) * fade, 0.75f);
        }
}

void Painter::Clouds() {
    // Wispy high layer.
    float cover = rng_.Range(0.45f, 0.62f);
    for (int y = 0; y < int(horizon_); ++y)
        for (int x = 0; x < img_.w(); ++x) {
            float fx = x / S_, fy = y / S_;
            float d = n2_.Fbm(fx * 0.0035f, fy * 0.016f, 5);
            // Opacity ramps up over 0.2 of noise above the threshold. The last factor leaves the
            // top fifth of the sky at full strength and comes down to 0.2 at the horizon.
            float a = Smooth(cover, cover + 0.2f, d) * 0.7f * Clamp01(1.2f - y / horizon_);
            if (a <= 0.01f) continue;
            // Compares the density a little way up and across with the density here. The
            // difference, times 8, brightens or shades the wisp and gives it relief.
            float lit = Clamp01((n2_.Fbm(fx * 0.0035f + 0.02f, fy * 0.016f - 0.08f, 5) - d) * 8 + 0.6f);
            img_.Blend(x, y, Mix(L_.cloudShade, L_.cloudLit, lit), a);
        }
    int puffs = rng_.Int(2, 5);
    for (int i = 0; i < puffs; ++i) {
        float cy = horizon_ * rng_.Range(0.2f, 0.85f);
        // Puffs lower in the sky are wider: the factor goes from 0.62 at the highest position to
        // 1.01 at the lowest. The centre drawn below may lie a tenth of the width outside, so some
        // puffs are cut by the edge.
        float cw = W_ * rng_.Range(0.25f, 0.5f) * (0.5f + cy / horizon_ * 0.6f);
        Cloud(rng_.Range(-0.1f, 1.1f) * W_, cy, cw);
    }
}

// Builds a crest line. Its shape comes from its own seed, not the shared stream. amp, bowl and
// tilt are multiplied by S_ at the end, so callers working from the picture height divide by S_
// first. A positive tilt raises the left end and lowers the right one.
Painter::Layer Painter::MakeLayer(float base, float amp, float freq, int kind, float depth, uint32_t seed, float bowl, float tilt) {
    Layer l;
    l.depth = depth;
    l.kind = kind;
    l.top.resize(size_t(img_.w()));
    Noise n(seed);
    // Drawn for each kind of ground though mesas alone use it, so the kind doesn't change how many
    // numbers this call takes.
    float mesaTop = rng_.Range(0.55f, 0.7f);
    for (int x = 0; x < img_.w(); ++x) {
        float fx = x / S_;
        float u = x / W_ * 2 - 1;
        float h = 0;
        switch (kind) {
            case 1: h = n.Ridge(fx * freq, 4) * 0.55f + n.Fbm1(fx * freq * 0.6f, 4) * 0.65f; break;
            case 2: {  // dunes: broad swells with a sharpened crest
                float v = n.Fbm1(fx * freq, 3);
                // The second term peaks where the noise crosses 0.5 and falls away linearly on
                // both sides, which puts a ridge line on the rounded swell.
                h = v * 0.8f + (1 - std::fabs(n.Value1(fx * freq * 1.7f + 3) * 2 - 1)) * 0.25f;
                break;
            }
            case 3: {  // mesas: flat tops and steep walls
                float v = n.Fbm1(fx * freq, 4);
                // The noise passes from low to high ground within a band of 0.06, which makes the
                // wall steep. The small remainder of v keeps the tops from being perfectly flat.
                h = Smooth(mesaTop - 0.06f, mesaTop, v) * 0.85f + v * 0.2f;
                break;
            }
            default: h = n.Fbm1(fx * freq, 4); break;
        }
        // Lowers the middle of the layer and leaves its ends alone, opening a view to the water.
        // max keeps the base from going slightly negative through rounding, where a fractional
        // power would give NaN.
        float dip = bowl > 0 ? bowl * std::pow(std::max(0.0f, 1 - u * u), 1.4f) * (0.75f + 0.5f * n.Fbm1(fx * 0.006f + 9, 3)) : 0;
        // Height is subtracted because row 0 is at the top: base 500, amp 100 and h 0.5 put the
        // crest on row 450 at scale 1. The dip is added, which moves the ground down.
        l.top[size_t(x)] = base - amp * h * S_ + dip * S_ + tilt * u * S_;
    }
    return l;
}

// Colours one ground pixel from its column, its row and the crest above it. The stages run in
// order: rock returns early, otherwise grass or snow is overlaid by ripples, fields, flower rows
// and beach, and light and haze come last so that they cover all of these alike.
Col Painter::GroundColor(const Layer& l, float x, float y, float top) {
    float fx = x / S_, fy = y / S_;
    float below = (y - top) / S_;
    // Slope over a wide span, fading with depth below the crest: the crest's
    // small bumps must not light whole columns of ground.
    int span = int(10 * S_) + 1;
    int xa = std::clamp(int(x) - span, 0, img_.w() - 1), xb = std::clamp(int(x) + span, 0, img_.w() - 1);
    // Positive where the ground falls to the right, since rows grow downward. At the picture's
    // sides the clamped span is shorter, so the difference is divided by the real distance, at
    // least 1.
    float slope = (l.top[size_t(xb)] - l.top[size_t(xa)]) / std::max(1.0f, float(xb - xa));
    float sunward = std::clamp(-slope * SunSide(), -0.6f, 0.6f) * std::exp(-below / (l.kind == 2 ? 40.0f : 90.0f));  // ground rising toward the sun faces it
    Col c;
    if (l.kind == 1 || l.kind == 3) {
        // Rock faces: facets from the noise's gradient, gullies as vertical streaks.
        float nx = n1_.Fbm(fx * 0.02f, fy * 0.02f, 4);
        float nx2 = n1_.Fbm(fx * 0.02f + 0.05f, fy * 0.02f, 4);
        // The difference between two nearby noise samples stands in for the tilt of a small rock
        // face. SunSide flips its sign, so the bright facets change over with the sun.
        float facet = Clamp01(0.5f + (nx2 - nx) * 25 * SunSide() + sunward * 0.8f);
        float gully = n2_.Fbm(fx * 0.035f, fy * 0.012f, 3);
        Col rock = Mix(wd_.rock * 0.75f, wd_.rock * 1.15f, gully);
        if (l.kind == 3) {
            // Level colour bands follow the row, and noise added to the phase bends them so they
            // don't run ruler-straight across the mesa.
            float band = 0.5f + 0.5f * std::sin(fy * 0.15f + n2_.Fbm(fx * 0.01f, fy * 0.01f, 2) * 6);
            rock = Mix(wd_.rock * 0.85f, Mix(wd_.rock, Hex(0xf0b080), 0.3f), band);
        }
        c = Lit(rock, facet);
        if (wd_.snowCaps && l.kind == 1) {
            // Measured down from the crest: the noise gives 25 to 85 units, and the gully factor
            // scales that by 0.5 to 1.5, so snow reaches further down where gully is high.
            float snowLine = (25 + 60 * n2_.Fbm(fx * 0.015f, 1.7f, 3)) * (0.5f + gully);
            float snow = 1 - Smooth(snowLine * 0.8f, snowLine, below);
            c = Mix(c, Lit(Hex(0xf8fbff), facet * 1.1f + 0.1f), snow);
        }
        // Mist gathers at the foot of the range.
        float mist = Smooth(20, 160, below) * 0.5f;
        // Mist adds less the hazier the layer already is. With depth 0.62 and mist 0.5 the sum is
        // 0.527 + 0.5 * 0.69, about 0.87, so the range's foot nearly dissolves.
        return Hazed(c, l.depth * 0.85f + mist * (1 - l.depth * 0.5f));
    }
    float patch = n1_.Fbm(fx * 0.012f, fy * 0.05f, 4);
    float fine = n2_.Fbm(fx * 0.08f, fy * 0.25f, 2);
    Col lit = Mix(wd_.grassLit, wd_.grassShade, Smooth(0.35f, 0.7f, patch) * 0.6f);
    lit = lit * (0.92f + fine * 0.16f);
    if (snowy_) {
        lit = Mix(Hex(0xf6f9ff), Hex(0xc8d6ee), Smooth(0.3f, 0.75f, patch) * 0.7f);
        float sparkle = n2_.Value(fx * 0.9f, fy * 0.9f);
        if (sparkle > 0.93f) lit = lit * 1.08f;
    }
    if (l.kind == 2) {
        // Sand ripples across dune faces.
        float ripple = 0.5f + 0.5f * std::sin(fx * 0.05f + fy * 0.45f + n2_.Fbm(fx * 0.01f, fy * 0.02f, 3) * 12);
        lit = lit * (0.94f + 0.1f * ripple);
    }
    if (l.fields) {
        // Patchwork of fields in perspective, divided by hedgerows.
        float k = std::max(y - horizon_ + 20 * S_, 1.0f);
        float vpx = W_ * 0.5f + (n1_.Value1(7.7f) - 0.5f) * W_;
        float u = (x - vpx) / k * 2.2f + (n2_.Fbm(fx * 0.004f, fy * 0.01f, 2) - 0.5f) * 1.2f;
        float v = 900 * S_ / k + (n1_.Fbm(fx * 0.003f + 4, fy * 0.004f, 2) - 0.5f) * 2.5f;
        float fu = u - std::floor(u), fv = v - std::floor(v);
        // Turns the distance to the nearest border from field units back into pixels. Across, one
        // unit is k / 2.2 pixels; downward it is k * k / (900 * S_), from the slope of 900 / k.
        // Without this, hedges would change thickness with the field's size.
        float du = std::min(fu, 1 - fu) * k / 2.2f, dv = std::min(fv, 1 - fv) * k * k / (900 * S_);
        int cell = int(std::floor(u)) * 7 + int(std::floor(v)) * 13;
        static const float tints[][3] = {{1, 1, 1}, {1.15f, 1.08f, 0.75f}, {0.82f, 0.92f, 0.85f}, {1.25f, 1.02f, 0.6f}, {0.95f, 1.06f, 0.9f}};
        // The cell number can be negative left of the vanishing point. Converting to unsigned
        // before the remainder keeps the index within 0..4.
        const float* t = tints[unsigned(cell) % 5];
        lit = Mix(lit, Col{lit.r * t[0], lit.g * t[1], lit.b * t[2]}, 0.75f);
        float wdt = 1.8f * S_ * (0.4f + k / H_);
        float hedge = 1 - Smooth(wdt * 0.5f, wdt, std::min(du, dv));
        lit = Mix(lit, wd_.foliageShade * 0.85f, hedge * 0.85f);
    }
    if (l.rows) {
        // Flower rows converging on the horizon.
        float vpx = W_ * 0.5f + (n1_.Value1(3.3f) - 0.5f) * W_ * 0.6f;
        // The same perspective division as for fields: equal steps of u are rows that spread
        // toward the viewer and meet at one point on the horizon.
        float u = (x - vpx) / std::max(y - horizon_ + 30 * S_, 1.0f);
        float row = 0.5f + 0.5f * std::sin(u * 26);
        Col bloom = Mix(wd_.flowers[0], wd_.flowers[1], fine);
        lit = Mix(wd_.grassShade, bloom, Smooth(0.25f, 0.6f, row) * (0.8f + 0.2f * fine));
    }
    if (l.shore) {
        Col sand = wd_.ground == Ground::Sand ? wd_.grassLit : Hex(0xe4d2a0);
        if (snowy_) sand = Hex(0xc8d4e8);
        float beach = wd_.sea ? 30.0f : 6.0f;
        // Sand is full within half the beach width below the edge and gone at one and a half times
        // it: with the sea's 30 units, from 15 down to 45. Noise moves the border by up to 3
        // units.
        lit = Mix(lit, sand, 1 - Smooth(beach * 0.5f, beach * 1.5f, below + (n2_.Value(fx * 0.05f, 1.3f) - 0.5f) * 6));
    }
    float crest = Smooth(0, 30, below);
    float cloudShadow = Smooth(0.56f, 0.7f, n1_.Fbm(fx * 0.0025f + 50, fy * 0.006f, 3));
    // 0.62 is level ground in plain daylight. Slope toward the sun and nearness to the crest add
    // to it, dark patches and drifting cloud shadows take away, and Lit clamps the sum.
    float lambert = 0.62f + sunward * 1.2f + (1 - crest) * 0.15f - patch * 0.2f - cloudShadow * 0.3f;
    c = Lit(lit, lambert);
    // Far ground turns to haze; deeper rows of a layer shade slightly.
    c = c * (1 - Smooth(0, 260, below) * 0.12f);
    return Hazed(c, l.depth * 0.75f);
}

// Fills each column from its crest down to where a nearer layer takes over. A column that is
// wholly hidden gives y1 above y0 and paints nothing.
void Painter::PaintLayer(const Layer& l, const std::vector<float>& limit) {
    for (int x = 0; x < img_.w(); ++x) {
        float top = l.top[size_t(x)];
        int y0 = std::max(0, int(std::floor(top)));
        // Goes three rows past the nearer crest. That crest is blended by coverage, and without
        // the overlap the sky or water would show through its soft edge.
        int y1 = std::min(img_.h() - 1, int(limit[size_t(x)]) + 3);
        for (int y = y0; y <= y1; ++y) {
            // A crest at 100.3 covers row 100 by 0.7 and the rows below it fully, which smooths
            // the skyline.
            float cov = Clamp01(y + 1 - top);
            img_.Blend(x, y, GroundColor(l, x + 0.5f, y + 0.5f, top), cov);
        }
    }
}

void Painter::Water(float wl, bool sea) {
    // Reflections are read from a copy, so pixels already turned into water aren't mirrored again.
    // What should be reflected has to be on the canvas by now.
    Image above = img_;
    Col deep = sea ? Hex(0x2a7aa8) : Hex(0x3a6a8a);
    if (wd_.ground == Ground::Snow) deep = Hex(0x8ab0d0);
    deep = Lit(deep, 0.7f);
    for (int y = int(wl); y < img_.h(); ++y) {
        float t = (y - wl) / (H_ - wl);
        for (int x = 0; x < img_.w(); ++x) {
            float fx = x / S_, fy = y / S_;
            float wob = (n1_.Fbm(fx * 0.01f, fy * 0.15f, 3) - 0.5f) * 14 * S_ * (0.3f + t);
            // Mirrors the row about the water line: with wl 500, row 520 shows row 480, shifted by
            // up to 3 units of ripple. Rows that would lie above the picture take the colour of
            // the upper sky instead.
            float sy = 2 * wl - y + (n2_.Value(fx * 0.02f, fy * 0.3f) - 0.5f) * 6 * S_;
            Col r = sy < 0 ? L_.skyTop : above.Sample(x + wob, sy);
            // The far shore mirrors most clearly, with a quarter of the deep colour mixed in; at
            // the bottom edge it is 0.7.
            float mixv = 0.25f + 0.45f * t;
            Col c = Mix(r * 0.92f, deep, mixv);
            // Wave highlights and troughs as horizontal streaks.
            float wave = n2_.Fbm(fx * 0.02f, fy * 0.4f, 3);
            c = c * (0.9f + wave * 0.22f);
            // Glitter under the sun.
            if (L_.showSun) {
                // The sun's track widens toward the viewer, from 6 percent of the width at the far
                // shore to 31 percent at the bottom. It shows only where the wave noise is high,
                // so it breaks into glints.
                float dx = std::fabs(x - L_.sunX) / (W_ * (0.06f + t * 0.25f));
                float g = std::exp(-dx * dx) * Smooth(0.62f, 0.75f, wave) * (L_.night ? 0.6f : 0.8f);
                c = Mix(c, L_.sun, g);
            }
            Rgba& o = img_.At(x, y);
            // Replaces the pixel all the way down to the bottom edge, so the near ground must be
            // painted afterwards.
            o = {c.r, c.g, c.b, 1};
        }
    }
    // A bright seam where water meets the far shore.
    for (int x = 0; x < img_.w(); ++x) img_.Blend(x, int(wl), Mix(L_.skyHorizon, Hex(0xffffff), 0.3f), 0.5f);
}

void Painter::RiverBand(const std::vector<float>& topNear, float wl) {
    // A river winding from the bottom edge back to the far water line.
    float x0 = W_ * rng_.Range(0.3f, 0.7f), x1 = W_ * rng_.Range(0.35f, 0.65f);
    float phase = rng_.Range(0, 6.28f);
    for (int y = int(wl); y < img_.h(); ++y) {
        float t = (y - wl) / (H_ - wl);
        // The bend is multiplied by t, so the river swings widely in front and settles on x1 at
        // the far end.
        float cx = Lerp(x1, x0, t) + std::sin(t * 7 + phase) * W_ * 0.12f * t;
        // Half the width in scaled pixels, growing with the square of t: 6 at the far end, 37
        // halfway and 130 at the bottom edge.
        float half = Lerp(6, 130, t * t) * S_;
        for (int x = int(cx - half - 2); x <= int(cx + half + 2); ++x) {
            if (x < 0 || x >= img_.w()) continue;
            if (y < topNear[size_t(x)] - 0.0f) continue;  // hidden behind farther ground
            float d = std::fabs(x + 0.5f - cx) - half;
            float cov = Clamp01(0.5f - d);
            if (cov <= 0) continue;
            float ty = Clamp01(t + (n1_.Fbm(x * 0.02f / S_, y * 0.2f / S_, 2) - 0.5f) * 0.2f);
            Col sky = Mix(L_.skyHorizon, L_.skyTop, ty * 0.8f);
            float wave = n2_.Fbm(x * 0.03f / S_, y * 0.35f / S_, 3);
            Col c = Mix(sky, Lit(Hex(0x3a7090), 0.6f), 0.35f + 0.2f * ty) * (0.9f + 0.22f * wave);
            // d is negative inside the river, so this rises from 0 to 1 over the last 8 scaled
            // pixels before the edge and blends in a dark bank.
            float bank = Smooth(-8 * S_, 0, d);
            c = Mix(c, Lit(wd_.grassShade * 0.8f, 0.4f), bank * 0.6f);
            img_.Blend(x, y, c, cov);
        }
    }
}

// base is the row of the tree's foot and size its scale in pixels; depth fades it into haze. The
// kinds draw different amounts from the stream, so swapping one tree for another changes the
// scenery painted after it.
void Painter::Tree(TreeKind kind, float x, float base, float size, float depth) {
    float sd = SunSide();
    Col trunkCol = Hazed(Lit(Hex(0x6a4a32), 0.5f), depth * 0.7f);
    Col fl = wd_.foliageLit, fs = wd_.foliageShade;
    if (kind == TreeKind::Autumn) {
        static const Col autumn[] = {Hex(0xf0a040), Hex(0xe86a30), Hex(0xd84a2a), Hex(0xf4c850), Hex(0xc8702a)};
        fl = autumn[rng_.Int(0, 4)];
        fs = Mix(fl, Hex(0x6a2a1a), 0.6f);
    }
    if (kind == TreeKind::Blossom) {
        fl = Mix(Hex(0xffc8dc), Hex(0xfff0f4), rng_.Uniform() * 0.5f);
        fs = Hex(0xd0789a);
    }
    if (kind == TreeKind::Birch) { fl = Mix(fl, Hex(0xe8e060), 0.35f); trunkCol = Hazed(Lit(Hex(0xeeeae0), 0.8f), depth * 0.7f); }
    // One value sets two things: how far the colour goes from shaded to lit foliage, and how much
    // light falls on it. Haze goes on top.
    auto leaf = [&](float lit) { return Hazed(Lit(Mix(fs, fl, Clamp01(lit)), 0.35f + lit * 0.75f), depth * 0.75f); };
    // Cast shadow on the ground.
    Stroke(img_, x - sd * size * 0.25f, base, size * 0.45f, size * 0.08f, 0, L_.ambient * 0.35f, 0.3f * (1 - depth), 1.0f);

    switch (kind) {
        case TreeKind::Pine: {
            float h = size * 1.5f, wdt = size * 0.55f;
            Stroke(img_, x, base - size * 0.1f, size * 0.05f, size * 0.14f, 0, trunkCol, 1, 0.3f);
            int tiers = 5;
            // Tiers go from the bottom up, so each one covers the top of the tier below. They
            // start 0.164 of h apart but are 0.38 of h tall, which leaves no gap.
            for (int k = 0; k < tiers; ++k) {
                float t0 = float(k) / tiers;
                float yb = base - size * 0.15f - h * t0 * 0.82f, yt = yb - h * 0.38f;
                float hw = wdt * (1 - t0 * 0.75f);
                std::vector<Pt> poly = {{x, yt}};
                int teeth = 6;
                for (int i = 0; i <= teeth; ++i) {
                    float u = float(i) / teeth;
                    float px = x + hw * (u * 2 - 1);
                    // Odd points are pulled up and even ones hang down, so the seven points under
                    // the tip make a jagged skirt.
                    float py = yb + ((i & 1) ? -size * 0.05f : size * 0.03f);
                    poly.push_back({px, py});
                }
                FillPolygon(img_, poly, [&](float px, float py) {
                    float side = (px - x) / hw * sd;
                    float v = n1_.Value(px * 0.3f / S_, py * 0.3f / S_);
                    return leaf(0.45f + side * 0.35f + (v - 0.5f) * 0.4f + t0 * 0.1f);
                }, 1.0f, 1.0f);
                if (snowy_) {
                    for (int i = 0; i < 5; ++i) {
                        float u = rng_.Range(-0.8f, 0.8f);
                        Dab(img_, x + u * hw, yb - size * 0.04f - (1 - std::fabs(u)) * h * 0.12f, size * 0.07f, Hazed(Lit(Hex(0xffffff), 0.9f), depth * 0.6f), 0.9f, 0.5f);
                    }
                }
            }
            break;
        }
        case TreeKind::Cypress: {
            Stroke(img_, x, base - size * 0.08f, size * 0.04f, size * 0.1f, 0, trunkCol, 1, 0.3f);
            float h = size * 1.7f;
            for (int i = 0; i < 60; ++i) {
                float t = rng_.Uniform();
                // Narrow at the foot and the tip. The power shifts the widest place below the
                // middle, to about 0.37 of the height.
                float hw = size * 0.2f * std::sin(kPi * std::pow(t, 0.7f)) + size * 0.02f;
                float u = rng_.Range(-1, 1);
                float px = x + u * hw, py = base - size * 0.12f - t * h;
                Dab(img_, px, py, size * rng_.Range(0.06f, 0.1f), leaf(0.35f + u * sd * 0.3f + rng_.Range(-0.1f, 0.15f)), 0.9f, 0.5f);
            }
            break;
        }
        case TreeKind::Palm: {
            float lean = rng_.Range(-0.35f, 0.35f);
            float h = size * 1.6f;
            Pt top{x + lean * h, base - h};
            for (int i = 0; i <= 60; ++i) {
                float t = i / 60.0f;
                // The sideways offset grows with the square of t, so the trunk leaves the ground
                // upright and curves over to end exactly at top, where the fronds start.
                float px = x + lean * h * t * t, py = base - h * t;
                bool ring = (i / 4) & 1;
                Col c = Hazed(Lit(Mix(Hex(0x8a6a4a), Hex(0xb89a6a), ring ? 0.75f : 0.35f), 0.6f), depth * 0.7f);
                Stroke(img_, px, py, size * 0.06f * (1.1f - t * 0.4f), size * 0.03f, 0, c, 1, 0.15f);
            }
            int fronds = 8;
            for (int f = 0; f < fronds; ++f) {
                // Eight fronds fan out around straight up, 0.42 radians apart, from about -1.47 to
                // 1.47 before the random nudge.
                float ang = -kPi * 0.5f + (f - (fronds - 1) * 0.5f) * 0.42f + rng_.Range(-0.1f, 0.1f);
                float len = size * rng_.Range(0.75f, 0.95f);
                for (int i = 0; i <= 30; ++i) {
                    float t = i / 30.0f;
                    // The droop also grows with the square of t, so a frond sets out along its
                    // angle and then bends down at the tip.
                    float droop = t * t * len * 0.55f;
                    float px = top.x + std::cos(ang) * len * t, py = top.y + std::sin(ang) * len * t * 0.6f + droop;
                    float lit = 0.55f + std::cos(ang) * sd * 0.3f - t * 0.1f;
                    Stroke(img_, px, py, size * 0.09f * (1 - t * 0.6f), size * 0.03f, ang + t * 0.6f * (std::cos(ang) > 0 ? 1 : -1), leaf(lit), 1, 0.4f);
                }
            }
            Dab(img_, top.x, top.y + size * 0.05f, size * 0.06f, Hazed(Lit(Hex(0x6a4a2a), 0.5f), depth), 1, 0.4f);
            break;
        }
        case TreeKind::Cactus: {
            Col green = Hex(0x6a9a4a);
            float r = size * 0.12f, h = size * 1.2f;
            // Draws a rounded bar between two points. The box is padded by the radius and two
            // pixels so the round ends and their soft edge fit inside.
            auto limb = [&](float ax, float ay, float bx, float by, float rr) {
                FillSdf(img_, int(std::min(ax, bx) - rr - 2), int(std::min(ay, by) - rr - 2), int(std::max(ax, bx) + rr + 2), int(std::max(ay, by) + rr + 2),
                        [&](float px, float py) { return SdSegment(px, py, ax, ay, bx, by) - rr; },
                        [&](float px, float py, float) {
                            float across = Clamp01(0.5f + (px - (ax + bx) * 0.5f) / (rr * 2) * sd);
                            float rib = 0.5f + 0.5f * std::sin((px - ax) / rr * 5);
                            return Hazed(Lit(green * (0.9f + rib * 0.15f), 0.25f + across * 0.85f), depth * 0.75f);
                        });
            };
            limb(x, base, x, base - h, r);
            float ah = rng_.Range(0.35f, 0.55f) * h;
            // An arm is two bars sharing an end point, one outward and one upward. The right arm
            // is made the same way below, on seven cacti in ten.
            limb(x - r, base - ah, x - size * 0.32f, base - ah, r * 0.75f);
            limb(x - size * 0.32f, base - ah, x - size * 0.32f, base - ah - size * 0.35f, r * 0.75f);
            if (rng_.Chance(0.7f)) {
                float bh = rng_.Range(0.5f, 0.7f) * h;
                limb(x + r, base - bh, x + size * 0.28f, base - bh, r * 0.7f);
                limb(x + size * 0.28f, base - bh, x + size * 0.28f, base - bh - size * 0.28f, r * 0.7f);
            }
            if (rng_.Chance(0.5f)) Dab(img_, x, base - h - r * 0.6f, r * 0.45f, Hazed(Hex(0xff7aa0), depth * 0.7f), 1, 0.3f);
            break;
        }
        default: {  // round, birch, autumn and blossom crowns
            bool slim = kind == TreeKind::Birch;
            float trunkH = size * (slim ? 0.8f : 0.6f);
            float tw = size * (slim ? 0.035f : 0.06f);
            float bend = rng_.Range(-0.06f, 0.06f) * size;
            // The trunk tapers from 1.3 to 0.6 of tw to each side of its axis and runs a tenth
            // past its nominal height, so its top is hidden inside the crown.
            FillPolygon(img_, {{x - tw * 1.3f, base}, {x + tw * 1.3f, base}, {x + bend + tw * 0.6f, base - trunkH * 1.1f}, {x + bend - tw * 0.6f, base - trunkH * 1.1f}},
                        [&](float px, float py) {
                            float across = Clamp01(0.5f + (px - x) / (tw * 2.6f) * sd);
                            float bark = n1_.Value(px * 0.4f / S_, py * 0.05f / S_);
                            if (slim && n2_.Value(px * 0.1f / S_, py * 0.3f / S_) > 0.72f) return Hazed(Lit(Hex(0x3a3a3a), 0.5f), depth * 0.7f);
                            return trunkCol * (0.6f + across * 0.6f) * (0.9f + bark * 0.2f);
                        });
            // A few limbs reaching into the crown.
            for (int b = 0; b < 4; ++b) {
                float a = -kPi * 0.5f + (b - 1.5f) * 0.55f + rng_.Range(-0.15f, 0.15f);
                float len = size * rng_.Range(0.3f, 0.45f);
                float bx = x + bend, by = base - trunkH * rng_.Range(0.75f, 1.0f);
                Stroke(img_, bx + std::cos(a) * len * 0.5f, by + std::sin(a) * len * 0.5f, len * 0.5f, tw * 0.45f + 0.4f, a, trunkCol * 0.85f, 1, 0.3f);
            }
            float cx = x + bend, cy = base - trunkH - size * (slim ? 0.3f : 0.3f);
            float rx = size * (slim ? 0.34f : 0.56f), ry = size * (slim ? 0.5f : 0.46f);
            // The crown is a handful of clumps, each lit on its sun-facing top.
            int clumps = rng_.Int(5, 8);
            struct Clump { float x, y, r; };
            std::vector<Clump> cl;
            for (int c = 0; c < clumps; ++c) {
                // The square root spreads the points evenly over the ellipse; a plain uniform
                // radius would crowd them in the middle. 0.65 leaves room for each clump's own
                // radius.
                float a = rng_.Range(0, 2 * kPi), rr = std::sqrt(rng_.Uniform()) * 0.65f;
                cl.push_back({cx + std::cos(a) * rx * rr, cy + std::sin(a) * ry * rr, std::max(rx, ry) * rng_.Range(0.38f, 0.55f)});
            }
            // Lower clumps are painted first, so the better lit upper ones overlap them.
            std::sort(cl.begin(), cl.end(), [](const Clump& a, const Clump& b) { return a.y > b.y; });
            // A dark dab behind the clumps fills the gaps between them with shaded leaves instead
            // of sky.
            Dab(img_, cx, cy + ry * 0.1f, std::max(rx, ry) * 0.8f, leaf(0.05f), 0.8f, 0.7f);
            // Larger trees get more leaf dabs. A size of 170 at scale 1 gives 10 + 20.4, cut to
            // 30, and the limit of 40 is reached at 250.
            int per = std::clamp(int(10 + size / S_ * 0.12f), 10, 40);
            for (const Clump& c : cl) {
                // Brightness of the whole clump by its place in the crown: higher up and nearer
                // the sun's side is lighter. The leaves below vary around it in the same way
                // within the clump.
                float gl = Clamp01(0.45f + (c.x - cx) / rx * sd * 0.3f - (c.y - cy) / ry * 0.35f);
                Dab(img_, c.x, c.y, c.r, leaf(gl * 0.5f), 0.9f, 0.5f);
                for (int i = 0; i < per; ++i) {
                    float a = rng_.Range(0, 2 * kPi), rr = std::sqrt(rng_.Uniform());
                    float ox = std::cos(a) * rr, oy = std::sin(a) * rr;
                    float lit = gl * 0.6f + (ox * sd * 0.4f - oy * 0.5f) * 0.6f + rng_.Range(-0.1f, 0.15f);
                    Dab(img_, c.x + ox * c.r * 0.8f, c.y + oy * c.r * 0.8f, c.r * rng_.Range(0.18f, 0.32f), leaf(lit), 0.85f, 0.55f);
                }
                for (int i = 0; i < per / 3; ++i) {
                    // Highlights stay on the upper half of the clump, turned half a radian toward
                    // the sun.
                    float a = rng_.Range(-kPi, 0) + (sd > 0 ? 0.5f : -0.5f), rr = rng_.Range(0.4f, 0.85f);
                    Dab(img_, c.x + std::cos(a) * c.r * rr, c.y + std::sin(a) * c.r * rr, c.r * rng_.Range(0.1f, 0.18f), leaf(gl + 0.45f), 0.8f, 0.5f);
                }
            }
            if (kind == TreeKind::Blossom || kind == TreeKind::Round) {
                // Blossom trees get 30 white dots and about three round trees in ten get 14 red
                // ones. The chance is drawn for round trees alone.
                int dots = kind == TreeKind::Blossom ? 30 : (rng_.Chance(0.3f) ? 14 : 0);
                Col dc = kind == TreeKind::Blossom ? Hex(0xffffff) : Hex(0xe84a3a);  // blossoms, or apples
                for (int i = 0; i < dots; ++i) {
                    float a = rng_.Range(0, 2 * kPi), rr = std::sqrt(rng_.Uniform()) * 0.9f;
                    Dab(img_, cx + std::cos(a) * rx * rr, cy + std::sin(a) * ry * rr, size * 0.025f + 0.5f, Hazed(Lit(dc, 0.9f), depth * 0.6f), 0.85f, 0.4f);
                }
            }
            break;
        }
    }
}

// Kinds with a shape of their own paint it and return from the switch. The rest share the gabled
// house below it, with details added by kind. x and base mark the middle of the foot.
void Painter::Building_(Building kind, float x, float base, float size, float depth) {
    float sd = SunSide();
    Col wall = Pick(wd_.walls), roof = Pick(wd_.roofs);
    auto face = [&](Col c, float lit) { return Hazed(Lit(c, lit), depth * 0.75f); };
    auto poly = [&](std::vector<Pt> p, Col c, float lit, float grain = 0.08f) {
        FillPolygon(img_, p, [&](float px, float py) {
            float v = n1_.Fbm(px * 0.15f / S_, py * 0.15f / S_, 2) - 0.5f;
            return face(c * (1 + v * grain * 2), lit);
        });
    };
    auto window = [&](float cx, float cy, float ww, float wh) {
        // Goes from lit blue glass to a warm yellow as windows rises from 0 to 1. The yellow
        // doesn't pass through Lit, so it stays bright in the dark.
        Col glass = Mix(Lit(Hex(0x5a7a9a), 0.6f), Hex(0xffd070), L_.windows);
        std::vector<Pt> p = {{cx - ww, cy - wh}, {cx + ww, cy - wh}, {cx + ww, cy + wh}, {cx - ww, cy + wh}};
        FillPolygon(img_, p, [&](float, float py) { return Hazed(glass * (L_.windows > 0 ? 1.0f : 0.9f + (py - cy) / wh * 0.1f), depth * 0.6f); });
        // The halo starts above 0.3: dawn, at 0.35, has a faint one, while golden hour, at 0.2,
        // has none.
        if (L_.windows > 0.3f) Dab(img_, cx, cy, ww * 4, Hex(0xffc060), 0.18f * L_.windows, 1.0f);
        Stroke(img_, cx, cy, ww * 1.05f, size * 0.008f + 0.5f, 0, face(Hex(0xf4ecdc), 0.9f), 0.8f, 0.2f);
    };
    float lw = sd > 0 ? 0.85f : 0.5f, rw = sd > 0 ? 0.5f : 0.85f;  // lit and shaded faces
    Stroke(img_, x - sd * size * 0.2f, base + size * 0.02f, size * 0.75f, size * 0.08f, 0, L_.ambient * 0.3f, 0.35f * (1 - depth), 1);
    switch (kind) {
        case Building::Pyramid: {
            float w = size * 1.6f, h = size * 1.0f;
            poly({{x - w * 0.5f, base}, {x + w * 0.08f, base}, {x, base - h}}, Hex(0xe8c080), lw);
            poly({{x + w * 0.08f, base}, {x + w * 0.5f, base}, {x, base - h}}, Hex(0xe8c080), rw);
            return;
        }
        case Building::Lighthouse: {
            float w = size * 0.22f, h = size * 1.5f;
            for (int k = 0; k < 5; ++k) {
                float t0 = k / 5.0f, t1 = (k + 1) / 5.0f;
                // The tower narrows to 0.7 of its width at the top. Each band begins at the width
                // the last one ended with, so the sides stay straight across all five.
                float w0 = Lerp(w, w * 0.7f, t0), w1 = Lerp(w, w * 0.7f, t1);
                Col c = (k & 1) ? Hex(0xd84a3a) : Hex(0xf8f4ec);
                poly({{x - w0, base - h * t0}, {x, base - h * t0}, {x, base - h * t1}, {x - w1, base - h * t1}}, c, sd < 0 ? 0.9f : 0.55f, 0.03f);
                poly({{x, base - h * t0}, {x + w0, base - h * t0}, {x + w1, base - h * t1}, {x, base - h * t1}}, c, sd > 0 ? 0.9f : 0.55f, 0.03f);
            }
            float ty = base - h;
            poly({{x - w * 0.85f, ty}, {x + w * 0.85f, ty}, {x + w * 0.85f, ty - size * 0.05f}, {x - w * 0.85f, ty - size * 0.05f}}, Hex(0x3a3a44), 0.6f);
            poly({{x - w * 0.55f, ty - size * 0.05f}, {x + w * 0.55f, ty - size * 0.05f}, {x + w * 0.55f, ty - size * 0.2f}, {x - w * 0.55f, ty - size * 0.2f}},
                 L_.windows > 0.2f ? Hex(0xfff0a0) : Hex(0x9ac0d0), 0.9f);
            poly({{x - w * 0.7f, ty - size * 0.2f}, {x + w * 0.7f, ty - size * 0.2f}, {x, ty - size * 0.34f}}, Hex(0xc8403a), 0.7f);
            if (L_.windows > 0.2f) {
                float ly = ty - size * 0.12f;
                // The beam is a thin wedge reaching half the picture's width away from the sun's
                // side, stronger the brighter the windows are.
                FillPolygon(img_, {{x, ly - size * 0.03f}, {x - sd * W_ * 0.5f, ly - size * 0.3f}, {x - sd * W_ * 0.5f, ly + size * 0.25f}, {x, ly + size * 0.03f}},
                            [&](float, float) { return Hex(0xfff4c0); }, 0.18f * L_.windows, 3);
                Dab(img_, x, ly, size * 0.25f, Hex(0xfff0b0), 0.5f, 1);
            }
            return;
        }
        case Building::Windmill: {
            float w = size * 0.32f, h = size * 1.1f;
            poly({{x - w, base}, {x, base}, {x, base - h}, {x - w * 0.6f, base - h}}, wall, sd < 0 ? 0.9f : 0.55f);
            poly({{x, base}, {x + w, base}, {x + w * 0.6f, base - h}, {x, base - h}}, wall, sd > 0 ? 0.9f : 0.55f);
            poly({{x - w * 0.75f, base - h}, {x + w * 0.75f, base - h}, {x, base - h - size * 0.3f}}, roof, 0.7f);
            window(x, base - h * 0.55f, size * 0.05f, size * 0.07f);
            poly({{x - size * 0.07f, base}, {x + size * 0.07f, base}, {x + size * 0.07f, base - size * 0.2f}, {x - size * 0.07f, base - size * 0.2f}}, Hex(0x6a4a32), 0.5f);
            float hx = x, hy = base - h - size * 0.05f;
            // A quarter turn covers all distinct positions, since the four sails are the same and
            // stand at right angles.
            float a0 = rng_.Range(0, kPi * 0.5f);
            for (int b = 0; b < 4; ++b) {
                float a = a0 + b * kPi * 0.5f;
                float ca = std::cos(a), sa = std::sin(a);
                float L = size * 0.75f, bw = size * 0.09f;
                // Maps a point given along and across the sail to the picture by turning it about
                // the hub, so one set of numbers serves all four.
                auto P = [&](float u, float v) { return Pt{hx + ca * u - sa * v, hy + sa * u + ca * v}; };
                poly({P(size * 0.1f, 0), P(L, 0), P(L, bw), P(size * 0.1f, bw)}, Hex(0xf4ecdc), 0.8f, 0.02f);
                Stroke(img_, hx + ca * L * 0.5f, hy + sa * L * 0.5f, L * 0.5f, size * 0.012f + 0.5f, a, face(Hex(0x5a4a3a), 0.5f), 1, 0.2f);
            }
            Dab(img_, hx, hy, size * 0.05f, face(Hex(0x4a3a2a), 0.5f), 1, 0.3f);
            return;
        }
        case Building::Adobe: {
            float w = size * 0.55f, h = size * 0.5f, dpt = size * 0.3f;
            poly({{x - w, base}, {x + w * 0.2f, base}, {x + w * 0.2f, base - h}, {x - w, base - h}}, wall, lw, 0.12f);
            poly({{x + w * 0.2f, base}, {x + w * 0.2f + dpt, base - dpt * 0.3f}, {x + w * 0.2f + dpt, base - h - dpt * 0.3f}, {x + w * 0.2f, base - h}}, wall, rw, 0.12f);
            poly({{x - w, base - h}, {x + w * 0.2f, base - h}, {x + w * 0.2f + dpt, base - h - dpt * 0.3f}, {x - w + dpt, base - h - dpt * 0.3f}}, Mix(wall, Hex(0xffffff), 0.2f), 0.95f, 0.1f);
            if (rng_.Chance(0.6f)) {
                float tx = x - w * 0.5f;
                poly({{tx - w * 0.3f, base - h}, {tx + w * 0.3f, base - h}, {tx + w * 0.3f, base - h * 1.6f}, {tx - w * 0.3f, base - h * 1.6f}}, wall, lw, 0.12f);
                window(tx, base - h * 1.3f, size * 0.04f, size * 0.05f);
            }
            for (int i = 0; i < 4; ++i) Stroke(img_, x - w + w * 0.3f * i + w * 0.15f, base - h * 0.85f, size * 0.04f, size * 0.012f, 0, face(Hex(0x6a4a32), 0.5f), 1, 0.2f);
            // Arched door.
            FillSdf(img_, int(x - w * 0.3f - size * 0.1f), int(base - size * 0.3f), int(x - w * 0.3f + size * 0.1f), int(base),
                    [&](float px, float py) { return SdRoundBox(px, py, x - w * 0.3f, base - size * 0.11f, size * 0.07f, size * 0.13f, size * 0.07f); },
                    [&](float, float, float) { return face(Hex(0x6a3a2a), 0.4f); });
            window(x - w * 0.75f, base - h * 0.55f, size * 0.05f, size * 0.06f);
            window(x + w * 0.2f + dpt * 0.5f, base - h * 0.6f, size * 0.03f, size * 0.06f);
            return;
        }
        case Building::Hut: {
            float w = size * 0.4f, h = size * 0.45f;
            Col stripe = Pick(wd_.roofs);
            FillPolygon(img_, {{x - w, base - h}, {x + w, base - h}, {x + w, base}, {x - w, base}}, [&](float px, float) {
                // Stripes are a tenth of size wide and counted from the left wall; odd ones take
                // the roof colour. The wall is 0.8 of size wide, so there are eight.
                bool s = int((px - x + w) / (size * 0.1f)) & 1;
                return face(s ? stripe : Hex(0xf8f4ec), 0.5f + (px - x) / w * sd * 0.3f);
            });
            poly({{x - w * 1.2f, base - h}, {x + w * 1.2f, base - h}, {x, base - h - size * 0.4f}}, roof, 0.75f);
            poly({{x - size * 0.08f, base}, {x + size * 0.08f, base}, {x + size * 0.08f, base - size * 0.28f}, {x - size * 0.08f, base - size * 0.28f}}, Hex(0x5a4a3a), 0.5f);
            return;
        }
        default: break;
    }
    // Gabled houses: cottage, barn, cabin, farmhouse, pagoda-roofed house.
    float w = size * 0.5f, h = size * 0.45f, dpt = size * 0.55f, rh = size * 0.42f;
    // These kinds override the colours picked from the world. The picks at the top were made all
    // the same, so the stream doesn't depend on the override.
    if (kind == Building::Barn) { wall = Hex(0xb8402f); roof = Hex(0x5a4a44); h *= 1.2f; }
    if (kind == Building::Cabin) { wall = Hex(0x8a5a3a); }
    // With size 100 and the sun on the right, dpt is 55: the gable's centre lies 19.25 left of x
    // and the far end 35.75 right of it. A sun on the left mirrors the house.
    float gx = x - sd * dpt * 0.35f;  // gable end faces away from the sun's side
    float ex = gx + sd * dpt;        // far end of the long wall
    // The far end of the long wall, its eaves and the ridge are all raised by this much, which
    // suggests perspective. Anything placed along that wall must rise by the same share or it will
    // seem to slide off.
    float lift = dpt * 0.25f;
    Col gableLit = wall;
    // Long side wall.
    poly({{gx + sd * w, base}, {ex + sd * w, base - lift}, {ex + sd * w, base - h - lift}, {gx + sd * w, base - h}}, wall, 0.85f, 0.1f);
    // Gable end.
    poly({{gx - sd * w, base}, {gx + sd * w, base}, {gx + sd * w, base - h}, {gx, base - h - rh}, {gx - sd * w, base - h}}, gableLit, 0.5f, 0.1f);
    if (kind == Building::Cabin) {
        for (int i = 1; i < 6; ++i) {
            float yy = base - h * i / 6.0f;
            Stroke(img_, gx, yy, w, size * 0.006f + 0.4f, 0, face(Hex(0x4a2a1a), 0.4f), 0.7f, 0.3f);
            // The log lines on the long wall are tilted by the angle of lift over dpt, so they run
            // parallel to its base.
            Stroke(img_, (gx + ex) * 0.5f + sd * w, yy - lift * 0.5f, dpt * 0.5f, size * 0.006f + 0.4f, std::atan2(-lift, sd * dpt), face(Hex(0x4a2a1a), 0.5f), 0.7f, 0.3f);
        }
    }
    if (kind == Building::Farmhouse) {
        for (int i = 0; i < 40; ++i)
            Dab(img_, gx + rng_.Range(-w, w) * 0.9f, base - rng_.Range(0.05f, 0.95f) * h, size * 0.03f, face(Mix(wall, Hex(0x9a8a7a), rng_.Uniform()), 0.5f), 0.5f, 0.5f);
    }
    // Roof plane along the long side, with a lit ridge.
    Col roofC = snowy_ ? Hex(0xf4f8ff) : roof;
    float over = size * 0.06f;
    if (kind == Building::Pagoda) {
        poly({{gx - sd * (w + over * 2), base - h + over}, {gx, base - h - rh}, {ex, base - h - rh - lift}, {ex + sd * (w + over * 2), base - h - lift + over}}, roofC, 0.8f, 0.05f);
        Stroke(img_, (gx + ex) * 0.5f, base - h - rh - lift * 0.5f, dpt * 0.5f, size * 0.025f, std::atan2(-lift, sd * dpt), face(Hex(0x3a2a2a), 0.6f), 1, 0.3f);
    } else {
        poly({{gx, base - h - rh}, {ex, base - h - rh - lift}, {ex + sd * (w + over), base - h - lift + over}, {gx + sd * (w + over), base - h + over}}, roofC, 0.9f, 0.1f);
        poly({{gx, base - h - rh}, {gx - sd * (w + over), base - h + over}, {gx - sd * w, base - h + over}, {gx, base - h - rh + over * 1.3f}}, roofC * 0.8f, 0.55f, 0.05f);
    }
    // Chimney with a wisp of smoke.
    if (kind != Building::Barn && rng_.Chance(0.8f)) {
        float cx = Lerp(gx, ex, 0.7f) + sd * w * 0.4f, cy = base - h - rh * 0.7f - lift * 0.7f;
        poly({{cx - size * 0.05f, cy}, {cx + size * 0.05f, cy}, {cx + size * 0.05f, cy - size * 0.2f}, {cx - size * 0.05f, cy - size * 0.2f}}, Hex(0x9a6a5a), 0.7f);
        // Eight puffs rise and drift away from the sun's side, growing as they thin out: opacity
        // goes from 0.35 for the first to about 0.08 for the last.
        for (int i = 0; i < 8; ++i)
            Dab(img_, cx + i * size * 0.04f * -sd + std::sin(i * 1.3f) * size * 0.03f, cy - size * 0.25f - i * size * 0.09f, size * (0.05f + i * 0.012f), Hazed(Hex(0xe8e4e0), 0.3f + depth * 0.5f), 0.35f * (1 - i / 9.0f), 1);
    }
    // Door and windows.
    poly({{gx - size * 0.08f, base}, {gx + size * 0.08f, base}, {gx + size * 0.08f, base - size * 0.26f}, {gx - size * 0.08f, base - size * 0.26f}},
         kind == Building::Barn ? Hex(0xf4ecdc) : Hex(0x6a4a32), 0.5f);
    if (kind == Building::Barn) {
        Stroke(img_, gx, base - size * 0.13f, size * 0.14f, size * 0.012f + 0.4f, 0.9f, face(Hex(0x8a3020), 0.5f), 1, 0.2f);
        Stroke(img_, gx, base - size * 0.13f, size * 0.14f, size * 0.012f + 0.4f, -0.9f, face(Hex(0x8a3020), 0.5f), 1, 0.2f);
    }
    window(gx - sd * w * 0.55f, base - h * 0.55f, size * 0.045f, size * 0.055f);
    window(gx + sd * w * 0.55f, base - h * 0.55f, size * 0.045f, size * 0.055f);
    window(gx, base - h - rh * 0.4f, size * 0.035f, size * 0.04f);
    for (int i = 0; i < 2; ++i) {
        float t = 0.3f + i * 0.4f;
        window(Lerp(gx, ex, t) + sd * w, base - h * 0.5f - lift * t, size * 0.04f, size * 0.06f);
    }
}

// y is the water line and the hull's bottom edge. Boats belong on finished water, because the
// reflection is drawn here and not by Water.
void Painter::Boat(float x, float y, float size, float depth) {
    Col hull = Pick(wd_.roofs), sail = Hex(0xfaf4e8);
    // Heights are multiplied by flip, so -1 mirrors the boat below the water line. That faint copy
    // goes first and the boat over it; they touch at height 0.
    auto draw = [&](float flip, float alpha) {
        auto P = [&](float u, float v) { return Pt{x + u * size, y + v * size * flip}; };
        FillPolygon(img_, {P(-0.45f, -0.12f), P(0.45f, -0.12f), P(0.32f, 0.0f), P(-0.32f, 0.0f)}, [&](float, float) { return Hazed(Lit(hull, 0.6f), depth * 0.7f); }, alpha);
        FillPolygon(img_, {P(0.0f, -0.16f), P(0.0f, -0.9f), P(0.35f, -0.18f)}, [&](float, float) { return Hazed(Lit(sail, 0.9f), depth * 0.7f); }, alpha);
        FillPolygon(img_, {P(-0.04f, -0.16f), P(-0.04f, -0.7f), P(-0.3f, -0.18f)}, [&](float, float) { return Hazed(Lit(sail, 0.6f), depth * 0.7f); }, alpha);
    };
    draw(-1, 0.25f);
    draw(1, 1);
}

void Painter::Sheep(float x, float base, float size, float depth) {
    Stroke(img_, x, base, size * 0.35f, size * 0.06f, 0, L_.ambient * 0.3f, 0.3f, 1);
    for (int i = 0; i < 2; ++i) Stroke(img_, x - size * 0.15f + i * size * 0.3f, base - size * 0.08f, size * 0.025f, size * 0.09f, 0, Hex(0x3a3030), 1, 0.3f);
    for (int i = 0; i < 14; ++i)
        Dab(img_, x + rng_.Range(-0.25f, 0.25f) * size, base - size * 0.28f + rng_.Range(-0.1f, 0.1f) * size, size * 0.13f,
            Hazed(Lit(Hex(0xf8f4ec), 0.6f + rng_.Range(-0.1f, 0.3f)), depth * 0.7f), 0.9f, 0.5f);
    Dab(img_, x + SunSide() * -size * 0.3f, base - size * 0.3f, size * 0.09f, Hex(0x3a3030), 1, 0.3f);
}

void Painter::Rock(float x, float base, float size, float depth) {
    for (int i = 0; i < 12; ++i) {
        float u = rng_.Range(-1, 1);
        float lit = 0.4f + u * SunSide() * 0.3f + rng_.Range(0, 0.4f);
        Dab(img_, x + u * size * 0.4f, base - size * 0.15f - rng_.Uniform() * size * 0.2f * (1 - std::fabs(u)), size * rng_.Range(0.15f, 0.25f),
            Hazed(Lit(wd_.rock, lit), depth * 0.7f), 0.9f, 0.4f);
    }
}

void Painter::Fence(const Layer& l, float x0, float x1, float off, float size, float depth) {
    Col wood = Hazed(Lit(Hex(0x9a7a5a), 0.7f), depth * 0.7f);
    float step = size * 0.5f;
    // -1 means there is no earlier post to join. Posts left of the picture leave prevX negative
    // too, so rails begin after the first post inside it.
    float prevX = -1, prevY = 0;
    // Advances by half of size, so size must be above zero for the loop to end. Posts follow the
    // layer's crest, read at the clamped column.
    for (float x = x0; x <= x1; x += step) {
        int xi = std::clamp(int(x), 0, img_.w() - 1);
        float y = l.top[size_t(xi)] + off;
        Stroke(img_, x, y - size * 0.25f, size * 0.035f, size * 0.27f, 0, wood, 1, 0.3f);
        if (prevX >= 0) {
            float ang = std::atan2(y - prevY, x - prevX);
            for (float h : {0.32f, 0.16f})
                Stroke(img_, (x + prevX) * 0.5f, (y + prevY) * 0.5f - size * h, step * 0.52f, size * 0.025f, ang, wood, 1, 0.3f);
        }
        prevX = x; prevY = y;
    }
}

void Painter::Path(float x0, float y0, float x1, float y1, float w0, float w1, Col c) {
    std::vector<Pt> left, right;
    float phase = rng_.Range(0, 6.28f);
    int n = 40;
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / n;
        float e = t * t * (3 - 2 * t);
        // The sway is multiplied by t * (1 - t), so it vanishes at both ends and the path starts
        // and stops exactly at the given points.
        float cx = Lerp(x0, x1, e) + std::sin(t * 5 + phase) * W_ * 0.1f * (1 - t) * t * 2;
        float cy = Lerp(y0, y1, t);
        // The square root makes the path narrow quickly at first, as perspective does. From 200 to
        // 8 wide, a quarter of the way up it is already 104, or 52 to each side.
        float hw = Lerp(w0, w1, std::sqrt(t)) * 0.5f;
        left.push_back({cx - hw, cy});
        right.push_back({cx + hw, cy});
    }
    std::vector<Pt> poly = left;
    // The right edge is added in reverse, so the outline goes up one side and down the other
    // without crossing itself.
    poly.insert(poly.end(), right.rbegin(), right.rend());
    FillPolygon(img_, poly, [&](float px, float py) {
        float v = n1_.Fbm(px * 0.05f / S_, py * 0.1f / S_, 3);
        return Hazed(Lit(c * (0.88f + v * 0.24f), 0.95f), Depth(py) * 0.4f);
    }, 1.0f, 2.0f * S_);
    // Pebbles and worn edges.
    for (int i = 0; i < 80; ++i) {
        int k = rng_.Int(0, n);
        float t = rng_.Uniform();
        Pt a = left[size_t(k)], b = right[size_t(k)];
        float px = Lerp(a.x, b.x, t), py = a.y;
        float sc = ScaleAt(py);
        Dab(img_, px, py, 3 * sc, Lit(c * rng_.Range(0.7f, 1.1f), 0.6f), 0.6f, 0.5f);
    }
}

void Painter::Flowers(const Layer& l, float density, float depth) {
    for (int x = 0; x < img_.w(); x += 2) {
        float top = l.top[size_t(x)];
        if (top >= H_) continue;
        // The number of tries grows with the ground below the crest: density 2.5 over 240 pixels
        // at scale 1 gives 10 per column. The noise test and the 30 percent chance then drop many
        // of them.
        int count = int(density * (H_ - top) / (60 * S_));
        for (int i = 0; i < count; ++i) {
            float y = rng_.Range(top + 4 * S_, H_);
            float clump = n2_.Fbm(x * 0.01f / S_, y * 0.02f / S_, 3);
            // Leaves bare ground where the noise is low, so flowers stand in drifts. The chance is
            // drawn only for spots that pass the noise test.
            if (clump < 0.45f || !rng_.Chance(0.3f)) continue;
            float sc = ScaleAt(y);
            // The colour comes from the same noise value as the drift, so nearby flowers tend to
            // match. The world needs at least one flower colour here.
            Col c = wd_.flowers[size_t(int(clump * 97) % int(wd_.flowers.size()))];
            float fx = x + rng_.Range(0, 2);
            Stroke(img_, fx, y + 3 * sc, 0.8f * sc + 0.3f, 4 * sc, 0, Lit(wd_.grassShade, 0.5f), 0.8f, 0.3f);
            Dab(img_, fx, y, (2.2f + rng_.Uniform() * 1.5f) * sc + 0.4f, Hazed(Lit(c, 0.9f + rng_.Range(-0.2f, 0.2f)), depth), 0.95f, 0.4f);
            if (sc > 0.6f) Dab(img_, fx, y, 0.9f * sc, Lit(Hex(0xffe070), 1), 0.9f, 0.3f);
        }
    }
}

void Painter::Grass(const Layer& l) {
    // Tufts of blades along the near ground and scattered over it.
    Col base = snowy_ ? Hex(0xdde6f4) : wd_.grassShade;
    Col tip = snowy_ ? Hex(0xffffff) : wd_.grassLit;
    int n = int(2600 * S_ * S_);
    for (int i = 0; i < n; ++i) {
        float x = rng_.Range(0, W_);
        float top = l.top[size_t(std::clamp(int(x), 0, img_.w() - 1))];
        if (top >= H_) continue;
        // The power pushes tufts toward the viewer: the middle draw, 0.5, becomes about 0.62 of
        // the way from crest to bottom edge.
        float y = top + std::pow(rng_.Uniform(), 0.7f) * (H_ - top);
        float sc = ScaleAt(y);
        float len = rng_.Range(6, 16) * sc;
        float ang = -kPi * 0.5f + rng_.Range(-0.35f, 0.35f);
        Col c = Lit(Mix(base, tip, rng_.Uniform()), 0.5f + rng_.Range(0, 0.5f));
        // The stroke is centred half a length along the blade, so the blade grows out of (x, y)
        // instead of straddling it.
        Stroke(img_, x + std::cos(ang) * len * 0.5f, y + std::sin(ang) * len * 0.5f, len * 0.5f, 0.9f * sc + 0.3f, ang, c, 0.6f, 0.5f);
    }
}

void Painter::Bush(float x, float base, float size, float depth) {
    float sd = SunSide();
    Col fl = wd_.foliageLit, fs = wd_.foliageShade;
    if (snowy_) { fl = Hex(0xffffff); fs = Hex(0xa8bcd8); }
    Stroke(img_, x - sd * size * 0.2f, base, size * 0.7f, size * 0.12f, 0, L_.ambient * 0.3f, 0.35f, 1);
    for (int i = 0; i < 40; ++i) {
        float u = rng_.Range(-1, 1), v = rng_.Uniform();
        // The bush's top is lower toward its sides: at u = 1 it has 0.4 of the height it has in
        // the middle.
        float px = x + u * size * 0.6f, py = base - v * size * 0.5f * (1 - u * u * 0.6f);
        float lit = 0.3f + u * sd * 0.3f + v * 0.45f + rng_.Range(-0.1f, 0.1f);
        Dab(img_, px, py, size * rng_.Range(0.12f, 0.22f), Hazed(Lit(Mix(fs, fl, Clamp01(lit)), 0.4f + lit * 0.7f), depth), 0.9f, 0.5f);
    }
    if (!snowy_ && rng_.Chance(0.5f)) {
        Col c = Pick(wd_.flowers);
        for (int i = 0; i < 12; ++i)
            Dab(img_, x + rng_.Range(-0.5f, 0.5f) * size, base - rng_.Range(0.1f, 0.5f) * size, size * 0.04f + 0.5f, Lit(c, 0.9f), 0.9f, 0.4f);
    }
}

void Painter::Birds(int count) {
    float bx = rng_.Range(0.2f, 0.8f) * W_, by = horizon_ * rng_.Range(0.2f, 0.6f);
    Col c = L_.night ? Hex(0x1a2040) : Mix(L_.skyTop, Hex(0x2a2a3a), 0.7f);
    for (int i = 0; i < count; ++i) {
        float x = bx + rng_.Gauss() * 60 * S_, y = by + rng_.Gauss() * 25 * S_;
        float s = rng_.Range(4, 8) * S_;
        Stroke(img_, x - s * 0.5f, y, s * 0.55f, 0.9f * S_, 0.45f, c, 0.8f, 0.3f);
        Stroke(img_, x + s * 0.5f, y, s * 0.55f, 0.9f * S_, -0.45f, c, 0.8f, 0.3f);
    }
}

// Scatters houses and trees over the part of a layer that nearer ground leaves visible. They are
// gathered first and painted afterwards, because they must go from back to front whatever order
// they were drawn in.
void Painter::Populate(const Layer& l, const std::vector<float>& limit, int trees, int houses, float minDepth) {
    struct Item { float x, y, size; int kind; bool tree; };
    std::vector<Item> items;
    auto ground = [&](float x, float& y) {
        int xi = std::clamp(int(x), 0, img_.w() - 1);
        float top = l.top[size_t(xi)], lim = std::min(limit[size_t(xi)], H_ + 40 * S_);
        // Refuses a column where less than 6 scaled pixels of ground show or the crest is off the
        // picture. y is then left unset, so callers must skip the item. A refused item isn't tried
        // again, so the counts asked for are upper limits.
        if (lim - top < 6 * S_ || top > H_) return false;
        // Stands the object 15 to 60 percent of the way into the visible strip, counting at most
        // 200 scaled pixels of it so that tall slopes don't pull everything downhill.
        y = top + rng_.Range(0.15f, 0.6f) * std::min(lim - top, 200 * S_);
        return true;
    };
    for (int i = 0; i < houses; ++i) {
        float x = rng_.Range(0.12f, 0.88f) * W_, y;
        if (!ground(x, y)) continue;
        items.push_back({x, y, 190 * ScaleAt(y) * rng_.Range(0.85f, 1.15f), int(Pick(wd_.buildings)), false});
    }
    // Trees gather in groves around a few centres, with some strays.
    float groves[3] = {rng_.Range(0.0f, 1.0f) * W_, rng_.Range(0.0f, 1.0f) * W_, rng_.Range(0.0f, 1.0f) * W_};
    for (int i = 0; i < trees; ++i) {
        // Seven trees in ten gather around one of the three grove centres; the others may stand
        // anywhere, even slightly outside the picture.
        float x = rng_.Chance(0.7f) ? groves[rng_.Int(0, 2)] + rng_.Gauss() * W_ * 0.07f : rng_.Range(-0.05f, 1.05f) * W_, y;
        if (!ground(x, y)) continue;
        items.push_back({x, y, 170 * ScaleAt(y) * rng_.Range(0.7f, 1.3f), int(Pick(wd_.trees)), true});
    }
    // Sorted by the row of the foot, so the farthest are painted first and nearer ones overlap
    // them.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
    for (auto& it : items) {
        // minDepth sets the least haze an item gets, so trees on a far ridge don't come out
        // crisper than the ridge around them.
        float depth = std::max(minDepth, Depth(it.y)) * 0.8f;
        if (it.tree) Tree(TreeKind(it.kind), it.x, it.y, it.size, depth);
        else Building_(Building(it.kind), it.x, it.y, it.size, depth);
    }
}

void Painter::Glow() {
    // Warm light scattered around the sun; reddening toward the horizon.
    float R = W_ * 0.55f;
    for (int y = 0; y < img_.h(); ++y)
        for (int x = 0; x < img_.w(); ++x) {
            float d = std::hypot(x - L_.sunX, (y - L_.sunY) * 1.2f) / R;
            // A broad soft halo plus a tight bright core. At the sun itself they add up to 0.65 of
            // glow; the core has mostly gone a quarter of R away.
            float k = std::exp(-d * d * 1.6f) * 0.25f * L_.glow + std::exp(-d * 8) * 0.4f * L_.glow;
            if (!L_.showSun) k *= 0.5f;
            Rgba& p = img_.At(x, y);
            // Moves each channel part of the way to 1, so bright pixels change little. The factors
            // fall from red to blue, which makes the light warm.
            p.r += (1 - p.r) * k * L_.sun.r * 0.9f;
            p.g += (1 - p.g) * k * L_.sun.g * 0.8f;
            p.b += (1 - p.b) * k * L_.sun.b * 0.6f;
        }
}

void Painter::Painterly() {
    // Re-paint the picture with small strokes that follow its edges: each
    // stroke takes the colour under its centre and lies along the contour.
    Image src = img_.Blurred(1.2f * S_);
    float step = 2.6f * S_;
    // A generator of its own keeps this pass from taking numbers out of the shared stream.
    Rng r(opt_.seed ^ 0xA5A5u);
    for (float gy = 0; gy < H_; gy += step)
        for (float gx = 0; gx < W_; gx += step) {
            float x = gx + r.Range(0, step), y = gy + r.Range(0, step);
            Col c = src.Sample(x, y);
            float lx = src.Sample(x + 2, y).Luma() - src.Sample(x - 2, y).Luma();
            float ly = src.Sample(x, y + 2).Luma() - src.Sample(x, y - 2).Luma();
            float g = std::hypot(lx, ly);
            // The gradient points across an edge, so a quarter turn lays the stroke along it.
            // Where the picture is nearly flat that angle would be mere noise, so a slowly varying
            // one within 0.6 radians of level is used.
            float ang = g > 0.02f ? std::atan2(ly, lx) + kPi * 0.5f : (n2_.Value(x * 0.01f, y * 0.01f) - 0.5f) * 1.2f;
            // Strokes near strong edges are shorter and, below, half as opaque, so outlines
            // survive the repainting.
            float len = (g > 0.06f ? 2.2f : 3.8f) * S_ * r.Range(0.8f, 1.3f);
            float jitter = 1 + r.Gauss() * 0.025f;
            Stroke(img_, x, y, len, 1.3f * S_, ang, c * jitter, g > 0.06f ? 0.25f : 0.5f, 0.7f);
        }
}

void Painter::Finish() {
    Noise grain(opt_.seed + 99);
    for (int y = 0; y < img_.h(); ++y)
        for (int x = 0; x < img_.w(); ++x) {
            Rgba& p = img_.At(x, y);
            float u = x / W_ - 0.5f, v = y / H_ - 0.5f;
            // Darkens toward the corners: there u and v are both 0.5, giving 1 - 0.275 * 0.45, or
            // about 0.88 of the light.
            float vig = 1 - (u * u * 0.6f + v * v * 0.5f) * 0.45f;
            float paper = 1 + (grain.Value(x * 0.7f, y * 0.7f) - 0.5f) * 0.035f + (grain.Fbm(x * 0.05f, y * 0.05f, 2) - 0.5f) * 0.04f;
            float k = vig * paper;
            p.r = Clamp01(p.r * k * 1.01f);
            p.g = Clamp01(p.g * k);
            p.b = Clamp01(p.b * k * 0.98f);
            p.a = 1;
        }
}

// Paints a landscape from back to front. Many draws depend on earlier choices, so moving a step
// changes the scenery after it as well as what covers what.
Image Painter::Run() {
    // A negative composition means a random one; other values wrap around the list. The two lines
    // below may still replace it: sea worlds turn to the coast three times in four, and worlds
    // without sea get a lake instead of a coast.
    int comp = opt_.composition >= 0 ? opt_.composition % kCompositions : int(rng_.Next() % kCompositions);
    if (wd_.sea && comp != Coast && rng_.Chance(0.75f)) comp = Coast;
    if (!wd_.sea && comp == Coast) comp = Lake;
    TimeOfDay tod = opt_.timeOfDay >= 0 ? TimeOfDay(opt_.timeOfDay) : wd_.times[opt_.seed % wd_.times.size()];
    snowy_ = wd_.ground == Ground::Snow;
    horizon_ = H_ * rng_.Range(0.36f, 0.48f);
    if (comp == Vista) horizon_ = H_ * rng_.Range(0.42f, 0.52f);
    if (comp == Closeup) horizon_ = H_ * rng_.Range(0.3f, 0.38f);
    // Needs the final horizon, and must come before the first painting call because nearly all of
    // them read L_.
    L_ = MakeLight(tod, rng_, W_, H_, horizon_);

    Sky();
    if (L_.night) {
        Stars();
        if (snowy_ || rng_.Chance(0.3f)) Aurora();
    }
    SunMoon();
    Clouds();
    if (rng_.Chance(0.6f) && !L_.night) Birds(rng_.Int(3, 7));

    // Lakes and coasts have standing water in each case, a river scene never does, and others get
    // it by the world's own chance.
    bool water = comp == Lake || comp == Coast || (comp != River && rng_.Chance(wd_.water * 0.4f));
    bool sea = comp == Coast && wd_.sea;
    // The open sea meets the sky at the horizon. A lake begins 3 to 8 percent of the height below
    // it, leaving room for a far shore.
    float wl = horizon_ + (sea ? 0 : H_ * rng_.Range(0.03f, 0.08f));

    std::vector<Layer> far;
    uint32_t seed = opt_.seed * 13 + opt_.world * 101;
    bool desert = wd_.ground == Ground::Sand && !wd_.sea;
    if (!sea && rng_.Chance(wd_.mountains)) {
        int kind = desert && rng_.Chance(0.6f) ? 3 : 1;
        // MakeLayer multiplies the amplitude by S_, so the division here makes the range a share
        // of the picture's height: at height 1000 and scale 2, a draw of 0.2 passes 100 and comes
        // out as 200 pixels.
        far.push_back(MakeLayer(horizon_ - H_ * 0.02f, H_ * rng_.Range(0.16f, 0.3f) / S_, rng_.Range(0.002f, 0.004f), kind, 0.62f, seed + 1));
        if (rng_.Chance(0.6f)) far.push_back(MakeLayer(horizon_ + H_ * 0.01f, H_ * rng_.Range(0.08f, 0.15f) / S_, rng_.Range(0.004f, 0.007f), kind, 0.42f, seed + 2));
    }
    if (!sea) {
        Layer hills = MakeLayer(horizon_ + H_ * 0.03f, H_ * rng_.Range(0.04f, 0.09f) / S_, rng_.Range(0.003f, 0.006f), desert ? 2 : 0, 0.3f, seed + 3);
        far.push_back(hills);
    }
    // Everything nearer is built now so each far layer only paints what shows.
    std::vector<Layer> near;
    float nearBase = std::max(wl, horizon_) + H_ * rng_.Range(0.08f, 0.16f);
    // Lakes and coasts get a hollow in the near ground, so the water can be seen through the
    // middle.
    float bowl = (comp == Lake || comp == Coast) ? H_ * rng_.Range(0.25f, 0.45f) / S_ : 0;
    float tilt = rng_.Range(-60, 60);
    if (comp == Coast) tilt = rng_.Chance(0.5f) ? 160 : -160;
    near.push_back(MakeLayer(nearBase, H_ * 0.06f / S_, rng_.Range(0.003f, 0.006f), desert ? 2 : 0, 0.12f, seed + 4, bowl, tilt));
    // The foreground begins at least 12 percent of the height below the near ground, and no higher
    // than 80 percent of the way down. A close-up raises it to 62 percent.
    float fgBase = std::max(nearBase + H_ * 0.12f, H_ * 0.8f);
    if (comp == Closeup) fgBase = H_ * 0.62f;
    near.push_back(MakeLayer(fgBase, H_ * 0.05f / S_, rng_.Range(0.002f, 0.005f), desert ? 2 : 0, 0.0f, seed + 5, comp == Coast ? bowl * 1.2f : 0, -tilt * 0.6f));
    if (wd_.ground == Ground::Rows) { near[0].rows = true; near[1].rows = comp != Closeup; }
    if (water) for (auto& l : near) l.shore = true;
    if (!snowy_ && wd_.ground == Ground::Grass && rng_.Chance(0.6f)) {
        near[0].fields = true;
        if (!far.empty()) far.back().fields = far.back().kind == 0;
    }

    // The row where each layer stops mattering in each column. It starts just under the picture,
    // which is right for the nearest layer, as nothing covers it.
    std::vector<std::vector<float>> limits(far.size() + near.size(), std::vector<float>(size_t(img_.w()), H_ + 4));
    // Pointers into far and near, in order from back to front. Neither vector may grow once they
    // are taken, or the pointers would dangle.
    std::vector<const Layer*> all;
    for (auto& l : far) all.push_back(&l);
    for (auto& l : near) all.push_back(&l);
    // Takes the highest crest among all nearer layers, not just the next one: if the layers in
    // front have crests at 620 and 580, this one can stop at 580.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            for (int x = 0; x < img_.w(); ++x) limits[i][size_t(x)] = std::min(limits[i][size_t(x)], all[j]->top[size_t(x)]);
    // Far ground ends a little below the water line, since water will cover the rest. It also
    // keeps Populate from standing trees deep in the lake.
    if (water) for (size_t i = 0; i < far.size(); ++i) for (auto& v : limits[i]) v = std::min(v, wl + 30 * S_);

    for (size_t i = 0; i < far.size(); ++i) {
        // Each far layer gets its trees before the next is painted, so the nearer ground hides
        // their feet where it rises in front of them.
        PaintLayer(far[i], limits[i]);
        if (far[i].kind == 0 && far[i].depth < 0.35f) {
            // A fringe of distant trees on the last far ridge.
            Populate(far[i], limits[i], comp == Vista ? 30 : 14, comp == Village ? 4 : 1, 0.3f);
        }
    }
    // Has to sit between the far and the near ground: it mirrors what is already above it and
    // overwrites everything below.
    if (water) Water(wl, sea);
    if (water && rng_.Chance(sea ? 0.9f : 0.4f)) {
        int boats = rng_.Int(1, 3);
        for (int i = 0; i < boats; ++i) {
            // Boats stay in the farther half of the stretch between the water line and the near
            // ground's base, and are sized by their row like everything else.
            float y = wl + rng_.Range(0.1f, 0.5f) * (nearBase - wl);
            Boat(rng_.Range(0.1f, 0.9f) * W_, y, 70 * ScaleAt(y), Depth(y) * 0.6f);
        }
    }

    size_t nf = far.size();
    PaintLayer(near[0], limits[nf]);
    PaintLayer(near[1], limits[nf + 1]);
    // Ground-hugging features go on before anything that stands up.
    if (comp == River) RiverBand(near[0].top, horizon_ + H_ * 0.04f);
    if (comp == Valley || comp == Village || comp == Closeup) {
        // The path ends halfway down the visible strip of near ground at the picture's middle
        // column.
        float py = (near[0].top[size_t(img_.w() / 2)] + limits[nf][size_t(img_.w() / 2)]) * 0.5f;
        Path(W_ * rng_.Range(0.3f, 0.7f), H_ + 10 * S_, W_ * rng_.Range(0.35f, 0.65f), py, 200 * S_, 8 * S_,
             snowy_ ? Hex(0xe4eaf4) : (wd_.ground == Ground::Sand ? Hex(0xf0d8a0) : Hex(0xe8cc98)));
    }
    int houses = comp == Village ? rng_.Int(3, 5) : (comp == Closeup ? 1 : rng_.Int(1, 2));
    int trees = comp == Orchard ? 22 : (comp == Village ? 7 : rng_.Int(6, 12));
    if (comp == Orchard || rng_.Chance(0.35f)) {
        int n = rng_.Int(1, 4);
        for (int i = 0; i < n; ++i) {
            float x = rng_.Range(0.1f, 0.9f) * W_;
            int xi = int(x);
            // A foreground crest can rise above the near one; max then makes the visible strip
            // zero instead of negative, and the object stands on the crest.
            float y = near[0].top[size_t(xi)] + rng_.Range(0.2f, 0.5f) * std::max(0.0f, limits[nf][size_t(xi)] - near[0].top[size_t(xi)]);
            if (y > H_) continue;
            if (wd_.ground == Ground::Grass || wd_.ground == Ground::Rows) Sheep(x, y, 40 * ScaleAt(y), Depth(y) * 0.5f);
            else Rock(x, y, 50 * ScaleAt(y), Depth(y) * 0.5f);
        }
    }
    Populate(near[0], limits[nf], trees, houses, 0.05f);

    if (rng_.Chance(0.4f) && wd_.ground != Ground::Sand) {
        float x0 = rng_.Range(-0.1f, 0.4f) * W_;
        Fence(near[1], x0, x0 + W_ * rng_.Range(0.3f, 0.6f), 12 * S_, 70 * S_, 0);
    }
    {
        int bushes = rng_.Int(2, 5);
        for (int i = 0; i < bushes; ++i) {
            float x = rng_.Range(0, W_);
            float top = near[1].top[size_t(std::clamp(int(x), 0, img_.w() - 1))];
            if (top < H_ - 20 * S_) Bush(x, top + rng_.Range(8, 40) * S_, rng_.Range(50, 90) * S_, 0);
        }
    }
    if (!snowy_ && wd_.ground != Ground::Sand) Flowers(near[1], comp == Closeup ? 4.0f : 2.5f, 0);
    if (wd_.ground == Ground::Sand) for (int i = 0; i < 3; ++i) Rock(rng_.Range(0, W_), H_ - rng_.Range(10, 120) * S_, rng_.Range(30, 60) * S_, 0);
    Grass(near[1]);
    // Framing trees close to the viewer.
    int framing = comp == Closeup ? 2 : (rng_.Chance(0.55f) ? 1 : 0);
    for (int i = 0; i < framing; ++i) {
        // The first framing tree takes a random side. The second, in close-ups only, stands on the
        // side away from the sun.
        float x = (i == 0 ? (rng_.Chance(0.5f) ? 0.08f : 0.92f) : (L_.sunX < W_ * 0.5f ? 0.9f : 0.1f)) * W_;
        int xi = std::clamp(int(x), 0, img_.w() - 1);
        // Keeps the foot at least 10 scaled pixels above the bottom edge, however low the
        // foreground lies there.
        float base = std::min(near[1].top[size_t(xi)] + 60 * S_, H_ - 10 * S_);
        Tree(Pick(wd_.trees), x, base, rng_.Range(240, 330) * S_, 0);
    }

    // Light comes before the brush pass, so the strokes carry it. Finish is last because its paper
    // grain would be smeared by strokes and it sets the final range and alpha.
    Glow();
    if (opt_.painterly) Painterly();
    Finish();
    return std::move(img_);
}

// Paints the map and works out where levels, gate and chest go. The path's curve comes first, as
// ponds, levels and scenery are all placed by it; scenery comes after the goals, since it has to
// keep clear of them.
MapPicture Painter::RunMap() {
    // A tall storybook map seen from above: ground, ponds, groves and houses
    // standing up as little pictures, and a sandy path winding bottom to top.
    snowy_ = wd_.ground == Ground::Snow;
    // With the horizon this far up, Depth is practically 0 and ScaleAt practically S_ over the
    // whole map, so nothing shrinks or hazes with its row.
    horizon_ = -1e7f;
    L_ = MakeLight(TimeOfDay::Morning, rng_, W_, H_, H_ * 0.5f);
    // Overrides the drawn position, so objects on each map are lit from the left.
    L_.sunX = W_ * 0.2f;
    float ph1 = rng_.Range(0, 6.28f), ph2 = rng_.Range(0, 6.28f);
    // The path keeps to the middle of the map, within a quarter of its width
    // either side: the buttons down the screen's sides (the daily features)
    // stand beyond it, so no level holder passes under them as the map scrolls.
    auto pathX = [&](float y) {
        return W_ * 0.5f + W_ * 0.19f * std::sin(y / (1250 * S_) * 2 * kPi + ph1) + W_ * 0.05f * std::sin(y / (430 * S_) * 2 * kPi + ph2);
    };
    auto pathDist = [&](float x, float y) {
        float dx = (pathX(y + 2) - pathX(y - 2)) / 4;
        // Divides the sideways distance by the path's slant to get roughly the distance square to
        // it. Where the path runs at 45 degrees, 100 pixels across count as about 71.
        return std::fabs(x - pathX(y)) / std::sqrt(1 + dx * dx);
    };
    Col grassA = wd_.grassLit, grassB = wd_.grassShade;
    if (snowy_) { grassA = Hex(0xf4f8ff); grassB = Hex(0xc4d2ea); }
    Col water = wd_.ground == Ground::Snow ? Hex(0x9ac4e4) : Hex(0x4a9ac8);
    bool seaSide = wd_.sea;
    for (int y = 0; y < img_.h(); ++y)
        for (int x = 0; x < img_.w(); ++x) {
            float fx = x / S_, fy = y / S_;
            float patch = n1_.Fbm(fx * 0.004f, fy * 0.004f, 5);
            float fine = n2_.Fbm(fx * 0.05f, fy * 0.05f, 3);
            Col c = Mix(grassA, grassB, Smooth(0.35f, 0.75f, patch) * 0.7f) * (0.93f + fine * 0.14f);
            if (wd_.ground == Ground::Rows) {
                float row = 0.5f + 0.5f * std::sin((fx * 0.7f + fy * 0.7f) * 0.09f + n2_.Fbm(fx * 0.002f, fy * 0.002f, 2) * 8);
                float field = Smooth(0.5f, 0.56f, n1_.Fbm(fx * 0.002f + 30, fy * 0.002f, 3));
                c = Mix(c, Mix(wd_.grassShade, wd_.flowers[0], Smooth(0.3f, 0.6f, row)), field);
            }
            // The clear test further down repeats this noise with the same offsets to keep scenery
            // out of ponds. Change both together, or trees will stand in the water.
            float wet = n2_.Fbm(fx * 0.0025f + 11, fy * 0.0025f, 4);
            float d = pathDist(float(x), float(y));
            float lake = seaSide ? Smooth(0.0f, 0.04f, (fx - (W_ / S_) * 0.83f - (n1_.Fbm(3.3f, fy * 0.003f, 3) - 0.5f) * 260) / (W_ / S_))
                                 : Smooth(0.66f, 0.68f, wet);
            // Removes water within 110 scaled pixels of the path and lets it reach full strength
            // at 170, so a pond or the sea never floods the track.
            lake *= Smooth(110 * S_, 170 * S_, d);
            if (lake > 0) {
                float shore = seaSide ? lake : Smooth(0.66f, 0.72f, wet);
                Col wc = Mix(water * 1.15f, water * 0.75f, shore) * (0.95f + fine * 0.1f);
                float ripple = n2_.Fbm(fx * 0.02f, fy * 0.08f, 2);
                wc = wc * (0.92f + ripple * 0.16f);
                Col sand = snowy_ ? Hex(0xdde6f2) : Hex(0xe8d4a4);
                // The soft edge of the water mask becomes the beach: sand fades in up to 0.3, and
                // between 0.3 and 0.6 water replaces it.
                c = Mix(c, sand, Smooth(0.0f, 0.3f, lake));
                c = Mix(c, wc, Smooth(0.3f, 0.6f, lake));
            }
            c = Lit(c, 0.75f + (fine - 0.5f) * 0.2f);
            img_.At(x, y) = {c.r, c.g, c.b, 1};
        }
    // The path: a darker worn edge, the sandy track and stepping stones.
    Col track = snowy_ ? Hex(0xe0e6f0) : (wd_.ground == Ground::Sand ? Hex(0xf4dca8) : Hex(0xecd39e));
    for (int y = 0; y < img_.h(); ++y) {
        float px = pathX(float(y));
        for (int x = int(px - 60 * S_); x <= int(px + 60 * S_); ++x) {
            if (x < 0 || x >= img_.w()) continue;
            float d = pathDist(x + 0.5f, y + 0.5f);
            float v = n1_.Fbm(x * 0.04f / S_, y * 0.04f / S_, 3);
            // Half the track's width, between 39 and 49 scaled pixels, so its edge looks worn
            // instead of ruled.
            float edge = 44 * S_ + (v - 0.5f) * 10 * S_;
            // The dark border reaches 6 scaled pixels further out and is laid first; the track
            // then covers it everywhere but at the rim.
            if (d < edge + 6 * S_) img_.Blend(x, y, Lit(Mix(grassB, Hex(0x6a5a3a), 0.5f), 0.6f), Clamp01(edge + 6 * S_ - d) * 0.6f);
            if (d < edge) img_.Blend(x, y, Lit(track * (0.9f + v * 0.2f), 0.9f), Clamp01(edge - d));
        }
    }
    for (float y = 0; y < H_; y += 34 * S_) {
        float x = pathX(y) + rng_.Range(-12, 12) * S_;
        Stroke(img_, x, y, 13 * S_, 9 * S_, rng_.Range(-0.3f, 0.3f), Lit(track * 1.08f, 1.0f), 0.7f, 0.4f);
    }
    MapPicture out;
    // Levels spaced evenly along the path's length, bottom to top.
    std::vector<Pt> pts;
    float y0 = H_ - 230 * S_, y1 = 330 * S_;
    // Length along the path up to each point, index for index with pts. It starts with 0 and the
    // loop skips adding for the first point, so both end up with the same length.
    std::vector<float> arc = {0};
    int steps = 2000;
    for (int i = 0; i <= steps; ++i) {
        float y = Lerp(y0, y1, float(i) / steps);
        pts.push_back({pathX(y), y});
        if (i) arc.push_back(arc.back() + std::hypot(pts[size_t(i)].x - pts[size_t(i - 1)].x, pts[size_t(i)].y - pts[size_t(i - 1)].y));
    }
    for (int k = 0; k < kScenesPerWorld; ++k) {
        // Dividing by one less than the count puts the first level on the start of the path and
        // the last on its end. There must be at least two.
        float target = arc.back() * k / float(kScenesPerWorld - 1);
        // Finds the first sampled point at or beyond the wanted length. The lengths never
        // decrease, as the search needs, and min guards against running past the end.
        size_t i = size_t(std::lower_bound(arc.begin(), arc.end(), target) - arc.begin());
        out.levels.push_back(pts[std::min(i, pts.size() - 1)]);
    }
    // The x at height y nearest `want` whose gap to every level holder from
    // `above` over it to `below` under it is at least `enough`, else the x
    // with the most room: where a goal stands clear of the levels beside it.
    const float enough = 150 * S_;
    auto clearX = [&](float y, float above, float below, float want) {
        float best = want, bestScore = -1e9f;
        for (float x = 120 * S_; x <= W_ - 120 * S_; x += 4 * S_) {
            float gap = W_;
            for (Pt p : out.levels)
                if (p.y > y - above && p.y < y + below) gap = std::min(gap, std::fabs(p.x - x));
            // Two scales that don't overlap: a clear spot scores W_ less its distance from want, a
            // crowded one scores below zero by its gap. At width 768, a clear spot 100 away gets
            // 668 and one with a gap of 100 gets -668.
            const float score = gap >= enough ? W_ - std::fabs(x - want) : gap - W_;
            if (score > bestScore) {
                bestScore = score;
                best = x;
            }
        }
        return best;
    };
    // The gate stands at the height of the path's last level: low enough to
    // clear the world's title banner, which covers the map's top when the
    // map is scrolled there. Across, it keeps clear of every level holder
    // beside it or under it (where the gate's bar and sign go), as near the
    // middle as it can.
    const float gateY = out.levels.back().y + 10 * S_;
    out.gate = {clearX(gateY, 125 * S_, 235 * S_, W_ * 0.5f), gateY};
    // The chest stands a quarter of the way up, beside the path and clear of
    // the levels beside it and of those under it, where its bar goes: low
    // enough to be seen whole below the map's header and the world's title
    // when the map opens at its bottom edge.
    float cyc = Lerp(y0, y1, 0.25f);
    // Chooses the side of the path that faces the middle of the map, where there is more room for
    // the chest.
    float side = pathX(cyc) < W_ * 0.5f ? 1.0f : -1.0f;
    out.chest = {clearX(cyc, 125 * S_, 200 * S_, pathX(cyc) + side * 150 * S_), cyc};
    // Clearings where the level holders sit.
    for (Pt p : out.levels) Stroke(img_, p.x, p.y + 20 * S_, 80 * S_, 50 * S_, 0, Lit(track * 0.95f, 0.85f), 0.45f, 0.8f);
    // Scenery standing on the ground, back (top) to front (bottom).
    struct Item { float x, y, size; int kind; int what; };
    std::vector<Item> items;
    // Tells whether something of radius r can stand here without touching path, levels, chest,
    // gate or water. The levels and both goals must be placed before it is called.
    auto clear = [&](float x, float y, float r) {
        if (pathDist(x, y) < r + 60 * S_) return false;
        for (Pt p : out.levels) if (std::hypot(p.x - x, p.y - y) < r + 90 * S_) return false;
        if (std::hypot(out.chest.x - x, out.chest.y - y) < r + 90 * S_) return false;
        // The gate is kept clear around a point 40 scaled pixels below its position, with a wider
        // margin than the chest.
        if (std::hypot(out.gate.x - x, out.gate.y + 40 * S_ - y) < r + 110 * S_) return false;
        float fx = x / S_, fy = y / S_;
        // The limit is 0.78 of the width where the water begins at 0.83, with the same noise, so
        // scenery stops short of the beach. Ponds likewise use 0.63 here against 0.66 there.
        if (seaSide && fx > (W_ / S_) * 0.78f - (n1_.Fbm(3.3f, fy * 0.003f, 3) - 0.5f) * 260) return false;
        if (!seaSide && n2_.Fbm(fx * 0.0025f + 11, fy * 0.0025f, 4) > 0.63f) return false;
        return true;
    };
    // A number of tries, not of trees: about 156 for a map of 768 by 3072. Many are dropped by the
    // woods noise or by clear.
    int trees = int(W_ * H_ / (110 * 110 * S_ * S_) * 0.8f);
    for (int i = 0; i < trees; ++i) {
        float x = rng_.Range(0, W_), y = rng_.Range(60 * S_, H_);
        // Denser woods where the noise says so.
        if (n1_.Fbm(x * 0.003f / S_ + 70, y * 0.003f / S_, 3) < 0.45f && rng_.Chance(0.7f)) continue;
        float sz = rng_.Range(70, 110) * S_;
        if (!clear(x, y, sz * 0.4f)) continue;
        items.push_back({x, y, sz, int(Pick(wd_.trees)), 0});
    }
    for (int i = 0; i < 14; ++i) {
        float x = rng_.Range(0.08f, 0.92f) * W_, y = rng_.Range(200 * S_, H_ - 80 * S_);
        float sz = rng_.Range(110, 140) * S_;
        if (clear(x, y, sz * 0.5f)) items.push_back({x, y, sz, int(Pick(wd_.buildings)), 1});
    }
    for (int i = 0; i < 40; ++i) {
        float x = rng_.Range(0, W_), y = rng_.Range(60 * S_, H_);
        float sz = rng_.Range(40, 70) * S_;
        if (clear(x, y, sz * 0.5f)) items.push_back({x, y, sz, 0, rng_.Chance(0.6f) ? 2 : 3});
    }
    // Trees, houses, bushes and rocks are sorted together by the row of their foot, so they
    // overlap properly whatever their kind.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
    for (auto& it : items) {
        switch (it.what) {
            case 0: Tree(TreeKind(it.kind), it.x, it.y, it.size, 0.0f); break;
            case 1: Building_(Building(it.kind), it.x, it.y, it.size, 0.0f); break;
            case 2: Bush(it.x, it.y, it.size, 0.0f); break;
            default: Rock(it.x, it.y, it.size, 0.0f); break;
        }
    }
    if (!snowy_ && wd_.ground != Ground::Sand) {
        for (int i = 0; i < 900; ++i) {
            float x = rng_.Range(0, W_), y = rng_.Range(0, H_);
            if (n2_.Fbm(x * 0.004f / S_, y * 0.004f / S_ + 40, 3) < 0.55f || !clear(x, y, 0)) continue;
            Dab(img_, x, y, rng_.Range(3, 5) * S_, Lit(Pick(wd_.flowers), 0.95f), 0.9f, 0.4f);
        }
    }
    // The map is always repainted with strokes, whatever the painterly option says, and gets no
    // Glow.
    Painterly();
    Finish();
    out.image = std::move(img_);
    return out;
}

}  // namespace

// The seed depends on the world alone, for example 5051 for world 3, so the same world and size
// give the same map and the same positions.
MapPicture PaintMap(int world, int width, int height) {
    SceneOptions opt;
    opt.world = world;
    opt.seed = uint32_t(5000 + world * 17);
    Painter p(opt, width, height);
    return p.RunMap();
}

// A new painter for each picture means that no random state carries over, so scenes can be painted
// in any order.
Image PaintLandscape(const SceneOptions& opt, int width, int height) {
    Painter p(opt, width, height);
    return p.Run();
}

Image PaintScene(int world, int index, int width, int height) {
    // The world's twenty scenes walk through every composition and the
    // world's time-of-day pattern, offset so that no two scenes share both.
    SceneOptions opt;
    opt.world = world;
    // World 2, index 5 gives 2000 + 185 + 11 = 2196. Indexes up to 27 stay below the next world's
    // first seed, so scenes of different worlds don't share one.
    opt.seed = uint32_t(world * 1000 + index * 37 + 11);
    // A step of 3 and a list of 8 have no common factor, so eight scenes in a row ask for all
    // eight: world 0 begins 0, 3, 6, 1, 4. Run may still exchange the coast.
    opt.composition = (index * 3 + world) % kCompositions;
    const World& w = GetWorld(world);
    opt.timeOfDay = int(w.times[size_t(index % int(w.times.size()))]);
    if (index >= int(w.times.size())) {
        // Second round: shift the pattern so the pairings differ.
        opt.timeOfDay = int(w.times[size_t((index * 7 + 3) % int(w.times.size()))]);
    }
    return PaintLandscape(opt, width, height);
}

}  // namespace art
