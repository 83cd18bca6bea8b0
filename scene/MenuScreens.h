#pragma once
// The menu screens other than the title and the map (scene/MapScreen.h):
// the classic mode canvas and the gallery canvas, each wired to its
// controller, plus the backdrop of the classic and gallery grids; and the
// world chooser's canvas with its panels (scene/WorldScreens.cpp).

class GameCore;
struct SceneArt;
namespace eng {
class Scene;
}

void BuildClassicScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
void BuildGalleryScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
void BuildWorldScreens(eng::Scene& scene, GameCore& core, const SceneArt& art);
