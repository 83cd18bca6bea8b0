#pragma once
// How a level is laid out, decided from where it stands in the game alone:
// the layout, pieces per row, turns of a piece, a square hole, and the depth
// of the slabs and of a lifted piece. The same scene, mode and size always
// give the same plan; the screen's proportions only stretch the layout later
// (MakeLayout). Nothing here knows the scene graph.

#include <memory>

#include "core/GameSettings.h"

class IShapeFactory;

struct LevelPlan {
    LayoutType layout = LayoutType::Diamond;
    int piecesPerRow = 5;
    int maxRotations = 4;              // turns that bring a piece round once
    bool forceSquare = false;          // a square hole whatever the screen
    float hexagonHeight = 1.39f;       // height of the hexagon layout's cells
    float pieceDepth = 0.2f;           // thickness of a slab
    float selectedZ = -0.5f;           // a selected piece lifts this far
    float selectedParticlesZ = 0.3f;   // its sparkle, in front of its face
    float selectedParticleScale = 1.5f;
    bool firstLevel = false;           // the very first board: its own fixed arrangement
};

// Scene 0 in Swap at Small is the first board; before any level is done it
// has 3 x 3 pieces in a fixed order. Other scenes cycle square, diamond,
// hexagon; Rotate plays square pictures and never hexagons.
LevelPlan PlanLevel(int scene, ModeType mode, GameSize size, int levelsCompleted);

// The layout generator of a plan, for a picture heightRatio times as high as
// it is wide. hideBevel points into the generator: set, later pieces are
// built flat (the reference copies of a matched piece).
struct LevelLayout {
    std::shared_ptr<IShapeFactory> shapes;
    bool* hideBevel = nullptr;
};
LevelLayout MakeLayout(const LevelPlan& plan, float heightRatio);
