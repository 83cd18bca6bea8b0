#pragma once
// Classic mode's screen: the canvas with its header (back and switch-world
// buttons, pause, the world's title, the coin counter with its way to the
// store, each step's heading), its footer (gallery, like), the mode and
// size cards, the debug panel and the screen's panels (level detail, pause,
// message, review request); in the world, the scene grid's holder with its
// cell template, the backing of the header and footer that the grid scrolls
// under, the coin icon with its burst, and the backdrop of the classic and
// gallery grids. All of it wired to ClassicModeModel and the core.

class GameCore;
struct SceneArt;
namespace eng {
class Scene;
}

void BuildClassicScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
