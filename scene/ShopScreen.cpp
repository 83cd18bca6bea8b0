#include "scene/ShopScreen.h"

void BuildShopScreen(eng::Scene&, GameCore&, const SceneArt&) {}
