#pragma once
// Layout generators cut a picture into piece outlines. They work in picture
// space: the unit square, x to the right, y up, (0, 0) the picture's
// bottom-left corner. A boundary is a closed polygon (the last point joins
// the first, which is not repeated); piece boundaries run clockwise. In the
// framed layouts piece 0 is the frame: one contour round the unit square that
// jumps in to trace the hole and back out, filled by the even-odd rule.
//
// Generators only answer this interface; meshes, bevels and piece objects are
// built once for all of them (MeshFactory, PieceFactory).

#include <vector>

#include "engine/Math.h"

using Boundary = std::vector<eng::Vec2>;

class IShapeFactory {
public:
    virtual ~IShapeFactory() = default;
    // Pieces including the frame.
    virtual int GetPieceCount() = 0;
    // A new outline for that piece. Not const: a generator may settle a
    // derived setting (forceSquare) on every call.
    virtual Boundary CreateBoundary(int pieceId) = 0;
    // Bevel width in world units; 0 for no bevel.
    virtual float GetBevelDistance(int pieceId) = 0;
};

// Pieces shared by the grid generators.
namespace layout {

// Piece ids run row by row from the top, left to right: id p >= 1 sits at
// row floor((p - 1) / c), column (p - 1) mod trunc(c).
struct Cell {
    int row;
    int col;
};
Cell CellOf(int pieceId, float piecesPerRow);

// 0 for the frame (and for everything when the bevel is hidden), else 0.02.
float BevelDistance(bool hideBevel, int pieceId);

// The frame contour: the unit square's corners (0,0), (0,1), (1,1), (1,0),
// the hole outline as given, then (1,0) again.
Boundary Frame(const Boundary& hole);

}  // namespace layout
