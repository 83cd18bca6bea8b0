#include "geometry/PieceFactory.h"

#include <string>

void PieceFactory::Initialize(std::shared_ptr<IShapeFactory> shapeFactory, float pieceDepth, float imageWidth,
                              float imageHeight, std::vector<eng::MaterialPtr> sharedMaterials,
                              eng::Transform* parent) {
    ShapeFactory = std::move(shapeFactory);
    SharedMaterials = std::move(sharedMaterials);
    Parent = parent;
    MeshFactory = std::make_unique<::MeshFactory>();
    MeshFactory->depth = pieceDepth;
    MeshFactory->SetMeshScale(imageWidth, imageHeight);
}

eng::GameObject* PieceFactory::CreatePieceObject(int pieceId, float localZ) {
    eng::Vec2 offset;
    eng::MeshPtr mesh = MeshFactory->CreateMeshFromShapeFactory(*ShapeFactory, pieceId, offset);
    eng::GameObject* piece = Parent->gameObject().scene().CreateObject("Piece " + std::to_string(pieceId), &Parent->gameObject());
    auto* renderer = piece->AddComponent<eng::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->sharedMaterials = SharedMaterials;
    piece->transform().localPosition = {offset.x, offset.y, localZ};
    return piece;
}

std::vector<eng::GameObject*> PieceFactory::CreatePieces() {
    const int count = ShapeFactory->GetPieceCount();
    std::vector<eng::GameObject*> pieces(static_cast<size_t>(count));
    for (int id = 0; id < count; ++id) {
        eng::GameObject* piece = CreatePieceObject(id, -0.0001f * static_cast<float>(id));
        AddComponents(id, *piece);
        pieces[static_cast<size_t>(id)] = piece;
    }
    return pieces;
}
