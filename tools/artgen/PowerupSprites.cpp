// The powerup buttons' faces: a glossy disc per powerup with its sign on it
// (a lit magnifier for the hint, two arrows chasing round for the swap, a
// 3 x 3 block on a burst for the super swap). The selected face is the same
// disc set in a glowing gold ring, so the active powerup stands out.

#include "tools/artgen/SpriteKit.h"

namespace art {
namespace {

constexpr int kSize = 160;
constexpr float kCx = 80, kCy = 76;  // room below for the shadow
constexpr float kDisc = 56;

float Rad(float degrees) { return degrees * kPi / 180; }

// A band along a circle from angle a0 to a1 (degrees, clockwise on screen)
// ending in an arrowhead, as one outline.
std::vector<Pt> ArcArrow(float r, float halfWidth, float a0, float a1) {
    std::vector<Pt> p;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        float a = Rad(Lerp(a0, a1, float(i) / steps));
        p.push_back({kCx + std::cos(a) * (r + halfWidth), kCy + std::sin(a) * (r + halfWidth)});
    }
    float end = Rad(a1), tip = Rad(a1 + 34);
    p.push_back({kCx + std::cos(end) * (r + halfWidth * 2.4f), kCy + std::sin(end) * (r + halfWidth * 2.4f)});
    p.push_back({kCx + std::cos(tip) * r, kCy + std::sin(tip) * r});
    p.push_back({kCx + std::cos(end) * (r - halfWidth * 2.4f), kCy + std::sin(end) * (r - halfWidth * 2.4f)});
    for (int i = steps; i >= 0; --i) {
        float a = Rad(Lerp(a0, a1, float(i) / steps));
        p.push_back({kCx + std::cos(a) * (r - halfWidth), kCy + std::sin(a) * (r - halfWidth)});
    }
    return p;
}

void PaintDisc(Image& img, const Style& style, bool selected) {
    if (selected) {
        // A warm glow and a gold ring around the disc.
        Dab(img, kCx, kCy, kDisc + 22, Hex(0xfff0a0), 0.75f, 0.8f);
        PaintShape(img, kCx - kDisc - 16, kCy - kDisc - 16, kCx + kDisc + 16, kCy + kDisc + 16,
                   [](float x, float y) { return SdCircle(x, y, kCx, kCy, kDisc + 13); },
                   {Hex(0xfff6b0), Hex(0xf0a418), Hex(0x8a5208), 4, 0.5f, 6});
    }
    Style disc = style;
    if (selected) disc.top = Lighter(disc.top, 0.2f);
    PaintShape(img, kCx - kDisc - 2, kCy - kDisc - 2, kCx + kDisc + 2, kCy + kDisc + 2,
               [](float x, float y) { return SdCircle(x, y, kCx, kCy, kDisc); }, disc);
}

void PaintMagnifier(Image& img) {
    const float lx = kCx - 8, ly = kCy - 8, lr = 24;
    Style gold{Hex(0xfff0a0), Hex(0xe8981a), Hex(0x6a3a08), 3.5f, 0.4f, 5};
    // The handle first, so the rim covers its root.
    PaintShape(img, lx, ly, kCx + 40, kCy + 40,
               [=](float x, float y) { return SdSegment(x, y, lx + lr * 0.8f, ly + lr * 0.8f, kCx + 30, kCy + 30) - 8; },
               {Hex(0xa86a3a), Hex(0x6a3a18), Hex(0x3a1c08), 3.5f, 0.3f, 4});
    // Lit glass: pale light inside the lens, brighter towards its top.
    FillSdf(img, int(lx - lr), int(ly - lr), int(lx + lr), int(ly + lr),
            [=](float x, float y) { return SdCircle(x, y, lx, ly, lr - 4); },
            [=](float, float y, float) { return Mix(Hex(0xf4fbff), Hex(0xa8dcf8), Clamp01((y - ly + lr) / (2 * lr))); },
            0.95f);
    Stroke(img, lx - 8, ly - 9, 9, 3.5f, -0.7f, Hex(0xffffff), 0.9f, 0.6f);
    PaintShape(img, lx - lr - 6, ly - lr - 6, lx + lr + 6, ly + lr + 6,
               [=](float x, float y) { return std::fabs(SdCircle(x, y, lx, ly, lr)) - 5; }, gold);
    // A twinkle where the lens catches the light.
    auto spark = StarPoints(kCx + 30, kCy - 32, 13, 3.5f, 4);
    PaintShape(img, kCx + 14, kCy - 48, kCx + 46, kCy - 16, [&](float x, float y) { return SdPolygon(x, y, spark); },
               {Hex(0xffffff), Hex(0xfff4c0), Hex(0xb08020), 1.5f, 0, 2});
}

void PaintArrows(Image& img) {
    Style white{Hex(0xffffff), Hex(0xdbe8f6), Hex(0x123a6a), 3.5f, 0.25f, 4};
    for (float start : {200.0f, 20.0f}) {
        auto arrow = ArcArrow(29, 6.5f, start, start + 118);
        PaintShape(img, kCx - 52, kCy - 52, kCx + 52, kCy + 52, [&](float x, float y) { return SdPolygon(x, y, arrow); },
                   white);
    }
}

void PaintBlock(Image& img) {
    // A burst behind the block: the area the powerup reveals.
    auto burst = StarPoints(kCx, kCy, kDisc - 6, 24, 12);
    FillPolygon(img, burst, [](float, float) { return Hex(0xffe9a0); }, 0.55f, 1.5f);
    Style tile{Hex(0xfffaf0), Hex(0xf2dcc0), Hex(0x6a240a), 3, 0.3f, 3};
    Style centre{Hex(0xfff07a), Hex(0xf5a516), Hex(0x6a300a), 3, 0.45f, 3};
    const float step = 23, half = 9.5f;
    for (int row = -1; row <= 1; ++row)
        for (int col = -1; col <= 1; ++col) {
            float x = kCx + col * step, y = kCy + row * step;
            PaintShape(img, x - half - 2, y - half - 2, x + half + 2, y + half + 2,
                       [=](float px, float py) { return SdRoundBox(px, py, x, y, half, half, 4); },
                       row == 0 && col == 0 ? centre : tile);
        }
}

Image Face(const Style& disc, void (*sign)(Image&), bool selected) {
    Image img(kSize, kSize);
    PaintDisc(img, disc, selected);
    sign(img);
    return Finish(img, 0.3f, 4, 5);
}

}  // namespace

void AppendPowerupSprites(SpriteList& out) {
    const struct {
        const char* name;
        Style disc;
        void (*sign)(Image&);
    } faces[] = {
        {"powerup_hint", {Hex(0xc9a2f6), Hex(0x7a4ac8), Hex(0x341660), 4.5f, 0.4f, 9}, PaintMagnifier},
        {"powerup_swap", {Hex(0x8ad2ff), Hex(0x2f7fd0), Hex(0x123a6a), 4.5f, 0.4f, 9}, PaintArrows},
        {"powerup_superswap", {Hex(0xffb84e), Hex(0xe0561e), Hex(0x6a240a), 4.5f, 0.4f, 9}, PaintBlock},
    };
    for (const auto& f : faces) {
        out.emplace_back(f.name, Face(f.disc, f.sign, false));
        out.emplace_back(std::string(f.name) + "_selected", Face(f.disc, f.sign, true));
    }
}

}  // namespace art
