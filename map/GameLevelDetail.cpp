#include "map/GameLevelDetail.h"

#include "map/GameMapModel.h"

std::vector<eng::Wire> GameLevelDetail::Wires() const { return {{"model", model}}; }
void GameLevelDetail::InitLevelDetail(int index) { levelIndex = index; }
void GameLevelDetail::ClickPlay(int) {}
void GameLevelDetail::ChooseSize(int) {}
void GameLevelDetail::ChooseSizeBack() {}
void GameLevelDetail::ClickBackToGame() {}
void GameLevelDetail::ClickUnlockCoins() {}
void GameLevelDetail::ClickUnlockHalfPrice() {}
void GameLevelDetail::ClickSaveToGallery() {}
void GameLevelDetail::NeedCoins() {}
void GameLevelDetail::OnRewardGranted() {}
void GameLevelDetail::OnRewardDeclined() {}
void GameLevelDetail::OnRewardUnavailable() {}

void GameMapModel::CloseLevelDetail() {}
void GameMapModel::InitLevelDetail(int) {}
