#pragma once
// The map's daily features as the player sees them: the play meter's key
// with its percentage under the back button and the daily quest's scroll
// with its countdown under the pause button, and the three chest panels on
// the map canvas (the daily chest, the play meter's, the daily quest's),
// wired to the map's daily side (daily/MapDailyFeatures.h), which the core
// reaches as its modelDaily. The main scene calls BuildDailyScreens once,
// after the map and its panels.

#include <string>
#include <vector>

namespace eng {
class Scene;
}

class GameCore;
class GameMapModel;
struct SceneArt;

// The pictures of the chests' turning rays, relative to the data folder
// (tools/artgen paints as many, kDailyRayFrames).
std::vector<std::string> DailyRayFramePaths();

void BuildDailyScreens(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art);
