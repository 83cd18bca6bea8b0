#pragma once
// The square and diamond layouts: a frame round a rectangular (or rhombic)
// hole of half-size holeSizeWidth x holeSizeHeight, filled by c x c equal
// pieces. Both share their settings and counting in FramedGridShapeFactory.

#include "geometry/IShapeFactory.h"

class FramedGridShapeFactory : public IShapeFactory {
public:
    explicit FramedGridShapeFactory(int pieceCount) : PieceCount(static_cast<float>(pieceCount)) {}

    int GetPieceCount() override;
    float GetBevelDistance(int pieceId) override { return layout::BevelDistance(hideBevel, pieceId); }

    float PieceCount;              // pieces along one side of the hole
    float holeSizeWidth = 0.45f;   // half the hole's width
    float holeSizeHeight = 0.45f;  // half the hole's height
    bool hideBevel = false;
    bool forceSquare = false;      // make the hole square in world units
    float heightRatio = 0;         // picture height / width in world units (forceSquare)

protected:
    // With forceSquare the hole height follows from its width and the
    // picture's proportions; settled before every outline.
    void SettleHole() {
        if (forceSquare) holeSizeHeight = holeSizeWidth / heightRatio;
    }
};

class SquareShapeFactory : public FramedGridShapeFactory {
public:
    using FramedGridShapeFactory::FramedGridShapeFactory;
    Boundary CreateBoundary(int pieceId) override;
};

// Rhombic hole with half-diagonals holeSizeWidth (across) and holeSizeHeight
// (up); piece 1 sits in its left corner, columns run down-right along the
// lower-left edge and rows up-right.
class DiamondShapeFactory : public FramedGridShapeFactory {
public:
    using FramedGridShapeFactory::FramedGridShapeFactory;
    Boundary CreateBoundary(int pieceId) override;
};

// Square pieces in a square hole of half-size HoleSize (a test layout; the
// level set-up does not choose it).
class DiamondSquareShapeFactory : public IShapeFactory {
public:
    explicit DiamondSquareShapeFactory(int pieceCount) : PieceCount(static_cast<float>(pieceCount)) {}

    int GetPieceCount() override;
    Boundary CreateBoundary(int pieceId) override;
    float GetBevelDistance(int pieceId) override { return layout::BevelDistance(hideBevel, pieceId); }

    float PieceCount;
    float HoleSize = 0.45f;
    bool hideBevel = false;
};
