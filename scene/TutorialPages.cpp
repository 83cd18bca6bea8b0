// The tutorial and help panel with its pages.

#include "scene/PuzzlePanels.h"

void BuildTutorialPanel(eng::Scene&, PuzzleLogic&, eng::GameObject*, const SceneArt&) {}
