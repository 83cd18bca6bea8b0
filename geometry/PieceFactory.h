#pragma once
// Builds the piece objects of one layout: for every piece id of a generator
// a scene object named "Piece <id>" under the puzzle's root, with a mesh
// renderer showing that piece's mesh, standing at its home position. What a
// piece does in a game is added by subclasses through AddComponents.

#include <memory>
#include <vector>

#include "geometry/IShapeFactory.h"
#include "geometry/MeshFactory.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

class PieceFactory {
public:
    virtual ~PieceFactory() = default;

    void Initialize(std::shared_ptr<IShapeFactory> shapes, float pieceDepth, float imageWidth, float imageHeight,
                    std::vector<eng::MaterialPtr> materials, eng::Transform* root);

    // One object per piece id (index = id), the frame included; ids below
    // firstPiece are left empty.
    std::vector<eng::GameObject*> CreatePieces();

    // One piece object with its renderer and mesh, parented and placed at
    // its home position at local depth localZ; no game components. Its
    // outline and mesh are kept for a flat copy.
    eng::GameObject* CreatePieceObject(int pieceId, float localZ);
    // The same piece without its bevel (the same object otherwise): from
    // the outline kept when the piece was made, not asked of the generator
    // again, and with that piece's own mesh when it has no bevel (a frame).
    eng::GameObject* CreateFlatCopy(int pieceId, float localZ);

    std::shared_ptr<IShapeFactory> shapeFactory;
    // Shared by every mesh this factory builds, so the depth offset keeps
    // falling from one piece to the next.
    std::unique_ptr<MeshFactory> meshFactory;
    // Per sub-mesh: faces, side wall, bevel.
    std::vector<eng::MaterialPtr> sharedMaterials;
    eng::Transform* parent = nullptr;
    // Ids below this one name no piece: a layout without a frame that
    // numbers its pieces from 1 sets it to 1.
    int firstPiece = 0;

protected:
    PieceFactory() = default;
    // Called once per piece made by CreatePieces, after it is positioned.
    virtual void AddComponents(int pieceId, eng::GameObject& piece) {}

private:
    struct Made {
        Boundary outline;
        eng::MeshPtr mesh;
        eng::Vec2 offset;
        bool bevelled = false;
    };
    eng::GameObject* PlacePiece(int pieceId, eng::MeshPtr mesh, eng::Vec2 offset, float localZ);
    std::vector<Made> made_;  // by piece id
};
