#pragma once
// The coin store's canvas over every screen: the store panel with its five
// products and its video, and the purchase result panel, wired to the core.

namespace eng {
class Scene;
}

class GameCore;
struct SceneArt;

void BuildShopScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
