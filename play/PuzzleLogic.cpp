/*
 * Runs one puzzle level from set-up through play to the win, an early end or a later resume.
 * InitializeLevel clears the last level and schedules FinishSetup, which builds the pieces and
 * either restores a saved board or offers the Play button. A move goes through ApplyMove, which
 * changes the board at once and animates the pieces after it; CheckSwapResults or FlipComplete
 * settles it when it lands, and ShowMatches then saves the board or ends the level. gameActive is
 * the input gate they share: it closes when a move starts and opens when the move is settled.
 * Playable pieces and slots are both numbered from 1.
 */
#include "play/PuzzleLogic.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "content/BaseGameConfig.h"
#include "core/GameTextObject.h"
#include "geometry/ShapeFactoryDebugger.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "play/BoardCursor.h"
#include "play/GamePausePanel.h"
#include "play/PuzzlePiece.h"
#include "play/PuzzlePieceFactory.h"
#include "play/PuzzleWinPanel.h"
#include "play/SelectionOutline.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "save/Statistics.h"

namespace {
constexpr float kShuffleSeconds = 2;
constexpr float kSwapMoveSeconds = 0.25f;
constexpr float kSwapDropSeconds = 0.125f;
// Must outlast the swap's animation: 0.25 s of travel and 0.125 s of dropping make 0.375 s, so the
// check at 0.4 s finds both pieces at rest.
constexpr float kSwapCheckDelay = 0.4f;
// A powerup goes on (or ends) this long after each of its moves.
constexpr float kPowerupStepDelay = 0.5f;

const char* BoolText(bool b) { return b ? "True" : "False"; }

const char* ModeName(ModeType m) {
    switch (m) {
        case ModeType::Flip: return "Flip";
        case ModeType::Rotate: return "Rotate";
        default: return "Swap";
    }
}

const char* SizeName(GameSize s) {
    switch (s) {
        case GameSize::Medium: return "Medium";
        case GameSize::Large: return "Large";
        case GameSize::Insane: return "Insane";
        default: return "Small";
    }
}
}  // namespace

PuzzleLogic::PuzzleLogic() = default;
PuzzleLogic::~PuzzleLogic() = default;

float PuzzleLogic::Now() const { return engine().time().time; }

void PuzzleLogic::PlaySound(int sound) {
    if (gameCore) gameCore->PlaySound(sound);
}

// Sends an event once per saved record. The flag is kept in the record and written out straight
// away, so the event is not sent again after a restart. logVar must be below logVarCount, the size
// a shorter list is grown to.
void PuzzleLogic::LogFunnelOnce(int logVar, const std::string& event) {
    GamePersistence& save = *GamePersistence::current;
    if (save.logVars.size() <= static_cast<size_t>(logVar)) save.logVars.resize(GameSettings::logVarCount, false);
    if (save.logVars[logVar]) return;
    if (gameCore) gameCore->LogCustomEvent(event);
    save.logVars[logVar] = true;
    SaveLoad::Save(engine().prefs());
}

void PuzzleLogic::FadeFader(eng::GameObject* go, bool in) {
    if (!go) return;
    if (auto* fader = go->GetComponent<BasicCanvasFader>()) fader->FadePanel(in);
}

// Null for an id outside the list or an empty place in it; callers lean on this instead of
// checking ids themselves.
PuzzlePiece* PuzzleLogic::PieceAt(int id) const {
    if (id < 0 || id >= static_cast<int>(puzzlePieces.size()) || !puzzlePieces[id]) return nullptr;
    return puzzlePieces[id]->GetComponent<PuzzlePiece>();
}

// A piece counts as matched when all three hold: it is in the slot of its own number, face up and
// unturned. Being home alone is not enough in Flip or Rotate.
bool PuzzleLogic::IsMatchedReady(const PuzzlePiece& p) {
    return p.pieceSlot() == p.pieceId && !p.flipped() && p.targetRotationIndex() == 0;
}

// ---------------------------------------------------------------- set-up

void PuzzleLogic::PreInit() {
    // Made once and kept over later calls. While it is null, saving, removing and resuming a board
    // are all skipped.
    if (!boardFile_) boardFile_ = std::make_unique<PuzzleFile>(engine().desc().dataDir / PuzzleInProgress::kFileName);
    autoSwapList.clear();
    pieceMaterials.assign(3, nullptr);
    // The strip is a rect of the canvas: its tweens move its anchored position.
    originalPowerupPanelPosition = {goPowerupSlidePanel->GetComponent<eng::RectTransform>()->anchoredPosition, 0};
}

void PuzzleLogic::InitializeLevel(int scene, ModeType mastery, GameSize size, bool classic, const LevelChoice& choice) {
    std::ostringstream line;
    line << "Initialize Level: " << scene << " mastery: " << ModeName(mastery) << "("
         << ModeIndex(mastery) << ") size: " << SizeName(size) << "(" << SizeIndex(size)
         << ") classic: " << BoolText(classic);
    eng::Debug::Log(line.str());

    // Whatever an earlier level left running or on screen goes first.
    StopLevelWork();
    ResetScreen();
    paused_ = false;
    levelWon_ = false;

    // Keeps taps out until GoLive; pieces are built and shuffled with this gate closed.
    gameActive = false;
    gameStarted = false;
    showingTutorial = false;
    currentScene = scene;
    currentMastery = mastery;
    classicMode = classic;
    levelChoice = choice;
    currentSize = size;
    canClickPlay = true;
    if (gameCore) gameCore->LogLevelStart(scene);

    currentScoreDisplayed = 0;
    timeSinceScoreUpdate = 0;
    // An empty board until CreatePieces makes the real one, so the score label starts from fresh
    // figures.
    board = Board();
    totalHintsUsed = 0;
    movesMade = 0;
    lastTextSent = Now();
    SetScoreText(0);

    ResetPowerups();

    if (goDebugLevelText) goDebugLevelText->text = "Level: " + std::to_string(scene);

    if (pieceMaterials.size() != 3) pieceMaterials.assign(3, nullptr);
    if (!gameCore) {
        pieceMaterials[0] = nullptr;
    } else if (choice.picture) {
        pieceMaterials[0] = gameCore->GetPictureMaterial(choice.picture);
    } else {
        // The lambda runs only when the cache holds no picture for this scene and pack, which
        // spares a replay the decoding. A null picture leaves the front without a material.
        eng::TexturePtr picture = levelPicture_.Get(gameCore->currentSetBundle, scene,
                                                    [&] { return gameCore->GetSceneTexture(scene); });
        pieceMaterials[0] = picture ? gameCore->GetSceneMaterialForLevel(scene, picture) : nullptr;
    }
    pieceMaterials[1] = pieceSideMaterial;
    pieceMaterials[2] = pieceSideMaterial;

    TutorialGate();
    ApplyMotionSetting();

    const GamePersistence& save = *GamePersistence::current;
    goPausePanel->SetSliderBG(save.volumeBG);
    goPausePanel->SetSliderFX(save.volumeFX);

    if (goDebugPanel) goDebugPanel->SetActive(gameCore && gameCore->gameConfig && gameCore->gameConfig->debugMode);

    // ResumeLevel relies on this delay: it stores the saved board after InitializeLevel has
    // returned, and FinishSetup picks it up a second later. Starting another level within that
    // second cancels this call through StopLevelWork, so just the newer level is built.
    Invoke("FinishSetup", 1.0f, [this] { FinishSetup(); });
}

void PuzzleLogic::ResetScreen() {
    // Both come back without a fade-in, so neither may keep a fade of the
    // last level: the Play button is set up at full alpha, and the Continue
    // panel may have been left up at alpha 0, its fade-in call cancelled.
    for (eng::GameObject* go : {buttonPlay, goContinuePanel}) {
        if (!go) continue;
        if (auto* fader = go->GetComponent<BasicCanvasFader>())
            fader->HideNow();
        else
            go->SetActive(false);
    }
    buttonPause->SetActive(false);
    if (goCongratsPanel) goCongratsPanel->gameObject().SetActive(false);
}

// Undoes what PlayClicked does to the button, which leaves it not interactable and faded out.
void PuzzleLogic::ShowPlayButton() {
    if (!buttonPlay) return;
    if (auto* b = buttonPlay->GetComponent<eng::Button>()) b->interactable = true;
    if (auto* g = buttonPlay->GetComponent<eng::CanvasGroup>()) {
        g->alpha = 1;
        g->interactable = true;
    }
    buttonPlay->SetActive(true);
}

void PuzzleLogic::FinishSetup() {
    // Must come before CreatePieces, which reads the plan and the image size worked out here.
    InitializeLayout();
    CreatePieces();
    std::optional<PuzzleInProgress> saved = std::move(restoring_);
    // A moved-from optional still counts as holding a value, so it is emptied by hand; otherwise
    // the next level set up would try to restore this board again.
    restoring_.reset();
    // A board that cannot be restored falls through to the Play button and the level starts
    // afresh.
    if (saved && RestoreBoard(*saved)) return;
    if (!showingTutorial) ShowPlayButton();
}

// Measures the visible world from its top right corner, taking the camera to be centred on the
// origin. With a corner at (3, 5) and a heightPercentage of 0.8 the image is 6 wide and 8 high,
// goPuzzle stands at (-3, -5), and the 2 units left over are free at the top.
void PuzzleLogic::InitializeLayout() {
    eng::Vec2 screen = engineCamera->PixelSize();
    eng::Vec3 corner = engineCamera->ScreenToWorldPoint({screen.x, screen.y, 10});
    imageWidth = 2 * corner.x;
    imageHeight = 2 * corner.y * heightPercentage;
    goPuzzle->transform().localPosition = {-corner.x, -corner.y, 0};

    heightRatio = imageHeight / imageWidth;
    plan = PlanLevel(currentScene, currentMastery, currentSize, GamePersistence::current->levelsCompleted,
                     levelChoice.layout);
}

void PuzzleLogic::CreatePieces() {
    LevelLayout layout = MakeLayout(plan, heightRatio);
    shapeFactory_ = layout.shapes;
    // The development outline is a maker's aid: it is drawn over the game
    // only in an edition built for debugging, never in front of a player.
    if (gameCore && gameCore->gameConfig && gameCore->gameConfig->debugMode)
        ShapeFactoryDebugger::DebugDrawShapeFactory(engine(), *shapeFactory_, imageWidth, imageHeight,
                                                    goPuzzle->transform().position());

    pieceFactory_ = std::make_unique<PuzzlePieceFactory>();
    pieceFactory_->gameLogic = this;
    pieceFactory_->firstPiece = layout.firstPiece;
    pieceFactory_->Initialize(shapeFactory_, plan.pieceDepth, imageWidth, imageHeight, pieceMaterials,
                              &goPuzzle->transform());
    // Built while the bevel flag is still off. Swapping this with the reference copies below would
    // give the playable pieces the flat look.
    puzzlePieces = pieceFactory_->CreatePieces();
    *layout.hideBevel = true;
    // These are the flat copies that ShowMatches puts in place of matched pieces, listed under the
    // same ids.
    correctPieces = pieceFactory_->CreateBorderlessPieces();
    board = Board(PlayableCount(), currentMastery, plan.maxRotations);
    // Zoom is switched on for boards of at least kMinPieces; smaller ones are attached with it
    // off.
    zoom_.Attach(engineCamera, PlayableCount() >= BoardZoom::kMinPieces);
}

void PuzzleLogic::PlayClicked() {
    if (!canClickPlay || paused_) return;
    // Closed until GoLive opens it again, so a second tap during the shuffle cannot shuffle and
    // book the play twice.
    canClickPlay = false;
    PlaySound(GameCore::SOUND_LONG_WOOSH);

    int n = PlayableCount();
    // The board is shuffled first and the pieces then travel to the slots it gives them; the
    // animation decides nothing.
    board.Shuffle(plan.firstLevel, engine().random());
    // A picture of the player's own has no scene to keep figures for.
    if (!levelChoice.picture)
        BookPlayStarted(*GamePersistence::current, StatisticsKey());
    SaveLoad::Save(engine().prefs());

    // Every target is read before anything moves: the home of piece s.
    std::vector<eng::Vec3> homes(static_cast<size_t>(n + 1));
    for (int i = 1; i <= n; ++i) homes[static_cast<size_t>(i)] = puzzlePieces[i]->transform().localPosition;

    eng::TweenSystem& tweens = engine().tweens();
    for (int i = 1; i <= n; ++i) {
        int s = board.piece(i).slot;
        eng::GameObject* go = puzzlePieces[i];
        eng::Vec3 from = go->transform().localPosition;
        eng::Vec3 to = homes[static_cast<size_t>(s)];
        eng::TweenDesc dx{kShuffleSeconds, 0, eng::Ease::InQuad, nullptr};
        eng::TweenDesc dy{kShuffleSeconds, 0, eng::Ease::InQuad, nullptr};
        // Hangs the start of play on exactly one tween: of 9 pieces, the eighth. A single piece
        // needs its own test because n - 1 would be 0, which the loop does not visit. All these
        // tweens last equally long, so one stands for the rest.
        if (i == n - 1 || n == 1) dy.onComplete = [this] { ActivateGame(); };
        // Each axis has its own tween and writes just its own coordinate, so the piece's depth
        // stays as it is.
        tweens.Value(go, from.x, to.x, [go](float v) { go->transform().localPosition.x = v; }, dx);
        tweens.Value(go, from.y, to.y, [go](float v) { go->transform().localPosition.y = v; }, dy);

        PuzzlePiece* piece = PieceAt(i);
        if (currentMastery == ModeType::Rotate)
            piece->ShowTurnFromPose();
        else if (board.piece(i).flipped)
            piece->ShowFlip();
    }

    // In the tutorial FinishSetup did not show the Play button, so there is nothing to fade here.
    if (showingTutorial) return;
    if (buttonPlay) {
        if (auto* b = buttonPlay->GetComponent<eng::Button>()) b->interactable = false;
        FadeFader(buttonPlay, false);
    }
    // Three seconds is past the two of the shuffle, so the check comes when the board is already
    // live.
    if (!classicMode) Invoke("CheckPowerupTutorials", 3.0f, [this] { CheckPowerupTutorials(); });
}

// The clock starts when the shuffle has landed, not at the tap, so its two seconds are no playing
// time. GoLive goes first because SaveBoardInProgress refuses to write until gameStarted is set.
void PuzzleLogic::ActivateGame() {
    GoLive();
    playStart_ = Now();
    SaveBoardInProgress();
}

// Shared by a fresh start and a restored board, so both open the same set of gates.
void PuzzleLogic::GoLive() {
    buttonPause->SetActive(true);
    gameActive = true;
    gameStarted = true;
    canClickPlay = true;
    canClickPowerup = true;
}

void PuzzleLogic::StartGame() { gameStarted = true; }

void PuzzleLogic::CleanUp() {
    // Every way out of a level ends its board in progress.
    if (boardFile_) boardFile_->Remove();
    restoring_.reset();
    floating = false;
    gameActive = false;
    gameStarted = false;
    bSimulatingWin = false;
    levelWon_ = false;
    buttonPause->SetActive(false);
    // Scheduled calls and effects are stopped before the pieces go, because a late swap check
    // would still look at them.
    StopLevelWork();
    for (auto* list : {&puzzlePieces, &correctPieces}) {
        for (eng::GameObject* go : *list)
            if (go) {
                // The move tweens hold a bare pointer to the piece, so they are cancelled before
                // it is destroyed.
                engine().tweens().CancelAll(go);
                scene().Destroy(go);
            }
        list->clear();
    }
    // The cursor outlines one of the pieces just destroyed and remembers a pointer to it, so it
    // has to go as well.
    RemoveCursor();
    cursorSlot_ = 0;
    zoom_.Attach(engineCamera, false);
    if (gameCore) gameCore->RemoveLiveCameras();
    // Empties the entries but keeps the list's length, which InitializeLevel expects to be three.
    for (auto& m : pieceMaterials) m = nullptr;
    // These three point at destroyed pieces from here on; left set, Update would float one or
    // finish a tap on it.
    selectedPuzzlePiece = nullptr;
    movingPuzzlePiece = nullptr;
    delayedClick = nullptr;
}

// Used both when leaving a level and when setting one up. The unnamed CancelInvoke drops all
// pending calls of this object, so whatever the new level schedules has to come after it.
void PuzzleLogic::StopLevelWork() {
    // Swap checks, the set-up, the Continue panel's fade and the fireworks.
    CancelInvoke();
    // The banner's fades (the pieces' moves end with the pieces).
    engine().tweens().CancelAll(&gameObject());
    if (goCongratsPanel) goCongratsPanel->gameObject().SetActive(false);
    for (eng::ParticleSystem* fx : {paricleCoinFirework, firework1, firework2, firework3, firework4})
        if (fx) fx->Stop(true);
    // A powerup's strip slide, the hint's veil and the powerups' effects.
    ResetPowerups();
    // Floating texts still rising, or waiting for their turn.
    if (goEngine)
        for (const auto& child : goEngine->children())
            if (child.get() != textFaderTemplate) scene().Destroy(child.get());
}

// ---------------------------------------------------------------- play

void PuzzleLogic::Update() {
    float t = Now();
    float dt = engine().time().deltaTime;
    // Bobs the selected piece around startY, the height stored when it was lifted. Without that
    // anchor each frame would add to the last and the piece would drift.
    if (floating && selectedPuzzlePiece) {
        eng::Vec3& p = selectedPuzzlePiece->transform().localPosition;
        p.y = startY + floatAmplitude * std::sin(floatSpeed * t);
    }
    UpdateTimers();
    UpdateClickDelay();
    UpdatePanelFading();
    zoom_.Step(dt);
    KeyboardPlay();
    if (goDebugPanel && goDebugPanel->activeInHierarchy()) {
        // A running average that moves a tenth of the way to each new frame time: from 0.016 s,
        // one frame of 0.036 s brings it to 0.018 s, shown as 56. The label changes at most once a
        // second so that it can be read.
        deltaTime += (dt - deltaTime) * 0.1f;
        if (t - lastUpdate >= 1 && textFPS && deltaTime > 0) {
            textFPS->text = std::to_string(static_cast<int>(std::ceil(1 / deltaTime)));
            lastUpdate = t;
        }
        if (textGameState && gameCore) textGameState->text = std::to_string(gameCore->gameState);
    }
    // The solver waits for the gate like a player, so its next move starts after the previous one
    // has been settled.
    if (bSimulatingWin && gameActive) SimulateWinContinue();
}

// ---------------------------------------------------------------- play for everyone

void PuzzleLogic::ApplyMotionSetting() {
    // The original settings are collected once, on the first call. The share is then applied to
    // these originals and not to the current values, so switching the setting back and forth does
    // not thin the effects further each time.
    if (baseEffects_.empty())
        for (eng::ParticleSystem* p : {particlesSelected, particlesMatched, paricleCoinFirework, firework1, firework2,
                                       firework3, firework4, particlesPowerupSwap, particlesPowerupSuperSwap})
            if (p) baseEffects_.push_back({p, p->desc});
    const bool reduced = GamePersistence::current && GamePersistence::current->reducedMotion;
    const float share = reduced ? kReducedParticleShare : 1;
    // Rounds to the nearest count but keeps at least one particle of a positive count. At a share
    // of 0.25, 10 gives 2.5 and becomes 3, and 1 stays 1; zero and negative counts pass through
    // unchanged.
    auto fewer = [share](int n) { return n > 0 ? std::max(1, static_cast<int>(std::lround(n * share))) : n; };
    for (auto& [system, base] : baseEffects_) {
        system->desc = base;
        system->desc.emissionRate = base.emissionRate * share;
        system->desc.maxParticles = fewer(base.maxParticles);
        for (auto& burst : system->desc.bursts) burst.count = fewer(burst.count);
    }
    // The pieces' sparkles are copies of the template, made at set-up.
    for (int i = 1; i <= PlayableCount(); ++i)
        if (PuzzlePiece* piece = PieceAt(i); piece && piece->sparkle() && particlesSelected)
            piece->sparkle()->desc = particlesSelected->desc;
}

void PuzzleLogic::RefreshSelectionLook() {
    if (selectedPuzzlePiece) selectedPuzzlePiece->RefreshOutline();
}

// Works in the playing state alone, so arrows and Space do nothing to the board behind the pause
// or win panel.
void PuzzleLogic::KeyboardPlay() {
    if (!gameCore || gameCore->gameState != GameSettings::GAME_STATE_PLAYING_ENGINE || paused_ || puzzlePieces.empty()) {
        return;
    }
    const eng::Input& in = engine().input();
    const std::pair<eng::KeyCode, eng::Vec2> arrows[] = {{eng::KeyCode::Left, {-1, 0}},
                                                         {eng::KeyCode::Right, {1, 0}},
                                                         {eng::KeyCode::Up, {0, 1}},
                                                         {eng::KeyCode::Down, {0, -1}}};
    for (auto [key, dir] : arrows)
        if (in.GetKeyDown(key)) MoveCursor(dir);
    // Before an arrow key has shown the cursor its slot is 0 and these keys have no effect.
    if (cursorSlot_ > 0 && (in.GetKeyDown(eng::KeyCode::Space) || in.GetKeyDown(eng::KeyCode::Return))) {
        PuzzlePiece* piece = FindPieceBySlotId(cursorSlot_);
        // As a tap: a matched piece, hidden, takes none.
        if (piece && piece->gameObject().activeInHierarchy()) PieceClicked(piece);
    }
    // Runs each frame, not just on a key press, because a swap can bring another piece into the
    // cursor's slot.
    PlaceCursor();
}

void PuzzleLogic::MoveCursor(eng::Vec2 dir) {
    const int n = PlayableCount();
    if (n <= 0) return;
    if (cursorSlot_ <= 0 || cursorSlot_ > n) {
        // The first key press shows the cursor on the slot nearest the board's middle.
        eng::Vec2 middle = goPuzzle->transform().position().xy() + eng::Vec2{imageWidth, imageHeight} * 0.5f;
        float best = 1e30f;
        for (int s = 1; s <= n; ++s) {
            // Piece s was built at home in slot s, so its original position is the centre of that
            // slot whichever piece lies there now. Squared distances are enough to find the
            // smallest.
            float d = (PieceAt(s)->originalPosition.xy() - middle).SqrLength();
            if (d < best) {
                best = d;
                cursorSlot_ = s;
            }
        }
        // The first press shows the cursor and is used up by that; its direction counts from the
        // next press on.
        return;
    }
    // Entry 0 is a filler so that slot numbers can be used as indices directly.
    std::vector<eng::Vec2> centres(static_cast<size_t>(n + 1));
    for (int s = 1; s <= n; ++s) centres[static_cast<size_t>(s)] = PieceAt(s)->originalPosition.xy();
    cursorSlot_ = CursorStep(centres, cursorSlot_, dir);
}

void PuzzleLogic::PlaceCursor() {
    if (cursorSlot_ <= 0) return;
    PuzzlePiece* piece = FindPieceBySlotId(cursorSlot_);
    if (!piece) return;
    // The outline is made from one piece's mesh, so it is rebuilt when a different piece comes
    // into the slot and merely moved otherwise.
    if (piece != cursorPiece_) {
        RemoveCursor();
        auto* renderer = piece->GetComponent<eng::MeshRenderer>();
        // cursorPiece_ is still null here, so the next frame tries again.
        if (!renderer || !renderer->mesh) return;
        cursor_ = MakeOutline(scene(), *goPuzzle, *renderer->mesh, {"keyboardCursor", kCursorBand, nullptr});
        if (!cursor_) return;
        cursor_->SetActive(true);
        cursorPiece_ = piece;
    }
    // On the piece wherever it moves or turns, in front of it when it is lifted.
    const eng::Transform& t = piece->transform();
    cursor_->transform().localPosition = t.localPosition;
    cursor_->transform().localRotation = t.localRotation;
    zoom_.Show(t.position());
}

// Clearing cursorPiece_ along with the outline is what makes PlaceCursor build a new one.
void PuzzleLogic::RemoveCursor() {
    if (cursor_) scene().Destroy(cursor_);
    cursor_ = nullptr;
    cursorPiece_ = nullptr;
}

// Sorts taps into single and double before FinishClick acts on them. The count runs over taps on
// any piece, and a gap longer than DOUBLE_TAP_TIMER starts it again at 1.
void PuzzleLogic::PieceClicked(PuzzlePiece* piece) {
    if (!piece || !gameActive || !gameStarted) return;
    float now = Now();
    if (now - lastTap > GameSettings::DOUBLE_TAP_TIMER)
        tapCount = 1;
    else
        tapCount += 1;
    lastTap = now;
    if (piece->pieceId <= 0) return;
    if (showingTutorial && currentMastery == ModeType::Swap && !TutorialAccepts(*piece)) return;

    bool doubleTap = false;
    // Swap has nothing to turn and a pending powerup takes a plain tap, so neither waits for a
    // second one.
    if (currentMastery != ModeType::Swap && activePowerUp <= 0) {
        doubleTap = tapCount > 1;
        // A single tap on the selected piece means putting it down, yet it may be the first half
        // of a double tap that turns it. It is therefore held in delayedClick until
        // UpdateClickDelay sees the time run out. The first tap on an unselected piece acts at
        // once.
        if (!doubleTap && piece == selectedPuzzlePiece) {
            delayWaited = 0;
            delayedClick = piece;
            return;
        }
    }
    // A tap that gets this far replaces the one held back; without this the old tap would still
    // fire and put the piece down again.
    delayedClick = nullptr;
    FinishClick(piece, doubleTap);
}

void PuzzleLogic::UpdateClickDelay() {
    if (!delayedClick) return;
    delayWaited += engine().time().deltaTime;
    if (delayWaited >= GameSettings::DOUBLE_TAP_TIMER) {
        PuzzlePiece* piece = delayedClick;
        // Cleared before the tap is carried out, so it is carried out once.
        delayedClick = nullptr;
        FinishClick(piece, false);
    }
}

void PuzzleLogic::LiftPiece(PuzzlePiece* piece, float z) { piece->transform().localPosition.z = z; }

// Ends a selection without a move: the piece goes back to depth 0 and stops bobbing.
void PuzzleLogic::PutDownSelection() {
    if (!selectedPuzzlePiece) return;
    LiftPiece(selectedPuzzlePiece, 0);
    floating = false;
    selectedPuzzlePiece->SetSelected(false);
    selectedPuzzlePiece = nullptr;
}

// Decides what a tap does, in this order: serve a waiting powerup, turn on a double tap, select
// when nothing is selected, put down the selected piece, or swap with it.
void PuzzleLogic::FinishClick(PuzzlePiece* piece, bool doubleTap) {
    // While a powerup waits for its target, the tap belongs to the powerup.
    if (activePowerUp > 0) {
        PowerupTarget(piece);
        return;
    }
    // A double tap that ends on a piece other than the selected one is no turn; it goes on to the
    // swap below.
    bool turning = currentMastery != ModeType::Swap && doubleTap &&
                   (!selectedPuzzlePiece || selectedPuzzlePiece->pieceId == piece->pieceId);
    if (turning) {
        if (!selectedPuzzlePiece) {
            LiftPiece(piece, plan.selectedZ);
            selectedPuzzlePiece = piece;
            startY = piece->transform().localPosition.y;
            floating = true;
            piece->SetSelected(true);
        }
        int id = selectedPuzzlePiece->pieceId;
        ApplyMove(currentMastery == ModeType::Flip ? Move::Flip(id) : Move::Rotate(id));
        PlaySound(GameCore::SOUND_TAP4);
        // The gate stays shut until FlipComplete, so no further tap lands in the middle of the
        // turn.
        gameActive = false;
        return;
    }
    if (!selectedPuzzlePiece) {
        LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_FIRSTPIECE_SELECT, "FirstPlayFunnel:FirstPieceSelect");
        LiftPiece(piece, plan.selectedZ);
        selectedPuzzlePiece = piece;
        // Update bobs the piece around this height, so it is read before floating is switched on.
        startY = piece->transform().localPosition.y;
        floating = true;
        piece->SetSelected(true);
        PlaySound(GameCore::SOUND_TAP4);
        TutorialPieceSelected(*piece);
        return;
    }
    if (selectedPuzzlePiece == piece) {
        PutDownSelection();
        PlaySound(GameCore::SOUND_TAP4);
        return;
    }
    TutorialSwapStarted(*piece);
    gameActive = false;
    // The tapped piece is the moving one and the selected piece the staying one.
    StartSwap(piece, selectedPuzzlePiece);
    floating = false;
    // Ends the selected look, but the pointer is kept: CheckSwapResults needs it to settle both
    // pieces and clears it afterwards.
    selectedPuzzlePiece->SetSelected(false);
}

// The board takes the move first and is right from here on; what follows is animation. Whether the
// move matched anything is asked later, through Settle. Moves of the solver and of powerups that
// come this way are counted in movesMade as well.
void PuzzleLogic::ApplyMove(const Move& move) {
    board.Apply(move);
    ++movesMade;
    PuzzlePiece* piece = PieceAt(move.piece);
    if (!piece) return;
    switch (move.kind) {
        case Move::Kind::Swap: {
            PuzzlePiece* other = PieceAt(move.other);
            if (!other) return;
            MoveSwapPair(piece, other);
            // A swap schedules its own check because two pieces land together. Flips and turns
            // schedule none here and are settled in FlipComplete.
            Invoke("CheckSwapResults", kSwapCheckDelay, [this] { CheckSwapResults(); });
            break;
        }
        case Move::Kind::Flip: piece->ShowFlip(); break;
        case Move::Kind::Rotate: piece->ShowTurn(); break;
        case Move::Kind::RotateTo: piece->ShowTurnFromPose(); break;
    }
}

// The caller must already have made the staying piece the selected one: CheckSwapResults settles
// the pair selectedPuzzlePiece and movingPuzzlePiece, not the arguments given here.
void PuzzleLogic::StartSwap(PuzzlePiece* moving, PuzzlePiece* staying) {
    movingPuzzlePiece = moving;
    LiftPiece(moving, plan.selectedZ);
    ApplyMove(Move::Swap(moving->pieceId, staying->pieceId));
}

// No bonuses while powerup 2 is active or while the slower of the two simulated wins runs; the
// fast one still earns them.
bool PuzzleLogic::Bonuses() const { return !(activePowerUp == 2 || (bSimulatingWin && !bSimulatingFastWin)); }

void PuzzleLogic::MoveSwapPair(PuzzlePiece* a, PuzzlePiece* b) {
    eng::TweenSystem& tweens = engine().tweens();
    // Both positions are read before either piece starts, so each one's target is the place the
    // other left.
    eng::Vec3 pa = a->transform().localPosition;
    eng::Vec3 pb = b->transform().localPosition;
    auto move = [&](PuzzlePiece* p, eng::Vec3 from, eng::Vec3 to) {
        eng::GameObject* go = &p->gameObject();
        eng::TweenDesc d{kSwapMoveSeconds, 0, eng::Ease::InQuad, nullptr};
        tweens.Value(go, from.x, to.x, [go](float v) { go->transform().localPosition.x = v; }, d);
        tweens.Value(go, from.y, to.y, [go](float v) { go->transform().localPosition.y = v; }, d);
        // The delay equals the travel time, so a lifted piece drops after it has crossed the board
        // and does not cut through the others.
        eng::TweenDesc dz{kSwapDropSeconds, kSwapMoveSeconds, eng::Ease::InQuad, nullptr};
        tweens.Value(go, from.z, 0, [go](float v) { go->transform().localPosition.z = v; }, dz);
    };
    move(a, pa, pb);
    move(b, pb, pa);
}

void PuzzleLogic::CheckSwapResults() {
    PlaySound(GameCore::SOUND_WOOD1);
    LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_FIRSTPIECE_SWAP, "FirstPlayFunnel:FirstPieceSwap");
    std::vector<int> landed;
    for (PuzzlePiece* p : {selectedPuzzlePiece, movingPuzzlePiece})
        if (p) landed.push_back(p->pieceId);
    // Opened before ShowMatches, because a match may end the level and EndGame must have the last
    // word in closing the gate. A running powerup keeps it shut until its own end.
    if (activePowerUp < 1) gameActive = true;
    Matches result = board.Settle(landed, Now(), Bonuses());
    // True when at least one of the two pieces is now matched, which is what the first-piece
    // events below count.
    bool placed = std::any_of(landed.begin(), landed.end(), [this](int id) { return board.Ready(id); });
    ShowMatches(result);
    if (placed) {
        const std::vector<bool>& flags = GamePersistence::current->logVars;
        // The first correct placement finds this flag unset and logs the first event; a later one
        // finds it set and logs the second. LogFunnelOnce keeps both to one time each.
        size_t first = GameSettings::FIRSTPLAYFUNNEL_FIRST_PIECE_CORRECT;
        if (flags.size() <= first || !flags[first])
            LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_FIRST_PIECE_CORRECT, "FirstPlayFunnel:FirstPieceCorrect");
        else
            LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_SECOND_PIECE_CORRECT, "FirstPlayFunnel:SecondPieceCorrect");
    }
    selectedPuzzlePiece = nullptr;
    movingPuzzlePiece = nullptr;
}

void PuzzleLogic::FlipComplete(PuzzlePiece* piece) {
    // A turn that ends while a swap is still landing (the auto-solver turns
    // and moves a piece at once) leaves the input gate to that swap's check,
    // so no new move can overwrite the pair it is about to test.
    // While a powerup runs, it gives input back when it ends.
    if (!IsInvoking("CheckSwapResults") && activePowerUp < 1) gameActive = true;
    int id = piece->pieceId;
    Matches result = board.Settle({&id, 1}, Now(), Bonuses());
    bool matched = board.Ready(id);
    ShowMatches(result);
    // A piece that is still selected stays lit and lifted after its turn, ready for another turn
    // or a swap.
    if (piece != selectedPuzzlePiece) piece->SetSelected(false);
    // ShowMatches has just hidden the piece, so the selection is simply dropped; there is nothing
    // to lower.
    if (matched) {
        selectedPuzzlePiece = nullptr;
        floating = false;
    }
}

// Matches the given pieces directly through the board's Match, where landed moves go through
// Settle; what is shown afterwards is the same.
void PuzzleLogic::PiecesMatched(const std::vector<PuzzlePiece*>& pieces) {
    std::vector<int> ids;
    for (PuzzlePiece* p : pieces) ids.push_back(p->pieceId);
    ShowMatches(board.Match(ids, Now(), Bonuses()));
}

// Replaces each matched piece with its flat reference copy and plays the rewards. It runs after
// each settled move, matched or not, so the board is saved even when the list is empty.
void PuzzleLogic::ShowMatches(const Matches& result) {
    for (const MatchEvent& match : result.matched) {
        PuzzlePiece* piece = PieceAt(match.piece);
        if (piece) piece->gameObject().SetActive(false);
        eng::GameObject* reference = correctPieces[static_cast<size_t>(match.piece)];
        reference->SetActive(true);
        if (particlesMatched) {
            // Each match gets its own copy of the effect, placed under the reference, so that two
            // pieces matched by one swap both sparkle.
            eng::GameObject* fx = scene().Instantiate(particlesMatched->gameObject(), reference);
            fx->transform().localPosition = {0, 0, -1};
            fx->transform().localRotation = eng::Quat::Identity();
            fx->SetActive(true);
            if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) ps->Play();
        }
        PlaySound(GameCore::SOUND_TREASURE2);
        if (paricleCoinFirework) paricleCoinFirework->Play();
        if (match.quick) {
            AddGameText(GameTextType::Fast, 0);
            PlaySound(GameCore::SOUND_TREASURE3);
        }
        if (match.streak > 0) {
            AddGameText(GameTextType::Streak, match.streak);
            PlaySound(GameCore::SOUND_TREASURE3);
        }
    }
    if (result.levelEnds)
        EndGame();
    else
        SaveBoardInProgress();
}

void PuzzleLogic::AddGameText(GameTextType type, int count) {
    std::string text;
    if (type == GameTextType::Streak)
        text = std::to_string(count) + " in a row!";
    else if (type == GameTextType::Fast)
        text = "Quick Matcher!";
    if (!textFaderTemplate || !goEngine) return;
    eng::GameObject* copy = scene().Instantiate(*textFaderTemplate, goEngine);
    copy->transform().localRotation = eng::Quat::Identity();
    copy->transform().localPosition = {0, -6.3f, 0};
    copy->SetActive(true);
    if (auto* fader = copy->GetComponent<GameTextObject>()) {
        // The copy shows its own label, not the template's.
        if (auto* label = copy->GetComponentInChildren<eng::Text>(true)) fader->actionText = label;
        fader->ShowMessageAndFade(this, text);
    }
}

PuzzlePiece* PuzzleLogic::FindPieceByPieceId(int pieceId) const {
    for (int i = 1; i <= PlayableCount(); ++i)
        if (PuzzlePiece* p = PieceAt(i); p && p->pieceId == pieceId) return p;
    return nullptr;
}

// Asks the board which piece holds the slot, so the answer is already the new one while a swap is
// still moving on screen.
PuzzlePiece* PuzzleLogic::FindPieceBySlotId(int slotId) const { return PieceAt(board.PieceInSlot(slotId)); }

// Makes the moves that bring one piece home, for the simulated win and for powerups. It returns
// true when it acted and false for null or for a piece already matched, which lets
// SimulateWinContinue go on to the next one.
bool PuzzleLogic::AutoSwap(PuzzlePiece* piece) {
    if (!piece) return false;
    int id = piece->pieceId;
    eng::Debug::Log("AutoSwap: piece[" + std::to_string(id) + "]: " + std::to_string(piece->pieceSlot()));
    if (IsMatchedReady(*piece)) return false;
    // FinishClick is bypassed here, so the selection is set by hand; StartSwap and the swap check
    // depend on it.
    selectedPuzzlePiece = piece;
    gameActive = false;
    if (piece->flipped())
        ApplyMove(Move::Flip(id));
    else if (piece->targetRotationIndex() != 0)
        ApplyMove(Move::RotateTo(id, 0));
    // This is no alternative to the turn above: a flipped piece in the wrong slot turns and
    // travels at the same time.
    if (piece->pieceSlot() != id) {
        if (PuzzlePiece* occupant = FindPieceBySlotId(id)) {
            StartSwap(occupant, piece);
        } else {
            // With nobody in the home slot there is no swap to make, and the simulation stops
            // instead of trying the same piece on each frame.
            movingPuzzlePiece = nullptr;
            eng::Debug::Log("Simulate Error!  No piece found to swap");
            bSimulatingWin = false;
        }
    }
    if (activePowerUp > 0) Invoke("CheckPowerupComplete", kPowerupStepDelay, [this] { CheckPowerupComplete(); });
    return true;
}

void PuzzleLogic::UpdateTimers() {
    timeSinceScoreUpdate += engine().time().deltaTime;
    if (timeSinceScoreUpdate >= 0.01f) {
        if (currentScoreDisplayed < board.score.points) {
            // The label climbs 10 points a step and the minimum stops it on the true score: from
            // 40 to 55 it shows 50, then 55.
            currentScoreDisplayed = std::min(currentScoreDisplayed + 10, board.score.points);
            SetScoreText(currentScoreDisplayed);
        }
        timeSinceScoreUpdate = 0;
    }
}

void PuzzleLogic::SetScoreText(int displayScore) {
    std::string s = std::to_string(displayScore);
    // Pads to eight digits, so 250 shows as 00000250; a longer number is shown whole.
    if (s.size() < 8) s.insert(0, 8 - s.size(), '0');
    if (coinsText) coinsText->text = s;
}

void PuzzleLogic::EndGame() {
    // The level is solved: nothing is left to resume, and the win is counted.
    if (boardFile_) boardFile_->Remove();
    BookPlayEnd(true);
    // Lets ContinueWin through once, and stops SaveBoardInProgress from writing a solved board
    // back to the file just removed.
    levelWon_ = true;
    gameActive = false;
    buttonPause->SetActive(false);
    bSimulatingWin = false;
    // A powerup whose move ended the level ends with it: no next step, no
    // input given back, its strip up and its effect gone.
    CancelInvoke("CheckPowerupComplete");
    CancelInvoke("BackToGame");
    ResetPowerups();
    if (goCongratsPanel) {
        // Made transparent before it is switched on, otherwise the banner would flash at full
        // strength for a moment.
        SetCongratsAlpha(0);
        goCongratsPanel->gameObject().SetActive(true);
        engine().tweens().Value(this, 0, 1, [this](float a) { SetCongratsAlpha(a); },
                                {0.5f, 0, eng::Ease::Linear, [this] { FadeCongratsOut(); }});
    }
    if (board.score.perfect) {
        PlaySound(GameCore::SOUND_WIN_BIG);
        Invoke("PlayFirework1", 0.5f, [this] { PlayFirework1(); });
        Invoke("PlayFirework2", 1.0f, [this] { PlayFirework2(); });
        Invoke("PlayFirework3", 1.5f, [this] { PlayFirework3(); });
        Invoke("PlayFirework4", 2.0f, [this] { PlayFirework4(); });
    } else {
        PlaySound(GameCore::SOUND_WIN);
    }
    if (goContinuePanel) {
        // The panel is active but invisible for the first second, until FadeContinuePanelIn runs.
        if (auto* g = goContinuePanel->GetComponent<eng::CanvasGroup>()) g->alpha = 0;
        goContinuePanel->SetActive(true);
        Invoke("FadeContinuePanelIn", 1.0f, [this] { FadeContinuePanelIn(); });
    }
    LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_LASTPOINT_COMPLETE, "FirstPlayFunnel:LastPieceCorrect");
}

// Waits one second and then fades for one, so with the half second of fading in the banner is gone
// 2.5 s after the win.
void PuzzleLogic::FadeCongratsOut() {
    if (!goCongratsPanel) return;
    engine().tweens().Value(this, 1, 0, [this](float a) { SetCongratsAlpha(a); },
                            {1.0f, 1.0f, eng::Ease::Linear, [this] { FadeCongratsDone(); }});
}

// Inactive children are included, so no part of the banner keeps an alpha from an earlier win.
void PuzzleLogic::SetCongratsAlpha(float a) {
    // The banner's words fade with its picture.
    for (eng::Graphic* g : goCongratsPanel->gameObject().GetComponentsInChildren<eng::Graphic>(true)) g->color.a = a;
}

void PuzzleLogic::FadeCongratsDone() {
    if (goCongratsPanel) goCongratsPanel->gameObject().SetActive(false);
}

void PuzzleLogic::FadeContinuePanelIn() { FadeFader(goContinuePanel, true); }

// The sound plays even where no particle system is wired.
void PuzzleLogic::PlayFirework(eng::ParticleSystem* firework) {
    if (firework) {
        firework->gameObject().SetActive(true);
        firework->Show();
        firework->Play();
    }
    PlaySound(GameCore::SOUND_FIREWORK);
}

void PuzzleLogic::PlayFirework1() { PlayFirework(firework1); }
void PuzzleLogic::PlayFirework2() { PlayFirework(firework2); }
void PuzzleLogic::PlayFirework3() { PlayFirework(firework3); }
void PuzzleLogic::PlayFirework4() { PlayFirework(firework4); }

void PuzzleLogic::ContinueWin() {
    // The button is still there while it fades out; it counts once.
    if (!levelWon_) return;
    levelWon_ = false;
    FadeFader(goContinuePanel, false);
    PlaySound(GameCore::SOUND_TAP1);
    goWinPanel->InitWinPanel();
    goWinPanel->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_WIN_PANEL;
    LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_CONTINUE_COMPLETE, "FirstPlayFunnel:ContinueClick");
}

void PuzzleLogic::BackToMap() {
    // The back button and the back key both lead here; the level is left once.
    if (!goWinPanel->IsOpen()) return;
    goWinPanel->Close();
    PlaySound(GameCore::SOUND_TAP1);
    if (classicMode) {
        BookLevelAndLeave();
        return;
    }
    // A map level offers its chests first; their panel books the level on its way out.
    OpenPickPanel();
}

// ClosePickPanel's answer guards the booking: when it reports false, nothing is booked and the
// level is not left a second time.
void PuzzleLogic::BackToMapFromPicker() {
    if (!ClosePickPanel()) return;
    BookLevelAndLeave();
}

void PuzzleLogic::BookLevelAndLeave() {
    gameCore->BackToMap(classicMode);
    gameCore->LogLevelEnd(currentScene, Score(), ModeIndex(currentMastery));
    CleanUp();
    LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_BACKTOMAP_COMPLETE, "FirstPlayFunnel:BackToMapClick");
}

bool PuzzleLogic::MoveRunning() const {
    // A powerup runs from its button to its last move; the hint until its
    // veil has given the board back.
    if (activePowerUp > 0 || showingHint || fadePanelIn || fadePanelOut || IsInvoking("CheckSwapResults"))
        return true;
    // A flip or turn has no scheduled check to ask about, so the pieces are asked themselves.
    for (int i = 1; i <= PlayableCount(); ++i)
        if (PuzzlePiece* p = PieceAt(i); p && p->isAnimating()) return true;
    return false;
}

void PuzzleLogic::ClickPause() {
    // Refused while anything moves, because closing the pause menu opens the input gate without
    // asking; a pause taken in mid-swap would open it too early.
    if (!gameActive || !gameStarted || showingTutorial || paused_ || MoveRunning()) return;
    paused_ = true;
    pausedAt_ = Now();
    gameActive = false;
    // A tap held back for a double tap belongs to the play that is paused.
    delayedClick = nullptr;
    PlaySound(GameCore::SOUND_TAP1);
    goPausePanel->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_PAUSED;
}

// Moves the start of play forward by the length of the pause: started at 60, paused at 100 and
// resumed at 130, playStart_ becomes 90 and the time played is still 40 s.
void PuzzleLogic::ClickClosePauseMenu() {
    // The panel's buttons answer until it has faded out; only the first counts.
    if (!paused_) return;
    paused_ = false;
    // Time on the pause panel is no time of play.
    playStart_ += Now() - pausedAt_;
    gameActive = true;
    PlaySound(GameCore::SOUND_TAP1);
    goPausePanel->FadePanel(false);
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
}

void PuzzleLogic::ClickEndGame() {
    if (!paused_) return;
    paused_ = false;
    // Booked as not won, and before CleanUp takes the level apart.
    BookPlayEnd(false);
    PlaySound(GameCore::SOUND_TAP1);
    gameCore->EndGameEarly(classicMode);
    goPausePanel->FadePanel(false);
    CleanUp();
}

void PuzzleLogic::DebugThing(int thing) {
    eng::Debug::Log("Do Debug: " + std::to_string(thing));
    // Ends the running level completely before the next is set up, with the same size, classic
    // flag and layout choice.
    auto restart = [this](int scene, ModeType mode) {
        CleanUp();
        InitializeLevel(scene, mode, currentSize, classicMode, levelChoice);
    };
    int levelCount = static_cast<int>(GamePersistence::current->levels.size());
    switch (thing) {
        case 0:
            board.score.points += 1000;
            PlaySound(GameCore::SOUND_TREASURE);
            break;
        case 1:
            board.score.points += 5000;
            PlaySound(GameCore::SOUND_TREASURE);
            break;
        case 2: EndGame(); break;
        case 3:
            if (currentScene >= 1) restart(currentScene - 1, currentMastery);
            break;
        case 4:
            if (currentScene < levelCount - 1) restart(currentScene + 1, currentMastery);
            break;
        case 5:
            if (goDebugPanel) goDebugPanel->SetActive(false);
            break;
        case 6:
            // Steps to the neighbouring mode by its number, so the order of ModeType matters: Swap
            // has to be its first value and Rotate its last.
            if (currentMastery != ModeType::Swap)
                restart(currentScene, static_cast<ModeType>(static_cast<int>(currentMastery) - 1));
            break;
        case 7:
            if (currentMastery != ModeType::Rotate)
                restart(currentScene, static_cast<ModeType>(static_cast<int>(currentMastery) + 1));
            break;
        case 8:
        case 9:
            // Sets flags only; Update makes the moves. 8 is the fast win that keeps its bonuses, 9
            // the one without.
            bSimulatingWin = true;
            bSimulatingFastWin = thing == 8;
            floating = false;
            if (goDebugPanel) goDebugPanel->SetActive(false);
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- the level in progress

namespace {
std::string EditionOf(const GameCore* core) {
    return core && core->gameConfig ? core->gameConfig->EditionName() : std::string();
}
}  // namespace

// Gathers all that RestoreBoard and ResumeMismatch need. The plan's figures are included not to
// rebuild the level from them but to notice when the same scene is laid out differently later.
PuzzleInProgress PuzzleLogic::Snapshot() const {
    PuzzleInProgress s;
    s.edition = EditionOf(gameCore);
    s.scene = currentScene;
    s.mode = ModeIndex(currentMastery);
    s.size = SizeIndex(currentSize);
    s.classic = classicMode;
    s.layout = static_cast<int>(plan.layout);
    s.piecesPerRow = plan.piecesPerRow;
    s.maxRotations = plan.maxRotations;
    s.firstLevel = plan.firstLevel;
    for (const Board::Piece& p : board.pieces()) s.pieces.push_back({p.slot, p.flipped, p.rotation, p.matched});
    s.points = board.score.points;
    s.streak = board.score.streak;
    s.perfect = board.score.perfect;
    // Stored as seconds since the start of play, because the engine's clock will read otherwise in
    // the next session. A match at 75 in a play begun at 60 is written as 15.
    for (float t : board.score.recent) s.recent.push_back(std::max(t - playStart_, 0.0f));
    s.moves = movesMade;
    s.hintsUsed = totalHintsUsed;
    s.powerup = powerupOwed_;
    s.elapsed = std::max(Now() - playStart_, 0.0f);
    return s;
}

void PuzzleLogic::SaveBoardInProgress() {
    // The walkthrough's first board is played once, start to end.
    // A picture of the player's own is not kept: the file may be gone or changed by the next start.
    if (!boardFile_ || !gameStarted || levelWon_ || showingTutorial || plan.firstLevel || board.size() == 0 ||
        levelChoice.picture)
        return;
    std::string text = Snapshot().ToText();
    eng::Debug::Log("Board saved: " + text);
    boardFile_->Write(std::move(text));
}

PlayKey PuzzleLogic::StatisticsKey() const {
    // Classic mode's jigsaw cuts the scene into other pieces than its own layout: a play apart.
    const int shape = levelChoice.layout == LayoutType::Jigsaw ? kJigsawShape : kSceneShape;
    return {currentScene, ModeIndex(currentMastery), SizeIndex(currentSize), shape};
}

// Uses the same StatisticsKey as the start booked in PlayClicked, so a play's start and end are
// counted under one entry.
void PuzzleLogic::BookPlayEnd(bool won) {
    if (levelChoice.picture) return;
    PlayEnd end{won, std::max(Now() - playStart_, 0.0f), board.score.points, movesMade};
    BookPlayEnded(*GamePersistence::current, StatisticsKey(), end);
    SaveLoad::Save(engine().prefs());
}

LevelChoice PuzzleLogic::ChoiceOf(const PuzzleInProgress& saved) {
    // Classic mode's jigsaw is the one layout a player chooses; every other board has its scene's own.
    LevelChoice choice;
    if (saved.classic && saved.layout == static_cast<int>(LayoutType::Jigsaw)) choice.layout = LayoutType::Jigsaw;
    return choice;
}

// Returns an empty string when the board still fits the game, otherwise the reason for setting it
// aside. The scene is checked before it is planned. A board saved with 6 pieces per row where the
// plan now gives 8 is refused, since its slots would mean other places.
std::string PuzzleLogic::ResumeMismatch(const PuzzleInProgress& saved, const std::string& edition, int levelCount,
                                        int levelsCompleted) {
    if (saved.edition != edition) return "it was saved by the edition \"" + saved.edition + "\"";
    if (saved.scene < 0 || saved.scene >= levelCount)
        return "scene " + std::to_string(saved.scene) + " is not in the record";
    const LevelPlan now = PlanLevel(saved.scene, static_cast<ModeType>(saved.mode), static_cast<GameSize>(saved.size),
                                    levelsCompleted, ChoiceOf(saved).layout);
    if (static_cast<int>(now.layout) != saved.layout || now.piecesPerRow != saved.piecesPerRow ||
        now.maxRotations != saved.maxRotations || now.firstLevel != saved.firstLevel)
        return "its level is laid out otherwise now";
    return {};
}

// Reads the file once and answers from memory afterwards. A call made before PreInit is not
// counted as that one look, so a later call still finds the board. The pointer is good until the
// board is resumed, discarded or kept aside.
const PuzzleInProgress* PuzzleLogic::PuzzleToResume() {
    if (!resumeChecked_ && boardFile_) {
        resumeChecked_ = true;
        eng::IPreferences& prefs = engine().prefs();
        if (std::optional<PuzzleInProgress> saved = boardFile_->Load(prefs)) {
            const GamePersistence& save = *GamePersistence::current;
            const std::string why = ResumeMismatch(*saved, EditionOf(gameCore), static_cast<int>(save.levels.size()),
                                                   save.levelsCompleted);
            if (!why.empty())
                boardFile_->KeepAside(prefs, why);
            else
                toResume_ = std::move(saved);
        }
    }
    return toResume_ ? &*toResume_ : nullptr;
}

// Hands the file to KeepAside with the reason, where DiscardPuzzleToResume removes it; after
// either one there is nothing left to resume.
void PuzzleLogic::KeepPuzzleToResumeAside(const std::string& reason) {
    if (!toResume_) return;
    toResume_.reset();
    if (boardFile_) boardFile_->KeepAside(engine().prefs(), reason);
}

void PuzzleLogic::DiscardPuzzleToResume() {
    if (!toResume_) return;
    toResume_.reset();
    if (boardFile_) boardFile_->Remove();
}

void PuzzleLogic::ResumePuzzle() {
    if (!toResume_) return;
    // Taken out before the member is emptied, so the board can be resumed once and ResumeLevel
    // still has its data.
    const PuzzleInProgress saved = std::move(*toResume_);
    toResume_.reset();
    ResumeLevel(saved);
}

void PuzzleLogic::ResumeLevel(const PuzzleInProgress& saved) {
    eng::Debug::Log("Resume: scene " + std::to_string(saved.scene) + " after " + std::to_string(saved.moves) + " moves");
    InitializeLevel(saved.scene, static_cast<ModeType>(saved.mode), static_cast<GameSize>(saved.size), saved.classic,
                    ChoiceOf(saved));
    // Set after InitializeLevel but well before FinishSetup reads it a second later.
    restoring_ = saved;
}

// Puts a saved board onto freshly built pieces without any animation. It returns false, with the
// file kept aside, when the board does not accept the saved pieces; nothing on screen has changed
// by then, so FinishSetup can offer a normal start.
bool PuzzleLogic::RestoreBoard(const PuzzleInProgress& saved) {
    std::vector<Board::Piece> pieces;
    for (const PuzzleInProgress::Piece& p : saved.pieces) pieces.push_back({p.slot, p.flipped, p.rotation, p.matched});
    if (!board.Restore(pieces)) {
        if (boardFile_)
            boardFile_->KeepAside(engine().prefs(), "it has " + std::to_string(pieces.size()) + " pieces where the level has " +
                                                        std::to_string(PlayableCount()));
        return false;
    }
    // The pieces were built at home: slot s stands where piece s stands now.
    const int n = PlayableCount();
    // All homes are read before the first piece is moved, since a moved piece no longer shows
    // where its slot is.
    std::vector<eng::Vec3> homes(static_cast<size_t>(n + 1));
    for (int i = 1; i <= n; ++i) homes[static_cast<size_t>(i)] = puzzlePieces[i]->transform().localPosition;
    for (int i = 1; i <= n; ++i) {
        puzzlePieces[i]->transform().localPosition = homes[static_cast<size_t>(board.piece(i).slot)];
        PieceAt(i)->ShowPoseNow();
        if (board.piece(i).matched) {
            puzzlePieces[i]->SetActive(false);
            correctPieces[static_cast<size_t>(i)]->SetActive(true);
        }
    }
    movesMade = saved.moves;
    totalHintsUsed = saved.hintsUsed;
    GoLive();
    // Sets the start back by the time already played: with the clock at 10 and 40 s elapsed it
    // becomes -30. A match saved as 15 then lies at -15, which is 25 s ago, just as when the board
    // was saved.
    playStart_ = Now() - saved.elapsed;
    board.score.points = saved.points;
    board.score.streak = saved.streak;
    board.score.perfect = saved.perfect;
    board.score.recent.clear();
    for (float t : saved.recent) board.score.recent.push_back(playStart_ + t);
    // Set straight to the saved score so that the label does not count up from zero again.
    currentScoreDisplayed = saved.points;
    SetScoreText(saved.points);
    // A swap or super swap paid for before the board was left waits for its target again.
    if (!classicMode && (saved.powerup == 1 || saved.powerup == 2)) {
        ArmPowerup(saved.powerup);
        powerupOwed_ = saved.powerup;
    }
    eng::Debug::Log("Board restored: " + Snapshot().ToText());
    return true;
}

// Starts one move per call, on the lowest-numbered piece that is not yet matched. Update calls it
// again when the gate reopens, until the last match ends the level and EndGame clears the flag.
void PuzzleLogic::SimulateWinContinue() {
    for (int i = 1; i <= PlayableCount(); ++i)
        if (AutoSwap(PieceAt(i))) return;
}

// Joins the lists of the core, the powerups, the tutorial and the pick panel, so a new wired field
// belongs in the list of its own part.
std::vector<eng::Wire> PuzzleLogic::Wires() const {
    std::vector<eng::Wire> wires = CoreWires();
    for (std::vector<eng::Wire> part : {PowerupWires(), TutorialWires(), PickWires()})
        for (eng::Wire& w : part) wires.push_back(std::move(w));
    return wires;
}

std::vector<eng::Wire> PuzzleLogic::CoreWires() const {
    return {{"gameCore", gameCore},
            {"engineCamera", engineCamera},
            {"pieceSideMaterial", pieceSideMaterial},
            {"particlesSelected", particlesSelected},
            {"particlesMatched", particlesMatched},
            {"paricleCoinFirework", paricleCoinFirework},
            {"firework1", firework1},
            {"firework2", firework2},
            {"firework3", firework3},
            {"firework4", firework4},
            {"goEngine", goEngine},
            {"textFaderTemplate", textFaderTemplate},
            {"buttonPlay", buttonPlay},
            {"buttonPause", buttonPause},
            {"goPuzzle", goPuzzle},
            {"goPausePanel", goPausePanel},
            {"coinsText", coinsText},
            {"goContinuePanel", goContinuePanel},
            {"goWinPanel", goWinPanel},
            {"goCongratsPanel", goCongratsPanel},
            {"goDebugPanel", goDebugPanel},
            {"goDebugLevelText", goDebugLevelText},
            {"textFPS", textFPS},
            {"textGameState", textGameState}};
}
