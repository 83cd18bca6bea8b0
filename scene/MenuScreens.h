#pragma once
// The menu screens other than the title, the map (scene/MapScreen.h) and
// classic mode (scene/ClassicScreen.h): the gallery canvas, wired to its
// controller; and the world chooser's canvas with its panels
// (scene/WorldScreens.cpp).

class GameCore;
struct SceneArt;
namespace eng {
class Scene;
}

void BuildGalleryScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
void BuildWorldScreens(eng::Scene& scene, GameCore& core, const SceneArt& art);
