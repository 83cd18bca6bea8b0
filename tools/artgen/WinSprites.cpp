// The banner of the win moment: a red ribbon with notched tails folded
// behind it, a gold trim and three gold stars over its top edge. The screen
// writes "WELL DONE!" on the band, between the trim's ends.

#include "tools/artgen/SpriteKit.h"

namespace art {
namespace {

constexpr float kW = 1000, kH = 300;
constexpr float kBandCx = kW / 2, kBandCy = 160, kBandHw = 390, kBandHh = 92;

Image WinRibbon() {
    Image img(static_cast<int>(kW), static_cast<int>(kH));
    const Style tail{Hex(0xd04a3a), Hex(0x8a2418), Hex(0x4a0e08), 5, 0.15f, 7};
    const Style band{Hex(0xf26a50), Hex(0xb8302a), Hex(0x5a1410), 6, 0.35f, 11};
    const Style gold{Hex(0xffe070), Hex(0xe0900e), Hex(0x8a5208), 4, 0.45f, 6};
    // The tails hang lower than the band and end in a V notch.
    for (float side : {-1.0f, 1.0f}) {
        auto x = [side](float fromCentre) { return kBandCx + side * fromCentre; };
        const std::vector<Pt> piece = {{x(330), 118}, {x(488), 118}, {x(440), 200}, {x(488), 282}, {x(330), 282}};
        PaintShape(img, std::min(x(330), x(488)) - 6, 112, std::max(x(330), x(488)) + 6, 288,
                   [piece](float px, float py) { return SdPolygon(px, py, piece) - 2; }, tail);
        // Where a tail folds under the band: a dark crease.
        FillPolygon(img, {{x(330), 236}, {x(372), 252}, {x(330), 282}}, [](float, float) { return Hex(0x3a0a06); }, 0.85f, 1.5f);
    }
    PaintShape(img, kBandCx - kBandHw - 4, kBandCy - kBandHh - 4, kBandCx + kBandHw + 4, kBandCy + kBandHh + 4,
               [](float x, float y) { return SdRoundBox(x, y, kBandCx, kBandCy, kBandHw, kBandHh, 26); }, band);
    // The gold trim just inside the band's edge.
    FillSdf(img, 0, 0, int(kW) - 1, int(kH) - 1, [](float x, float y) {
        return std::fabs(SdRoundBox(x, y, kBandCx, kBandCy, kBandHw - 22, kBandHh - 20, 16)) - 3.5f;
    }, [](float, float y, float) { return Mix(Hex(0xfff0a0), Hex(0xd8901a), Clamp01((y - 60) / 200)); });
    // Three stars over the top edge, the middle one largest.
    const struct { float x, y, r; } stars[] = {{kBandCx - 118, 62, 34}, {kBandCx + 118, 62, 34}, {kBandCx, 48, 46}};
    for (const auto& s : stars) {
        const std::vector<Pt> star = StarPoints(s.x, s.y, s.r, s.r * 0.46f);
        PaintShape(img, s.x - s.r - 4, s.y - s.r - 4, s.x + s.r + 4, s.y + s.r + 4,
                   [star](float px, float py) { return SdPolygon(px, py, star) - 2; }, gold);
    }
    return Finish(img, 0.35f, 7, 9);
}

}  // namespace

void AppendWinSprites(SpriteList& out) { out.emplace_back("win_ribbon", WinRibbon()); }

}  // namespace art
