#pragma once
// The tutorial and help panel over the puzzle.

#include "core/BasicCanvasFader.h"

class PuzzleLogic;

class PuzzleTutorialPanel : public BasicCanvasFader {
public:
    PuzzleLogic* model = nullptr;
    int currentPanel = 0;
};
