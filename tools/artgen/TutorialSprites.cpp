// The tutorial's pointer: a chunky cartoon hand pointing straight up, its
// fingertip at the top middle of the picture (the panel places that point
// on what it points at), with an amber cuff.

#include "tools/artgen/SpriteKit.h"

namespace art {
namespace {

Image Pointer() {
    Image img(192, 192);
    const Style skin{Hex(0xfffbf2), Hex(0xf2d6b0), Hex(0x5a3a1e), 5, 0.35f, 9};
    const Style cuff{Hex(0xffc060), Hex(0xd87a18), Hex(0x6a3410), 5, 0.4f, 6};
    // The cuff first, the hand over it.
    PaintShape(img, 48, 150, 160, 188, [](float x, float y) { return SdRoundBox(x, y, 104, 168, 48, 14, 8); }, cuff);
    // Index finger up from the fist, and the thumb folded across its side.
    auto hand = [](float x, float y) {
        float finger = SdRoundBox(x, y, 96, 58, 21, 48, 21);
        float fist = SdRoundBox(x, y, 106, 124, 50, 36, 26);
        float thumb = SdSegment(x, y, 68, 132, 46, 104) - 15;
        return std::min({finger, fist, thumb});
    };
    PaintShape(img, 20, 6, 164, 164, hand, skin);
    // The folded fingers' creases and the thumb's edge.
    const Col crease = Hex(0xb88a60);
    for (float y : {106.0f, 124.0f, 142.0f})
        FillSdf(img, 110, int(y) - 4, 156, int(y) + 4,
                [=](float px, float py) { return SdSegment(px, py, 122, y, 150, y) - 2.2f; },
                [=](float, float, float) { return crease; });
    FillSdf(img, 60, 96, 100, 150, [](float x, float y) { return SdSegment(x, y, 72, 140, 92, 112) - 2.2f; },
            [=](float, float, float) { return crease; });
    // A nail on the fingertip.
    FillSdf(img, 82, 12, 110, 40, [](float x, float y) { return SdRoundBox(x, y, 96, 26, 10, 11, 9); },
            [](float, float, float) { return Hex(0xffe8e0); }, 0.9f);
    return Finish(img, 0.35f, 5, 6);
}

}  // namespace

void AppendTutorialSprites(SpriteList& out) { out.emplace_back("pointer", Pointer()); }

}  // namespace art
