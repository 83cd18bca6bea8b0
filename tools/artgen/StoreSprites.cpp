// The coin store's product picture.

#include "tools/artgen/SpriteKit.h"

namespace art {

void AppendStoreSprites(SpriteList& out) {
    out.emplace_back("coin_stack", Finish([] { Image img(128, 128); PaintShape(img, 8, 8, 120, 120, [](float x, float y) { return SdCircle(x, y, 64, 64, 54); }, {Hex(0xf0f0f0), Hex(0xc0c0c0), Hex(0x606060)}); return img; }()));
}

}  // namespace art
