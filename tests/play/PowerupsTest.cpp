// The three powerups inside a level, on the real puzzle screen with the
// stepped clock: what each spends and saves, the moves the swap and the
// super swap make through the board (and what those score), the hint's
// timeline under its veil, the end of a level reached by a powerup, and
// the buttons' state by unlock flags and classic mode.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Particles.h"
#include "headless/Headless.h"
#include "platform/Preferences.h"
#include "play/GamePowerupShop.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "save/PuzzleInProgress.h"
#include "save/SaveLoad.h"
#include "tests/play/PuzzleFixture.h"

namespace {

// Drives the real puzzle logic through button clicks and piece taps, then advances the stepped
// clock and checks the state between two stages of a powerup. A base fixture adds helpers that
// arrange boards, read the saved record and describe the resting state, and the parameterized
// suites derive from it. Timing matters throughout: checks made before a Step see what the click
// did at once, later ones see what the animations left. Index 0 is the hint and also the resting
// value of activePowerUp, so a running hint shows only in showingHint.
constexpr int kHint = 0, kSwap = 1, kSuperSwap = 2;

// Starts with the three powerups unlocked and, as the counts in the tests show, five units of each
// in stock. Its helpers reach into PuzzleLogic's own fields, so renaming or retiming those fields
// touches many tests here.
class Powerups : public PuzzleFixture {
protected:
    // Six separate sprite objects are made because faces are compared by pointer. If two buttons
    // or two states shared one, a test could not tell regular from selected.
    Powerups() {
        // Faces a test can tell apart (the harness has no pictures).
        for (eng::SpritePtr* face : {&logic->imageHintRegular, &logic->imageSwapRegular, &logic->imageSuperSwapRegular,
                                     &logic->imageHintSelected, &logic->imageSwapSelected,
                                     &logic->imageSuperSwapSelected})
            *face = std::make_shared<eng::Sprite>();
        Record().powerupHintUnlocked = Record().powerupSwapUnlocked = Record().powerupSuperSwapUnlocked = true;
    }

    // Counts logged events whose name matches exactly. The cast to a reference throws if the
    // engine carries any other ads implementation, so a wrong setup fails the test loudly and does
    // not count zero.
    int Events(const std::string& name) {
        int n = 0;
        for (const auto& e : dynamic_cast<eng::ScriptedAds&>(engine.ads()).events) n += e.name == name;
        return n;
    }
    // The record as the store holds it.
    GamePersistence Saved() {
        // Reads the preferences without stepping the clock, so a caller that clicks and then calls
        // this proves that the save happened within the click itself. With no stored text the
        // expectation fails and a default record comes back, which lets the test go on without
        // dereferencing an empty value.
        GamePersistence record;
        auto text = engine.prefs().GetString(SaveLoad::kSaveKey);
        EXPECT_TRUE(text.has_value());
        if (text) {
            EXPECT_TRUE(SaveLoad::FromText(*text, record).ok());
        }
        return record;
    }
    // Returns the button's current sprite by reference, for pointer comparison with the faces made
    // in the constructor.
    static const eng::SpritePtr& Face(const eng::Button* button) {
        return button->GetComponent<eng::Image>()->sprite;
    }
    // The strip's live height. Tests compare it with the rest height: equal when no powerup is
    // active, 75 lower once the strip has slid out.
    float StripY() const { return logic->goPowerupSlidePanel->GetComponent<eng::RectTransform>()->anchoredPosition.y; }
    float StripRestY() const { return logic->originalPowerupPanelPosition.y; }
    bool Matched(int id) const { return logic->board.piece(id).matched; }

    // Puts a piece into a slot by exchanging it with the slot's occupant, on
    // the board and on screen (a board state to start from, not a move).
    void Place(int id, int slot) {
        // The move goes straight to the board and not through logic->ApplyMove, so it earns no
        // score and leaves a piece that lands at home unmatched. Calling Place(id, id) for several
        // pieces is safe in sequence: a piece already home occupies its own slot only, so a later
        // call never picks it as the occupant to push out.
        int other = logic->board.PieceInSlot(slot);
        if (other == id) return;
        logic->board.Apply(Move::Swap(id, other));
        for (int p : {id, other}) {
            // The target position comes from the fixed picture piece of the slot the piece now
            // holds. Only x and y are copied, since z carries the lifted state of a selected
            // piece.
            eng::Vec3 home = logic->correctPieces[static_cast<size_t>(Piece(p)->pieceSlot())]->transform().localPosition;
            Piece(p)->transform().localPosition.x = home.x;
            Piece(p)->transform().localPosition.y = home.y;
        }
    }
    // Taps whichever piece stands in the slot at this moment, which on a shuffled board is usually
    // not the piece with that number.
    void TapSlot(int slot) { logic->PieceClicked(logic->FindPieceBySlotId(slot)); }

    // No powerup: input open, the strip up, regular faces, no effect.
    void ExpectAtRest() {
        // Checks the whole resting state together, because a powerup's end has to undo each part:
        // the active index, both input flags, the strip, the veil, the button faces and the two
        // effects. It holds only after the strip has slid back, so callers step the clock first.
        EXPECT_EQ(logic->activePowerUp, 0);
        EXPECT_FALSE(logic->showingHint);
        EXPECT_TRUE(logic->gameActive);
        EXPECT_TRUE(logic->canClickPowerup);
        EXPECT_FLOAT_EQ(StripY(), StripRestY());
        EXPECT_FALSE(logic->goFadePanel->activeSelf());
        EXPECT_EQ(Face(logic->buttonPowerupHint), logic->imageHintRegular);
        EXPECT_EQ(Face(logic->buttonPowerupSwap), logic->imageSwapRegular);
        EXPECT_EQ(Face(logic->buttonPowerupSuperSwap), logic->imageSuperSwapRegular);
        EXPECT_FALSE(logic->particlesPowerupSwap->gameObject().activeSelf());
        EXPECT_FALSE(logic->particlesPowerupSuperSwap->gameObject().activeSelf());
    }
};

// ---------------------------------------------------------------- swap

TEST_F(Powerups, SwapBringsTheTappedSlotsOwnPieceHomeAfterSpendingAndSavingOneUnit) {
    StartLevel(0, ModeType::Swap, GameSize::Small);  // the first 3 x 3 board
    PressPlay();
    Place(3, 7);
    ASSERT_EQ(Piece(7)->pieceSlot(), 5);
    // Selecting piece 4 first gives the powerup something to put down. Without it, the later
    // checks for no selection and a z of 0 would pass trivially.
    logic->PieceClicked(Piece(4));  // a selected piece is put down by the powerup

    logic->buttonPowerupSwap->Click();
    EXPECT_EQ(Record().boosterSwaps, 4);
    // No Step comes between the click and this check, so the unit is already gone from the stored
    // record even if the game stops before a target is chosen.
    EXPECT_EQ(Saved().boosterSwaps, 4) << "saved before any move";
    EXPECT_EQ(Record().boosterHints, 5);
    EXPECT_EQ(Record().boosterSuperSwaps, 5);
    EXPECT_EQ(logic->textPowerupSwap->text, "x4");
    EXPECT_EQ(logic->activePowerUp, kSwap);
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr);
    EXPECT_FLOAT_EQ(Piece(4)->transform().localPosition.z, 0);
    EXPECT_EQ(Face(logic->buttonPowerupSwap), logic->imageSwapSelected);
    EXPECT_EQ(logic->textPowerupStatus->text, "SWAP POWERUP ACTIVE: CHOOSE A PIECE");
    EXPECT_TRUE(logic->particlesPowerupSwap->isPlaying());
    EXPECT_EQ(Events("PowerupSwap"), 1);
    Step(0.6f);
    EXPECT_FLOAT_EQ(StripY(), StripRestY() - 75) << "the strip is out";

    // Piece 3 stands in slot 7: piece 7 comes there, piece 3 takes its old slot 5.
    const int before = logic->Score();
    logic->PieceClicked(Piece(3));
    EXPECT_EQ(Piece(7)->pieceSlot(), 7);
    EXPECT_EQ(Piece(3)->pieceSlot(), 5);
    Step(0.45f);
    EXPECT_TRUE(Matched(7));
    EXPECT_FALSE(Matched(3));
    // Only piece 7 reaches its own slot; piece 3 lands in slot 5 and stays unmatched, so the move
    // is worth exactly one base score.
    EXPECT_EQ(logic->Score(), before + GameSettings::BASE_SWAP_SCORE);
    EXPECT_FALSE(logic->gameActive) << "input comes back when the powerup ends";
    Step(0.6f);
    ExpectAtRest();
}

TEST_F(Powerups, SwapOnAFaceDownPieceAtHomeTurnsItAndKeepsTapsOutUntilItEnds) {
    StartLevel(0, ModeType::Flip, GameSize::Small);
    PressPlay();
    SettleBoard();
    // The piece is turned first and then put in its own slot with Place, which does not match it.
    // That leaves a piece in the right slot with the wrong face up, where the powerup has to turn
    // it and exchange nothing.
    logic->ApplyMove(Move::Flip(6));
    Step(0.5f);
    Place(6, 6);
    std::vector<int> slots;
    // Stored by piece id from 1, so piece id sits at index id - 1. The same loop at the end proves
    // that no piece changed slots.
    for (int id = 1; id <= logic->PlayableCount(); ++id) slots.push_back(Piece(id)->pieceSlot());

    logic->ClickPowerup(kSwap);
    logic->PieceClicked(Piece(6));
    Step(0.35f);  // the turn has ended; the powerup has not
    EXPECT_TRUE(Matched(6));
    EXPECT_FALSE(logic->gameActive) << "a tap now would be a second, free move";
    // 0.60 s after the tap the powerup is over. The check at 0.35 s falls in the gap where the
    // piece has already matched but input must still be shut.
    Step(0.25f);
    EXPECT_EQ(logic->activePowerUp, 0);
    EXPECT_TRUE(logic->gameActive);
    for (int id = 1; id <= logic->PlayableCount(); ++id) EXPECT_EQ(Piece(id)->pieceSlot(), slots[id - 1]) << id;
}

// ---------------------------------------------------------------- super swap

struct QueueCase {
    // One tap and the queue it must produce. Slots are numbered from 1 along the rows, and the
    // block is the tapped slot with its neighbours, cut off at the board's edges. Slot 15 is row
    // 3, column 3, giving columns 2 to 4 of rows 2 to 4: 8-10, 14-16 and 20-22. Slot 6 ends its
    // row, so the block is 5, 6, 11, 12 and does not wrap round to 7.
    const char* name;
    int tapped;                 // slot tapped on a 6 x 6 square board
    std::vector<int> home;      // pieces put in their own slot first (unmatched)
    std::vector<int> queue;     // the slots queued, in order
};

class SuperSwapQueue : public Powerups, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(SuperSwapQueue, QueuesTheBlocksMisplacedSlotsAndRunsThemToTheEndWithoutBonuses) {
    const QueueCase& c = GetParam();
    StartLevel(0, ModeType::Swap, GameSize::Medium);
    ASSERT_EQ(logic->plan.piecesPerRow, 6);
    PressPlay();
    // Pieces set home here stay unmatched, yet their slots must be left out of the queue: in this
    // mode being in place is enough to need no move.
    for (int id : c.home) Place(id, id);

    logic->buttonPowerupSuperSwap->Click();
    EXPECT_EQ(Record().boosterSuperSwaps, 4);
    EXPECT_EQ(logic->textPowerupStatus->text, "SUPER SWAP ACTIVE: CHOOSE AN AREA TO REVEAL");
    EXPECT_EQ(Events("PowerupSuperSwap"), 1);
    TapSlot(c.tapped);
    EXPECT_EQ(logic->autoSwapList, c.queue);
    EXPECT_EQ(logic->activePowerUp, kSuperSwap);
    if (c.queue.empty()) {
        EXPECT_TRUE(logic->gameActive) << "nothing to do: the powerup waits for another tap";
        // Slot 22 is row 4, column 4, so its block covers rows and columns 3 to 5 and shares no
        // slot with the corner block just arranged. The unit was spent at the click, and this
        // second tap uses that same unit.
        TapSlot(22);
        ASSERT_FALSE(logic->autoSwapList.empty());
    }
    EXPECT_FALSE(logic->gameActive);
    // A copy is kept because the logic works through its own list while the clock runs, and the
    // checks below need the slots as they were queued.
    const std::vector<int> queued = logic->autoSwapList;

    // Half a second is allowed for each queued slot, plus a margin: four slots give 2.2 s and nine
    // give 4.7 s. Changing the pace of the queue means changing this too.
    Step(0.5f * static_cast<float>(queued.size()) + 0.2f);
    for (int slot : queued) {
        EXPECT_EQ(logic->FindPieceBySlotId(slot)->pieceId, slot) << "slot " << slot;
        EXPECT_TRUE(Matched(slot)) << "slot " << slot;
    }
    int matched = 0;
    // Matched pieces are counted over the whole board, not taken from the queue's length, because
    // a piece pushed out by a move can land in its own slot and score as well. Pieces placed at
    // home beforehand are unmatched and so add nothing to either side.
    for (int id = 1; id <= logic->PlayableCount(); ++id) matched += Matched(id);
    EXPECT_EQ(logic->Score(), matched * GameSettings::BASE_SWAP_SCORE) << "base scores only";
    EXPECT_EQ(TakeNewTexts(), std::vector<std::string>{}) << "no speed or streak text";
    Step(0.6f);
    ExpectAtRest();
    EXPECT_EQ(logic->textPowerupSuperSwap->text, "x4");
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, SuperSwapQueue,
    ::testing::Values(QueueCase{"TopLeftCorner", 1, {}, {1, 2, 7, 8}},
                      QueueCase{"TopLeftWithAPieceAtHome", 1, {2}, {1, 7, 8}},
                      QueueCase{"TopRightCorner", 6, {}, {5, 6, 11, 12}},
                      QueueCase{"Middle", 15, {}, {8, 9, 10, 14, 15, 16, 20, 21, 22}},
                      QueueCase{"BottomLeftCorner", 31, {}, {25, 26, 31, 32}},
                      QueueCase{"BottomRightCorner", 36, {}, {29, 30, 35, 36}},
                      QueueCase{"EveryPieceAtHome", 1, {1, 2, 7, 8}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Powerups, SuperSwapSkipsTheSecondOfAPairItsFirstMoveFixed) {
    StartLevel(0, ModeType::Swap, GameSize::Medium);
    PressPlay();
    Place(7, 7);
    Place(8, 8);
    // Pieces 1 and 2 end up in each other's slots while 7 and 8 are home, so the corner block
    // holds just one crossed pair. Moving piece 1 home sends piece 2 home with it.
    Place(1, 2);
    Place(2, 1);
    logic->ClickPowerup(kSuperSwap);
    ClearSounds();
    TapSlot(1);
    // Both slots are queued, since the list is built at the tap, before any move. The second entry
    // has to be checked again when its turn comes.
    ASSERT_EQ(logic->autoSwapList, (std::vector<int>{1, 2}));
    Step(0.45f);
    EXPECT_TRUE(Matched(1));
    EXPECT_TRUE(Matched(2));
    // This is 0.55 s after the tap. Two full steps would take about 1 s, so the powerup being over
    // here shows that the skipped slot cost no step of its own.
    Step(0.1f);
    EXPECT_EQ(logic->activePowerUp, 0) << "ended with the first move's step";
    EXPECT_TRUE(logic->gameActive);
    Step(1);
    ExpectAtRest();
    EXPECT_EQ(CountSound(GameCore::SOUND_WOOD1), 1) << "one move only";
}

// ---------------------------------------------------------------- the end of the level

class LastPieces : public Powerups, public ::testing::WithParamInterface<int> {};

TEST_P(LastPieces, APowerupOnTheLastPairEndsTheLevelOnceAndGivesNoInputBack) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    PressPlay();
    std::vector<PuzzlePiece*> done;
    // Putting pieces 3 to 9 home leaves only pieces 1 and 2 for slots 1 and 2. The assertion below
    // confirms that they are crossed, so one exchange finishes the board.
    for (int id = 3; id <= 9; ++id) {
        Place(id, id);
        done.push_back(Piece(id));
    }
    // Place does not match anything, so the seven pieces are reported as matched here; otherwise
    // the last exchange would not complete the level.
    logic->PiecesMatched(done);
    ASSERT_EQ(Piece(1)->pieceSlot(), 2);
    ASSERT_FALSE(logic->goContinuePanel->activeSelf());

    logic->ClickPowerup(GetParam());
    ClearSounds();
    TapSlot(1);
    Step(0.45f);
    EXPECT_TRUE(Matched(1));
    EXPECT_TRUE(Matched(2));
    // Either win sound may play, so the two counts are added: the sum must be 1 whichever was
    // chosen.
    EXPECT_EQ(CountSound(GameCore::SOUND_WIN) + CountSound(GameCore::SOUND_WIN_BIG), 1);
    // The wait runs well past the point where the powerup's own ending would reopen input. That
    // ending must still clear the active index, strip and effects, but must neither set gameActive
    // nor finish the level again.
    Step(2.5f);
    EXPECT_EQ(CountSound(GameCore::SOUND_WIN) + CountSound(GameCore::SOUND_WIN_BIG), 1) << "the level ended once";
    EXPECT_EQ(CountSound(GameCore::SOUND_WOOD1), 1);
    EXPECT_TRUE(logic->goContinuePanel->activeSelf());
    EXPECT_FALSE(logic->gameActive) << "the ended level takes no more taps";
    EXPECT_EQ(logic->activePowerUp, 0);
    EXPECT_FLOAT_EQ(StripY(), StripRestY());
    EXPECT_FALSE(logic->particlesPowerupSwap->gameObject().activeSelf());
    EXPECT_FALSE(logic->particlesPowerupSuperSwap->gameObject().activeSelf());
    logic->ClickPowerup(kHint);
    EXPECT_EQ(Record().boosterHints, 5) << "no powerup after the end";
}

// Both powerups run the same body because they reach the end by different routes: the swap makes
// one move, while the super swap still has a queue to finish when the level is won.
INSTANTIATE_TEST_SUITE_P(Powerup, LastPieces, ::testing::Values(kSwap, kSuperSwap),
                         [](const auto& info) { return info.param == kSwap ? "Swap" : "SuperSwap"; });

// ---------------------------------------------------------------- hint

TEST_F(Powerups, HintShowsTheWholePictureForItsSecondsAndGivesTheBoardBackAsItWas) {
    StartLevel(0, ModeType::Flip, GameSize::Small);
    PressPlay();
    // Piece 5 lies in its own slot face down; piece 9 is matched.
    if (!Piece(5)->flipped()) {
        logic->ApplyMove(Move::Flip(5));
        Step(0.5f);
    }
    Place(5, 5);
    // Piece 9 is matched through the logic itself, so its loose piece is hidden and its picture
    // piece shown. Piece 5 is already in its own slot and is not disturbed by this exchange. The
    // two pieces give the restore step one of each kind to get right.
    ASSERT_TRUE(logic->AutoSwap(Piece(9)));
    Step(0.6f);
    ASSERT_TRUE(Matched(9));
    ASSERT_TRUE(logic->gameActive);
    const int n = logic->PlayableCount();
    auto pictureWhole = [&] {
        // The picture is whole when each loose piece is hidden and the fixed piece with the same
        // number is shown. A matched piece looks like this already; the hint brings the others to
        // the same state for a while.
        for (int i = 1; i <= n; ++i)
            if (logic->puzzlePieces[i]->activeSelf() || !logic->correctPieces[i]->activeSelf()) return false;
        return true;
    };

    logic->buttonPowerupHint->Click();
    EXPECT_TRUE(logic->showingHint);
    EXPECT_FALSE(logic->gameActive);
    EXPECT_EQ(Record().boosterHints, 4);
    EXPECT_EQ(Saved().boosterHints, 4);
    EXPECT_EQ(logic->totalHintsUsed, 1);
    EXPECT_EQ(logic->textPowerupHint->text, "x4");
    EXPECT_EQ(logic->textPowerupStatus->text, "HINT POWERUP ACTIVE");
    EXPECT_EQ(Face(logic->buttonPowerupHint), logic->imageHintSelected);
    EXPECT_EQ(Events("PowerupHint"), 1);
    EXPECT_TRUE(logic->goFadePanel->activeSelf());
    EXPECT_FALSE(pictureWhole()) << "the board changes only under the full veil";

    Step(0.55f);  // the veil is in: the picture is swapped in and the veil lifts
    EXPECT_TRUE(pictureWhole());
    EXPECT_TRUE(logic->goFadePanel->activeSelf());
    Step(0.5f);
    EXPECT_FALSE(logic->goFadePanel->activeSelf());
    EXPECT_TRUE(pictureWhole());

    // Nothing the player does counts while the picture shows.
    logic->PieceClicked(Piece(3));
    // All three refusals are checked while showingHint is set: a tap selects nothing, pause does
    // not open, and another powerup spends no unit.
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr);
    logic->ClickPause();
    EXPECT_FALSE(logic->paused());
    logic->ClickPowerup(kSwap);
    EXPECT_EQ(Record().boosterSwaps, 5);

    Step(2.8f);  // about 3.85 s in: still the picture
    EXPECT_TRUE(pictureWhole());
    Step(0.75f);  // the veil comes back and the board is restored under it
    EXPECT_FALSE(logic->showingHint);
    EXPECT_TRUE(logic->goFadePanel->activeSelf());
    // Restoring is not just showing the loose pieces again. Piece 5 gets its loose piece back,
    // while matched piece 9 must keep its picture piece; showing both would put a finished piece
    // back in play.
    EXPECT_TRUE(logic->puzzlePieces[5]->activeSelf());
    EXPECT_FALSE(logic->correctPieces[5]->activeSelf());
    EXPECT_FALSE(logic->puzzlePieces[9]->activeSelf());
    EXPECT_TRUE(logic->correctPieces[9]->activeSelf());
    EXPECT_FALSE(logic->gameActive);
    Step(0.5f);  // about 5.15 s: play resumes
    EXPECT_TRUE(logic->gameActive);
    EXPECT_FALSE(logic->goFadePanel->activeSelf());
    Step(0.5f);
    ExpectAtRest();

    // The face-down piece at home is still to play: a double tap turns it and matches it.
    EXPECT_FALSE(Matched(5));
    // The clock does not move between the two taps, so they count as a double tap. The match that
    // follows shows that the hint left piece 5 unmatched and playable.
    logic->PieceClicked(Piece(5));
    logic->PieceClicked(Piece(5));
    Step(0.5f);
    EXPECT_TRUE(Matched(5));
}

// ---------------------------------------------------------------- refusals

TEST_F(Powerups, ButtonsDoNothingDuringASwapAnotherPowerupOrAPause) {
    StartLevel(0, ModeType::Swap, GameSize::Medium);
    PressPlay();
    auto stocks = [&] {
        // Reads the record afresh at each call, in the order hint, swap, super swap, so a unit
        // taken from the wrong stock shows up too.
        return std::vector<int>{Record().boosterHints, Record().boosterSwaps, Record().boosterSuperSwaps};
    };
    const std::vector<int> full{5, 5, 5};

    // A player's swap in flight.
    logic->PieceClicked(Piece(1));
    // The second tap starts exchanging pieces 1 and 2. The hint button is pressed before any time
    // passes, with the exchange still running.
    logic->PieceClicked(Piece(2));
    logic->buttonPowerupHint->Click();
    EXPECT_EQ(stocks(), full);
    EXPECT_FALSE(logic->showingHint);
    Step(0.5f);

    // The swap powerup waiting for its piece, then moving it.
    logic->buttonPowerupSwap->Click();
    // The active powerup's own button is in the list as well: a second press must neither cancel
    // it nor spend another unit.
    for (eng::Button* other : {logic->buttonPowerupHint, logic->buttonPowerupSuperSwap, logic->buttonPowerupSwap})
        other->Click();
    logic->ClickPause();
    EXPECT_FALSE(logic->paused()) << "no pause while a powerup is active";
    TapSlot(10);
    logic->buttonPowerupHint->Click();
    // Covers both stages at once, waiting for a target and moving the piece. Only the swap that
    // was accepted has cost a unit.
    EXPECT_EQ(stocks(), (std::vector<int>{5, 4, 5}));
    Step(1.1f);
    ExpectAtRest();

    // Paused: the level takes no powerup until play resumes.
    logic->ClickPause();
    ASSERT_TRUE(logic->paused());
    logic->buttonPowerupHint->Click();
    EXPECT_EQ(Record().boosterHints, 5);
    logic->ClickClosePauseMenu();
    // Pressed with no step after the pause menu is closed, so powerups have to be accepted again
    // at once, not when the panel has faded.
    logic->buttonPowerupHint->Click();
    EXPECT_EQ(Record().boosterHints, 4);
}

// A powerup used is in the board file at once, as a move is: the hint's
// count, and a swap or super swap paid for and not done yet, which a board
// made again from that file waits with for its target; once its work is
// done, the file says so.
TEST_F(Powerups, EachPowerupUsedIsInTheBoardFileAtOnceAndComesBackArmed) {
    // Pairs each button with what the board file must say right after the click. The hint raises
    // hintsUsed and owes nothing; the other two leave hintsUsed at 0 and store their own index as
    // owed until their work is done.
    struct Case {
        const char* what;
        int index;
        eng::Button* PuzzleLogic::*button;
        int hintsUsed, owed;
        const char* status;
    };
    const Case cases[] = {
        {"hint", kHint, &PuzzleLogic::buttonPowerupHint, 1, 0, "HINT POWERUP ACTIVE"},
        {"swap", kSwap, &PuzzleLogic::buttonPowerupSwap, 0, kSwap, "SWAP POWERUP ACTIVE: CHOOSE A PIECE"},
        {"super swap", kSuperSwap, &PuzzleLogic::buttonPowerupSuperSwap, 0, kSuperSwap,
         "SUPER SWAP ACTIVE: CHOOSE AN AREA TO REVEAL"},
    };
    Record().levelsCompleted = 5;
    // Sets every flag in the list while keeping its length.
    Record().tutorialsShown.assign(Record().tutorialsShown.size(), true);
    Record().tutorialPowerupHintShown = Record().tutorialPowerupSwapShown = true;
    Record().tutorialPowerupSuperSwapShown = Record().tutorialPowerupShopShown = true;
    auto fileBoard = [&] {
        // Sync comes before the read so that the file on disk holds the latest write. If the text
        // cannot be parsed, the expectation reports the error and an empty board is returned, so
        // the test goes on without dereferencing a failed result.
        logic->boardFile()->Sync();
        std::ifstream in(logic->boardFile()->path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto board = PuzzleInProgress::FromText(text);
        EXPECT_TRUE(board) << board.error();
        return board ? *board : PuzzleInProgress{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(3, ModeType::Swap, GameSize::Small);
        PressPlay();
        SettleBoard();
        const int stock = PowerupStock(Record(), c.index);
        const int moves = logic->movesMade;
        (logic->*c.button)->Click();
        PuzzleInProgress saved = fileBoard();  // no frame between the tap and the kill
        EXPECT_EQ(saved.hintsUsed, c.hintsUsed);
        EXPECT_EQ(saved.powerup, c.owed);
        EXPECT_EQ(saved.moves, moves);
        if (c.index == kHint) {
            // Longer than the hint's whole course of a little over 5 s, so the board is at rest
            // before it is cleaned up for the next case.
            Step(8);
            ExpectAtRest();
            logic->CleanUp();
            continue;
        }
        // The board made again: the powerup waits for its target, and no unit more is spent.
        logic->CleanUp();
        logic->ResumeLevel(saved);
        Step(1.05f);
        EXPECT_EQ(logic->activePowerUp, c.index);
        EXPECT_EQ(logic->textPowerupStatus->text, c.status);
        // This pair of flags marks a powerup waiting for its target: powerup buttons are shut
        // while board taps are open. Resuming has to restore both, or the paid unit could not be
        // used.
        EXPECT_FALSE(logic->canClickPowerup);
        EXPECT_TRUE(logic->gameActive) << "a tap chooses the target";
        // The unit was taken at the click, before the file was read. Resuming arms the powerup
        // from the file and must not charge for it again.
        EXPECT_EQ(PowerupStock(Record(), c.index), stock - 1);
        EXPECT_EQ(logic->Snapshot().powerup, c.owed);
        // Its target chosen and its work done, the file holds the board with no powerup owed.
        int slot = 1;
        while (logic->board.PieceInSlot(slot) == slot) ++slot;
        TapSlot(slot);
        Step(4);
        ExpectAtRest();
        saved = fileBoard();
        EXPECT_EQ(saved.powerup, 0);
        // Compared as greater, not as an exact count, because a swap makes one move while a super
        // swap can make several.
        EXPECT_GT(saved.moves, moves);
        EXPECT_EQ(logic->board.PieceInSlot(slot), slot) << "the tapped slot's own piece came home";
        logic->CleanUp();
    }
}

TEST_F(Powerups, ATapHeldBackForADoubleTapIsDroppedByThePowerup) {
    StartLevel(0, ModeType::Flip, GameSize::Small);
    PressPlay();
    SettleBoard();
    logic->PieceClicked(Piece(4));
    Step(0.5f);
    logic->PieceClicked(Piece(4));  // a single tap on the selected piece waits for a second one
    // The first tap selected piece 4; this one, half a second later, is held in delayedClick until
    // it is known whether another follows. The powerup is started 0.1 s into that wait.
    ASSERT_EQ(logic->delayedClick, Piece(4));
    std::vector<int> slots;
    for (int id = 1; id <= logic->PlayableCount(); ++id) slots.push_back(Piece(id)->pieceSlot());
    Step(0.1f);
    logic->ClickPowerup(kSwap);
    // Long enough for the held tap to have fired. Had it survived, it would have been taken as the
    // powerup's target, ending the powerup or moving a piece.
    Step(0.6f);
    EXPECT_EQ(logic->activePowerUp, kSwap) << "the held-back tap chose no target";
    EXPECT_TRUE(logic->gameActive);
    for (int id = 1; id <= logic->PlayableCount(); ++id) EXPECT_EQ(Piece(id)->pieceSlot(), slots[id - 1]) << id;
}

class NoStock : public Powerups, public ::testing::WithParamInterface<int> {};

TEST_P(NoStock, APowerupWithoutStockSpendsNothingAndStartsNothing) {
    const int index = GetParam();
    StartLevel(0, ModeType::Swap, GameSize::Small);
    PressPlay();
    // A reference into the live record, so setting it changes the stock the logic reads and
    // comparing it later shows whether anything was spent.
    int& stock = index == kSwap ? Record().boosterSwaps : index == kSuperSwap ? Record().boosterSuperSwaps
                                                                             : Record().boosterHints;
    for (int empty : {0, -2}) {  // a damaged record's negative count is no stock either
        stock = empty;
        // The refusal on the previous pass shut both flags, so they are opened again; otherwise
        // the second press would be ignored for that reason and the negative count would go
        // untested.
        logic->gameActive = logic->canClickPowerup = true;
        logic->ClickPowerup(index);
        EXPECT_EQ(stock, empty);
        EXPECT_EQ(logic->activePowerUp, 0);
        EXPECT_FALSE(logic->showingHint);
        EXPECT_FALSE(logic->gameActive) << "input waits for the bank";
        EXPECT_FALSE(logic->canClickPowerup);
    }
    Step(0.6f);
    // A powerup that had started would have moved the strip 75 down by now, so this catches a
    // start that the immediate checks missed.
    EXPECT_FLOAT_EQ(StripY(), StripRestY());
    EXPECT_EQ(Events("PowerupHint") + Events("PowerupSwap") + Events("PowerupSuperSwap"), 0);
}

INSTANTIATE_TEST_SUITE_P(Powerup, NoStock, ::testing::Values(kHint, kSwap, kSuperSwap));

// ---------------------------------------------------------------- the buttons

struct ButtonsCase {
    const char* name;
    bool classic;
    bool unlocked[3];  // hint, swap, super swap
};

class Buttons : public Powerups, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(Buttons, ShownOutsideClassicAndLiveWithTheirCountOnlyOnceUnlocked) {
    const ButtonsCase& c = GetParam();
    Record().powerupHintUnlocked = c.unlocked[0];
    Record().powerupSwapUnlocked = c.unlocked[1];
    Record().powerupSuperSwapUnlocked = c.unlocked[2];
    Record().boosterHints = 3;
    Record().boosterSwaps = 7;
    Record().boosterSuperSwaps = 12;
    // The record is filled in first, because the buttons take their state and counts from it when
    // the level is set up. InitializeLevel is called directly to pass the classic flag.
    logic->InitializeLevel(1, ModeType::Swap, GameSize::Small, c.classic);
    Step(1.05f);
    const eng::Button* buttons[] = {logic->buttonPowerupHint, logic->buttonPowerupSwap, logic->buttonPowerupSuperSwap};
    const eng::Text* counts[] = {logic->textPowerupHint, logic->textPowerupSwap, logic->textPowerupSuperSwap};
    const char* texts[] = {"x3", "x7", "x12"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->gameObject().activeInHierarchy(), !c.classic);
        // The interactable flag follows the unlock flag alone, even in classic mode, where the
        // button is hidden. The count label needs both conditions, and its text is filled in even
        // while it is hidden.
        EXPECT_EQ(buttons[i]->interactable, c.unlocked[i]);
        EXPECT_EQ(counts[i]->gameObject().activeInHierarchy(), !c.classic && c.unlocked[i]);
        EXPECT_EQ(counts[i]->text, texts[i]);
    }
}

// Unlocking one powerup at a time exposes a flag wired to the wrong button. The classic case
// unlocks all three, so only the mode can be what hides them.
INSTANTIATE_TEST_SUITE_P(Flags, Buttons,
                         ::testing::Values(ButtonsCase{"NoneUnlocked", false, {false, false, false}},
                                           ButtonsCase{"HintOnly", false, {true, false, false}},
                                           ButtonsCase{"SwapOnly", false, {false, true, false}},
                                           ButtonsCase{"SuperSwapOnly", false, {false, false, true}},
                                           ButtonsCase{"Classic", true, {true, true, true}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
