// Chest prizes and the powerup bank: the piggy bank the bank's balance sits
// beside, and the wooden letter tile a chest gives for the guess-the-word
// puzzle.

#include "tools/artgen/SpriteKit.h"

namespace art {
namespace {

// An ellipse's distance, close enough near its edge for the bevel and outline.
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
}

// A pink piggy bank seen from the side, facing right, with a coin going
// into the slot on its back.
Image PiggyBank() {
    Image img(256, 256);
    const Style pink{Hex(0xffc8d8), Hex(0xf088a8), Hex(0x8a2e50), 5, 0.4f, 10};
    const Style shade{Hex(0xe07898), Hex(0xc85a80), Hex(0x8a2e50), 5, 0.15f, 6};
    // The far legs first, in shadow, then the body over them.
    for (float lx : {84.0f, 160.0f})
        PaintShape(img, lx - 18, 176, lx + 18, 236, [=](float x, float y) { return SdRoundBox(x, y, lx, 208, 14, 24, 8); }, shade);
    // The curly tail on the left.
    PaintShape(img, 6, 110, 52, 156, [](float x, float y) { return std::fabs(SdCircle(x, y, 30, 132, 12)) - 4.5f; }, pink);
    // The far ear peeks over the head.
    const std::vector<Pt> farEar = {{160, 88}, {170, 46}, {194, 84}};
    PaintShape(img, 150, 36, 204, 96, [&](float x, float y) { return SdPolygon(x, y, farEar) - 4; }, shade);
    PaintShape(img, 24, 56, 220, 222, [](float x, float y) { return SdEllipse(x, y, 122, 140, 94, 74); }, pink);
    // The near legs and the snout over the body.
    for (float lx : {100.0f, 178.0f})
        PaintShape(img, lx - 18, 186, lx + 18, 246, [=](float x, float y) { return SdRoundBox(x, y, lx, 218, 15, 22, 8); }, pink);
    PaintShape(img, 186, 112, 246, 184, [](float x, float y) { return SdEllipse(x, y, 216, 148, 24, 30); },
               {Hex(0xffd4e0), Hex(0xf49ab6), Hex(0x8a2e50), 4, 0.35f, 6});
    for (float ny : {138.0f, 160.0f})
        FillSdf(img, 204, int(ny) - 8, 230, int(ny) + 8, [=](float x, float y) { return SdEllipse(x, y, 218, ny, 5, 7); },
                [](float, float, float) { return Hex(0x8a2e50); });
    const std::vector<Pt> ear = {{136, 84}, {144, 40}, {172, 80}};
    PaintShape(img, 126, 30, 182, 94, [&](float x, float y) { return SdPolygon(x, y, ear) - 4; }, pink);
    FillPolygon(img, {{145, 78}, {148, 56}, {162, 76}}, [](float, float) { return Hex(0xe06a8e); }, 0.8f, 2);
    // The eye with its glint, and a blush on the cheek.
    FillSdf(img, 168, 102, 192, 126, [](float x, float y) { return SdCircle(x, y, 180, 114, 8); },
            [](float, float, float) { return Hex(0x2a1418); });
    Dab(img, 177, 110, 3, Hex(0xffffff), 1, 0.3f);
    Dab(img, 176, 150, 14, Hex(0xff7a9a), 0.35f, 1);
    // The slot on the back and the gold coin half-way in.
    PaintShape(img, 86, 22, 138, 74, [](float x, float y) { return std::max(SdCircle(x, y, 112, 46, 22), y - 70); },
               {Hex(0xffe66a), Hex(0xf0a418), Hex(0x9a5a08), 4, 0.4f, 6});
    FillSdf(img, 84, 64, 140, 80, [](float x, float y) { return SdRoundBox(x, y, 112, 72, 26, 5, 4); },
            [](float, float, float) { return Hex(0x6a1a34); });
    // A shine along the top of the back.
    Stroke(img, 80, 92, 34, 8, -0.35f, Hex(0xffffff), 0.45f, 0.9f);
    return Finish(img, 0.3f, 6, 8);
}

// A wooden tile with a letter burnt into it, as in a word game.
Image LetterTile() {
    Image img(256, 256);
    auto tile = [](float x, float y) { return SdRoundBox(x, y, 128, 124, 102, 102, 26); };
    PaintShape(img, 20, 16, 236, 232, tile, {Hex(0xf6dcaa), Hex(0xdcaa66), Hex(0x7a4a1a), 5, 0.35f, 12});
    // Grain: long faint wavy lines across the wood.
    Noise grain(41);
    for (int k = 0; k < 9; ++k) {
        float y0 = 42 + k * 20.0f;
        FillSdf(img, 30, int(y0) - 8, 226, int(y0) + 8, [&, y0](float x, float y) {
            float wave = y0 + (grain.Value1(x * 0.02f + k) - 0.5f) * 10;
            return std::max(std::fabs(y - wave) - 0.9f, tile(x, y) + 12);
        }, [](float, float, float) { return Hex(0xb8843e); }, 0.35f);
    }
    // The letter A, dark and slightly sunken.
    auto letter = [](float x, float y) {
        float left = SdSegment(x, y, 128, 58, 82, 182);
        float right = SdSegment(x, y, 128, 58, 174, 182);
        float bar = SdSegment(x, y, 102, 138, 154, 138);
        return std::min({left, right, bar}) - 13;
    };
    PaintShape(img, 60, 40, 196, 200, letter, {Hex(0x6a3a16), Hex(0x48240a), Hex(0x34180a), 2.5f, 0.1f, 4});
    // Its score in the corner.
    PaintShape(img, 184, 176, 214, 214, [](float x, float y) {
        return std::min(SdSegment(x, y, 200, 184, 200, 206), SdSegment(x, y, 200, 184, 193, 190)) - 3.5f;
    }, {Hex(0x6a3a16), Hex(0x48240a), Hex(0x34180a), 1.5f, 0, 2});
    return Finish(img, 0.3f, 6, 8);
}

}  // namespace

void AppendRewardSprites(SpriteList& out) {
    out.emplace_back("piggy_bank", PiggyBank());
    out.emplace_back("letter_tile", LetterTile());
}

}  // namespace art
