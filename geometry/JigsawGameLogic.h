#pragma once
// A scene component that cuts its picture into jigsaw pieces when it is
// created (configure it on an inactive object, then activate it). The main
// game does not use the jigsaw; it is a showcase for the shared mesh and
// piece builders.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/JigsawShapeFactory.h"
#include "geometry/PieceFactory.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

class JigsawPieceFactory : public PieceFactory {
public:
    JigsawPieceFactory() = default;

protected:
    void AddComponents(int pieceId, eng::GameObject& piece) override;
};

class JigsawGameLogic : public eng::Component {
public:
    void CreatePieces();

    float PieceDepth = 0.8f;
    float ImageWidth = 10;
    float ImageHeight = 10;
    int PiecesH = 5;
    int PiecesV = 5;
    int SideSmoothness = 3;
    int PlugSteps = 14;
    float JigsawPieceRotation = 0.4f;
    float JigsawPieceSkew = 0.1f;
    uint32_t JigsawSeed = 12;
    std::vector<eng::MaterialPtr> PieceMaterials;

    // What CreatePieces built.
    std::shared_ptr<JigsawShapeFactory> factory;
    std::vector<eng::GameObject*> pieces;

protected:
    void Awake() override { CreatePieces(); }
};
