// The prize spinner and the guess-the-word chest: the wheel of twelve
// segments with the picture of each one's prize, the still frame and hub
// around it, the picture of every powerup at once, and the rays that turn
// behind the guess-the-word chest.
//
// The wheel's segments follow the game's own prize table: the segment that
// pays at wheel angle R (the wheel turned R degrees counter-clockwise) is
// painted where it comes under a pointer at the top, at 90 - R degrees.

#include <cmath>
#include <stdexcept>

#include "daily/PrizeSpinner.h"
#include "tools/artgen/SpriteKit.h"

namespace art {
namespace {

constexpr int kWheelSize = 512;
constexpr float kWheelCentre = kWheelSize / 2.0f;
constexpr float kDiskRadius = 228;

const Image& Named(const SpriteList& out, const std::string& name) {
    for (const auto& [n, image] : out)
        if (n == name) return image;
    throw std::runtime_error("artgen: the spinner needs the sprite " + name);
}

// Over-blends `src`, scaled to `size` pixels across its longer side, centred
// at (cx, cy) and turned by `angle` radians (counter-clockwise as seen).
void Place(Image& dst, const Image& src, float cx, float cy, float size, float angle) {
    const float k = std::max(src.w(), src.h()) / size;
    const float c = std::cos(angle), s = std::sin(angle);
    const int reach = int(size * 0.75f) + 2;
    for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
        for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
            // Image rows run down, so a counter-clockwise turn on screen is a clockwise one here.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float u = (c * dx - s * dy) * k + src.w() * 0.5f, v = (s * dx + c * dy) * k + src.h() * 0.5f;
            if (u < 0 || v < 0 || u >= src.w() - 1 || v >= src.h() - 1) continue;
            const int u0 = int(u), v0 = int(v);
            const float fu = u - u0, fv = v - v0;
            float a = 0;
            Col col;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const Rgba& p = src.At(u0 + i, v0 + j);
                    const float w = (i ? fu : 1 - fu) * (j ? fv : 1 - fv) * p.a;
                    a += w;
                    col = col + Col{p.r, p.g, p.b} * w;
                }
            if (a > 1e-4f) dst.Blend(x, y, col * (1 / a), a);
        }
}

struct SegmentLook {
    Col colour;
    std::string picture;  // "" for the segment with no prize
    int copies;           // coins show their multiple as that many coins
};

SegmentLook LookOf(const SpinnerPrize& prize) {
    switch (prize.kind) {
        case SpinnerPrizeKind::Coins: return {prize.amount % 2 ? Hex(0xffc83a) : Hex(0xff8a3a), "coin", prize.amount};
        case SpinnerPrizeKind::Letter: return {Hex(0x4aa8f0), "letter_tile", 1};
        case SpinnerPrizeKind::Swaps: return {Hex(0x5ac85a), "powerup_swap", 1};
        case SpinnerPrizeKind::SuperSwap: return {Hex(0xb070e8), "powerup_superswap", 1};
        case SpinnerPrizeKind::AllPowerups: return {Hex(0xf25a7a), "powerup_all", 1};
        case SpinnerPrizeKind::None: break;
    }
    return {Hex(0x9aa0ac), "", 0};
}

// The wheel angle whose prize lies at painted angle `phi` (degrees, screen-up).
int WheelAngleAt(float phi) {
    float r = std::fmod(90.0f - phi, 360.0f);
    if (r < 0) r += 360;
    return std::min(359, int(std::floor(r)));
}

const SpinnerSegment* SegmentAt(int wheelAngle) {
    for (const SpinnerSegment& s : kSpinnerSegments)
        if (wheelAngle >= s.from && wheelAngle <= s.to) return &s;
    return nullptr;
}

Image Wheel(const SpriteList& out) {
    Image img(kWheelSize, kWheelSize);
    const float c = kWheelCentre;
    // The segments, lighter towards the rim, with white seams between them.
    FillSdf(img, 0, 0, kWheelSize - 1, kWheelSize - 1, [=](float x, float y) { return SdCircle(x, y, c, c, kDiskRadius); },
            [=](float x, float y, float d) {
                const float phi = std::atan2(c - y, x - c) * 180 / kPi;
                const int a = WheelAngleAt(phi);
                const SpinnerSegment* s = SegmentAt(a);
                const Col base = LookOf(s ? s->prize : SpinnerPrize{}).colour;
                const float r = std::hypot(x - c, y - c) / kDiskRadius;
                Col col = Mix(base * 0.82f, Lighter(base, 0.2f), r);
                // Distance in pixels along the rim to the nearest seam.
                const float exact = std::fmod(90.0f - phi + 720.0f, 360.0f);
                const int from = s ? s->from : kSpinnerEmptyFrom;
                const int to = s ? s->to + 1 : 9 + 360;
                float into = exact - from;
                if (into < 0) into += 360;
                float span = float(to - from);
                const float seam = std::min(into, span - into) * kPi / 180 * r * kDiskRadius;
                if (seam < 2.5f) col = Mix(Hex(0xfff8e8), col, seam / 2.5f);
                if (d > -5) col = col * 0.75f;
                return col;
            });
    // Each segment's prize, upright towards the rim; coins show their multiple.
    auto segment = [&](int from, int to, const SpinnerPrize& prize) {
        const SegmentLook look = LookOf(prize);
        if (look.picture.empty()) {
            // No prize: a small dark cross.
            const float mid = (90.0f - (from + to) * 0.5f) * kPi / 180;
            const float x = c + std::cos(mid) * 150, y = c - std::sin(mid) * 150;
            FillSdf(img, int(x) - 30, int(y) - 30, int(x) + 30, int(y) + 30, [=](float px, float py) {
                return std::min(SdSegment(px, py, x - 16, y - 16, x + 16, y + 16), SdSegment(px, py, x - 16, y + 16, x + 16, y - 16)) - 6;
            }, [](float, float, float) { return Hex(0x5a5e68); });
            return;
        }
        const Image& picture = Named(out, look.picture);
        const float mid = 90.0f - (from + to) * 0.5f;
        const float rad = mid * kPi / 180;
        // The picture's top points out of the wheel.
        const float turn = (mid - 90) * kPi / 180;
        if (look.copies <= 1) {
            const float size = prize.kind == SpinnerPrizeKind::AllPowerups ? 112 : 86;
            Place(img, picture, c + std::cos(rad) * 150, c - std::sin(rad) * 150, size, turn);
            return;
        }
        // Coins in a row across the segment, further out the more there are.
        for (int k = 0; k < look.copies; ++k) {
            const float across = (k - (look.copies - 1) * 0.5f) * 9.5f;  // degrees
            const float radius = look.copies > 2 && k % 2 ? 128 : 164;
            const float a = (mid + across) * kPi / 180;
            Place(img, picture, c + std::cos(a) * radius, c - std::sin(a) * radius, 50, turn);
        }
    };
    for (const SpinnerSegment& s : kSpinnerSegments) segment(s.from, s.to + 1, s.prize);
    segment(kSpinnerEmptyFrom, 360 + 9, {});
    // A peg at every seam.
    auto peg = [&](int wheelAngle) {
        const float a = (90.0f - wheelAngle) * kPi / 180;
        const float x = c + std::cos(a) * 212, y = c - std::sin(a) * 212;
        PaintShape(img, x - 10, y - 10, x + 10, y + 10, [=](float px, float py) { return SdCircle(px, py, x, y, 7); },
                   {Hex(0xffffff), Hex(0xfff0b0), Hex(0xc8901a), 2, 0.5f, 3});
    };
    for (const SpinnerSegment& s : kSpinnerSegments) peg(s.from);
    peg(kSpinnerEmptyFrom);
    return img;
}

// The still ring around the wheel and the hub over its middle.
Image Frame() {
    Image img(kWheelSize, kWheelSize);
    const float c = kWheelCentre;
    PaintShape(img, 0, 0, kWheelSize, kWheelSize,
               [=](float x, float y) { return std::max(SdCircle(x, y, c, c, 250), -SdCircle(x, y, c, c, kDiskRadius - 6)); },
               {Hex(0xffe070), Hex(0xe0900e), Hex(0x7a4a08), 5, 0.3f, 8});
    for (int i = 0; i < 24; ++i) {
        const float a = i * kPi / 12 + kPi / 24;
        const float x = c + std::cos(a) * 238, y = c + std::sin(a) * 238;
        PaintShape(img, x - 8, y - 8, x + 8, y + 8, [=](float px, float py) { return SdCircle(px, py, x, y, 5); },
                   {Hex(0xfff4c0), Hex(0xd89018), Hex(0x7a4a08), 1.5f, 0.5f, 2});
    }
    PaintShape(img, c - 48, c - 48, c + 48, c + 48, [=](float x, float y) { return SdCircle(x, y, c, c, 42); },
               {Hex(0xfff4c0), Hex(0xe8a820), Hex(0x7a4a08), 4, 0.5f, 8});
    Dab(img, c - 12, c - 14, 10, Hex(0xffffff), 0.6f, 0.8f);
    return Finish(img, 0.3f, 6, 8);
}

// Every powerup at once: the hint and the swap behind, the super swap in front.
Image AllPowerups(const SpriteList& out) {
    Image img(256, 256);
    Place(img, Named(out, "powerup_hint"), 72, 86, 136, 0.25f);
    Place(img, Named(out, "powerup_swap"), 184, 86, 136, -0.25f);
    Place(img, Named(out, "powerup_superswap"), 128, 170, 160, 0);
    return img;
}

// Soft sun rays in warm light, fading towards their ends.
Image Rays() {
    Image img(384, 384, {1, 1, 1, 0});
    const float c = 192;
    constexpr int kRays = 12;
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::hypot(dx, dy) / c;
            if (r >= 1) continue;
            const float a = std::atan2(dy, dx) * kRays / (2 * kPi);
            const float within = std::fabs(a - std::round(a));  // 0 on a ray's axis, 0.5 between rays
            const float ray = Smooth(0.32f, 0.18f, within);
            const float alpha = ray * (1 - Smooth(0.35f, 1.0f, r)) * 0.8f + (1 - Smooth(0.0f, 0.45f, r)) * 0.35f;
            img.Blend(x, y, Mix(Hex(0xffe070), Hex(0xff9a20), r), std::min(1.0f, alpha * 1.1f));
        }
    return img;
}

}  // namespace

void AppendSpinnerSprites(SpriteList& out) {
    out.emplace_back("powerup_all", AllPowerups(out));
    out.emplace_back("spinner_wheel", Wheel(out));
    out.emplace_back("spinner_frame", Frame());
    out.emplace_back("rays", Rays());
}

}  // namespace art
