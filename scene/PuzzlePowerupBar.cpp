// The powerup buttons, their status strip and the hint's veil.

#include "scene/PuzzlePanels.h"

void BuildPowerupBar(eng::Scene&, PuzzleLogic&, eng::GameObject*, const SceneArt&) {}
