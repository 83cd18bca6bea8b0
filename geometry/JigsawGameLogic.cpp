/*
 * Cuts the picture in one pass: a grid feeds the shape factory, whose outlines are drawn for
 * debugging and then turned into piece objects.
 */
#include "geometry/JigsawGameLogic.h"

#include "geometry/ShapeFactoryDebugger.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

void JigsawPieceFactory::AddComponents(int pieceId, eng::GameObject& piece) {
    eng::Debug::Log("Add components to " + piece.name);
}

void JigsawGameLogic::CreatePieces() {
    auto grid = std::make_shared<JigsawGrid>(PiecesH, PiecesV, ImageWidth, ImageHeight, JigsawPieceRotation,
                                             JigsawPieceSkew, JigsawSeed, &engine().random());
    // The factory shares ownership of the grid, which therefore outlives this function's local
    // pointer.
    factory = std::make_shared<JigsawShapeFactory>(grid, SideSmoothness, PlugSteps);
    ShapeFactoryDebugger::DebugDrawShapeFactory(engine(), *factory, ImageWidth, ImageHeight, transform().position());
    JigsawPieceFactory pieceFactory;
    pieceFactory.Initialize(factory, PieceDepth, ImageWidth, ImageHeight, PieceMaterials, &transform());
    pieces = pieceFactory.CreatePieces();
}
