#include "map/GameMapLevelHolder.h"

#include "save/GamePersistence.h"

void GameMapLevelHolder::Init(const Level& lm, GameMapModel* m) {
    levelIndex_ = lm.levelIndex;
    model = m;
}
void GameMapLevelHolder::SetHighestAvailable(bool) {}
void GameMapLevelHolder::InitializeLevelImage() {}
