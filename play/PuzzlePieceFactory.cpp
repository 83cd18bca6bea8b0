#include "play/PuzzlePieceFactory.h"

#include <algorithm>

#include "engine/Physics.h"
#include "play/PuzzlePiece.h"

void PuzzlePieceFactory::AddComponents(int pieceId, eng::GameObject& piece) {
    // Ray casts test a mesh collider's triangles exactly, convex or not: a
    // tap through the frame's hole finds the piece behind it, and a tap on
    // the frame itself reaches the controller, which ignores id 0.
    piece.AddComponent<eng::MeshCollider>();
    piece.AddComponent<PuzzlePiece>()->Initialize(pieceId, gameLogic);
}

std::vector<eng::GameObject*> PuzzlePieceFactory::CreateBorderlessPieces() {
    int count = shapeFactory->GetPieceCount();
    std::vector<eng::GameObject*> result(static_cast<size_t>(count), nullptr);
    for (int id = std::max(firstPiece, 0); id < count; ++id) {
        eng::GameObject* go = CreateFlatCopy(id, 0);
        go->SetActive(false);
        result[static_cast<size_t>(id)] = go;
    }
    return result;
}
