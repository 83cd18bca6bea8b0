#pragma once
// Level 0's walkthrough on a first launch, walked as its pages ask, for
// tests of what follows it: the first page's button starts the shuffle, the
// second's moves on, the piece in slot 1 is picked up and swapped with the
// one in slot 2 (pieces 2 and 1 of the fixed arrangement, both then home),
// and the last page's Play closes it. `step(seconds)` advances the clock;
// input is back when it returns.

#include "play/PuzzleLogic.h"
#include "play/PuzzleTutorialPanel.h"

template <class Step> void WalkLevelZeroTutorial(PuzzleLogic& logic, Step step) {
    PuzzleTutorialPanel& panel = *logic.goTutorialPanel;
    panel.NextStep();
    panel.NextStep();
    step(2.1f);
    logic.PieceClicked(logic.FindPieceBySlotId(1));
    logic.PieceClicked(logic.FindPieceBySlotId(2));
    step(0.5f);
    panel.ExitTutorial();
    step(0.55f);
}
