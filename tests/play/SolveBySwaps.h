#pragma once
// Plays a Swap board to its end as a flawless player would: each piece in
// turn is swapped into its home from wherever it stands, so every swap
// places a piece and the game stays perfect. `step(seconds)` advances the
// clock past each swap's check; the last check ends the level.

#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"

template <class Step> void SolveBySwaps(PuzzleLogic& logic, Step step) {
    for (int id = 1; id <= logic.PlayableCount(); ++id) {
        PuzzlePiece* piece = logic.PieceAt(id);
        if (piece->pieceSlot() == id) continue;
        logic.PieceClicked(piece);
        logic.PieceClicked(logic.FindPieceBySlotId(id));
        step(0.5f);
    }
}
