// The coin store's product picture: a pile of gold coins, three stacks of
// flat coins seen from a little above with a loose coin standing in front.

#include "tools/artgen/SpriteKit.h"

namespace art {

namespace {

// An ellipse's distance field, near enough to the true distance for a rim.
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
}

const Style kCoinFace{Hex(0xffe66a), Hex(0xf0b020), Hex(0x9a5a08), 3, 0.45f, 4};
const Style kCoinEdge{Hex(0xe8a020), Hex(0xb87010), Hex(0x8a4a06), 3, 0.15f, 3};

// One coin lying flat: its edge, then its face with an engraved ring.
void FlatCoin(Image& img, float cx, float cy, float rx, float ry, float thickness) {
    PaintShape(img, cx - rx, cy - ry, cx + rx, cy + ry + thickness, [=](float x, float y) {
        float body = SdRoundBox(x, y, cx, cy + thickness / 2, rx, thickness / 2, 0);
        return std::min(body, SdEllipse(x, y, cx, cy + thickness, rx, ry));
    }, kCoinEdge);
    PaintShape(img, cx - rx, cy - ry, cx + rx, cy + ry, [=](float x, float y) { return SdEllipse(x, y, cx, cy, rx, ry); },
               kCoinFace);
    FillSdf(img, int(cx - rx), int(cy - ry), int(cx + rx), int(cy + ry),
            [=](float x, float y) { return std::fabs(SdEllipse(x, y, cx, cy, rx * 0.72f, ry * 0.72f)) - 1.2f; },
            [](float, float, float) { return Hex(0xc8820e); }, 0.6f);
}

// A stack of `count` coins whose top face is centred at (cx, top).
void Stack(Image& img, float cx, float top, int count) {
    constexpr float rx = 30, ry = 11, step = 9;
    for (int k = count - 1; k >= 0; --k) FlatCoin(img, cx, top + step * static_cast<float>(k), rx, ry, step);
}

// A coin standing up, turned towards the viewer, with a star on its face.
void StandingCoin(Image& img, float cx, float cy, float r) {
    PaintShape(img, cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); },
               {Hex(0xffe66a), Hex(0xf0a418), Hex(0x9a5a08), 4, 0.4f, 7});
    auto star = StarPoints(cx, cy, r * 0.5f, r * 0.21f);
    PaintShape(img, cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return SdPolygon(x, y, star) - 1.5f; },
               {Hex(0xffd040), Hex(0xe89010), Hex(0xb87010), 2, 0.2f, 3});
    Stroke(img, cx - r * 0.4f, cy - r * 0.55f, r * 0.2f, r * 0.08f, -0.6f, Hex(0xffffff), 0.7f, 0.8f);
}

Image CoinStack() {
    Image img(160, 160);
    Stack(img, 46, 62, 6);   // back left, tallest
    Stack(img, 112, 78, 5);  // back right
    Stack(img, 76, 96, 4);   // middle
    StandingCoin(img, 112, 120, 26);
    return Finish(img, 0.3f, 4, 5);
}

}  // namespace

void AppendStoreSprites(SpriteList& out) { out.emplace_back("coin_stack", CoinStack()); }

}  // namespace art
