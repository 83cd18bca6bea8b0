// The puzzle controller's side of its two reward panels: the pick-a-chest
// panel that follows a map level's win panel, and the in-level powerup bank.

#include "core/GameCore.h"
#include "play/GamePausePanel.h"
#include "play/GamePickAChest.h"
#include "play/GamePowerupShop.h"
#include "play/PuzzleLogic.h"

void PuzzleLogic::OpenPickPanel() {
    goPickPanel->Init();
    goPickPanel->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_PICK_CHEST;
}

bool PuzzleLogic::ClosePickPanel() {
    // The back button and the back key both lead here: the level is booked
    // once, and not while a chest is opening.
    if (!goPickPanel->Close()) return false;
    PlaySound(GameCore::SOUND_TAP1);
    return true;
}

void PuzzleLogic::OpenPowerupShop() {
    // No powerups in classic mode; a bank already open stays as it is.
    if (classicMode || goPowerupShop->IsOpen()) return;
    // The pause panel's way in: the bank takes its place.
    if (paused_) {
        paused_ = false;
        goPausePanel->FadePanel(false);
    }
    gameActive = false;
    canClickPowerup = false;
    goPowerupShop->Init();
    goPowerupShop->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_POWERUP_BANK;
}

void PuzzleLogic::ClickClosePowerupShop() {
    if (!goPowerupShop->Close()) return;
    gameActive = true;
    canClickPowerup = true;
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
    UpdatePowerups();
}

void PuzzleLogic::ShopClosed() {
    PlaySound(GameCore::SOUND_TAP1);
    gameCore->gameState = GameSettings::GAME_STATE_POWERUP_BANK;
    goPowerupShop->Refresh();
}

std::vector<eng::Wire> PuzzleLogic::PickWires() const {
    return {{"goPickPanel", goPickPanel}, {"goPowerupShop", goPowerupShop}};
}
