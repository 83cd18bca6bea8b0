#include "scene/MapPanels.h"

void BuildMapPanels(eng::Scene&, GameCore&, GameMapModel&, const SceneArt&) {}
