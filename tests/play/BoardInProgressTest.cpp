// A level's board in progress made again from its saved form: the same
// pieces on the same slots, faces and turns, the same matches and score,
// and a saved board that no longer fits its level refused.

#include <cmath>

#include "PuzzleFixture.h"
#include "save/PuzzleInProgress.h"
#include "save/Statistics.h"

namespace {

// Plays a level part of the way, takes a Snapshot, tears the level down and resumes it, then
// compares the new board with the old one. Poses and ExpectSamePoses judge what the player sees,
// while comparing two snapshots judges the saved state itself. Poses must be read at the same
// moment as the snapshot, with no Step between them. Further tests play a resumed board to its win
// and read the statistics, check the play clock across a pause, and feed in saved boards that do
// not fit. The last test needs no running level and calls the static checks of PuzzleLogic
// directly.
class BoardInProgress : public PuzzleFixture {
protected:
    struct Pose {
        eng::Vec3 position;
        eng::Quat rotation;
        bool shown;
        bool referenceShown;  // the flat copy a matched piece leaves in its place
    };
    // Piece ids start at 1 and the vector at 0, so piece i is entry i - 1; ExpectSamePoses adds
    // the 1 back in its messages.
    std::vector<Pose> Poses() {
        std::vector<Pose> out;
        for (int i = 1; i <= logic->PlayableCount(); ++i) {
            const eng::Transform& t = logic->puzzlePieces[i]->transform();
            out.push_back({t.localPosition, t.rotation(), logic->puzzlePieces[i]->activeSelf(),
                           logic->correctPieces[static_cast<size_t>(i)]->activeSelf()});
        }
        return out;
    }
    // Leaves the level and opens it again from `saved`.
    void Reopen(const PuzzleInProgress& saved) {
        // The old board has to go first, so that whatever stands afterwards was built from the
        // saved state.
        logic->CleanUp();
        logic->ResumeLevel(saved);
        Step(1.05f);
    }
    static void ExpectSamePoses(const std::vector<Pose>& a, const std::vector<Pose>& b, const char* what) {
        // A fatal assertion here leaves only this helper, not the calling test. It keeps the loop
        // from reading past the shorter vector.
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].shown, b[i].shown) << what << ": piece " << i + 1;
            EXPECT_EQ(a[i].referenceShown, b[i].referenceShown) << what << ": piece " << i + 1;
            // Both flags were compared above, so a piece shown on one side only has already been
            // reported before it is skipped.
            if (!a[i].shown || !b[i].shown) continue;  // a matched piece is seen through its flat copy
            const eng::Vec3 d = a[i].position - b[i].position;
            // Within a hundredth of a piece: where a move's tween left it, or its slot's home.
            EXPECT_LT(std::abs(d.x) + std::abs(d.y) + std::abs(d.z), 5e-3f) << what << ": piece " << i + 1 << " stands elsewhere";
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // dot product is the cosine of half the angle between the two, so 0.9999 allows about
            // 1.6 degrees.
            const float dot = std::abs(a[i].rotation.x * b[i].rotation.x + a[i].rotation.y * b[i].rotation.y +
                                       a[i].rotation.z * b[i].rotation.z + a[i].rotation.w * b[i].rotation.w);
            EXPECT_GT(dot, 0.9999f) << what << ": piece " << i + 1 << " lies otherwise";
        }
    }
};

TEST_F(BoardInProgress, EachModeComesBackAsItWasLeft) {
    struct Case {
        const char* what;
        int scene;
        ModeType mode;
    };
    for (const Case& c : {Case{"swap, squares", 3, ModeType::Swap}, Case{"flip, diamonds", 1, ModeType::Flip},
                          Case{"rotate, squares", 3, ModeType::Rotate}, Case{"swap, hexagons", 2, ModeType::Swap}}) {
        Record().levelsCompleted = 5;
        StartLevel(c.scene, c.mode, GameSize::Small);
        PressPlay();
        // Some pieces home (matched and hidden), some not, some face down or turned.
        for (int i = 1; i <= 3; ++i) {
            PuzzlePiece* p = Piece(i);
            // Face and turn are put right before the swap, so that the piece is ready to match
            // when it lands in its own slot.
            if (p->flipped()) logic->ApplyMove(Move::Flip(i));
            if (p->targetRotationIndex() != 0) logic->ApplyMove(Move::RotateTo(i, 0));
            Step(0.6f);
            // Piece i changes places with whichever piece holds slot i. The check avoids swapping
            // a piece with itself when it is already home.
            if (p->pieceSlot() != i) SwapPieces(logic->board.PieceInSlot(i), i);
        }
        Step(1);
        const PuzzleInProgress saved = logic->Snapshot();
        const std::vector<Pose> before = Poses();
        // Makes sure the saved board really holds matched pieces; without them the hidden pieces
        // and their flat copies would go untested.
        ASSERT_GE(std::count_if(saved.pieces.begin(), saved.pieces.end(), [](auto& p) { return p.matched; }), 3) << c.what;

        Reopen(saved);
        ASSERT_TRUE(logic->gameActive) << c.what << ": play goes on without a shuffle";
        EXPECT_FALSE(logic->buttonPlay->activeSelf()) << c.what;
        PuzzleInProgress back = logic->Snapshot();
        // The clock of play runs on from where it was: the few frames since the board came back.
        EXPECT_NEAR(back.elapsed, saved.elapsed + 0.05f, 0.035f) << c.what;
        // The clock has just been checked with a tolerance, so it is levelled here to let the
        // exact comparison cover the remaining fields.
        back.elapsed = saved.elapsed;
        EXPECT_EQ(back, saved) << c.what << "\n" << back.ToText() << "\n" << saved.ToText();
        ExpectSamePoses(Poses(), before, c.what);
        // The score is shown padded with zeros to eight digits: 450 points read 00000450.
        EXPECT_EQ(logic->coinsText->text, std::string(8 - std::to_string(saved.points).size(), '0') + std::to_string(saved.points))
            << c.what;
        logic->CleanUp();
    }
}

TEST_F(BoardInProgress, PlayGoesOnToTheWinFromTheBoardMadeAgain) {
    Record().levelsCompleted = 5;
    StartLevel(4, ModeType::Swap, GameSize::Small);
    PressPlay();
    SwapPieces(logic->board.PieceInSlot(1), 1);
    const PuzzleInProgress saved = logic->Snapshot();
    Reopen(saved);
    // After each round slots 1 to slot hold their own pieces, and later swaps leave them alone.
    // With pieces 2, 3, 1 in slots 1 to 3, round one swaps 2 and 1 to give 1, 3, 2, and round two
    // swaps 3 and 2 to finish.
    for (int slot = 1; slot <= logic->PlayableCount(); ++slot)
        if (logic->board.PieceInSlot(slot) != slot) SwapPieces(logic->board.PieceInSlot(slot), slot);
    Step(1);
    EXPECT_TRUE(logic->board.Solved());
    // The key is scene 4, Swap and Small, with the shape left at its default.
    const PlayStatistics* stats = FindStatistics(Record(), {4, 0, 0});
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->plays, 1) << "a board made again is the same play";
    EXPECT_EQ(stats->wins, 1);
    // This is the only win on record, so the fewest moves are simply this play's moves.
    EXPECT_EQ(stats->fewestMoves, logic->movesMade);
    EXPECT_GT(stats->bestTime, saved.elapsed);
}

// A classic jigsaw play: its board, read back from its text, comes back as
// it was left, and its play and win count apart from the scene's own layout.
TEST_F(BoardInProgress, AClassicJigsawBoardComesBackAndItsPlayCountsApart) {
    Record().levelsCompleted = 5;
    logic->InitializeLevel(4, ModeType::Swap, GameSize::Small, true, LevelChoice{LayoutType::Jigsaw, nullptr});
    Step(1.05f);
    PressPlay();
    SwapPieces(logic->board.PieceInSlot(1), 1);
    const PuzzleInProgress left = logic->Snapshot();
    ASSERT_EQ(left.layout, static_cast<int>(LayoutType::Jigsaw));
    // The level is resumed from the parsed text, not from the snapshot in memory, so the text form
    // is tested along with the resuming.
    auto read = PuzzleInProgress::FromText(left.ToText());
    ASSERT_TRUE(read) << read.error();
    Reopen(*read);
    ASSERT_TRUE(logic->gameActive);
    PuzzleInProgress back = logic->Snapshot();
    // The clock and the recent entries are taken from the snapshot before the comparison, so for
    // these two it checks only that the text kept them, not that resuming did.
    back.elapsed = left.elapsed;
    back.recent = left.recent;
    EXPECT_EQ(back, *read);

    for (int slot = 1; slot <= logic->PlayableCount(); ++slot)
        if (logic->board.PieceInSlot(slot) != slot) SwapPieces(logic->board.PieceInSlot(slot), slot);
    Step(1);
    ASSERT_TRUE(logic->board.Solved());
    const PlayStatistics* jigsaw = FindStatistics(Record(), {4, 0, 0, kJigsawShape});
    ASSERT_NE(jigsaw, nullptr);
    EXPECT_EQ(jigsaw->plays, 1);
    EXPECT_EQ(jigsaw->wins, 1);
    EXPECT_EQ(FindStatistics(Record(), {4, 0, 0}), nullptr) << "nothing counted under the scene's own layout";
}

TEST_F(BoardInProgress, TimeOnThePausePanelIsNoTimeOfPlay) {
    Record().levelsCompleted = 5;
    // With every tutorial marked as shown, none should come up and get in the way of the pause.
    Record().tutorialsShown.assign(Record().tutorialsShown.size(), true);
    Record().tutorialPowerupHintShown = Record().tutorialPowerupSwapShown = true;
    Record().tutorialPowerupSuperSwapShown = Record().tutorialPowerupShopShown = true;
    StartLevel(3, ModeType::Swap, GameSize::Small);
    PressPlay();
    Step(2);
    const float before = logic->Snapshot().elapsed;
    logic->ClickPause();
    ASSERT_TRUE(logic->paused()) << "showing tutorial: " << logic->showingTutorial << ", active: " << logic->gameActive;
    Step(30);
    logic->ClickClosePauseMenu();
    Step(1);
    // Only the second after closing the panel counts; if the 30 paused seconds ran too, the clock
    // would stand near before + 31.
    EXPECT_NEAR(logic->Snapshot().elapsed, before + 1, 0.05f);
}

TEST_F(BoardInProgress, ABoardWithAnotherNumberOfPiecesStartsTheLevelAnew) {
    Record().levelsCompleted = 5;
    StartLevel(3, ModeType::Swap, GameSize::Small);
    PressPlay();
    PuzzleInProgress saved = logic->Snapshot();
    // Everything else still fits the level, so the piece count alone causes the refusal.
    saved.pieces.pop_back();
    Reopen(saved);
    EXPECT_FALSE(logic->gameActive);
    EXPECT_TRUE(logic->buttonPlay->activeSelf()) << "the level waits for Play as ever";
}

TEST(ResumeMismatch, ABoardFitsOnlyTheLevelItWasMadeFor) {
    PuzzleInProgress fits;
    fits.edition = "Glimmerdell";
    fits.scene = 4;
    fits.mode = 0;
    fits.size = 1;
    // The 5 levels done must match the number given to ResumeMismatch below, since the plan
    // depends on it.
    const LevelPlan plan = PlanLevel(4, ModeType::Swap, GameSize::Medium, 5);
    fits.layout = static_cast<int>(plan.layout);
    fits.piecesPerRow = plan.piecesPerRow;
    fits.maxRotations = plan.maxRotations;
    EXPECT_EQ(PuzzleLogic::ResumeMismatch(fits, "Glimmerdell", 100, 5), "");
    // Classic mode's jigsaw is made again as a jigsaw.
    PuzzleInProgress jigsaw = fits;
    jigsaw.classic = true;
    const LevelPlan cut = PlanLevel(4, ModeType::Swap, GameSize::Medium, 5, LayoutType::Jigsaw);
    jigsaw.layout = static_cast<int>(cut.layout);
    jigsaw.piecesPerRow = cut.piecesPerRow;
    jigsaw.maxRotations = cut.maxRotations;
    jigsaw.firstLevel = cut.firstLevel;
    EXPECT_EQ(PuzzleLogic::ResumeMismatch(jigsaw, "Glimmerdell", 100, 5), "");
    EXPECT_EQ(PuzzleLogic::ChoiceOf(jigsaw).layout, LayoutType::Jigsaw);
    // A board without the classic flag carries no layout choice, which leaves the scene its own
    // layout.
    EXPECT_FALSE(PuzzleLogic::ChoiceOf(fits).layout);

    struct Case {
        const char* what;
        std::function<void(PuzzleInProgress&)> change;
        const char* reason;
    };
    // Scenes count from 0, so with 100 in the record scene 100 is the first one past the end.
    const Case cases[] = {
        {"another edition", [](PuzzleInProgress& b) { b.edition = "Elsewhere"; }, "edition"},
        {"a scene past the record", [](PuzzleInProgress& b) { b.scene = 100; }, "not in the record"},
        {"a scene before the first", [](PuzzleInProgress& b) { b.scene = -1; }, "not in the record"},
        {"another grid", [](PuzzleInProgress& b) { b.piecesPerRow = 8; }, "laid out otherwise"},
        {"another layout", [](PuzzleInProgress& b) { b.layout = 2; }, "laid out otherwise"},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy of the fitting board, so the reason found can come only
        // from that one change.
        PuzzleInProgress b = fits;
        c.change(b);
        EXPECT_NE(PuzzleLogic::ResumeMismatch(b, "Glimmerdell", 100, 5).find(c.reason), std::string::npos) << c.what;
    }
}

}  // namespace
