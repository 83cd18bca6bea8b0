// Chest prizes and the powerup bank.

#include "tools/artgen/SpriteKit.h"

namespace art {

void AppendRewardSprites(SpriteList& out) {
    out.emplace_back("piggy_bank", Finish([] { Image img(128, 128); PaintShape(img, 8, 8, 120, 120, [](float x, float y) { return SdCircle(x, y, 64, 64, 54); }, {Hex(0xf0f0f0), Hex(0xc0c0c0), Hex(0x606060)}); return img; }()));
    out.emplace_back("letter_tile", Finish([] { Image img(128, 128); PaintShape(img, 8, 8, 120, 120, [](float x, float y) { return SdCircle(x, y, 64, 64, 54); }, {Hex(0xf0f0f0), Hex(0xc0c0c0), Hex(0x606060)}); return img; }()));
}

}  // namespace art
