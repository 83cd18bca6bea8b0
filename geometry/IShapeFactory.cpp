/*
 * Holds the piece numbering, bevel rule and frame contour the grid layouts share.
 */
#include "geometry/IShapeFactory.h"

#include <cmath>

namespace layout {

Cell CellOf(int pieceId, float piecesPerRow) {
    int i = pieceId - 1;
    // With 4 pieces per row, piece 6 has i = 5 and lands in row 1, column 1.
    return {static_cast<int>(std::floor(static_cast<float>(i) / piecesPerRow)), i % static_cast<int>(piecesPerRow)};
}

float BevelDistance(bool hideBevel, int pieceId) {
    if (hideBevel || pieceId <= 0) return 0;
    return 0.02f;
}

Boundary Frame(const Boundary& hole) {
    Boundary b{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    b.reserve(hole.size() + 5);
    b.insert(b.end(), hole.begin(), hole.end());
    b.push_back({1, 0});
    return b;
}

}  // namespace layout
