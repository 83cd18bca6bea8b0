// The puzzle controller's powerups: the hint, the swap and the super swap,
// their stock in the saved record, the status strip and the hint's veil.
//
// A powerup spends one unit of its stock (saved at once, so a level left
// afterwards does not give it back) and then works through the board like a
// player's swap: the swap and the super swap bring pieces home with
// AutoSwap, whose moves are judged by CheckSwapResults and FlipComplete, so
// matches, scores and the end of the level are those of any move. The hint
// only shows: under the veil the board is swapped for the finished picture
// and back, and nothing of the board changes.
//
// A powerup used is saved with the board at once, as a move is: the hint's
// count, and a swap or super swap paid for and not yet done, which comes
// back armed when the board does; the board that counts it reaches the disk
// before the record that spends it.

#include <algorithm>
#include <string>

#include "core/GameCore.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "play/GamePowerupShop.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {
constexpr int kSwap = 1;
constexpr int kSuperSwap = 2;
// The strip shows this far below the top panel while a powerup is active
// (canvas units), and slides there over this time.
constexpr float kStripDrop = 75;
constexpr float kStripSeconds = 0.5f;
constexpr float kStripResetSeconds = 0.1f;
// The finished picture stays this long between the veil's fades.
constexpr float kHintShowSeconds = 3;

// A powerup's effect plays over the board while the powerup is active.
void ShowEffect(eng::ParticleSystem* fx, bool on) {
    fx->gameObject().SetActive(on);
    if (on) {
        fx->Show();
        fx->Play();
    } else {
        fx->Stop(true);
    }
}

void SetVeilAlpha(eng::GameObject& veil, float alpha) { veil.GetComponent<eng::CanvasGroup>()->alpha = alpha; }
}  // namespace

void PuzzleLogic::ResetPowerups() {
    activePowerUp = 0;
    powerupOwed_ = 0;
    superSwapIndex = 0;
    autoSwapList.clear();
    showingHint = false;
    fadePanelIn = false;
    fadePanelOut = false;
    goFadePanel->SetActive(false);
    engine().tweens().CancelAll(goPowerupSlidePanel);
    engine().tweens().MoveLocal(goPowerupSlidePanel, originalPowerupPanelPosition,
                                {kStripResetSeconds, 0, eng::Ease::InQuad, nullptr});
    buttonPowerupHint->GetComponent<eng::Image>()->sprite = imageHintRegular;
    buttonPowerupSwap->GetComponent<eng::Image>()->sprite = imageSwapRegular;
    buttonPowerupSuperSwap->GetComponent<eng::Image>()->sprite = imageSuperSwapRegular;
    ShowEffect(particlesPowerupSwap, false);
    ShowEffect(particlesPowerupSuperSwap, false);
    UpdatePowerups();
}

void PuzzleLogic::UpdatePowerups() {
    GamePersistence& save = *GamePersistence::current;
    const struct {
        eng::Button* button;
        eng::Text* count;
    } rows[] = {{buttonPowerupHint, textPowerupHint},  // by powerup index: 0 hint, 1 swap, 2 super swap
                {buttonPowerupSwap, textPowerupSwap},
                {buttonPowerupSuperSwap, textPowerupSuperSwap}};
    for (int index = 0; index < 3; ++index) {
        const auto& row = rows[index];
        const bool unlocked = PowerupUnlocked(save, index);
        row.button->gameObject().SetActive(!classicMode);
        row.button->interactable = unlocked;
        row.count->text = "x" + std::to_string(PowerupStock(save, index));
        row.count->gameObject().SetActive(!classicMode && unlocked);
    }
}

void PuzzleLogic::ClickPowerup(int index) {
    if (!gameActive || !canClickPowerup) return;
    gameActive = false;
    canClickPowerup = false;
    // A tap held back for a double tap belongs to the play before the powerup.
    delayedClick = nullptr;
    PlaySound(GameCore::SOUND_TAP1);

    int& stock = PowerupStock(*GamePersistence::current, index);
    if (stock <= 0) {
        // Input comes back when the bank closes.
        OpenPowerupShop();
        return;
    }
    stock -= 1;
    const bool hint = index != kSwap && index != kSuperSwap;
    if (hint)
        totalHintsUsed += 1;
    else
        powerupOwed_ = index;
    SpendPowerupSaved();
    UpdatePowerups();

    if (hint) {
        showingHint = true;
        FadeHintPanel(true);
        buttonPowerupHint->GetComponent<eng::Image>()->sprite = imageHintSelected;
        textPowerupStatus->text = "HINT POWERUP ACTIVE";
        SlidePowerupPanel(true);
        if (gameCore) gameCore->LogCustomEvent("PowerupHint");
        return;
    }

    ArmPowerup(index);
    if (gameCore) gameCore->LogCustomEvent(index == kSwap ? "PowerupSwap" : "PowerupSuperSwap");
}

void PuzzleLogic::SpendPowerupSaved() {
    // The board and the record are two files: the board that counts the
    // powerup reaches the disk first, so a kill between the two writes
    // leaves the unit both spent and on the board, or not spent; never
    // spent with nothing to show for it.
    SaveBoardInProgress();
    if (boardFile_) boardFile_->Sync();
    SaveLoad::Save(engine().prefs());
}

void PuzzleLogic::ArmPowerup(int index) {
    canClickPowerup = false;
    activePowerUp = index;
    const bool swap = index == kSwap;
    ShowEffect(swap ? particlesPowerupSwap : particlesPowerupSuperSwap, true);
    (swap ? buttonPowerupSwap : buttonPowerupSuperSwap)->GetComponent<eng::Image>()->sprite =
        swap ? imageSwapSelected : imageSuperSwapSelected;
    textPowerupStatus->text = swap ? "SWAP POWERUP ACTIVE: CHOOSE A PIECE" : "SUPER SWAP ACTIVE: CHOOSE AN AREA TO REVEAL";
    SlidePowerupPanel(true);
    PutDownSelection();
    // The next tap on a piece chooses the target.
    gameActive = true;
}

void PuzzleLogic::PowerupTarget(PuzzlePiece* piece) {
    const int slot = piece->pieceSlot();
    if (activePowerUp == kSwap) {
        // The piece whose home the tapped piece stands on comes home; the
        // swap's work is then that move, saved as it lands.
        if (AutoSwap(FindPieceByPieceId(slot))) powerupOwed_ = 0;
        return;
    }
    superSwapIndex = 0;
    autoSwapList.clear();
    const int perRow = plan.piecesPerRow;
    AddSuperSwapPieceIfValid(slot - perRow);
    AddSuperSwapPieceIfValid(slot);
    AddSuperSwapPieceIfValid(slot + perRow);
    // A block whose every slot holds its own piece leaves the powerup
    // waiting for another tap.
    if (autoSwapList.empty()) return;
    AutoSwap(FindPieceByPieceId(autoSwapList[0]));
}

void PuzzleLogic::AddSuperSwapPieceIfValid(int slotId) {
    // Slots above the first row or below the last name no slot.
    if (slotId <= 0 || slotId > PlayableCount()) return;
    const int column = slotId % plan.piecesPerRow;  // 1 the first column, 0 the last
    if (column != 1) AddSuperSwapPieceIfNotMatched(slotId - 1);
    AddSuperSwapPieceIfNotMatched(slotId);
    if (column != 0) AddSuperSwapPieceIfNotMatched(slotId + 1);
}

void PuzzleLogic::AddSuperSwapPieceIfNotMatched(int slotId) {
    // Only the slot counts: a piece at home but face down or turned is not queued.
    PuzzlePiece* occupant = FindPieceBySlotId(slotId);
    if (occupant && occupant->pieceId != occupant->pieceSlot()) autoSwapList.push_back(slotId);
}

void PuzzleLogic::CheckPowerupComplete() {
    if (activePowerUp == kSuperSwap) {
        superSwapIndex += 1;
        eng::Debug::Log("CheckPowerupComplete: nextIndex " + std::to_string(superSwapIndex) + " of " +
                        std::to_string(autoSwapList.size()));
        // Entries an earlier move of this super swap already brought home are skipped.
        for (; superSwapIndex < static_cast<int>(autoSwapList.size()); ++superSwapIndex)
            if (AutoSwap(FindPieceByPieceId(autoSwapList[static_cast<size_t>(superSwapIndex)]))) return;
        buttonPowerupSuperSwap->GetComponent<eng::Image>()->sprite = imageSuperSwapRegular;
    } else if (activePowerUp == kSwap) {
        buttonPowerupSwap->GetComponent<eng::Image>()->sprite = imageSwapRegular;
    } else {
        return;  // the level ended with the powerup's move
    }
    ShowEffect(activePowerUp == kSwap ? particlesPowerupSwap : particlesPowerupSuperSwap, false);
    activePowerUp = 0;
    SlidePowerupPanel(false);
    PutDownSelection();
    gameActive = true;
    canClickPowerup = true;
    if (powerupOwed_ != 0) {
        powerupOwed_ = 0;
        SaveBoardInProgress();
    }
}

void PuzzleLogic::SlidePowerupPanel(bool bShow) {
    eng::Vec3 to = originalPowerupPanelPosition;
    if (bShow) to.y -= kStripDrop;
    engine().tweens().CancelAll(goPowerupSlidePanel);
    engine().tweens().MoveLocal(goPowerupSlidePanel, to, {kStripSeconds, 0, eng::Ease::InQuad, nullptr});
}

void PuzzleLogic::FadeHintPanel(bool fadingIn) {
    fadePanelIn = fadingIn;
    fadePanelOut = !fadingIn;
    currentPanelAlpha = fadingIn ? 0 : 1;
    SetVeilAlpha(*goFadePanel, currentPanelAlpha);
    goFadePanel->SetActive(true);
    startTimePanel = Now();
}

void PuzzleLogic::UpdatePanelFading() {
    if (!fadePanelIn && !fadePanelOut) return;
    const float t = std::clamp((Now() - startTimePanel) / fadeSecondsPanel, 0.0f, 1.0f);
    if (fadePanelIn) {
        currentPanelAlpha = t;
        SetVeilAlpha(*goFadePanel, currentPanelAlpha);
        if (t < 1) return;
        fadePanelIn = false;
        // The board changes while the veil hides it: the finished picture
        // for the hint, and afterwards the pieces as they stand.
        for (int i = 1; i <= PlayableCount(); ++i) {
            const bool showPiece = !showingHint && !board.piece(i).matched;
            puzzlePieces[static_cast<size_t>(i)]->SetActive(showPiece);
            correctPieces[static_cast<size_t>(i)]->SetActive(!showPiece);
        }
        FadeHintPanel(false);
        return;
    }
    currentPanelAlpha = 1 - t;
    SetVeilAlpha(*goFadePanel, currentPanelAlpha);
    if (t < 1) return;
    fadePanelOut = false;
    goFadePanel->SetActive(false);
    if (showingHint) {
        Invoke("BackToGame", kHintShowSeconds, [this] { BackToGame(); });
        return;
    }
    gameActive = true;
    canClickPowerup = true;
    buttonPowerupHint->GetComponent<eng::Image>()->sprite = imageHintRegular;
    SlidePowerupPanel(false);
}

void PuzzleLogic::BackToGame() {
    showingHint = false;
    FadeHintPanel(true);
}

// The six button faces are pictures, not wires: a run without the generated
// art (the scene's asset loader reports what is missing) plays with plain
// buttons.
std::vector<eng::Wire> PuzzleLogic::PowerupWires() const {
    return {{"goFadePanel", goFadePanel},
            {"goPowerupSlidePanel", goPowerupSlidePanel},
            {"textPowerupStatus", textPowerupStatus},
            {"buttonPowerupHint", buttonPowerupHint},
            {"buttonPowerupSwap", buttonPowerupSwap},
            {"buttonPowerupSuperSwap", buttonPowerupSuperSwap},
            {"textPowerupHint", textPowerupHint},
            {"textPowerupSwap", textPowerupSwap},
            {"textPowerupSuperSwap", textPowerupSuperSwap},
            {"particlesPowerupSwap", particlesPowerupSwap},
            {"particlesPowerupSuperSwap", particlesPowerupSuperSwap}};
}
