#pragma once
// The world chooser's canvas with its panels: the chooser, the download, the
// failed download and the world opened early for coins.

class GameCore;
struct SceneArt;
namespace eng {
class Scene;
}

void BuildWorldScreens(eng::Scene& scene, GameCore& core, const SceneArt& art);
