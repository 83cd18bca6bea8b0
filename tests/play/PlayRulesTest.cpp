// The rules of a level, from the shuffle to the last match, played on the
// real puzzle screen with the stepped clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "tests/play/BonusCases.h"
#include "tests/play/PuzzleFixture.h"

namespace {

using Rules = PuzzleFixture;

// ---------------------------------------------------------------- boards

struct BoardCase {
    int scene;
    ModeType mode;
    GameSize size;
    // An input to the plan rather than an expected value: the first two rows of the table share
    // scene, mode and size, and differ in this field, which turns the 9 piece board into one of
    // 16.
    int levelsCompleted;
    LayoutType layout;
    int pieces;
    // Expected turns in a full circle: 6 in the hexagonal rows of the table and 4 in the others,
    // diamonds included.
    int maxRotations;
    bool forceSquare;
    bool fixedArrangement = false;  // the first level's own order (tested on its own)
};

class Boards : public PuzzleFixture, public ::testing::WithParamInterface<BoardCase> {};

// Checks the plan right after the level starts, then the shuffle. The walk treats each piece's
// slot as the id of the next piece, so with three pieces in slots 2, 3 and 1 it goes 1, 2, 3 and
// back to 1.
TEST_P(Boards, LayoutCountAndAShuffleThatIsOneCycle) {
    const BoardCase& c = GetParam();
    // Has to be set before StartLevel, because the plan is compared straight after that call.
    Record().levelsCompleted = c.levelsCompleted;
    StartLevel(c.scene, c.mode, c.size);
    EXPECT_EQ(logic->plan.layout, c.layout);
    EXPECT_EQ(logic->PlayableCount(), c.pieces);
    EXPECT_EQ(logic->plan.maxRotations, c.maxRotations);
    EXPECT_EQ(logic->plan.forceSquare, c.forceSquare);
    // Both lists are indexed from 1 for the playable pieces, with entry 0 beside them. The
    // position check below looks up a slot number in correctPieces, so a shorter list there would
    // be read past its end.
    ASSERT_EQ(logic->correctPieces.size(), logic->puzzlePieces.size());
    PressPlay();
    // The fixed order is not a single cycle: pieces 1 and 2 sit in each other's slots, so the walk
    // would see only those two.
    if (c.fixedArrangement) return;
    // No piece starts at home, and following the slots from piece 1 visits
    // every piece before coming back: a single cycle.
    std::set<int> seen;
    int id = 1;
    for (int step = 0; step < c.pieces; ++step) {
        PuzzlePiece* p = logic->FindPieceByPieceId(id);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->pieceSlot(), p->pieceId);
        seen.insert(id);
        id = p->pieceSlot();
    }
    // Neither this check nor the next is enough alone. Four pieces exchanged as two pairs would
    // walk 1, 2, 1, 2 and end on 1 again, but with only two ids seen.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(static_cast<int>(seen.size()), c.pieces);
    // Every piece stands where its slot's home is.
    for (int i = 1; i <= c.pieces; ++i) {
        PuzzlePiece* p = Piece(i);
        // The finished picture's piece with the same number as the slot marks where that slot is,
        // so the lookup goes by pieceSlot and not by the piece's own id.
        eng::Vec3 home = logic->correctPieces[static_cast<size_t>(p->pieceSlot())]->transform().localPosition;
        EXPECT_NEAR(p->transform().localPosition.x, home.x, 1e-4);
        EXPECT_NEAR(p->transform().localPosition.y, home.y, 1e-4);
    }
}

// Each row is a test of its own, listed in the field order of BoardCase. The last field is left
// out where its default of false applies, so a single trailing true means forceSquare, as in the
// Rotate row.
INSTANTIATE_TEST_SUITE_P(
    Levels, Boards,
    ::testing::Values(BoardCase{0, ModeType::Swap, GameSize::Small, 0, LayoutType::Square, 9, 4, false, true},
                      BoardCase{0, ModeType::Swap, GameSize::Small, 1, LayoutType::Square, 16, 4, false},
                      BoardCase{0, ModeType::Flip, GameSize::Small, 0, LayoutType::Square, 36, 4, false},
                      BoardCase{1, ModeType::Swap, GameSize::Medium, 1, LayoutType::Diamond, 36, 4, false},
                      BoardCase{2, ModeType::Swap, GameSize::Small, 1, LayoutType::Hexagonal, 18, 6, false},
                      BoardCase{2, ModeType::Rotate, GameSize::Small, 1, LayoutType::Diamond, 36, 4, true},
                      BoardCase{2, ModeType::Flip, GameSize::Small, 1, LayoutType::Hexagonal, 32, 6, false},
                      BoardCase{3, ModeType::Swap, GameSize::Insane, 1, LayoutType::Square, 144, 4, false},
                      BoardCase{5, ModeType::Swap, GameSize::Insane, 1, LayoutType::Hexagonal, 200, 6, false}));

TEST_F(Rules, FirstLevelUsesTheFixedArrangement) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    PressPlay();
    // Entry 0 is a filler so that the array can be read by piece id. The order holds three closed
    // loops: 1 and 2, 5 and 7, and 3, 8, 6, 9, 4. No piece is in its own slot.
    const int slotOf[] = {0, 2, 1, 8, 3, 7, 9, 5, 6, 4};
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(Piece(id)->pieceSlot(), slotOf[id]) << "piece " << id;
}

TEST_F(Rules, PlayClickedTwiceShufflesOnce) {
    StartLevel(3, ModeType::Swap, GameSize::Medium);
    ClearSounds();
    // Calls the handler directly, since the later clicks have to arrive while the shuffle is still
    // running.
    logic->PlayClicked();
    std::vector<int> first;
    // Read before any time is stepped: the slots are settled by the click itself, and the flight
    // of the pieces only follows.
    for (int i = 1; i <= logic->PlayableCount(); ++i) first.push_back(Piece(i)->pieceSlot());
    logic->PlayClicked();
    Step(1);
    logic->PlayClicked();  // still shuffling
    Step(1.2f);
    // The list counts from 0 and the ids from 1, hence i - 1. A second shuffle would show here as
    // changed slots, and below as a second woosh.
    for (int i = 1; i <= logic->PlayableCount(); ++i) EXPECT_EQ(Piece(i)->pieceSlot(), first[i - 1]);
    EXPECT_EQ(CountSound(GameCore::SOUND_LONG_WOOSH), 1);
    EXPECT_TRUE(logic->gameActive);
}

TEST_F(Rules, TapsDuringTheShuffleAndOnTheFrameChangeNothing) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    logic->PlayClicked();
    Step(1);
    logic->PieceClicked(Piece(1));
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr) << "taps while the pieces fly are ignored";
    Step(1.1f);
    ASSERT_TRUE(logic->gameActive);
    // Entry 0 is the frame, not a playable piece. It is passed straight to the handler here, so
    // the refusal is tested apart from the hit test of a real tap.
    logic->PieceClicked(Piece(0));
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr);
    // Through the touch handler too: a tap on the frame's border.
    TapScreen(FrameScreenPoint());
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr);
    EXPECT_TRUE(logic->gameActive);
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(Piece(i)->gameObject().activeSelf());
}

// ---------------------------------------------------------------- taps

struct TapStep {
    int piece;      // id of the tapped piece
    float waitAfter;  // seconds stepped after the tap
};
struct TapCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    ModeType mode;
    std::vector<TapStep> taps;
    int selected;  // id of the selected piece afterwards, 0 for none
    bool flipped;  // piece 1 lies face down afterwards (Flip) or turned (Rotate)
};

class Taps : public PuzzleFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, DoubleTapWindow) {
    const TapCase& c = GetParam();
    StartLevel(1, c.mode, GameSize::Small);
    PressPlay();
    // The checks at the end read the state of piece 1, not a change in it, so the taps need it
    // face up and unturned at the start.
    SettleBoard();
    for (const TapStep& t : c.taps) {
        logic->PieceClicked(Piece(t.piece));
        Step(t.waitAfter);
    }
    PuzzlePiece* sel = logic->selectedPuzzlePiece;
    // Ids of playable pieces start at 1, which leaves 0 free to stand for no selection.
    EXPECT_EQ(sel ? sel->pieceId : 0, c.selected);
    if (c.mode == ModeType::Flip) {
        EXPECT_EQ(Piece(1)->flipped(), c.flipped);
    }
    if (c.mode == ModeType::Rotate) {
        // Compared with zero and not with a fixed index, because a turn may count downwards: from
        // upright on a four-turn board the first step leads to -1.
        EXPECT_EQ(Piece(1)->targetRotationIndex() != 0, c.flipped);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timing, Taps,
    ::testing::Values(
        TapCase{"OneTapSelectsAtOnce", ModeType::Flip, {{1, 0.0f}}, 1, false},
        TapCase{"TapOnSelectedWaitsBeforePuttingDown", ModeType::Flip, {{1, 0.5f}, {1, 0.35f}}, 1, false},
        TapCase{"TapOnSelectedPutsDownAfterTheWindow", ModeType::Flip, {{1, 0.5f}, {1, 0.45f}}, 0, false},
        TapCase{"TwoQuickTapsFlipAndKeepTheSelection", ModeType::Flip, {{1, 0.1f}, {1, 0.5f}}, 1, true},
        TapCase{"SecondDoubleTapFlipsBack", ModeType::Flip, {{1, 0.1f}, {1, 0.5f}, {1, 0.1f}, {1, 0.5f}}, 1, false},
        TapCase{"QuickTapsInRotateTurn", ModeType::Rotate, {{1, 0.1f}, {1, 0.5f}}, 1, true},
        TapCase{"QuickTapOnAnotherPieceSwaps", ModeType::Flip, {{1, 0.1f}, {2, 0.6f}}, 0, false},
        TapCase{"SwapModeHasNoWindow", ModeType::Swap, {{1, 0.1f}, {1, 0.0f}}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- matches

TEST_F(Rules, SwapPlacingNeitherPieceBreaksTheStreak) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    PressPlay();
    // Starts from a streak above zero, so that the reset to 0 can be told from a streak that never
    // began.
    logic->board.score.streak = 2;
    ClearSounds();
    // Piece 3 sits in slot 8 and piece 5 in slot 7: exchanging them places neither.
    SwapPieces(3, 5);
    EXPECT_EQ(CountSound(GameCore::SOUND_WOOD1), 1);
    EXPECT_EQ(CountSound(GameCore::SOUND_TREASURE2), 0);
    EXPECT_EQ(logic->board.score.streak, 0);
    EXPECT_FALSE(logic->board.score.perfect);
    EXPECT_EQ(logic->board.score.points, 0);
    EXPECT_TRUE(Piece(3)->gameObject().activeSelf());
    EXPECT_TRUE(logic->gameActive);
}

TEST_F(Rules, SwapPlacingBothScoresTwiceAtOnce) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    PressPlay();
    ClearSounds();
    SwapPieces(1, 2);  // each sits in the other's home
    // The sum is exact: two matches landing together earn the base score twice, with nothing added
    // for speed or for the streak of 2.
    EXPECT_EQ(logic->board.score.points, 2 * GameSettings::BASE_SWAP_SCORE);
    EXPECT_EQ(logic->board.score.recent.size(), 2u);
    EXPECT_EQ(logic->board.score.streak, 2);
    EXPECT_EQ(CountSound(GameCore::SOUND_TREASURE2), 2);
    for (int id : {1, 2}) {
        // A matched piece is not left on the board: it is switched off, and the finished picture's
        // piece with the same id is switched on.
        EXPECT_FALSE(Piece(id)->gameObject().activeSelf());
        EXPECT_TRUE(logic->correctPieces[static_cast<size_t>(id)]->activeSelf());
    }
    EXPECT_TRUE(logic->board.score.perfect);
}

TEST_F(Rules, FlippedPieceAtHomeMatchesOnlyWhenTurnedBack) {
    StartLevel(1, ModeType::Flip, GameSize::Small);
    PressPlay();
    SettleBoard();
    // Bring piece 1 home face down, by swapping with whoever holds slot 1.
    if (!Piece(1)->flipped()) logic->ApplyMove(Move::Flip(1));
    // A half turn lasts a quarter of a second, so the flip has ended and reported before the swap
    // starts.
    Step(0.5f);
    // Set again after the flip, whose own report can clear the flag. Only then does the check
    // below show that the swap cleared it.
    logic->board.score.perfect = true;
    SwapPieces(1, logic->FindPieceBySlotId(1)->pieceId);
    EXPECT_EQ(Piece(1)->pieceSlot(), 1);
    EXPECT_TRUE(Piece(1)->gameObject().activeSelf()) << "home but face down is not a match";
    EXPECT_FALSE(logic->board.score.perfect);
    // Now a double tap flips it over, and the end of the flip matches it.
    int before = logic->board.score.points;
    // Two clicks with no time between them make a double tap: the first selects the piece and the
    // second starts the flip.
    logic->PieceClicked(Piece(1));
    logic->PieceClicked(Piece(1));
    EXPECT_FALSE(logic->gameActive) << "no taps while the piece turns";
    Step(0.5f);
    EXPECT_FALSE(Piece(1)->gameObject().activeSelf());
    EXPECT_EQ(logic->board.score.points - before, GameSettings::BASE_FLIP_SCORE);
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr);
}

TEST_F(Rules, RotatedPieceAtHomeMatchesWhenUpright) {
    StartLevel(0, ModeType::Rotate, GameSize::Small);
    PressPlay();
    EXPECT_FALSE(logic->board.score.perfect) << "the shuffle's own turns never match";
    SettleBoard();
    PuzzlePiece* p = Piece(1);
    // Turned before it is brought home, since an upright piece would match as soon as it landed.
    logic->ApplyMove(Move::RotateTo(1, 2));
    Step(0.5f);
    SwapPieces(1, logic->FindPieceBySlotId(1)->pieceId);
    ASSERT_EQ(p->pieceSlot(), 1);
    EXPECT_TRUE(p->gameObject().activeSelf()) << "home but turned is not a match";
    // From index 2 of 4 the turns go 3, then 4, which is upright again.
    int turns = 0;
    // Each pass is one double tap and so one turn. The limit of 8 ends the loop if the piece never
    // matches, and the checks after it then fail.
    while (p->gameObject().activeSelf() && turns < 8) {
        logic->PieceClicked(p);
        logic->PieceClicked(p);
        Step(0.5f);
        ++turns;
        Step(0.5f);  // past the window: the next pair is a new double tap
    }
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(p->targetRotationIndex(), 0);
    EXPECT_EQ(turns, 2);
}

// ---------------------------------------------------------------- score

class Scores : public PuzzleFixture, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(Scores, BaseSpeedAndStreak) {
    const BonusCase& c = GetParam();
    StartLevel(3, c.mode, GameSize::Medium);
    PressPlay();
    SettleBoard();
    int id = 1;
    std::vector<std::string> texts;
    for (float gap : c.gaps) {
        Step(gap);
        // Reports the match directly, without a move, so the time between matches is the gap from
        // the table and no animation adds to it. Every match takes the next piece id, so none is
        // matched twice.
        logic->PiecesMatched({Piece(id++)});
        for (auto& t : TakeNewTexts()) texts.push_back(t);
    }
    EXPECT_EQ(logic->board.score.points, c.expected);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Quick Matcher!"), c.quick);
    std::vector<std::string> want, streaks;
    // The expected texts are built from the numbers in the case, 3 giving "3 in a row!", and
    // compared in order. Any other text than the quick one lands in streaks, so an unexpected
    // message fails the test too.
    for (int n : c.streaks) want.push_back(std::to_string(n) + " in a row!");
    for (auto& t : texts)
        if (t != "Quick Matcher!") streaks.push_back(t);
    EXPECT_EQ(streaks, want);
}

INSTANTIATE_TEST_SUITE_P(
    Bonuses, Scores, ::testing::ValuesIn(kBonusCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rules, ScoreLabelCountsUpInStepsOfTen) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    EXPECT_EQ(logic->coinsText->text, "00000000");
    logic->board.score.points = 95;
    engine.Step(0.02f);
    EXPECT_EQ(logic->coinsText->text, "00000010");
    // From 10 the label needs nine more steps, eight to reach 90 and a last one of only 5. The
    // spare frames show that it stops at 95 and does not run on to 100.
    for (int i = 0; i < 20; ++i) engine.Step(0.02f);
    EXPECT_EQ(logic->coinsText->text, "00000095");
    // Eight digits are the minimum width and not a limit: shorter numbers are filled with zeros,
    // and one of nine digits is shown whole.
    struct { int v; const char* text; } labels[] = {{1250, "00001250"}, {99999999, "99999999"}, {123456789, "123456789"}};
    for (auto& l : labels) {
        logic->SetScoreText(l.v);
        EXPECT_EQ(logic->coinsText->text, l.text);
    }
}

TEST_F(Rules, LastMatchEndsTheLevelOnceWithFireworksForAPerfectGame) {
    for (bool perfect : {true, false}) {
        SCOPED_TRACE(perfect ? "perfect" : "not perfect");
        StartLevel(0, ModeType::Swap, GameSize::Small);
        PressPlay();
        // Hidden by hand in each round, so that finding it shown at the end proves this round
        // opened it.
        logic->goContinuePanel->SetActive(false);
        ClearSounds();
        logic->board.score.perfect = perfect;
        std::vector<PuzzlePiece*> all;
        for (int i = 1; i <= 9; ++i) all.push_back(Piece(i));
        // Puts the pieces home in the board's data alone, with no animation or report. Each swap
        // fills slot id and leaves the lower slots as they are. In the fixed order, the first swap
        // brings both 1 and 2 home.
        for (int id = 1; id <= 9; ++id) logic->board.Apply(Move::Swap(id, logic->board.PieceInSlot(id)));
        // All nine go in as one call, which must still end the level a single time, as the sound
        // counts below confirm.
        logic->PiecesMatched(all);
        Step(3);
        EXPECT_EQ(CountSound(GameCore::SOUND_WIN_BIG), perfect ? 1 : 0);
        EXPECT_EQ(CountSound(GameCore::SOUND_WIN), perfect ? 0 : 1);
        EXPECT_EQ(CountSound(GameCore::SOUND_FIREWORK), perfect ? 4 : 0);
        EXPECT_FALSE(logic->gameActive);
        EXPECT_TRUE(logic->goContinuePanel->activeSelf());
        EXPECT_FALSE(logic->goCongratsPanel->gameObject().activeSelf()) << "the banner has come and gone";
        // Clears the board before the next round starts a level on the same screen.
        logic->CleanUp();
    }
}

TEST_F(Rules, AutoSolveFinishesEveryMode) {
    for (ModeType mode : {ModeType::Swap, ModeType::Flip, ModeType::Rotate}) {
        SCOPED_TRACE(static_cast<int>(mode));
        logic->goContinuePanel->SetActive(false);
        StartLevel(1, mode, GameSize::Small);
        PressPlay();
        logic->DebugThing(9);
        // The end of the level stops the solver.
        EXPECT_TRUE(engine.StepUntil([&] { return !logic->bSimulatingWin; }, 1.0f / 60, 60 * 120));
        for (int i = 1; i <= logic->PlayableCount(); ++i)
            EXPECT_TRUE(PuzzleLogic::IsMatchedReady(*Piece(i))) << "piece " << i;
        // The continue panel may open some time after the solver has stopped, so the clock runs on
        // before it is checked.
        Step(1.5f);
        EXPECT_TRUE(logic->goContinuePanel->activeSelf());
        logic->CleanUp();
    }
}

TEST_F(Rules, CleanUpLeavesNoPieceAndNoPendingMove) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    PressPlay();
    logic->PieceClicked(Piece(1));
    logic->PieceClicked(Piece(3));
    // Long enough for the swap to be under way but not finished, so CleanUp meets moves that are
    // still running.
    engine.Step(0.1f);
    logic->CleanUp();
    Step(1);  // the swap's moves and check must not touch freed pieces
    EXPECT_TRUE(logic->puzzlePieces.empty());
    EXPECT_TRUE(logic->correctPieces.empty());
    // Searches inactive objects as well, so a piece that was merely switched off and not removed
    // would be found.
    EXPECT_EQ(engine.scene().FindIncludingInactive("Piece 1"), nullptr);
}

}  // namespace
