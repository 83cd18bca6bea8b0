#pragma once
// The controller of puzzle play: one per puzzle screen for the whole run,
// and the view of the level's rules (play/Board, play/LevelPlan). It sets a
// level up (measures the view, takes the level's plan, builds the playable
// pieces and their bevel-less reference copies), has the board shuffled when
// Play is pressed and flies the pieces there, turns taps into selections and
// into the board's moves (swaps, flips, rotations), animates each and has the
// board judge the pieces when they land, shows the matches the board scores
// with their speed and streak bonuses, and runs the end of a level: the
// Continue button, the win panel and the way back to the map, or the pause
// panel and its early end. Every way out runs CleanUp, which removes the
// pieces and stops all the level still had pending (calls by name, tweens,
// fireworks, floating texts), so nothing of it reaches the next level. It
// does not own the screen's layout (scene/PuzzleScreen builds and wires
// that), the saved record, nor the booking of a level (the game core's).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Particles.h"
#include "engine/Tween.h"
#include "play/Board.h"
#include "play/BoardZoom.h"
#include "play/LevelPictureCache.h"
#include "play/LevelPlan.h"
#include "engine/Wiring.h"
#include "save/PuzzleInProgress.h"

namespace eng {
class Button;
class ParticleSystem;
class Text;
class Image;
}  // namespace eng

class GameCore;
class GamePausePanel;
class GamePickAChest;
class GamePowerupShop;
class PuzzleTutorialPanel;
class PuzzleWinPanel;
class PuzzlePiece;
class PuzzlePieceFactory;
class IShapeFactory;
struct PlayKey;

class PuzzleLogic : public eng::Component, public IPuzzleController, public eng::Wired {
public:
    const char* WiringName() const override { return "PuzzleLogic"; }
    std::vector<eng::Wire> Wires() const override;
    enum class GameTextType { Streak = 0, Fast = 1 };

    // Wired by the scene.
    GameCore* gameCore = nullptr;
    eng::Camera* engineCamera = nullptr;
    eng::MaterialPtr pieceSideMaterial;
    eng::ParticleSystem* particlesSelected = nullptr;
    eng::ParticleSystem* particlesMatched = nullptr;
    eng::ParticleSystem* paricleCoinFirework = nullptr;
    eng::ParticleSystem* firework1 = nullptr;
    eng::ParticleSystem* firework2 = nullptr;
    eng::ParticleSystem* firework3 = nullptr;
    eng::ParticleSystem* firework4 = nullptr;
    eng::GameObject* goEngine = nullptr;
    eng::GameObject* textFaderTemplate = nullptr;
    eng::GameObject* buttonPlay = nullptr;
    // Shown from the end of the shuffle until the level ends or is left.
    eng::GameObject* buttonPause = nullptr;
    eng::GameObject* goPuzzle = nullptr;
    GamePausePanel* goPausePanel = nullptr;
    eng::Text* coinsText = nullptr;
    eng::GameObject* goContinuePanel = nullptr;
    PuzzleWinPanel* goWinPanel = nullptr;
    eng::Image* goCongratsPanel = nullptr;
    eng::GameObject* goDebugPanel = nullptr;
    // The tutorial and help panel (play/PuzzleTutorial.cpp) and its help button.
    PuzzleTutorialPanel* goTutorialPanel = nullptr;
    eng::Button* buttonHelp = nullptr;
    // Powerups (play/PuzzlePowerups.cpp): the bank, the hint's veil, the
    // status strip, the three buttons with their counts, faces and effects.
    GamePowerupShop* goPowerupShop = nullptr;
    eng::GameObject* goFadePanel = nullptr;
    eng::GameObject* goPowerupSlidePanel = nullptr;
    eng::Text* textPowerupStatus = nullptr;
    eng::Button* buttonPowerupHint = nullptr;
    eng::Button* buttonPowerupSwap = nullptr;
    eng::Button* buttonPowerupSuperSwap = nullptr;
    eng::Text* textPowerupHint = nullptr;
    eng::Text* textPowerupSwap = nullptr;
    eng::Text* textPowerupSuperSwap = nullptr;
    eng::ParticleSystem* particlesPowerupSwap = nullptr;
    eng::ParticleSystem* particlesPowerupSuperSwap = nullptr;
    eng::SpritePtr imageHintSelected, imageSwapSelected, imageSuperSwapSelected;
    eng::SpritePtr imageHintRegular, imageSwapRegular, imageSuperSwapRegular;
    // The pick-a-chest panel after a map level's win panel.
    GamePickAChest* goPickPanel = nullptr;
    // The check mark of the selection outline; none: the outline alone.
    eng::SpritePtr imageSelectionMark;

    std::vector<int> autoSwapList;
    float heightPercentage = 0.9f;
    PuzzlePiece* selectedPuzzlePiece = nullptr;
    PuzzlePiece* movingPuzzlePiece = nullptr;
    bool floating = false;
    float startY = 0;
    float floatAmplitude = 0.01f;
    float floatSpeed = 2;
    int currentScene = 0;
    bool gameActive = false;
    bool gameStarted = false;
    bool canClickPlay = false;
    bool canClickPowerup = false;
    int currentScoreDisplayed = 0;
    float timeSinceScoreUpdate = 0;
    ModeType currentMastery = ModeType::Swap;
    GameSize currentSize = GameSize::Small;
    int totalHintsUsed = 0;
    std::vector<eng::MaterialPtr> pieceMaterials;
    std::vector<eng::GameObject*> puzzlePieces;
    std::vector<eng::GameObject*> correctPieces;
    float heightRatio = 1;
    // The current level's plan (after FinishSetup) and its rules' state:
    // slots, flips, turns, matches and the score.
    LevelPlan plan;
    Board board;
    float imageWidth = 10, imageHeight = 10;
    float lastTap = -1000;
    int tapCount = 0;
    PuzzlePiece* delayedClick = nullptr;
    float delayWaited = 0;
    eng::Text* goDebugLevelText = nullptr;
    eng::Text* textFPS = nullptr;
    eng::Text* textGameState = nullptr;
    float deltaTime = 0;
    float lastUpdate = 0;
    bool classicMode = false;
    // Classic mode's layout and own picture for this level, if it chose them.
    LevelChoice levelChoice;
    bool showingTutorial = false;
    bool bSimulatingWin = false;
    bool bSimulatingFastWin = false;
    float lastTextSent = 0;
    int activePowerUp = 0;
    int superSwapIndex = 0;
    eng::Vec3 originalPowerupPanelPosition;
    bool showingHint = false;
    bool fadePanelIn = false;
    bool fadePanelOut = false;
    float currentPanelAlpha = 0;
    float startTimePanel = 0;
    float fadeSecondsPanel = 0.5f;

    PuzzleLogic();
    ~PuzzleLogic() override;

    // The board in progress: written to the board file after every move the
    // board has judged (and once play begins), removed when the level ends
    // or is left; the tutorial's first board is never written.
    PuzzleInProgress Snapshot() const;
    // The board file, once PreInit ran.
    PuzzleFile* boardFile() { return boardFile_.get(); }
    // The board file's puzzle if it fits this game (an unusable one is kept
    // aside); read at start-up, forgotten once resumed or discarded.
    const PuzzleInProgress* PuzzleToResume() override;
    void KeepPuzzleToResumeAside(const std::string& reason) override;
    void DiscardPuzzleToResume() override;
    // Opens the saved puzzle's level with its board as saved; the game core
    // shows the puzzle screen.
    void ResumePuzzle() override;
    // Sets up `saved`'s level; when it is built, its board is `saved`'s.
    void ResumeLevel(const PuzzleInProgress& saved);
    // Why a saved board does not fit the level it names ("" when it fits):
    // another edition, a scene the record has not, or a level made otherwise.
    static std::string ResumeMismatch(const PuzzleInProgress& saved, const std::string& edition, int levelCount,
                                      int levelsCompleted);
    // The classic choice a saved board was made with (its jigsaw layout).
    static LevelChoice ChoiceOf(const PuzzleInProgress& saved);
    // Moves made in this level (restored with its board).
    int movesMade = 0;

    // Level set-up.
    void PreInit() override;
    void InitializeLevel(int scene, ModeType mastery, GameSize size, bool classic,
                         const LevelChoice& choice = {}) override;
    ModeType CurrentMastery() const override { return currentMastery; }
    GameSize CurrentSize() const override { return currentSize; }
    int Score() const override { return board.score.points; }
    void FinishSetup();
    // Puts the pieces where the saved board has them and starts play; false
    // (nothing changed) when the level built has another number of pieces.
    bool RestoreBoard(const PuzzleInProgress& saved);
    void InitializeLayout();
    void CreatePieces();
    // The shuffle that begins play; refused once it ran and while paused.
    void PlayClicked();
    void ActivateGame();
    void StartGame();
    // Removes the level's pieces and stops everything the level left
    // pending; every way out of a level runs it.
    void CleanUp();

    // Play.
    void PieceClicked(PuzzlePiece* piece);
    // Applies a move to the board and starts its animation; a swap is judged
    // when its pieces land, a flip or turn when it ends (FlipComplete).
    void ApplyMove(const Move& move);
    void UpdateClickDelay();
    void FinishClick(PuzzlePiece* piece, bool doubleTap);
    void CheckSwapResults();
    void FlipComplete(PuzzlePiece* piece);
    // Credits the pieces as matched wherever they stand.
    void PiecesMatched(const std::vector<PuzzlePiece*>& pieces);
    void AddGameText(GameTextType type, int count);
    PuzzlePiece* FindPieceByPieceId(int pieceId) const;
    PuzzlePiece* FindPieceBySlotId(int slotId) const;
    // Brings a piece home through the board; false when it is already
    // matched-ready.
    bool AutoSwap(PuzzlePiece* piece);
    void UpdateTimers();
    void SetScoreText(int displayScore);
    void EndGame();
    void FadeCongratsOut();
    void FadeCongratsDone();
    void FadeContinuePanelIn();
    void PlayFirework1();
    void PlayFirework2();
    void PlayFirework3();
    void PlayFirework4();
    // The Continue button, once per won level: the win panel (state 32).
    void ContinueWin();
    // The win panel's way out, once: back to the map (or the classic screen)
    // with the level booked.
    void BackToMap() override;
    // The pick-a-chest panel's way out, once: the level is booked and left.
    void BackToMapFromPicker() override;
    // The pause panel: opens only while the level is live and no move,
    // powerup or tutorial runs (state 1); closes back to play (state 0); or
    // ends the level early, booking nothing.
    void ClickPause() override;
    void ClickClosePauseMenu() override;
    void ClickEndGame();
    bool paused() const { return paused_; }
    void DebugThing(int thing);

    // Powerups (play/PuzzlePowerups.cpp). Index 1 swap, 2 super swap, any
    // other the hint.
    void ClickPowerup(int index);
    void UpdatePowerups();
    void SlidePowerupPanel(bool bShow);
    void FadeHintPanel(bool fadingIn);
    void UpdatePanelFading();
    void BackToGame();
    void AddSuperSwapPieceIfValid(int slotId);
    void AddSuperSwapPieceIfNotMatched(int slotId);
    void CheckPowerupComplete();
    // The powerup bank (play/PuzzlePick.cpp).
    void OpenPowerupShop();
    void ClickClosePowerupShop();
    // The coin store closed over the bank.
    void ShopClosed() override;

    // Tutorials and help (play/PuzzleTutorial.cpp).
    void CheckPowerupTutorials();
    void ClickHelp();
    void QuitHelp();
    void ActivateGameOnly();
    // Help opens now: the level is live, in play (state 0) and no move,
    // powerup or tutorial runs.
    bool HelpAvailable() const;
    // The help button is shown: as HelpAvailable, but also through a
    // running move (a tap on it is then refused), so it does not blink at
    // every swap.
    bool HelpButtonLit() const;
    // A first-play funnel event, logged and flagged in the saved record once.
    void LogFunnelOnce(int logVar, const std::string& event);
    void SimulateWinContinue();

    // The playable pieces' components, by id (index 0 is the frame).
    PuzzlePiece* PieceAt(int id) const;
    int PlayableCount() const { return puzzlePieces.empty() ? 0 : static_cast<int>(puzzlePieces.size()) - 1; }
    // Matched-ready: home slot, face up, upright.
    static bool IsMatchedReady(const PuzzlePiece& piece);
    // The layout generator of the current level (after FinishSetup).
    IShapeFactory* shapeFactory() const { return shapeFactory_.get(); }

    // The view of a dense board: zoomed and panned by the touch handler.
    BoardZoom& boardZoom() { return zoom_; }
    // The keyboard's cursor: the slot it stands on (0 before the first
    // arrow key of a level) and its ring.
    int cursorSlot() const { return cursorSlot_; }
    eng::GameObject* cursorObject() const { return cursor_; }
    // The level's effects as the reduced motion setting wants them: with it
    // on, a third of the particles.
    void ApplyMotionSetting();
    // The selected piece's outline after the outline setting changed.
    void RefreshSelectionLook();
    static constexpr float kReducedParticleShare = 1.0f / 3;
    // The keyboard cursor's band: a cool blue, unlike the selection's gold.
    static constexpr eng::Color kCursorBand = eng::Color::Hex(0x3FD0FF);

protected:
    void Update() override;

private:
    // The references each part of the controller needs, listed beside it.
    std::vector<eng::Wire> CoreWires() const;
    std::vector<eng::Wire> PowerupWires() const;
    std::vector<eng::Wire> TutorialWires() const;
    std::vector<eng::Wire> PickWires() const;
    // The pick-a-chest panel (play/PuzzlePick.cpp): opened after a map
    // level's win panel (state 33); closing answers whether it was open, so
    // the level is booked once.
    void OpenPickPanel();
    bool ClosePickPanel();
    // The one place that decides whether a level opens on its tutorial.
    void TutorialGate();
    // Whether the tutorial lets this tap on a piece through (the walkthrough
    // accepts only the piece its page asks for).
    bool TutorialAccepts(const PuzzlePiece& piece) const;
    // The walkthrough's tap steps: a select on page 2, a swap on page 3.
    void TutorialPieceSelected(const PuzzlePiece& piece);
    void TutorialSwapStarted(const PuzzlePiece& piece);
    // A level's powerups at rest: no powerup, the strip up, regular faces,
    // effects hidden, the buttons refreshed.
    void ResetPowerups();
    // A tap while a powerup waits for its target.
    void PowerupTarget(PuzzlePiece* piece);
    // The swap or super swap armed (its effect, face and strip), waiting for
    // the tap that chooses its target; its unit is already spent.
    void ArmPowerup(int index);
    // A unit just spent saved: the board that counts it on disk, then the record.
    void SpendPowerupSaved();
    // The swap or super swap paid for whose work is not done yet: the swap
    // until its target is chosen (its move is then saved as it lands), the
    // super swap until its last piece is home. A board saved meanwhile keeps
    // it, so a kill does not cost the unit spent.
    int powerupOwed_ = 0;
    void ShowPlayButton();
    // The Play button, the pause button, the Continue panel and the banner
    // put away at once. The win and pause panels need nothing here: each
    // left by fading out, and its next fade-in ends any fade-out its screen
    // cut short.
    void ResetScreen();
    // Cancels the level's calls by name and tweens, stops its fireworks and
    // removes its floating texts and banner.
    void StopLevelWork();
    // A swap, flip, turn or powerup is on its way.
    bool MoveRunning() const;
    // Books the level through the game core and leaves it.
    void BookLevelAndLeave();
    void LiftPiece(PuzzlePiece* piece, float z);
    // The selected piece, if there is one, set down and no longer selected.
    void PutDownSelection();
    void MoveSwapPair(PuzzlePiece* a, PuzzlePiece* b);
    // Lifts `moving`, swaps it with `staying` on the board and in flight,
    // and checks both when they land.
    void StartSwap(PuzzlePiece* moving, PuzzlePiece* staying);
    // Matches score their bonuses unless a powerup or the slow solver made them.
    bool Bonuses() const;
    void ShowMatches(const Matches& result);
    void PlaySound(int sound);
    void PlayFirework(eng::ParticleSystem* firework);
    void FadeFader(eng::GameObject* go, bool in);
    void SetCongratsAlpha(float a);
    float Now() const;

    // Arrow keys move the cursor, space or enter plays the piece under it.
    void KeyboardPlay();
    void MoveCursor(eng::Vec2 dir);
    // The cursor's ring around the piece now on its slot, and kept on it.
    void PlaceCursor();
    void RemoveCursor();

    BoardZoom zoom_;
    int cursorSlot_ = 0;
    // The piece the cursor's ring was made for.
    PuzzlePiece* cursorPiece_ = nullptr;
    eng::GameObject* cursor_ = nullptr;
    // The effects' own particle counts, before the reduced motion setting.
    std::vector<std::pair<eng::ParticleSystem*, eng::ParticleDesc>> baseEffects_;

    bool paused_ = false;
    // The level has ended and its Continue button has not been pressed yet.
    bool levelWon_ = false;
    std::shared_ptr<IShapeFactory> shapeFactory_;
    std::unique_ptr<PuzzlePieceFactory> pieceFactory_;
    LevelPictureCache levelPicture_;

    // The board file and the level in progress.
    void SaveBoardInProgress();
    // Input on and the pause button up: the shuffle has landed or a board was restored.
    void GoLive();
    // The level's statistics: its end, won or left, booked and saved.
    void BookPlayEnd(bool won);
    // The statistics entry the level's plays count in.
    PlayKey StatisticsKey() const;
    std::unique_ptr<PuzzleFile> boardFile_;
    // Read from the board file at start-up (checked once).
    std::optional<PuzzleInProgress> toResume_;
    bool resumeChecked_ = false;
    // The board the level being set up takes instead of a shuffle.
    std::optional<PuzzleInProgress> restoring_;
    // Engine time at which play began, less the seconds a resumed board had
    // played, plus the time spent paused.
    float playStart_ = 0;
    float pausedAt_ = 0;
};
