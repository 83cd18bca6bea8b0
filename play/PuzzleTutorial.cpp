// The puzzle controller's side of the tutorial: whether a level opens on
// its first-time page, the walkthrough's tap filter and steps, the powerup
// pages after the shuffle, and the help button.

#include "core/GameCore.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzleTutorialPanel.h"

void PuzzleLogic::TutorialGate() {
    if (goTutorialPanel) goTutorialPanel->gameObject().SetActive(false);
    showingTutorial = false;
    if (gameCore) gameCore->gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
}

bool PuzzleLogic::TutorialAccepts(const PuzzlePiece&) const { return true; }
void PuzzleLogic::TutorialPieceSelected(const PuzzlePiece&) {}
void PuzzleLogic::TutorialSwapStarted(const PuzzlePiece&) {}
void PuzzleLogic::CheckPowerupTutorials() {}
void PuzzleLogic::ClickHelp() {}
void PuzzleLogic::QuitHelp() {}
void PuzzleLogic::ActivateGameOnly() { gameActive = true; }

std::vector<eng::Wire> PuzzleLogic::TutorialWires() const { return {}; }
