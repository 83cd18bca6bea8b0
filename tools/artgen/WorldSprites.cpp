// The world chooser's tabs: a rounded plank with a faint inner rule, warm
// amber for a world that is open and a cool slate grey for one still closed.
// Both are 11 : 3, the shape of a tab on the chooser, so neither stretches.

#include "tools/artgen/SpriteKit.h"

namespace art {
namespace {

Image WorldTab(bool open) {
    Image img(660, 180);
    auto plank = [](float x, float y) { return SdRoundBox(x, y, 330, 86, 314, 72, 40); };
    const Style face = open ? Style{Hex(0xfff3cf), Hex(0xf3c470), Hex(0xa8672a), 6, 0.35f, 10}
                            : Style{Hex(0xe8eaf0), Hex(0xb0b6c6), Hex(0x6a7088), 6, 0.25f, 10};
    PaintShape(img, 14, 12, 646, 160, plank, face);
    const Col rule = open ? Hex(0xd89a48) : Hex(0x8e94a8);
    FillSdf(img, 26, 22, 634, 150, [](float x, float y) { return std::fabs(SdRoundBox(x, y, 330, 86, 296, 56, 28)) - 1.5f; },
            [rule](float, float, float) { return rule; }, 0.7f);
    return Finish(img, 0.3f, 6, 8);
}

}  // namespace

void AppendWorldSprites(SpriteList& out) {
    out.emplace_back("world_tab", WorldTab(true));
    out.emplace_back("world_tab_disabled", WorldTab(false));
}

}  // namespace art
