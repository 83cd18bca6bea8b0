#include "map/MapPanels.h"

#include "map/GameMapModel.h"

std::vector<eng::Wire> GameMapPausePanel::Wires() const { return {{"model", model}}; }
void GameMapPausePanel::ClickContinue() {}
void GameMapPausePanel::SlideMusic(float) {}
void GameMapPausePanel::SlideFX(float) {}
void GameMapPausePanel::SetSliderBG(float) {}
void GameMapPausePanel::SetSliderFX(float) {}

std::vector<eng::Wire> GameGeneralMessagePanel::Wires() const { return {{"model", model}}; }
void GameGeneralMessagePanel::InitMessage(const std::string&) {}
void GameGeneralMessagePanel::ClickContinue() {}

std::vector<eng::Wire> ReviewRequestPanel::Wires() const { return {{"model", model}}; }
void ReviewRequestPanel::Init() {}
void ReviewRequestPanel::ClickYes() {}
void ReviewRequestPanel::ClickBackToGame() {}

void GameMapModel::ShowMessage(const std::string&) {}
void GameMapModel::ShowReviewRequest() {}
void GameMapModel::ClosePauseMenu() {}
void GameMapModel::CloseMessagePanel() {}
void GameMapModel::ClickCloseReviewRequestPanel() {}
void GameMapModel::ClickPause() {}
void GameMapModel::ClickReview() {}
void GameMapModel::ClickLike() {}
void GameMapModel::ClickGallery() {}
