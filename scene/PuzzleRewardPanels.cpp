// The pick-a-chest panel and the in-level powerup bank.

#include "scene/PuzzlePanels.h"

void BuildPickPanel(eng::Scene&, PuzzleLogic&, eng::GameObject*, const SceneArt&) {}
void BuildPowerupShop(eng::Scene&, PuzzleLogic&, eng::GameObject*, const SceneArt&) {}
