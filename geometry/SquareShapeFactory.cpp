/*
 * Computes outlines in picture space for grids of equal pieces inside a frame. Piece 0 is the
 * frame; for other ids layout::CellOf gives a row and column, from which the centre and half-sizes
 * follow.
 */
#include "geometry/SquareShapeFactory.h"

using eng::Vec2;

namespace {

Boundary Rectangle(float cx, float cy, float a, float b) {
    // Bottom left, top left, top right, bottom right: clockwise with y up.
    return {{cx - a, cy - b}, {cx - a, cy + b}, {cx + a, cy + b}, {cx + a, cy - b}};
}

// The hole rectangle counter-clockwise from its top-right corner, closed.
Boundary RectangleFrame(float hw, float hh) {
    return layout::Frame({{0.5f + hw, 0.5f + hh},
                          {0.5f - hw, 0.5f + hh},
                          {0.5f - hw, 0.5f - hh},
                          {0.5f + hw, 0.5f - hh},
                          {0.5f + hw, 0.5f + hh}});
}

// The extra one is the frame: 4 per side gives 17.
int SquareCount(float c) { return static_cast<int>(c * c) + 1; }

}  // namespace

int FramedGridShapeFactory::GetPieceCount() { return SquareCount(PieceCount); }

Boundary SquareShapeFactory::CreateBoundary(int pieceId) {
    // Must run before the hole height is read, as it may change it.
    SettleHole();
    float hw = holeSizeWidth, hh = holeSizeHeight, c = PieceCount;
    if (pieceId == 0) return RectangleFrame(hw, hh);
    auto [row, col] = layout::CellOf(pieceId, c);
    float a = hw / c, b = hh / c;
    // With half-width 0.45 and 3 per side, a is 0.15, so columns centre at 0.2, 0.5 and 0.8.
    float cx = 2 * a * static_cast<float>(col) + a + (1 - 2 * hw) / 2;
    // Row 0 is the top row, since y falls as the row grows.
    float cy = b + 1 - (1 - 2 * hh) / 2 - 2 * b * static_cast<float>(row + 1);
    return Rectangle(cx, cy, a, b);
}

Boundary DiamondShapeFactory::CreateBoundary(int pieceId) {
    SettleHole();
    float hw = holeSizeWidth, hh = holeSizeHeight, c = PieceCount;
    if (pieceId == 0)
        return layout::Frame({{0.5f + hw, 0.5f}, {0.5f, 0.5f + hh}, {0.5f - hw, 0.5f}, {0.5f, 0.5f - hh}, {0.5f + hw, 0.5f}});
    auto [row, col] = layout::CellOf(pieceId, c);
    float a = hw / c, b = hh / c;
    float fr = static_cast<float>(row), fc = static_cast<float>(col);
    // Row and column both move the centre right, but they pull its height in opposite directions.
    float cx = a * fc + a * fr + a + (0.5f - hw);
    float cy = b * fr + 0.5f - b * fc;
    return {{cx, cy - b}, {cx - a, cy}, {cx, cy + b}, {cx + a, cy}};
}

int DiamondSquareShapeFactory::GetPieceCount() { return SquareCount(PieceCount); }

Boundary DiamondSquareShapeFactory::CreateBoundary(int pieceId) {
    float h = HoleSize, c = PieceCount;
    if (pieceId == 0) return RectangleFrame(h, h);
    auto [row, col] = layout::CellOf(pieceId, c);
    float a = h / c;
    float d = a + (1 - 2 * h) / 2;
    float cx = 2 * a * static_cast<float>(col) + d;
    float cy = 1 - d - 2 * a * static_cast<float>(row);
    return Rectangle(cx, cy, a, a);
}
