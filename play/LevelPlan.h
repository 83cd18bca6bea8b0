#pragma once
// How a level is laid out, decided from where it stands in the game alone:
// the layout, pieces per row, turns of a piece, a square hole, and the depth
// of the slabs and of a lifted piece. The same scene, mode and size (and
// layout, when classic mode chooses one) always give the same plan; the
// screen's proportions only stretch the layout later (MakeLayout), and set
// the jigsaw's rows. Nothing here knows the scene graph.

#include <cstdint>
#include <memory>
#include <optional>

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
    uint32_t jigsawSeed = 12;          // the jigsaw's cut (one seed, one puzzle)
};

// Scene 0 in Swap at Small is the first board; before any level is done it
// has 3 x 3 pieces in a fixed order. Other scenes cycle square, diamond,
// hexagon; Rotate plays square pictures and never hexagons. A layout given
// (classic mode's choice) replaces the scene's own, the first board's
// included; Rotate still turns a hexagon into a diamond. The jigsaw has
// piecesPerRow columns, as many as the square has.
LevelPlan PlanLevel(int scene, ModeType mode, GameSize size, int levelsCompleted,
                    std::optional<LayoutType> layout = std::nullopt);

// The layout generator of a plan, for a picture heightRatio times as high as
// it is wide. hideBevel points into the generator: set, later pieces are
// built flat (the reference copies of a matched piece). The jigsaw has no
// frame: its cells are pieces 1 to N, as the board counts them (firstPiece
// 1, no piece 0), in as many rows as make its cells about square.
struct LevelLayout {
    std::shared_ptr<IShapeFactory> shapes;
    bool* hideBevel = nullptr;
    int firstPiece = 0;
};
LevelLayout MakeLayout(const LevelPlan& plan, float heightRatio);
