// The game core's coin store: opening it over the current screen, closing
// it back to that screen, and the purchases it starts.

#include "core/GameCore.h"

void GameCore::OpenShop() { NeedCoins(); }
