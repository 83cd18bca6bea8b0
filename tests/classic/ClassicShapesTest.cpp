// The size step's shape: a level cut as a jigsaw (its plan, its layout of
// frameless pieces numbered the board's way, outlines that tile the whole
// picture) and played from the classic screen by swapping; the scene's own
// layout when the shape is not the jigsaw, or after flip or rotate, which
// skip the step.

#include <gtest/gtest.h>

#include <cmath>

#include "ClassicFixture.h"
#include "geometry/IShapeFactory.h"
#include "play/LevelPlan.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"

namespace {

float Area(const Boundary& b) {
    float twice = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const eng::Vec2 p = b[i], q = b[(i + 1) % b.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

TEST(JigsawPlan, AChosenLayoutReplacesTheScenesOwnAndTheJigsawHasTheSquaresColumns) {
    struct Case {
        int scene;
        ModeType mode;
        GameSize size;
        LayoutType chosen;
        LayoutType layout;
        int columns;
    } cases[] = {
        {0, ModeType::Swap, GameSize::Small, LayoutType::Jigsaw, LayoutType::Jigsaw, 4},  // not the first board
        {2, ModeType::Swap, GameSize::Insane, LayoutType::Jigsaw, LayoutType::Jigsaw, 12},
        {1, ModeType::Flip, GameSize::Medium, LayoutType::Jigsaw, LayoutType::Jigsaw, 6},
        {0, ModeType::Swap, GameSize::Small, LayoutType::Square, LayoutType::Square, 4},
        {0, ModeType::Swap, GameSize::Large, LayoutType::Hexagonal, LayoutType::Hexagonal, 6},
        {0, ModeType::Rotate, GameSize::Medium, LayoutType::Hexagonal, LayoutType::Diamond, 6},  // never hexagons
    };
    for (const Case& c : cases) {
        const LevelPlan plan = PlanLevel(c.scene, c.mode, c.size, 0, c.chosen);
        EXPECT_EQ(plan.layout, c.layout) << c.scene;
        EXPECT_EQ(plan.piecesPerRow, c.columns) << c.scene;
        EXPECT_FALSE(plan.firstLevel) << "a chosen layout is never the fixed first board";
    }
    // Unchosen, the first board is as before.
    EXPECT_TRUE(PlanLevel(0, ModeType::Swap, GameSize::Small, 0).firstLevel);
}

TEST(JigsawPlan, ItsPiecesAreNumberedFromOneWithoutAFrameInSquarishRowsAndTileThePictureExactly) {
    for (const auto& [size, ratio, rows] : {std::tuple{GameSize::Small, 1.6f, 6}, std::tuple{GameSize::Medium, 1.6f, 10},
                                            std::tuple{GameSize::Small, 1.0f, 4}}) {
        const LevelPlan plan = PlanLevel(3, ModeType::Swap, size, 5, LayoutType::Jigsaw);
        LevelLayout layout = MakeLayout(plan, ratio);
        ASSERT_NE(layout.shapes, nullptr);
        ASSERT_NE(layout.hideBevel, nullptr);
        EXPECT_EQ(layout.firstPiece, 1);
        const int pieces = plan.piecesPerRow * rows;
        EXPECT_EQ(layout.shapes->GetPieceCount(), pieces + 1) << "ids 1 to N and no piece 0";
        EXPECT_TRUE(layout.shapes->CreateBoundary(0).empty());
        float covered = 0;
        for (int id = 1; id <= pieces; ++id) {
            const Boundary b = layout.shapes->CreateBoundary(id);
            ASSERT_GE(b.size(), 4u) << id;
            covered += Area(b);
        }
        // Knobs give to one neighbour what they take from the other: no gap, no overlap.
        EXPECT_NEAR(covered, 1.0f, 1e-3f) << pieces;
        EXPECT_GT(layout.shapes->GetBevelDistance(1), 0);
        *layout.hideBevel = true;
        EXPECT_EQ(layout.shapes->GetBevelDistance(1), 0) << "the reference copies are flat";
    }
}

class ClassicShapes : public ClassicFixture {
protected:
    PuzzleLogic* Logic() { return dynamic_cast<PuzzleLogic*>(core().modelPuzzle); }
    // The first scene played from its detail, set up and shuffled.
    void PlayFirstScene() {
        // A player who has seen the modes' first tutorials.
        std::fill(GamePersistence::current->tutorialsShown.begin(), GamePersistence::current->tutorialsShown.end(), true);
        OpenDetail(0);
        detail->ClickPlay();
        Wait(1.5f);
        ASSERT_FALSE(Logic()->puzzlePieces.empty());
        Logic()->PlayClicked();
        Wait(2.5f);
    }
};

TEST_F(ClassicShapes, TheJigsawIsPlayedBySwappingUntilEveryPieceIsHome) {
    classic->ClickChooseMode(0);
    classic->ClickChooseShape(1);
    EXPECT_EQ(classic->ChosenLayout(), LayoutType::Jigsaw);
    classic->ClickChooseSize(1);
    Wait(0.6f);
    PlayFirstScene();
    PuzzleLogic* logic = Logic();
    EXPECT_EQ(logic->plan.layout, LayoutType::Jigsaw);
    EXPECT_EQ(logic->puzzlePieces[0], nullptr);
    EXPECT_EQ(logic->correctPieces[0], nullptr);
    const int n = logic->PlayableCount();
    EXPECT_EQ(n % 6, 0) << "six columns at medium";
    EXPECT_EQ(logic->board.size(), n);
    for (int id = 1; id <= n; ++id) EXPECT_NE(logic->PieceAt(id)->pieceSlot(), id) << "none starts at home";

    // Every piece tapped, then the one in its home: a swap that brings it home.
    for (int id = 1; id <= n; ++id) {
        PuzzlePiece* piece = logic->PieceAt(id);
        if (piece->pieceSlot() == id) continue;
        logic->PieceClicked(piece);
        Wait(0.3f);
        logic->PieceClicked(logic->FindPieceBySlotId(id));
        Wait(1);
    }
    EXPECT_TRUE(logic->board.Solved());
}

TEST_F(ClassicShapes, FlipAndRotateSkipTheShapeAndPlayEachScenesOwnLayout) {
    classic->ClickChooseMode(0);
    classic->ClickChooseShape(1);
    classic->ClickReset();
    classic->ClickChooseMode(1);
    EXPECT_FALSE(classic->currentJigsaw);
    EXPECT_EQ(classic->ChosenLayout(), std::nullopt);
    EXPECT_EQ(classic->ChosenLayout(4), LayoutType::Diamond) << "an own picture by its place in the list";
    Wait(0.6f);
    PlayFirstScene();
    EXPECT_EQ(Logic()->plan.layout, LayoutType::Square) << "scene 0's own";
}

}  // namespace
