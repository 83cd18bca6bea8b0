#pragma once
// Builds the pieces of a puzzle level: the shared piece factory makes the
// bevelled slabs, this one gives each a collider and its PuzzlePiece, and
// also builds the flat, bevel-less reference copies that stand in for a
// piece once it is matched (so a finished board shows the picture whole).

#include <vector>

#include "geometry/PieceFactory.h"

class PuzzleLogic;

class PuzzlePieceFactory : public PieceFactory {
public:
    PuzzleLogic* gameLogic = nullptr;

    // Reference pieces by id: no bevel, no collider, at home, hidden; flat
    // copies of the pieces CreatePieces made (the frame's mesh is shared).
    std::vector<eng::GameObject*> CreateBorderlessPieces();

protected:
    void AddComponents(int pieceId, eng::GameObject& piece) override;
};
