#include "play/LevelPlan.h"

#include "geometry/HexagonShapeFactory.h"
#include "geometry/SquareShapeFactory.h"

LevelPlan PlanLevel(int scene, ModeType mode, GameSize size, int levelsCompleted) {
    LevelPlan plan;
    int g = scene % 3;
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

    if (small && scene == 0) {
        plan.layout = LayoutType::Square;
        plan.maxRotations = 4;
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
        default:
            plan.layout = LayoutType::Hexagonal;
            plan.maxRotations = 6;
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
    }
    return out;
}
