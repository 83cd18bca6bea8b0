/*
 * Decides a level's layout in two steps. PlanLevel works on the scene, mode, size and progress
 * alone and yields plain numbers; MakeLayout turns those numbers and the picture's proportions
 * into a shape factory. A group number g carries the choice of layout, from the scene or from a
 * given layout, to the final switch. The bevel flag that MakeLayout points to lives inside the
 * factory it returns beside it, so the two belong together.
 */
#include "play/LevelPlan.h"

#include <algorithm>
#include <cmath>

#include "geometry/HexagonShapeFactory.h"
#include "geometry/JigsawShapeFactory.h"
#include "geometry/SquareShapeFactory.h"

namespace {

// The jigsaw's look: corners turned up to 0.4 rad, inner corners moved up to
// a tenth of a cell, three samples beside each knob and fourteen along it.
constexpr float kJigsawRotation = 0.4f, kJigsawDisplacement = 0.1f;
constexpr int kJigsawSmoothness = 3, kJigsawPlugSteps = 14;

// The jigsaw's cells numbered from 1, the board's way; id 0 names nothing
// (PieceFactory::firstPiece skips it). Its reference copies are flat.
class JigsawLayout : public IShapeFactory {
public:
    explicit JigsawLayout(std::shared_ptr<JigsawShapeFactory> cells) : cells_(std::move(cells)) {}
    // One more than the cells because id 0 is counted too: 12 cells give 13, with ids 1 to 12 in
    // use.
    int GetPieceCount() override { return cells_->GetPieceCount() + 1; }
    Boundary CreateBoundary(int pieceId) override { return pieceId >= 1 ? cells_->CreateBoundary(pieceId - 1) : Boundary{}; }
    float GetBevelDistance(int pieceId) override {
        // Read at each call, so setting hideBevel through the pointer in LevelLayout flattens the
        // pieces made afterwards and leaves earlier ones alone.
        return hideBevel || pieceId < 1 ? 0 : cells_->GetBevelDistance(pieceId - 1);
    }
    bool hideBevel = false;

private:
    std::shared_ptr<JigsawShapeFactory> cells_;
};

}  // namespace

LevelPlan PlanLevel(int scene, ModeType mode, GameSize size, int levelsCompleted, std::optional<LayoutType> layout) {
    LevelPlan plan;
    // The extra + 3 keeps a negative scene in range: -1 % 3 is -1, which becomes 2.
    int g = (scene % 3 + 3) % 3;
    bool small = mode == ModeType::Swap && size == GameSize::Small;
    switch (mode) {
        case ModeType::Swap:
            switch (size) {
                case GameSize::Small: plan.piecesPerRow = 4; break;
                case GameSize::Medium: plan.piecesPerRow = 6; break;
                case GameSize::Large: plan.piecesPerRow = 8; break;
                case GameSize::Insane: plan.piecesPerRow = 12; break;
            }
            break;
        case ModeType::Flip: plan.piecesPerRow = 6; break;
        case ModeType::Rotate:
            plan.piecesPerRow = 6;
            plan.forceSquare = true;
            // Group 2 is the hexagon; scene 5 would land there, and in Rotate it becomes a diamond
            // instead.
            if (g == 2) g = 1;
            break;
    }
    if (small) {
        plan.pieceDepth = 0.4f;
        plan.selectedZ = -1;
        plan.selectedParticlesZ = 0.5f;
        plan.selectedParticleScale = 2;
        plan.hexagonHeight = 1.44f;
    }

    plan.jigsawSeed = 12u + static_cast<uint32_t>(std::max(scene, 0));
    if (layout) {
        // The cast relies on LayoutType's values matching the cases below: 0 square, 1 diamond, 3
        // jigsaw, the rest hexagon. Scenes alone give 0 to 2, so a jigsaw comes from a given
        // layout.
        g = *layout == LayoutType::Hexagonal && mode == ModeType::Rotate ? 1 : static_cast<int>(*layout);
    } else if (small && scene == 0) {
        plan.layout = LayoutType::Square;
        plan.maxRotations = 4;
        // Until a level is completed this board has 3 pieces per row; after that it keeps the 4 of
        // its size.
        if (levelsCompleted == 0) {
            plan.piecesPerRow = 3;
            plan.firstLevel = true;
        }
        return plan;
    }
    switch (g) {
        case 0:
            plan.layout = LayoutType::Square;
            plan.maxRotations = 4;
            break;
        case 1:
            plan.layout = LayoutType::Diamond;
            plan.maxRotations = 4;
            break;
        case 3:
            plan.layout = LayoutType::Jigsaw;
            plan.maxRotations = 4;
            break;
        default:
            plan.layout = LayoutType::Hexagonal;
            plan.maxRotations = 6;
            // Hexagon rows hold fewer pieces: 6 becomes 4, 8 becomes 6, 12 becomes 10, and 4
            // becomes 3 instead of 2.
            plan.piecesPerRow = plan.piecesPerRow < 5 ? 3 : plan.piecesPerRow - 2;
            break;
    }
    return plan;
}

LevelLayout MakeLayout(const LevelPlan& plan, float heightRatio) {
    LevelLayout out;
    switch (plan.layout) {
        case LayoutType::Square:
        case LayoutType::Diamond: {
            std::shared_ptr<FramedGridShapeFactory> f;
            if (plan.layout == LayoutType::Square)
                f = std::make_shared<SquareShapeFactory>(plan.piecesPerRow);
            else
                f = std::make_shared<DiamondShapeFactory>(plan.piecesPerRow);
            f->forceSquare = plan.forceSquare;
            f->heightRatio = heightRatio;
            // Taken before f is moved from; the address stays good as long as out.shapes keeps the
            // factory alive.
            out.hideBevel = &f->hideBevel;
            out.shapes = std::move(f);
            break;
        }
        case LayoutType::Hexagonal: {
            auto f = std::make_shared<HexagonShapeFactory>(plan.piecesPerRow);
            f->holeSizeWidth = 0.45f;
            f->holeSizeHeight = 0.45f;
            f->heightModifier = plan.hexagonHeight;
            f->forceSquare = plan.forceSquare;
            f->heightRatio = heightRatio;
            out.hideBevel = &f->hideBevel;
            out.shapes = std::move(f);
            break;
        }
        case LayoutType::Jigsaw: {
            const int columns = std::max(plan.piecesPerRow, 1);
            // Six columns on a picture 1.3 times as high as wide give 7.8, rounded to 8 rows; a
            // very flat picture still gets one.
            const int rows = std::max(1, static_cast<int>(std::lround(static_cast<float>(columns) * heightRatio)));
            // The grid is cut in picture units (1 x heightRatio) so that its knobs keep their shape.
            auto grid = std::make_shared<JigsawGrid>(columns, rows, 1.0f, std::max(heightRatio, 0.01f), kJigsawRotation,
                                                     kJigsawDisplacement, plan.jigsawSeed);
            auto f = std::make_shared<JigsawLayout>(
                std::make_shared<JigsawShapeFactory>(std::move(grid), kJigsawSmoothness, kJigsawPlugSteps));
            out.hideBevel = &f->hideBevel;
            out.firstPiece = 1;
            out.shapes = std::move(f);
            break;
        }
    }
    return out;
}
