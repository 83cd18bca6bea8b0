// The puzzle controller's powerups: the hint, the swap and the super swap,
// their stock in the saved record, the status strip, the hint's veil and
// the in-level powerup bank.

#include "play/PuzzleLogic.h"

void PuzzleLogic::ResetPowerups() {
    activePowerUp = 0;
    superSwapIndex = 0;
    autoSwapList.clear();
}

void PuzzleLogic::PowerupTarget(PuzzlePiece*) {}
void PuzzleLogic::ClickPowerup(int) {}
void PuzzleLogic::UpdatePowerups() {}
void PuzzleLogic::SlidePowerupPanel(bool) {}
void PuzzleLogic::FadeHintPanel(bool) {}
void PuzzleLogic::UpdatePanelFading() {}
void PuzzleLogic::BackToGame() {}
void PuzzleLogic::AddSuperSwapPieceIfValid(int) {}
void PuzzleLogic::AddSuperSwapPieceIfNotMatched(int) {}
void PuzzleLogic::CheckPowerupComplete() {}
void PuzzleLogic::OpenPowerupShop() {}
void PuzzleLogic::ClickClosePowerupShop() {}
void PuzzleLogic::ShopClosed() {}

std::vector<eng::Wire> PuzzleLogic::PowerupWires() const { return {}; }
