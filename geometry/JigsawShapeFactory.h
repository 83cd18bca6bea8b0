#pragma once
// Jigsaw outlines for the mesh builder: every grid cell is a piece (no
// frame), traced clockwise in picture space with sideSmoothness samples of
// the side curve on each side of a knob and plugSteps segments along it.

#include <memory>

#include "geometry/IShapeFactory.h"
#include "geometry/Jigsaw.h"

class JigsawShapeFactory : public IShapeFactory {
public:
    JigsawShapeFactory(std::shared_ptr<const JigsawGrid> grid, int sideSmoothness, int plugSteps)
        : Grid(std::move(grid)), SideSmoothness(sideSmoothness), PlugSteps(plugSteps) {}

    int GetPieceCount() override { return static_cast<int>(Grid->Pieces.size()); }
    Boundary CreateBoundary(int pieceId) override;
    float GetBevelDistance(int pieceId) override { return 0.005f; }

    std::shared_ptr<const JigsawGrid> Grid;
    int SideSmoothness;
    int PlugSteps;
};
