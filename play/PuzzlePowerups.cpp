// The puzzle controller's powerups: the hint, the swap and the super swap,
// their stock in the saved record, the status strip and the hint's veil.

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

std::vector<eng::Wire> PuzzleLogic::PowerupWires() const { return {}; }
