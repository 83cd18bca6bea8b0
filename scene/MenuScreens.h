#pragma once
// The menu screens other than the title: the adventure map (a world-space
// holder with the map picture and the clickable character, and its canvas),
// the classic mode canvas and the gallery canvas, each wired to its
// controller, plus the backdrop of the classic and gallery grids.

class GameCore;
class GameMapModel;
struct SceneArt;
namespace eng {
class Scene;
}

GameMapModel* BuildMapScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
void BuildClassicScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
void BuildGalleryScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
