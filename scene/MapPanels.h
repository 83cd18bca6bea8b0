#pragma once
// The map's panels on the map canvas: the level detail, the pause panel,
// the message panel and the review request, wired to the map. The main
// scene calls BuildMapPanels once, after the map screen.

namespace eng {
class Scene;
}

class GameCore;
class GameMapModel;
struct SceneArt;

void BuildMapPanels(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art);
