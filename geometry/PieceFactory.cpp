/*
 * Builds the scene objects that show puzzle pieces and remembers how each was made. Initialize
 * must come first, since it creates the mesh factory and sets the parent that the other methods
 * use. CreatePieces walks the ids through CreatePieceObject, which gets an outline and bevel from
 * the generator, builds the mesh and stores both in made_. CreateFlatCopy reads that store, and
 * both routes end in PlacePiece.
 */
#include "geometry/PieceFactory.h"

#include <algorithm>
#include <string>

#include "geometry/PictureCrop.h"

void PieceFactory::Initialize(std::shared_ptr<IShapeFactory> shapes, float pieceDepth, float imageWidth,
                              float imageHeight, std::vector<eng::MaterialPtr> materials, eng::Transform* root) {
    shapeFactory = std::move(shapes);
    sharedMaterials = std::move(materials);
    parent = root;
    meshFactory = std::make_unique<MeshFactory>();
    meshFactory->depth = pieceDepth;
    meshFactory->SetMeshScale(imageWidth, imageHeight);
    // The picture covers the board at its own shape, centred: pieces in
    // their homes, the reference pieces and the whole picture after the
    // last match all show the same undistorted crop.
    if (!sharedMaterials.empty() && sharedMaterials[0])
        if (eng::TextureBasePtr picture = sharedMaterials[0]->mainTexture())
            meshFactory->pictureRect =
                CoverCrop({static_cast<float>(picture->width()), static_cast<float>(picture->height())},
                          {imageWidth, imageHeight});
}

eng::GameObject* PieceFactory::CreatePieceObject(int pieceId, float localZ) {
    Made made;
    made.outline = shapeFactory->CreateBoundary(pieceId);
    const float bevel = shapeFactory->GetBevelDistance(pieceId);
    made.bevelled = bevel != 0;
    made.mesh = meshFactory->CreateMeshFromBoundary(made.outline, bevel, made.offset);
    eng::GameObject* piece = PlacePiece(pieceId, made.mesh, made.offset, localZ);
    if (pieceId >= 0) {
        // Ids may arrive in any order, so the store grows on demand: id 7 on an empty store makes
        // eight entries, and the seven skipped ones keep a null mesh.
        if (made_.size() <= static_cast<size_t>(pieceId)) made_.resize(static_cast<size_t>(pieceId) + 1);
        made_[static_cast<size_t>(pieceId)] = std::move(made);
    }
    return piece;
}

eng::GameObject* PieceFactory::CreateFlatCopy(int pieceId, float localZ) {
    // The null-mesh test catches slots that exist only because a higher id was made.
    if (pieceId < 0 || made_.size() <= static_cast<size_t>(pieceId) || !made_[static_cast<size_t>(pieceId)].mesh) {
        // Never made: the generator's outline, flat.
        eng::Vec2 offset;
        eng::MeshPtr mesh = meshFactory->CreateMeshFromBoundary(shapeFactory->CreateBoundary(pieceId), 0, offset);
        return PlacePiece(pieceId, std::move(mesh), offset, localZ);
    }
    const Made& made = made_[static_cast<size_t>(pieceId)];
    // An unbevelled mesh is already flat, so the copy shares it along with its offset.
    if (!made.bevelled) return PlacePiece(pieceId, made.mesh, made.offset, localZ);
    eng::Vec2 offset;
    eng::MeshPtr mesh = meshFactory->CreateMeshFromBoundary(made.outline, 0, offset);
    return PlacePiece(pieceId, std::move(mesh), offset, localZ);
}

eng::GameObject* PieceFactory::PlacePiece(int pieceId, eng::MeshPtr mesh, eng::Vec2 offset, float localZ) {
    eng::GameObject* piece = parent->gameObject().scene().CreateObject("Piece " + std::to_string(pieceId), &parent->gameObject());
    auto* renderer = piece->AddComponent<eng::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->sharedMaterials = sharedMaterials;
    piece->transform().localPosition = {offset.x, offset.y, localZ};
    return piece;
}

std::vector<eng::GameObject*> PieceFactory::CreatePieces() {
    const int count = shapeFactory->GetPieceCount();
    std::vector<eng::GameObject*> pieces(static_cast<size_t>(count), nullptr);
    // Slots below firstPiece stay null, so with firstPiece 1 callers must expect a null at index
    // 0.
    for (int id = std::max(firstPiece, 0); id < count; ++id) {
        // Depth falls with the id: piece 50 stands at z -0.005.
        eng::GameObject* piece = CreatePieceObject(id, -0.0001f * static_cast<float>(id));
        AddComponents(id, *piece);
        pieces[static_cast<size_t>(id)] = piece;
    }
    return pieces;
}
