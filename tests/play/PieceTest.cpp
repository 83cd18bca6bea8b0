// The piece's own animations: the rotation index walk, flips there and back,
// and the report of every finished turn to the controller.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Particles.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"

namespace {

class PieceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::GameObject* ctl = engine.scene().CreateObject("Controller");
        logic = ctl->AddComponent<PuzzleLogic>();
        eng::GameObject* sparkle = engine.scene().CreateObject("Sparkle");
        logic->particlesSelected = sparkle->AddComponent<eng::ParticleSystem>();
        sparkle->SetActive(false);
        eng::GameObject* go = engine.scene().CreateObject("Piece 1");
        piece = go->AddComponent<PuzzlePiece>();
        piece->Initialize(1, logic);
        logic->puzzlePieces = {nullptr, go};
        UseBoard(4);
        engine.Step(1.0f / 60);
    }

    // A board of two pieces for the controller, piece 1 not in its home
    // slot, so no turn can match it and the controller only records the report.
    void UseBoard(int maxRotations) {
        logic->board = Board(2, ModeType::Rotate, maxRotations);
        logic->board.Apply(Move::Swap(1, 2));
    }

    // Runs until the running animation has reported; returns the frames taken.
    int FinishTurn() {
        logic->gameActive = false;
        int frames = 0;
        while (!logic->gameActive && frames < 1000) {
            engine.Step(1.0f / 60);
            ++frames;
        }
        return frames;
    }

    float AngleFromUpright() const {
        eng::Quat q = piece->transform().rotation();
        return eng::Quat::Angle(q, eng::Quat::Identity());
    }

    eng::Engine engine;
    PuzzleLogic* logic = nullptr;
    PuzzlePiece* piece = nullptr;
};

struct WalkCase {
    int maxRotations;
    int start;
    std::vector<int> indices;  // after each RotatePiece, as the turn ends
};

class RotationWalk : public PieceTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(RotationWalk, EachStepTakesTheShorterWayAndWrapsToUpright) {
    const WalkCase& c = GetParam();
    UseBoard(c.maxRotations);
    logic->ApplyMove(Move::RotateTo(1, c.start));
    FinishTurn();
    ASSERT_EQ(piece->rotationIndexReached(), c.start % c.maxRotations);
    int step = 360 / c.maxRotations;
    for (int expected : c.indices) {
        logic->ApplyMove(Move::Rotate(1));
        FinishTurn();
        EXPECT_EQ(piece->rotationIndexReached(), expected);
        EXPECT_EQ(piece->targetRotationIndex(), expected);
        // The mesh stands at the angle of its index, so index 0 is the upright picture.
        eng::Quat want = eng::Quat::AngleAxis(static_cast<float>(expected * step), {0, 0, 1});
        EXPECT_LT(eng::Quat::Angle(piece->transform().rotation(), want), 0.1f) << "index " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, RotationWalk,
                         ::testing::Values(WalkCase{4, 1, {0}}, WalkCase{4, 2, {3, 0}}, WalkCase{4, 3, {0}},
                                           WalkCase{4, 0, {-1, -2, -3, 0}}, WalkCase{6, 2, {1, 0}},
                                           WalkCase{6, 3, {4, 5, 0}}));

TEST_F(PieceTest, RotationStepsLastAQuarterOrASixthOfASecond) {
    UseBoard(4);
    logic->ApplyMove(Move::Rotate(1));
    EXPECT_EQ(piece->targetRotationIndex(), -1) << "the new index is visible as soon as the turn starts";
    EXPECT_NEAR(FinishTurn(), 15, 1);  // 90 degrees at 360 per second
    UseBoard(6);
    logic->ApplyMove(Move::RotateTo(1, 3));
    FinishTurn();
    logic->ApplyMove(Move::Rotate(1));
    EXPECT_NEAR(FinishTurn(), 10, 1);  // 60 degrees
}

TEST_F(PieceTest, ForceRotateToZeroReportsNextFrameWithoutTurning) {
    UseBoard(4);
    logic->ApplyMove(Move::RotateTo(1, 2));
    FinishTurn();
    eng::Quat before = piece->transform().rotation();
    logic->ApplyMove(Move::RotateTo(1, 0));
    EXPECT_EQ(FinishTurn(), 1);
    EXPECT_EQ(piece->targetRotationIndex(), 0);
    EXPECT_EQ(piece->rotationIndexReached(), 0);
    EXPECT_LT(eng::Quat::Angle(piece->transform().rotation(), before), 0.1f);
}

TEST_F(PieceTest, FlipThereAndBackShowsTheBackOnTheWay) {
    EXPECT_FALSE(piece->flipped());
    logic->ApplyMove(Move::Flip(1));
    EXPECT_TRUE(piece->flipped()) << "flipped changes as the flip starts";
    // Half-way through the first flip the slab stands edge-on to the camera.
    engine.StepSeconds(0.125f);
    EXPECT_NEAR(AngleFromUpright(), 90, 13);
    int frames = FinishTurn();
    EXPECT_LE(frames, 10);  // 180 degrees at 720 per second: a quarter of a second
    // Face down: the front face now points away from the camera.
    eng::Vec3 normal = piece->transform().rotation() * eng::Vec3{0, 0, -1};
    EXPECT_NEAR(normal.z, 1, 1e-3);

    logic->ApplyMove(Move::Flip(1));
    EXPECT_FALSE(piece->flipped());
    FinishTurn();
    EXPECT_LT(AngleFromUpright(), 0.1f) << "+180 then -180 leaves the piece face up as it was";
}

TEST_F(PieceTest, SparkleIsHiddenWhileTurningAndFollowsTheFaceAfterAFlip) {
    eng::ParticleSystem* sparkle = piece->sparkle();
    ASSERT_NE(sparkle, nullptr);
    // The controller keeps the sparkle of its selected piece on after a turn.
    logic->selectedPuzzlePiece = piece;
    EXPECT_FALSE(sparkle->visible());
    piece->SetSelected(true);
    EXPECT_TRUE(sparkle->visible());
    EXPECT_TRUE(sparkle->isPlaying());
    float z = sparkle->transform().localPosition.z;
    logic->ApplyMove(Move::Flip(1));
    EXPECT_FALSE(sparkle->visible());
    FinishTurn();
    EXPECT_TRUE(sparkle->visible());
    EXPECT_FLOAT_EQ(sparkle->transform().localPosition.z, -z);
    piece->SetSelected(false);
    EXPECT_FALSE(sparkle->visible());
    EXPECT_FALSE(sparkle->isPlaying());
}

TEST_F(PieceTest, EveryFinishedTurnIsReportedOnce) {
    // A report that is not a match resets the streak; count the reports
    // through the flags the controller sets.
    UseBoard(4);
    logic->board.score.perfect = true;
    logic->ApplyMove(Move::RotateTo(1, 1));
    FinishTurn();
    EXPECT_FALSE(logic->board.score.perfect);
    logic->gameActive = false;
    engine.StepSeconds(1);
    EXPECT_FALSE(logic->gameActive) << "no second report without a second turn";
}

}  // namespace
