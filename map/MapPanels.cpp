/*
 * Opens and closes the panels over the map and does the work behind their buttons. Two pieces of
 * state are shared: gameActive, which is off while a panel or the shop has the player's attention,
 * and gameCore's gameState, which tells what is on screen. Opening a panel switches gameActive
 * off, and the matching close switches it on again and returns the state to level select. The
 * statistics page is a layer above the pause panel, so closing it leads back there and not to the
 * map.
 */
#include "map/MapPanels.h"

#include "content/BaseGameConfig.h"
#include "core/GameCore.h"
#include "engine/Engine.h"
#include "map/GameLevelDetail.h"
#include "map/GameMapModel.h"
#include "map/GameStatisticsPanel.h"
#include "map/GuessWord.h"
#include "platform/Device.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

// Accepts a null panel and passes over an inactive one, so a panel that is not showing gets no
// fade.
void FadeOutIfActive(BasicCanvasFader* panel) {
    if (panel && panel->gameObject().activeSelf()) panel->FadePanel(false);
}

}  // namespace

// --- the pause panel ---------------------------------------------------------

std::vector<eng::Wire> GameMapPausePanel::Wires() const {
    return {{"model", model}, {"sliderBG", sliderBG}, {"sliderFX", sliderFX}};
}
void GameMapPausePanel::ClickContinue() { model->ClosePauseMenu(); }
void GameMapPausePanel::SlideMusic(float v) { model->gameCore->SetBGVolume(v); }
void GameMapPausePanel::SlideFX(float v) { model->gameCore->SetFXVolume(v); }
void GameMapPausePanel::SetSliderBG(float v) { sliderBG->SetValueWithoutNotify(v); }
void GameMapPausePanel::SetSliderFX(float v) { sliderFX->SetValueWithoutNotify(v); }

// --- the map's operations behind these panels ----------------------------------

void GameMapModel::ShowMessage(const std::string& message) {
    goMessagePanel->InitMessage(message);
    goMessagePanel->FadePanel(true);
    // Taps that test gameActive are now refused until CloseMessagePanel. The game state is not set
    // here; the gate and the chest set it themselves after this call.
    gameActive = false;
}

void GameMapModel::ShowReviewRequest() {
    // The mascot may have moved to another panel since the map was set up.
    goReviewRequestPanel->Init();
    goReviewRequestPanel->FadePanel(true);
    gameActive = false;
}

void GameMapModel::ClickPause() {
    // Also stops a second tap from reopening the panel, since the first one switches gameActive
    // off.
    if (!gameActive) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameActive = false;
    // The in-level pause panel may have changed the volumes since the map was set up.
    goPausePanel->SetSliderBG(gameCore->volumeBG);
    goPausePanel->SetSliderFX(gameCore->volumeFX);
    goPausePanel->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_PAUSED;
}

void GameMapModel::ClickStatistics() {
    // The test is on the game state because gameActive is already off while paused. The second
    // half ignores a repeated tap while the page is open.
    if (gameCore->gameState != GameSettings::GAME_STATE_LEVEL_SELECT_PAUSED || goStatisticsPanel->IsOpen()) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goPausePanel->FadePanel(false);
    goStatisticsPanel->InitStatistics(*GamePersistence::current);
    goStatisticsPanel->SetOpen(true);
    goStatisticsPanel->FadePanel(true);
}

// Leaves the game state and gameActive alone: the map is still paused, so the statistics can be
// opened again from the pause panel.
void GameMapModel::CloseStatistics() {
    if (!goStatisticsPanel->IsOpen()) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goStatisticsPanel->SetOpen(false);
    goStatisticsPanel->FadePanel(false);
    goPausePanel->FadePanel(true);
}

void GameMapModel::ClosePauseMenu() {
    // The back key on the statistics page goes back to the pause panel.
    if (goStatisticsPanel && goStatisticsPanel->IsOpen()) {
        CloseStatistics();
        return;
    }
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goPausePanel->FadePanel(false);
    gameActive = true;
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
}

void GameMapModel::CloseMessagePanel() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goMessagePanel->FadePanel(false);
    gameActive = true;
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
}

void GameMapModel::GetGuessLetter() {
    const std::vector<std::string>& words = gameCore->gameConfig->guessWords;
    if (words.empty()) {
        gameCore->LogError("warning", "No guess-the-word letter: the edition has no words");
        return;
    }
    // The record is written to disk only when the grant changed it; a word that was already
    // complete and gains nothing costs no save.
    if (guessword::GrantGuessLetter(*GamePersistence::current, words, engine().random()))
        SaveLoad::Save(engine().prefs());
    // A word the letter completed sparkles on the map at once.
    UpdateFeatures();
}

void GameMapModel::ClickOpenShop() {
    if (!gameActive) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // Stays off until ShopClosed switches it on again, so the map's guarded buttons do nothing
    // behind the shop.
    gameActive = false;
    gameCore->OpenShop();
}

void GameMapModel::ShopClosed() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameActive = true;
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
}

void GameMapModel::ClickCloseReviewRequestPanel() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goReviewRequestPanel->FadePanel(false);
    gameActive = true;
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
}

void GameMapModel::ClickReview() {
    goReviewRequestPanel->FadePanel(false);
    // Only the phone build has a store page to send the player to.
    if (engine().device().PlatformName() == "Android") {
        gameCore->OpenEditionPage(gameCore->gameConfig->StorePageUrl(), "store page");
    }
    gameActive = true;
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
    gameCore->SendInfluenceMobileEvent("review_clicked");
    GamePersistence& save = *GamePersistence::current;
    // Both flags are set on any platform, also where no store page was opened, and are saved
    // together.
    save.reviewAsked = true;
    save.secondReviewAsked = true;
    SaveLoad::Save(engine().prefs());
}

void GameMapModel::ClickLike() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->OpenEditionPage(gameCore->gameConfig->SOCIAL_PAGE_URL, "social page");
}

void GameMapModel::ClickGallery() {
    if (!gameActive) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->OpenGallery();
    FadeOutIfActive(goDetailPanel);
    FadeOutIfActive(goMessagePanel);
    FadeOutIfActive(goPausePanel);
    FadeOutIfActive(goReviewRequestPanel);
}
