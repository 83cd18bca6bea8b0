#include "geometry/HexagonShapeFactory.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;

namespace {
enum Corner { B, LL, UL, T, UR, LR };
}

int HexagonShapeFactory::GetPieceCount() { return static_cast<int>(pieceCount * pieceCount * 2) + 1; }

Boundary HexagonShapeFactory::CreateBoundary(int pieceId) {
    if (forceSquare) heightModifier = 1.45f;
    return pieceId == 0 ? FrameBoundary() : GetPieceVertices(pieceId);
}

Boundary HexagonShapeFactory::GetPieceVertices(int pieceId) const {
    float c = pieceCount, hw = holeSizeWidth, hh = holeSizeHeight;
    auto [row, col] = layout::CellOf(pieceId, c);
    float a = hw / (c + 0.5f);
    // Rows of hexagons (2c + 1 for every c >= 1) measured through the piece count.
    float rows = std::ceil(static_cast<float>(static_cast<int>(c * c * 2) + 1) / c);
    float b = hh / rows * heightModifier;
    float cx = 2 * a * static_cast<float>(col) + (row % 2 == 1 ? a : 0) + a + (1 - 2 * hw) / 2;
    float cy = 1 - (1 - 2 * hh) / 2 - b - 1.5f * b * static_cast<float>(row);
    return {{cx, cy - b}, {cx - a, cy - b / 2}, {cx - a, cy + b / 2}, {cx, cy + b}, {cx + a, cy + b / 2}, {cx + a, cy - b / 2}};
}

// Walks the hexagons' outer edge from piece 1's upper-left corner: along the
// top row, down the right side, back along the bottom row and up the left
// side (odd rows stick out to the right, even rows to the left), then hands
// the hole over counter-clockwise, as the square and diamond frames trace
// theirs. The fill does not care (even-odd), but the frame's side wall faces
// the way its outline turns: a clockwise hole would turn the wall round the
// hexagons inwards, and the renderer would cull it, leaving the background
// visible in the slit between the frame and the pieces' set-back bevel rims.
Boundary HexagonShapeFactory::FrameBoundary() const {
    const float c = pieceCount;
    const int C = static_cast<int>(c);
    const int rows = 2 * C;
    Boundary hole;
    hole.reserve(static_cast<size_t>(18 * C));
    auto add = [&](int id, std::initializer_list<Corner> corners) {
        Boundary v = GetPieceVertices(id);
        for (Corner k : corners) hole.push_back(v[k]);
    };
    for (int k = 0; k < C; ++k) {
        if (k == C - 1) add(k + 1, {UL, T, UR, LR});
        else add(k + 1, {UL, T, UR});
    }
    for (int r = 1; r < rows; ++r) {
        if (r % 2 == 1) add((r + 1) * C, {T, UR, LR, B});
        else add((r + 1) * C, {UR, LR});
    }
    if (c > 1)
        for (int k = 1; k < C; ++k) {
            if (k == C - 1) add(rows * C - k, {LR, B, LL, UL});
            else add(rows * C - k, {LR, B, LL});
        }
    for (int r = rows - 2; r >= 1; --r) {
        if (r % 2 == 1) add(r * C + 1, {LL, UL});
        else add(r * C + 1, {B, LL, UL, T});
    }
    add(1, {B, LL, UL});
    std::reverse(hole.begin(), hole.end());
    return layout::Frame(hole);
}
