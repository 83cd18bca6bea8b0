#pragma once
// The puzzle screen's objects: the perspective puzzle camera, the world
// holder with the pieces' parent and the effect templates, and on the game
// canvas the Play button, the score label, the pause button, the
// congratulation banner, the Continue panel, the developer panel, the win
// panel and the pause panel, all wired to one PuzzleLogic. The main scene
// calls BuildPuzzleScreen once.

namespace eng {
class Camera;
class GameObject;
class Scene;
}  // namespace eng

class GameCore;
class PuzzleLogic;
struct SceneArt;

struct PuzzleScreenParts {
    eng::Camera* camera = nullptr;         // renders the puzzle; disabled until a level starts
    eng::GameObject* gameHolder = nullptr;  // world-space root, active only while a level is up
    eng::GameObject* gameCanvas = nullptr;  // the puzzle's canvas (with a fader)
};

// Builds the screen into `parts` (whatever is null there is created) and
// returns its controller; also routes taps on pieces from the touch handler.
// Buttons take their faces from `art` ("ui/button_green.png", "ui/button_grey.png").
PuzzleLogic* BuildPuzzleScreen(eng::Scene& scene, GameCore& core, PuzzleScreenParts& parts, const SceneArt& art);
