/*
 * Puts the saved puzzle's progress into words and passes the player's answer on to gameCore.
 * InitResume has to run before either click counts, because it sets the open_ flag that both
 * clicks test and the first one clears.
 */
#include "core/GameResumePanel.h"

#include <algorithm>

#include "core/GameCore.h"
#include "save/PuzzleInProgress.h"
#include "save/Statistics.h"

namespace {
const char* const kModes[] = {"Swap", "Flip", "Rotate"};
const char* const kSizes[] = {"small", "medium", "large", "insane"};
}  // namespace

std::string GameResumePanel::OfferText(const PuzzleInProgress& saved) {
    const auto placed = std::count_if(saved.pieces.begin(), saved.pieces.end(),
                                      [](const PuzzleInProgress::Piece& p) { return p.matched; });
    // The scene number is zero-based, so scene 5 reads as "Level 6". A mode or size outside its
    // table is clamped to the nearest end: mode 7 reads as Rotate.
    std::string level = "Level " + std::to_string(saved.scene + 1) + " in " + kModes[std::clamp(saved.mode, 0, 2)] + " mode";
    if (saved.mode == 0) level += std::string(", ") + kSizes[std::clamp(saved.size, 0, 3)];
    return level + ": " + std::to_string(placed) + " of " + std::to_string(saved.pieces.size()) +
           " pieces in place after " + PlayTimeText(saved.elapsed) +
           ".\nNot now discards this puzzle; its level stays open to play anew.";
}

void GameResumePanel::InitResume(const PuzzleInProgress& saved) {
    textResume->text = OfferText(saved);
    open_ = true;
    FadePanel(true);
}

void GameResumePanel::ClickContinue() {
    if (!open_) return;
    open_ = false;
    FadePanel(false);
    gameCore->ResumeSavedPuzzle();
}

void GameResumePanel::ClickDiscard() {
    if (!open_) return;
    open_ = false;
    FadePanel(false);
    gameCore->DiscardSavedPuzzle();
}
