// The puzzle controller's side of the tutorial: whether a level opens on
// its first-time page, the walkthrough's tap filter and steps, the powerup
// pages after the shuffle, and the help button.

#include "core/GameCore.h"
#include "engine/Engine.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "play/PuzzleTutorialPanel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

// Input comes back this long after help or a tutorial page closes.
constexpr float kResumeDelay = 0.5f;
// A powerup page that finds the level busy (paused, the bank open, a move
// on its way) looks again this much later.
constexpr float kPowerupPageRetry = 1.0f;

// Each powerup is introduced once, in this order, by its page, on the first
// map level played with at least `levels` completed levels.
struct PowerupIntro {
    int page;
    int levels;
    bool GamePersistence::*unlocked;
    bool GamePersistence::*shown;
};
constexpr PowerupIntro kPowerupIntros[] = {
    {PuzzleTutorialPanel::kHintPage, 1, &GamePersistence::powerupHintUnlocked,
     &GamePersistence::tutorialPowerupHintShown},
    {PuzzleTutorialPanel::kSwapPage, 3, &GamePersistence::powerupSwapUnlocked,
     &GamePersistence::tutorialPowerupSwapShown},
    {PuzzleTutorialPanel::kSuperSwapPage, 5, &GamePersistence::powerupSuperSwapUnlocked,
     &GamePersistence::tutorialPowerupSuperSwapShown},
};

// The next powerup to introduce, or none: the first not yet shown, once
// enough levels are completed.
const PowerupIntro* NextPowerupIntro(const GamePersistence& save) {
    for (const PowerupIntro& intro : kPowerupIntros)
        if (!(save.*intro.shown)) return save.levelsCompleted >= intro.levels ? &intro : nullptr;
    return nullptr;
}

}  // namespace

void PuzzleLogic::TutorialGate() {
    GamePersistence& save = *GamePersistence::current;
    const size_t mode = static_cast<size_t>(ModeIndex(currentMastery));
    // A record short of a mode's flag reads as that tutorial not yet shown.
    if (save.tutorialsShown.size() <= mode) save.tutorialsShown.resize(mode + 1, false);
    if (save.tutorialsShown[mode]) {
        goTutorialPanel->HideNow();
        showingTutorial = false;
        gameCore->gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
        return;
    }
    goTutorialPanel->Init();
    goTutorialPanel->FadePanel(true);
    showingTutorial = true;
    // Flagged when shown, so no page comes twice even if the game is closed on it.
    save.tutorialsShown[mode] = true;
    SaveLoad::Save(engine().prefs());
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_TUTORIAL;
    LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_TUTORIAL_SHOWN, "FirstPlayFunnel:Tutorial");
}

bool PuzzleLogic::TutorialAccepts(const PuzzlePiece& piece) const {
    if (!goTutorialPanel->WaitsForPieceTap()) return false;
    const int page = goTutorialPanel->currentPanel;
    return (page == 2 && piece.pieceSlot() == 1) || (page == 3 && piece.pieceSlot() == 2);
}

void PuzzleLogic::TutorialPieceSelected(const PuzzlePiece& piece) {
    if (!showingTutorial || currentMastery != ModeType::Swap) return;
    if (goTutorialPanel->currentPanel == 2 && piece.pieceSlot() == 1) goTutorialPanel->NextStep();
}

void PuzzleLogic::TutorialSwapStarted(const PuzzlePiece& piece) {
    if (!showingTutorial || currentMastery != ModeType::Swap) return;
    if (goTutorialPanel->currentPanel == 3 && piece.pieceSlot() == 2 && selectedPuzzlePiece &&
        selectedPuzzlePiece->pieceSlot() == 1)
        goTutorialPanel->NextStep();
}

void PuzzleLogic::CheckPowerupTutorials() {
    if (classicMode || !gameStarted || levelWon_) return;
    GamePersistence& save = *GamePersistence::current;
    const PowerupIntro* intro = NextPowerupIntro(save);
    if (!intro) return;
    if (gameCore->gameState != GameSettings::GAME_STATE_PLAYING_ENGINE || paused_ || MoveRunning()) {
        Invoke("CheckPowerupTutorials", kPowerupPageRetry, [this] { CheckPowerupTutorials(); });
        return;
    }
    goTutorialPanel->Init();
    goTutorialPanel->FadePanel(true);
    goTutorialPanel->ShowSingleTutorial(intro->page);
    showingTutorial = true;
    save.*intro->unlocked = true;
    save.*intro->shown = true;
    SaveLoad::Save(engine().prefs());
    UpdatePowerups();
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_TUTORIAL;
    PlaySound(GameCore::SOUND_TREASURE2);
}

bool PuzzleLogic::HelpButtonLit() const {
    return (gameActive || MoveRunning()) && !showingTutorial && !paused_ && !levelWon_ &&
           gameCore->gameState == GameSettings::GAME_STATE_PLAYING_ENGINE;
}

bool PuzzleLogic::HelpAvailable() const { return gameActive && !MoveRunning() && HelpButtonLit(); }

void PuzzleLogic::ClickHelp() {
    if (!HelpAvailable()) return;
    PlaySound(GameCore::SOUND_TAP1);
    gameActive = false;
    // A tap held back for a double tap belongs to the play that help interrupts.
    delayedClick = nullptr;
    goTutorialPanel->InitSummary();
    goTutorialPanel->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_TUTORIAL;
}

void PuzzleLogic::QuitHelp() {
    // The panel's buttons answer while it fades out; it closes once.
    if (gameCore->gameState != GameSettings::GAME_STATE_PLAYING_TUTORIAL) return;
    PlaySound(GameCore::SOUND_TAP1);
    goTutorialPanel->FadePanel(false);
    showingTutorial = false;
    // The first-time summary closes onto the Play button; before the pieces
    // are built, FinishSetup shows it.
    if (!gameStarted && PlayableCount() > 0) ShowPlayButton();
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
    // Input comes back a moment later, so the tap that closed the page does
    // not also reach the piece under its button.
    gameActive = false;
    Invoke("ActivateGameOnly", kResumeDelay, [this] { ActivateGameOnly(); });
}

void PuzzleLogic::ActivateGameOnly() {
    // A swap still landing gives input back when it is checked; a finished
    // level takes no more input.
    if (IsInvoking("CheckSwapResults") || (gameStarted && board.Solved())) return;
    gameActive = true;
}

std::vector<eng::Wire> PuzzleLogic::TutorialWires() const {
    return {{"goTutorialPanel", goTutorialPanel}, {"buttonHelp", buttonHelp}};
}
