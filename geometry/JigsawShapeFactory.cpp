#include "geometry/JigsawShapeFactory.h"

using eng::Vec2;

namespace {

// Adds a knobbed side walked against its curve (t from 1 down to 0, the knob
// from its end to its start) or along it.
void AddSide(Boundary& out, const JigsawSide& s, bool reversed, int smoothness, int steps) {
    if (!s.plug) return;
    const float e = static_cast<float>(smoothness + 1);
    const float start = s.plugStart, end = s.plugEnd;
    if (reversed) {
        for (int k = 1; k <= smoothness; ++k) out.push_back(s.side.lerp(1 - static_cast<float>(k) * (1 - end) / e));
        for (int m = steps; m >= 0; --m) out.push_back(s.plug->lerp(static_cast<float>(m) / static_cast<float>(steps)));
        for (int k = 1; k <= smoothness; ++k) out.push_back(s.side.lerp(start - static_cast<float>(k) * start / e));
    } else {
        for (int k = 1; k <= smoothness; ++k) out.push_back(s.side.lerp(static_cast<float>(k) * start / e));
        for (int m = 0; m <= steps; ++m) out.push_back(s.plug->lerp(static_cast<float>(m) / static_cast<float>(steps)));
        for (int k = 1; k <= smoothness; ++k) out.push_back(s.side.lerp(end + static_cast<float>(k) * (1 - end) / e));
    }
}

}  // namespace

// bottomLeft -> bottomRight -> topRight -> topLeft: clockwise with y up,
// since "bottom" is the higher row.
Boundary JigsawShapeFactory::CreateBoundary(int pieceId) {
    const JigsawPiece& p = Grid->Pieces.at(static_cast<size_t>(pieceId));
    Boundary out;
    out.reserve(static_cast<size_t>(4 + 4 * (2 * std::max(SideSmoothness, 0) + PlugSteps + 1)));
    out.push_back(p.bottomLeft.toVector2());
    AddSide(out, *p.bottom, true, SideSmoothness, PlugSteps);
    out.push_back(p.bottomRight.toVector2());
    AddSide(out, *p.right, true, SideSmoothness, PlugSteps);
    out.push_back(p.topRight.toVector2());
    AddSide(out, *p.top, false, SideSmoothness, PlugSteps);
    out.push_back(p.topLeft.toVector2());
    AddSide(out, *p.left, false, SideSmoothness, PlugSteps);
    for (Vec2& v : out) v = {v.x / Grid->ImageWidth, v.y / Grid->ImageHeight};
    return out;
}
