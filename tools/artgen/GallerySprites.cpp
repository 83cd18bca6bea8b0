// The gallery's grid button icon: four little framed pictures, two by two,
// each a sky over a green hill, in the cream of the interface's labels.

#include "tools/artgen/SpriteKit.h"

namespace art {

namespace {

const Style kTileFrame{Hex(0xfff6e0), Hex(0xf0dcb4), Hex(0x5a3a1e), 5, 0.35f, 5};

Image GridIcon() {
    Image img(128, 128);
    constexpr float kHalf = 24, kRound = 7;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const float cx = 36 + 56 * float(col), cy = 36 + 56 * float(row);
            PaintShape(img, cx - kHalf, cy - kHalf, cx + kHalf, cy + kHalf,
                       [=](float x, float y) { return SdRoundBox(x, y, cx, cy, kHalf, kHalf, kRound); }, kTileFrame);
            // The little picture inside the frame: sky above, a hill below.
            FillSdf(img, int(cx - kHalf), int(cy - kHalf), int(cx + kHalf), int(cy + kHalf),
                    [=](float x, float y) { return SdRoundBox(x, y, cx, cy, kHalf - 9, kHalf - 9, 3); },
                    [=](float x, float y, float) {
                        const float hill = cy + 4 - 6 * std::cos((x - cx) / 9);
                        return y > hill ? Hex(0x6cc24a) : Mix(Hex(0x9fd8f5), Hex(0x4aa8e8), Clamp01((cy - y) / 14));
                    });
        }
    return Finish(img, 0.3f, 3, 4);
}

}  // namespace

void AppendGallerySprites(SpriteList& out) { out.emplace_back("gallery_grid", GridIcon()); }

}  // namespace art
