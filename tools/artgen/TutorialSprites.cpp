// The tutorial's pointer.

#include "tools/artgen/SpriteKit.h"

namespace art {

void AppendTutorialSprites(SpriteList& out) {
    out.emplace_back("pointer", Finish([] { Image img(128, 128); PaintShape(img, 8, 8, 120, 120, [](float x, float y) { return SdCircle(x, y, 64, 64, 54); }, {Hex(0xf0f0f0), Hex(0xc0c0c0), Hex(0x606060)}); return img; }()));
}

}  // namespace art
