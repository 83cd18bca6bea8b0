#pragma once
// The hexagonal layout: pointy-topped hexagons, pieceCount per row in
// 2 x pieceCount rows, odd rows shifted right by half a hexagon. The frame's
// hole is the outline of the hexagons themselves; heightModifier stretches
// them vertically and so decides how much of the hole's height they cover.

#include "geometry/IShapeFactory.h"

class HexagonShapeFactory : public IShapeFactory {
public:
    explicit HexagonShapeFactory(int pieceCount) : pieceCount(static_cast<float>(pieceCount)) {}

    int GetPieceCount() override;
    Boundary CreateBoundary(int pieceId) override;
    float GetBevelDistance(int pieceId) override { return layout::BevelDistance(hideBevel, pieceId); }

    // Corners of piece pieceId >= 1: bottom, lower-left, upper-left, top,
    // upper-right, lower-right.
    Boundary GetPieceVertices(int pieceId) const;

    float pieceCount;  // hexagons per row
    float holeSizeWidth = 0.45f;
    float holeSizeHeight = 0.45f;
    bool hideBevel = false;
    float heightModifier = 1.39f;
    bool forceSquare = false;  // heightModifier becomes 1.45
    float heightRatio = 0;     // kept for the caller; the hexagons do not use it

private:
    Boundary FrameBoundary() const;
};
