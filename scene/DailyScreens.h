#pragma once
// The map's daily features as the player sees them: the play meter's key
// with its percentage under the back button and the daily quest's scroll
// with its countdown under the pause button, and the three chest panels on
// the map canvas (the daily chest, the play meter's, the daily quest's),
// wired to the map's daily side (daily/MapDailyFeatures.h), which the core
// reaches as its modelDaily. The main scene builds the buttons with the
// map's other buttons and the panels after every button, so that a panel
// always covers the map's buttons.

#include <string>
#include <vector>

namespace eng {
class Scene;
}

class GameCore;
class GameMapModel;
class MapDailyFeatures;
struct SceneArt;

// The pictures of the chests' turning rays, relative to the data folder
// (tools/artgen paints as many, kDailyRayFrames).
std::vector<std::string> DailyRayFramePaths();

// The map's daily side and its two buttons.
MapDailyFeatures& BuildDailyButtons(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art);
// The three chest panels.
void BuildDailyPanels(eng::Scene& scene, GameCore& core, MapDailyFeatures& daily, const SceneArt& art);
