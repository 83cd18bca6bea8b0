#pragma once
// The controller of puzzle play: one per puzzle screen for the whole run.
// It sets a level up (measures the view, picks the layout and the number of
// pieces, builds the playable pieces and their bevel-less reference copies),
// shuffles the pieces into their slots when Play is pressed, turns taps into
// selections, swaps, flips and rotations, decides when a piece is in place,
// scores matches with their speed and streak bonuses, and runs the end of a
// level up to the Continue button. It does not own the screen's layout
// (scene/PuzzleScreen builds and wires that) nor the saved record.

#include <memory>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Tween.h"

namespace eng {
class ParticleSystem;
class Text;
class Image;
}  // namespace eng

class GameCore;
class PuzzlePiece;
class PuzzlePieceFactory;
class IShapeFactory;

class PuzzleLogic : public eng::Component, public IPuzzleController {
public:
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
    eng::GameObject* goPuzzle = nullptr;
    eng::Text* coinsText = nullptr;
    eng::GameObject* goContinuePanel = nullptr;
    eng::Image* goCongratsPanel = nullptr;
    // The tutorial panel; while the scene has none, every level starts
    // straight in play (see TutorialGate).
    eng::GameObject* goTutorialPanel = nullptr;
    eng::GameObject* goDebugPanel = nullptr;

    std::vector<int> autoSwapList;
    std::vector<float> matches;
    int matchesInARow = 0;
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
    int score = 0;
    ModeType currentMastery = ModeType::Swap;
    GameSize currentSize = GameSize::Small;
    int totalHintsUsed = 0;
    bool perfectGame = true;
    std::vector<eng::MaterialPtr> pieceMaterials;
    std::vector<eng::GameObject*> puzzlePieces;
    std::vector<eng::GameObject*> correctPieces;
    float pieceDepth = 0.2f;
    float selectedZ = -0.5f;
    float selectedParticlesZ = 0.3f;
    float selectedParticleScale = 1.5f;
    int piecesPerRow = 5;
    float heightRatio = 1;
    bool forceSquare = false;
    int maxRotations = 4;
    LayoutType currentLayout = LayoutType::Diamond;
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
    bool showingTutorial = false;
    bool bSimulatingWin = false;
    bool bSimulatingFastWin = false;
    float lastTextSent = 0;
    int activePowerUp = 0;
    int superSwapIndex = 0;

    PuzzleLogic();
    ~PuzzleLogic() override;

    // Level set-up.
    void PreInit() override;
    void InitializeLevel(int scene, ModeType mastery, GameSize size, bool classic) override;
    ModeType CurrentMastery() const override { return currentMastery; }
    void FinishSetup();
    void InitializeLayout();
    void CreatePieces();
    void PlayClicked();
    std::vector<int>& ShuffleArray(std::vector<int>& in_array);
    void ActivateGame();
    void StartGame();
    // Removes the level's pieces; every way out of a level runs it.
    void CleanUp();

    // Play.
    void PieceClicked(PuzzlePiece* piece);
    void UpdateClickDelay();
    void FinishClick(PuzzlePiece* piece, bool doubleTap);
    void CheckSwapResults();
    void FlipComplete(PuzzlePiece* piece);
    void PiecesMatched(const std::vector<PuzzlePiece*>& pieces);
    void AddGameText(GameTextType type, int count);
    PuzzlePiece* FindPieceByPieceId(int pieceId) const;
    PuzzlePiece* FindPieceBySlotId(int slotId) const;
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
    void ContinueWin();
    void DebugThing(int thing);
    void SimulateWinContinue();

    // The playable pieces' components, by id (index 0 is the frame).
    PuzzlePiece* PieceAt(int id) const;
    int PlayableCount() const { return puzzlePieces.empty() ? 0 : static_cast<int>(puzzlePieces.size()) - 1; }
    // Matched-ready: home slot, face up, upright.
    static bool IsMatchedReady(const PuzzlePiece& piece);
    // The first-level board: scene 0 in Swap/Small before any level is done.
    bool IsFirstLevelBoard() const;
    // The layout generator of the current level (after FinishSetup).
    IShapeFactory* shapeFactory() const { return shapeFactory_.get(); }

protected:
    void Update() override;

private:
    // The one place that decides whether a level opens on its tutorial.
    void TutorialGate();
    void ShowPlayButton();
    void LiftPiece(PuzzlePiece* piece, float z);
    void MoveSwapPair(PuzzlePiece* a, PuzzlePiece* b);
    void LogFunnelOnce(int logVar, const std::string& event);
    void PlaySound(int sound);
    void PlayFirework(eng::ParticleSystem* firework);
    void FadeFader(eng::GameObject* go, bool in);
    void SetCongratsAlpha(float a);
    float Now() const;

    std::shared_ptr<IShapeFactory> shapeFactory_;
    std::unique_ptr<PuzzlePieceFactory> pieceFactory_;
};
