// The tutorial on the headless puzzle screen: the walkthrough of the first
// level and the taps it accepts, the first-time summaries of the other
// modes, the help button and when it is refused, and the powerup pages that
// unlock the powerups after 1, 3 and 5 completed levels.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "headless/Headless.h"
#include "play/GamePausePanel.h"
#include "play/PuzzleTutorialPanel.h"
#include "scene/Widgets.h"
#include "tests/play/PuzzleFixture.h"
#include "tests/play/SolveBySwaps.h"

namespace {

using S = GameSettings;

// Tests here mix two ways of acting: taps go through the touch handler at real screen points,
// while calls such as NextStep go straight to the panel. What is on screen is then read back from
// the record, the logic and the active state of the panel's pages.
class Tutorial : public PuzzleFixture {
protected:
    // The base constructor has already built the engine and harness, so the record and logic exist
    // here. The flags are cleared in place, which keeps the list's length.
    Tutorial() {
        // A first launch: no mode's first-time page seen yet.
        Record().tutorialsShown.assign(Record().tutorialsShown.size(), false);
        panel = logic->goTutorialPanel;
    }

    int State() const { return core->gameState; }
    // Counts from the engine's creation, with no mark to reset it as CountSound has. The cast is
    // to a reference, so an engine with other ads would throw instead of counting zero.
    int Events(const std::string& name) {
        int n = 0;
        for (const auto& e : dynamic_cast<eng::ScriptedAds&>(engine.ads()).events) n += e.name == name;
        return n;
    }
    // The page shown, -1 for none; summaries count from 100.
    int PageShown() const {
        // Pages and summaries live in two lists, so one number space covers both: page 3 gives 3,
        // and summary 1 gives 101. A later match overwrites an earlier one, so if a page and a
        // summary were both active the summary would be reported.
        int shown = -1;
        for (size_t i = 0; i < panel->panels.size(); ++i)
            if (panel->panels[i]->activeInHierarchy()) shown = static_cast<int>(i);
        for (size_t k = 0; k < panel->summaries.size(); ++k)
            if (panel->summaries[k]->activeInHierarchy()) shown = 100 + static_cast<int>(k);
        return shown;
    }
    eng::Image* Mascot() const { return core->characterAnimating; }
    void Tap(const eng::Component* c) { TapScreen(c->gameObject().GetComponent<eng::RectTransform>()->ScreenCenter()); }
    // The point comes from where the piece stands now, not from its home slot, so after the
    // shuffle a tap on piece 2 lands on slot 1.
    void TapPiece(int id) { TapScreen(PieceScreenPoint(id)); }
    // The pointer's tip (its rect's top middle) in screen pixels.
    eng::Vec2 PointerTip() const {
        // Screen y grows upwards here, so the top edge is y plus height.
        eng::Rect r = panel->goPointer->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height};
    }
    // The pointer bobs by up to 18 canvas units below its target.
    void ExpectPointerAt(eng::Vec2 target) {
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(panel->goPointer->gameObject().activeInHierarchy());
        eng::Vec2 tip = PointerTip();
        // The bob is measured in canvas units and the points in pixels, hence the scale. The lower
        // bound allows the 18 units of bob plus 2 of slack: at a scale of 2 the tip may lie up to
        // 40 pixels below the target, but only 2 above it.
        float k = logic->goTutorialPanel->gameObject().GetComponentInParent<eng::Canvas>()->ScaleFactor();
        EXPECT_NEAR(tip.x, target.x, 2);
        EXPECT_LE(tip.y, target.y + 2);
        EXPECT_GE(tip.y, target.y - 20 * k);
    }

    // Level 0 on a first launch, up to its walkthrough's page 2, shuffled.
    void WalkToPageTwo() {
        // Needs the first flag of tutorialsShown to be false, or no walkthrough opens. StartLevel
        // returns once the pieces exist, which page 0 requires before it moves on. The first
        // NextStep starts the shuffle, the second turns to page 2 while it still runs, and the 2.1
        // s let it finish so that taps count.
        StartLevel(0, ModeType::Swap, GameSize::Small);
        panel->NextStep();
        panel->NextStep();
        Step(2.1f);
        ASSERT_EQ(PageShown(), 2);
        ASSERT_TRUE(logic->gameActive);
    }

    PuzzleTutorialPanel* panel = nullptr;
};

TEST_F(Tutorial, FirstLevelWalksThroughItsPagesToAnOrdinaryEnd) {
    // Called directly because StartLevel runs the clock until the pieces are built, and the checks
    // below need the moment before that.
    logic->InitializeLevel(0, ModeType::Swap, GameSize::Small, false);
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_TUTORIAL);
    EXPECT_TRUE(logic->showingTutorial);
    EXPECT_EQ(PageShown(), 0);
    EXPECT_EQ(Mascot(), panel->characters[0]);
    EXPECT_TRUE(Record().tutorialsShown[0]) << "flagged as soon as it is shown";
    EXPECT_EQ(Events("FirstPlayFunnel:Tutorial"), 1);

    // Page 0's button waits for the pieces, built a second after the level opens.
    Step(0.1f);
    EXPECT_FALSE(panel->buttonTutorialStart->interactable);
    // At 0.1 s the call must be ignored, not just the button greyed out. The next second brings
    // the clock to 1.1 s, past the building of the pieces.
    panel->NextStep();
    EXPECT_EQ(PageShown(), 0);
    Step(1.0f);
    EXPECT_TRUE(panel->buttonTutorialStart->interactable);
    EXPECT_FALSE(logic->buttonPlay->activeSelf()) << "the walkthrough has no Play button";

    // Its button starts the shuffle into the fixed arrangement.
    Tap(panel->buttonTutorialStart);
    EXPECT_EQ(PageShown(), 1);
    EXPECT_TRUE(logic->gameStarted);
    // The slots are already exchanged a few frames after the tap, well before the shuffle ends, so
    // the logic does not wait for the movement.
    EXPECT_EQ(logic->FindPieceBySlotId(1), Piece(2));
    EXPECT_EQ(logic->FindPieceBySlotId(2), Piece(1));
    EXPECT_EQ(Mascot(), panel->characters[1]);
    Step(2.1f);
    EXPECT_TRUE(logic->gameActive);
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_TUTORIAL);
    EXPECT_FALSE(logic->buttonHelp->gameObject().activeInHierarchy());

    panel->NextStep();
    ASSERT_EQ(PageShown(), 2);
    Step(0.1f);
    // Piece 2 stands in slot 1 and piece 1 in slot 2, so one swap brings both home.
    ExpectPointerAt(PieceScreenPoint(2));
    TapPiece(2);
    EXPECT_EQ(logic->selectedPuzzlePiece, Piece(2));
    ASSERT_EQ(PageShown(), 3);
    Step(0.1f);
    ExpectPointerAt(PieceScreenPoint(1));
    TapPiece(1);
    // The page turns on the tap itself. The swap's check comes 0.4 s later, so the pieces are
    // tested for being ready only after the step.
    EXPECT_EQ(PageShown(), 4);
    EXPECT_FALSE(panel->goPointer->gameObject().activeSelf());
    Step(0.5f);
    EXPECT_TRUE(logic->board.Ready(1));
    EXPECT_TRUE(logic->board.Ready(2));

    // Its Play button closes the walkthrough; input is back half a second later.
    panel->ExitTutorial();
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_FALSE(logic->showingTutorial);
    EXPECT_EQ(Mascot(), nullptr);
    EXPECT_EQ(Events("FirstPlayFunnel:TutorialFinal"), 1);
    EXPECT_FALSE(logic->gameActive);
    Step(0.55f);
    EXPECT_TRUE(logic->gameActive);
    EXPECT_TRUE(logic->buttonHelp->gameObject().activeInHierarchy());
    EXPECT_TRUE(logic->buttonPause->activeSelf());

    // Pieces 1 and 2 are home already and are skipped. The perfect score at the end also shows
    // that the walkthrough's swap did not count as a mistake.
    SolveBySwaps(*logic, [this](float s) { Step(s); });
    EXPECT_TRUE(logic->goContinuePanel->activeSelf()) << "the level plays on to its end";
    EXPECT_TRUE(logic->board.score.perfect);
}

TEST_F(Tutorial, WalkthroughTakesOnlyTheTapItsPageAsksFor) {
    WalkToPageTwo();
    // Page 2: every piece but the one in slot 1, and the frame, select nothing.
    for (int id = 1; id <= 9; ++id) {
        // Piece 2 is the one standing in slot 1, the tap this page accepts.
        if (id == 2) continue;
        TapPiece(id);
        EXPECT_EQ(logic->selectedPuzzlePiece, nullptr) << "piece " << id;
    }
    TapScreen(FrameScreenPoint());
    Step(0.5f);
    EXPECT_EQ(PageShown(), 2);
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr);

    TapPiece(2);
    ASSERT_EQ(PageShown(), 3);
    Step(0.5f);
    // Page 3: neither another piece nor the selected one itself moves anything.
    for (int id = 2; id <= 9; ++id) {
        // The loop starts at 2 to leave out piece 1, the accepted tap, and includes the selected
        // piece, whose second tap must not deselect it. Half a second after each tap gives a
        // wrongly started swap time to show.
        TapPiece(id);
        Step(0.5f);
        EXPECT_EQ(logic->selectedPuzzlePiece, Piece(2)) << "piece " << id;
        EXPECT_EQ(PageShown(), 3) << "piece " << id;
    }
    // The fixed arrangement leaves no piece at home, so a single ready piece would betray a swap.
    for (int id = 1; id <= 9; ++id) EXPECT_FALSE(logic->board.Ready(id)) << "nothing swapped, piece " << id;
    TapPiece(1);
    EXPECT_EQ(PageShown(), 4);
    Step(0.5f);
    EXPECT_TRUE(logic->board.Ready(1) && logic->board.Ready(2));
}

// The powerup pages sit in the same list right after the walkthrough's, at 5, 6 and 7, so NextStep
// has to stop at 4 by itself.
TEST_F(Tutorial, NoWalkthroughPageFollowsTheLastOne) {
    WalkToPageTwo();
    TapPiece(2);
    TapPiece(1);
    ASSERT_EQ(PageShown(), 4);
    panel->NextStep();
    EXPECT_EQ(PageShown(), 4) << "page 5 is the hint's page, not the walkthrough's";
}

TEST_F(Tutorial, TipsAtTheEndShowTheSummaryWhichEndsTheWalkthrough) {
    WalkToPageTwo();
    TapPiece(2);
    TapPiece(1);
    Step(0.5f);
    panel->FinalStep();
    EXPECT_EQ(PageShown(), 100);
    // The mascots share one list: those of the summaries begin at kSummaryCharacters, in mode
    // order, and Swap is mode 0.
    EXPECT_EQ(Mascot(), panel->characters[PuzzleTutorialPanel::kSummaryCharacters]);
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_TUTORIAL);
    panel->CloseSummary();
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_FALSE(logic->showingTutorial);
    EXPECT_EQ(Events("FirstPlayFunnel:TutorialFinal"), 1);
    EXPECT_FALSE(logic->buttonPlay->activeSelf()) << "the game had started";
    Step(0.55f);
    EXPECT_TRUE(logic->gameActive);
}

// The summary number serves three lookups: the page (100 plus it), the mascot, and the flag in
// tutorialsShown.
struct FirstTimeCase {
    ModeType mode;
    GameSize size;
    int summary;  // ModeIndex of the summary shown
};

class FirstTimeSummary : public Tutorial, public ::testing::WithParamInterface<FirstTimeCase> {};

TEST_P(FirstTimeSummary, ComesBeforeThePlayButtonOnceAMode) {
    const FirstTimeCase& c = GetParam();
    logic->InitializeLevel(3, c.mode, c.size, false);
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_TUTORIAL);
    EXPECT_EQ(PageShown(), 100 + c.summary);
    EXPECT_EQ(Mascot(), panel->characters[static_cast<size_t>(PuzzleTutorialPanel::kSummaryCharacters + c.summary)]);
    // By now the pieces are built, so only the open summary can be holding the Play button back.
    Step(1.1f);
    EXPECT_FALSE(logic->buttonPlay->activeSelf()) << "the summary first";
    // Exactly one flag may change: for Rotate, with summary 2, the three must read false, false,
    // true.
    for (size_t m = 0; m < 3; ++m) EXPECT_EQ(Record().tutorialsShown[m], static_cast<int>(m) == c.summary) << m;

    panel->CloseSummary();
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    // No step is needed here: with the pieces built, closing the summary shows the button at once.
    EXPECT_TRUE(logic->buttonPlay->activeSelf());
    EXPECT_TRUE(logic->buttonPlay->GetComponent<eng::Button>()->IsInteractable());
    EXPECT_EQ(Events("FirstPlayFunnel:TutorialFinal"), 0) << "only the walkthrough's end is the funnel's";
    PressPlay();

    // The next level of the mode opens on its Play button.
    logic->CleanUp();
    logic->InitializeLevel(4, c.mode, c.size, false);
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_EQ(PageShown(), -1);
    Step(1.1f);
    EXPECT_TRUE(logic->buttonPlay->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Modes, FirstTimeSummary,
                         ::testing::Values(FirstTimeCase{ModeType::Flip, GameSize::Small, 1},
                                           FirstTimeCase{ModeType::Rotate, GameSize::Small, 2},
                                           FirstTimeCase{ModeType::Swap, GameSize::Medium, 0}));

// The other order of events: the summary closes at 0.2 s, before the pieces exist, and the button
// appears by 1.2 s without a second close.
TEST_F(Tutorial, SummaryClosedBeforeThePiecesExistLeavesThePlayButtonToTheSetUp) {
    logic->InitializeLevel(3, ModeType::Flip, GameSize::Small, false);
    Step(0.2f);
    panel->CloseSummary();
    EXPECT_FALSE(logic->buttonPlay->activeSelf()) << "Play would shuffle a board not yet built";
    Step(1.0f);
    EXPECT_TRUE(logic->buttonPlay->activeSelf());
    PressPlay();
}

class Help : public Tutorial {
protected:
    // Runs after the Tutorial constructor and reverses it, so levels open without a walkthrough or
    // summary unless a test clears a flag again.
    Help() { Record().tutorialsShown.assign(Record().tutorialsShown.size(), true); }
    // Ends with the board upright, face up and accepting input, since SettleBoard steps past the
    // double-tap window and asserts that the game is active.
    void Play(ModeType mode) {
        StartLevel(3, mode, GameSize::Small);
        PressPlay();
        SettleBoard();
    }
    bool HelpShown() const { return logic->buttonHelp->gameObject().activeInHierarchy(); }
};

TEST_F(Help, ShowsTheModesSummaryAndGivesInputBackHalfASecondAfter) {
    Play(ModeType::Flip);
    EXPECT_TRUE(HelpShown());
    ClearSounds();
    Tap(logic->buttonHelp);
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_TUTORIAL);
    EXPECT_EQ(PageShown(), 101);
    // Help shares the tutorial's game state but not this flag, which marks the tutorials the game
    // presents by itself.
    EXPECT_FALSE(logic->showingTutorial);
    EXPECT_FALSE(logic->gameActive);
    EXPECT_EQ(CountSound(GameCore::SOUND_TAP1), 1);
    Step(0.1f);
    EXPECT_FALSE(HelpShown());
    logic->ClickPause();
    EXPECT_FALSE(logic->paused()) << "no pause over help";

    panel->CloseSummary();
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_FALSE(logic->buttonPlay->activeSelf());
    // The two steps bracket the half second: at 0.4 s input is still off, at 0.55 s it is on.
    Step(0.4f);
    EXPECT_FALSE(logic->gameActive);
    Step(0.15f);
    EXPECT_TRUE(logic->gameActive);
    EXPECT_TRUE(HelpShown());
    panel->CloseSummary();
    // One tap sound came from opening help and one from the first close, so a third would mean the
    // repeated close had acted.
    EXPECT_EQ(CountSound(GameCore::SOUND_TAP1), 2) << "a second close of a closed panel does nothing";
}

// A moment of a Swap level in play at which help must not open.
struct RefusalCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Receives the clock's step because winning the level takes time; the other moments are
    // reached without it.
    std::function<void(PuzzleLogic&, const std::function<void(float)>& step)> setUp;
};

class HelpRefused : public Help, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HelpRefused, LeavesEverythingAsItWas) {
    Play(ModeType::Swap);
    GetParam().setUp(*logic, [this](float s) { Step(s); });
    // Taken after the set-up, because the moments differ: the state to preserve may be that of
    // play, a pause, a powerup page or a finished level.
    const int state = State();
    const bool active = logic->gameActive;
    logic->ClickHelp();
    EXPECT_EQ(State(), state);
    EXPECT_EQ(logic->gameActive, active);
    // Compared with the Swap summary rather than with -1, because in the powerup case a page is
    // rightly on show.
    EXPECT_NE(PageShown(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HelpRefused,
    ::testing::Values(RefusalCase{"SwapOnItsWay",
                                  [](PuzzleLogic& l, auto&) {
                                      // No step follows the two clicks, so help is asked for
                                      // before the swap's check has run.
                                      l.PieceClicked(l.PieceAt(1));
                                      l.PieceClicked(l.FindPieceBySlotId(1));
                                  }},
                      RefusalCase{"Paused", [](PuzzleLogic& l, auto&) { l.ClickPause(); }},
                      RefusalCase{"PowerupPage",
                                  [](PuzzleLogic& l, auto&) {
                                      // One completed level makes the hint page due, and the
                                      // direct call presents it without waiting for the timer.
                                      GamePersistence::current->levelsCompleted = 1;
                                      l.CheckPowerupTutorials();
                                  }},
                      RefusalCase{"LevelWon", [](PuzzleLogic& l, auto& step) { SolveBySwaps(l, step); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Help, RefusedOnTheWalkthroughAndBeforeTheShuffleEnds) {
    // Only the Swap flag is cleared, which is enough for level 0 to open its walkthrough.
    Record().tutorialsShown[0] = false;
    WalkToPageTwo();
    logic->ClickHelp();
    EXPECT_EQ(PageShown(), 2);
    logic->CleanUp();

    StartLevel(3, ModeType::Swap, GameSize::Small);
    EXPECT_FALSE(HelpShown());
    // PressPlay would go on until the game is active; this starts the shuffle alone, and one
    // second later it is still running.
    logic->PlayClicked();
    Step(1.0f);
    EXPECT_FALSE(HelpShown());
    logic->ClickHelp();
    EXPECT_EQ(PageShown(), -1);
}

TEST_F(Help, SwapSummaryMentionsThePowerupsOnceAllThreeWereIntroduced) {
    Play(ModeType::Swap);
    logic->ClickHelp();
    EXPECT_FALSE(panel->powerupPanel->activeSelf());
    panel->CloseSummary();
    Step(0.6f);
    // Set while the level is in play: the second opening must read the record afresh, not keep
    // what the first one found.
    Record().tutorialPowerupHintShown = Record().tutorialPowerupSwapShown = Record().tutorialPowerupSuperSwapShown = true;
    logic->ClickHelp();
    EXPECT_TRUE(panel->powerupPanel->activeInHierarchy());
}

// The powerup pages: which one a map level presents 3 s after its shuffle.
struct PowerupCase {
    int levelsCompleted;
    bool hintShown, swapShown, superSwapShown;
    int page;  // -1: none
};

class PowerupPages : public Help, public ::testing::WithParamInterface<PowerupCase> {};

TEST_P(PowerupPages, UnlockInOrderAfterOneThreeAndFiveLevels) {
    const PowerupCase& c = GetParam();
    GamePersistence& r = Record();
    r.levelsCompleted = c.levelsCompleted;
    r.tutorialPowerupHintShown = r.powerupHintUnlocked = c.hintShown;
    r.tutorialPowerupSwapShown = r.powerupSwapUnlocked = c.swapShown;
    r.tutorialPowerupSuperSwapShown = r.powerupSuperSwapUnlocked = c.superSwapShown;
    StartLevel(3, ModeType::Swap, GameSize::Small);
    PressPlay();
    ClearSounds();
    Step(0.8f);
    EXPECT_EQ(PageShown(), -1) << "not before 3 s after the shuffle";
    // PressPlay has already used up part of the 3 s, so the page falls due between 0.8 and 1.0 s
    // after it returns.
    Step(0.2f);
    EXPECT_EQ(PageShown(), c.page);
    const bool shown = c.page >= 0;
    EXPECT_EQ(State(), shown ? S::GAME_STATE_PLAYING_TUTORIAL : S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_EQ(logic->showingTutorial, shown);
    EXPECT_TRUE(logic->gameActive) << "play runs under a powerup page";
    EXPECT_EQ(CountSound(GameCore::SOUND_TREASURE2), shown ? 1 : 0);
    // Flags change when the page appears, not when it closes. With 3 levels and only the hint
    // shown, page 6 comes up: the swap flags turn true, the hint's stay true and the super swap's
    // stay false.
    EXPECT_EQ(r.tutorialPowerupHintShown, c.hintShown || c.page == PuzzleTutorialPanel::kHintPage);
    EXPECT_EQ(r.powerupHintUnlocked, r.tutorialPowerupHintShown);
    EXPECT_EQ(r.tutorialPowerupSwapShown, c.swapShown || c.page == PuzzleTutorialPanel::kSwapPage);
    EXPECT_EQ(r.powerupSwapUnlocked, r.tutorialPowerupSwapShown);
    EXPECT_EQ(r.tutorialPowerupSuperSwapShown, c.superSwapShown || c.page == PuzzleTutorialPanel::kSuperSwapPage);
    EXPECT_EQ(r.powerupSuperSwapUnlocked, r.tutorialPowerupSuperSwapShown);
    if (!shown) return;

    // Taps on pieces wait for the page to close.
    TapPiece(1);
    // The game is active here, so it is the open page, not a lack of input, that refuses the tap.
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr);
    panel->ExitTutorial();
    EXPECT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    Step(0.55f);
    TapPiece(1);
    EXPECT_EQ(logic->selectedPuzzlePiece, Piece(1));
}

// The earliest powerup not yet shown wins, one page a level: 3 levels with nothing shown give the
// hint's page 5, not 6, and 9 levels with only the hint shown give 6, not 7. With 2 or 4 levels
// the next threshold is not reached yet.
INSTANTIATE_TEST_SUITE_P(Records, PowerupPages,
                         ::testing::Values(PowerupCase{0, false, false, false, -1},
                                           PowerupCase{1, false, false, false, 5},
                                           PowerupCase{2, true, false, false, -1},
                                           PowerupCase{3, true, false, false, 6},
                                           PowerupCase{3, false, false, false, 5},
                                           PowerupCase{4, true, true, false, -1},
                                           PowerupCase{5, true, true, false, 7},
                                           PowerupCase{9, true, false, false, 6},
                                           PowerupCase{9, true, true, true, -1}));

TEST_F(Help, PowerupPagePointsAtItsButton) {
    // A stand-in for the strip's hint button, where the strip puts it.
    eng::Button* hint = widgets::MakeButton(engine.scene(), {.name = "buttonPowerupHint",
                                                             .parent = core->goGameCanvas,
                                                             .anchor = {0, 1},
                                                             .position = {205, -96},
                                                             .size = {110, 100}});
    // Assigned before the level starts, so that it is in place when the page looks for its target.
    logic->buttonPowerupHint = hint;
    Record().levelsCompleted = 1;
    StartLevel(3, ModeType::Swap, GameSize::Small);
    PressPlay();
    Step(1.1f);
    ASSERT_EQ(PageShown(), PuzzleTutorialPanel::kHintPage);
    eng::Rect button = hint->gameObject().GetComponent<eng::RectTransform>()->ScreenRect();
    // The target is the middle of the button's lower edge, as y is the bottom of the rect, so the
    // pointer stands beneath the button.
    ExpectPointerAt({button.x + button.width / 2, button.y});
}

TEST_F(Help, PowerupPageWaitsForABusyMoment) {
    Record().levelsCompleted = 1;
    StartLevel(3, ModeType::Swap, GameSize::Small);
    PressPlay();
    logic->ClickPause();
    ASSERT_TRUE(logic->paused());
    // Well past the moment the page would have come, yet it is neither shown nor flagged, so the
    // powerup is postponed and not lost.
    Step(2.0f);
    EXPECT_EQ(PageShown(), -1) << "not over the pause panel";
    EXPECT_FALSE(Record().tutorialPowerupHintShown);
    logic->ClickClosePauseMenu();
    Step(1.05f);
    EXPECT_EQ(PageShown(), PuzzleTutorialPanel::kHintPage);
}

TEST_F(Help, ClassicLevelsPresentNoPowerupPage) {
    // On a map level this record would bring up the hint page, so the level's kind alone keeps it
    // away.
    Record().levelsCompleted = 5;
    // The last argument makes the level a classic one. StartLevel has no such parameter, so the
    // wait for the pieces is done by hand.
    logic->InitializeLevel(3, ModeType::Swap, GameSize::Small, true);
    Step(1.1f);
    PressPlay();
    Step(3.0f);
    EXPECT_EQ(PageShown(), -1);
    // Asking directly shows that the check itself refuses classic levels, whether or not a timer
    // ever calls it.
    logic->CheckPowerupTutorials();
    EXPECT_EQ(PageShown(), -1);
    EXPECT_FALSE(Record().tutorialPowerupHintShown);
}

}  // namespace
