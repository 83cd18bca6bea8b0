#pragma once
// The parts of the puzzle screen that BuildPuzzleScreen adds on the game
// canvas, each in its own file and wired to the one PuzzleLogic: the
// powerup buttons with their status strip and the hint's veil
// (PuzzlePowerupBar.cpp), the pick-a-chest panel and the powerup bank
// (PuzzleRewardPanels.cpp), and the tutorial and help panel
// (TutorialPages.cpp). Called in drawing order, bottom first.

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

class PuzzleLogic;
struct SceneArt;

void BuildPowerupBar(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art);
void BuildPickPanel(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art);
void BuildPowerupShop(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art);
void BuildTutorialPanel(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art);
