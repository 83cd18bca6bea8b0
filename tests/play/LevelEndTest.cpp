// The end of a level on the real puzzle screen, with the stepped clock: the
// win panel's total and its line-by-line reveal, the doubling video, and the
// pause panel. Leaving a level goes through the game core, so those tests
// run on the whole game (LevelExitTest).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Amounts.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "platform/Preferences.h"
#include "headless/Headless.h"
#include "play/GamePausePanel.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "play/PuzzleWinPanel.h"
#include "tests/play/PuzzleFixture.h"
#include "tests/play/SolveBySwaps.h"

namespace {

// Fixture for tests that run from a finished board to the win panel, or stop play at the pause
// panel. Time moves just when a test steps the clock, so a state checked straight after a call is
// the state that call left behind. The win tests go in a fixed order: end the level, let 1.1 s
// pass, then call ContinueWin.
class LevelEnd : public PuzzleFixture {
protected:
    LevelEnd() {
        // The volume sliders reach the music player.
        core->bgMusic = engine.scene().CreateObject("bgMusic")->AddComponent<eng::AudioSource>();
        // Both panels are borrowed from logic, which the base fixture must have built by the time
        // this constructor runs.
        win = logic->goWinPanel;
        pause = logic->goPausePanel;
    }

    // The cast is to a reference, so an engine set up with some other ads service throws
    // std::bad_cast here instead of handing back a null.
    eng::ScriptedAds& Ads() { return dynamic_cast<eng::ScriptedAds&>(engine.ads()); }
    int State() const { return core->gameState; }
    float Now() { return engine.time().time; }
    // Names are compared whole: an event "AdView:Rewarded" does not count towards "AdView".
    int Events(const std::string& name) {
        int n = 0;
        for (const auto& e : Ads().events) n += e.name == name;
        return n;
    }
    // A null counts as not shown, and an active object under an inactive parent does too.
    // Transparency is not looked at, so a text at alpha 0 still passes; tests that care about
    // fading check the alpha as well.
    bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
    // The object itself must carry a CanvasGroup; one on its parent is not searched for.
    float GroupAlpha(const eng::Component* c) { return c->gameObject().GetComponent<eng::CanvasGroup>()->alpha; }

    // A finger on a button's centre, through the interface's own pointer handling.
    void Tap(const eng::Component* c) {
        TapScreen(c->gameObject().GetComponent<eng::RectTransform>()->ScreenCenter());
    }

    // Level 0's first board played perfectly, up to the Continue button.
    void WinFirstLevel() {
        StartLevel(0, ModeType::Swap, GameSize::Small);
        PressPlay();
        // The solver gets the fixture's Step as a callback, so it can let the stepped clock run
        // while its moves play out.
        SolveBySwaps(*logic, [this](float s) { Step(s); });
        ASSERT_TRUE(logic->goContinuePanel->activeSelf()) << "the level ended";
        Step(1.1f);
    }
    // Continue, and the whole reveal.
    void ContinueAndReveal() {
        logic->ContinueWin();
        // The last line, the menu button, comes up about 3.5 s after Continue (see Reveal), so 4.1
        // s leaves it roughly half a second to finish fading in.
        Step(4.1f);
    }
    // Five title and value pairs, in the order the panel reveals them. The coins heading is left
    // out because it is judged by its alpha and not by being active.
    std::vector<eng::Text*> RowTexts() const {
        return {win->goBaseTitle,       win->goBaseValue,      win->goPerfectGameBonusTitle,
                win->goPerfectGameBonusValue, win->goStarBonusTitle, win->goStarBonusValue,
                win->goDoubleVideoTitle, win->goDoubleVideoValue, win->goTotalTitle,
                win->goTotalValue};
    }

    PuzzleWinPanel* win = nullptr;
    GamePausePanel* pause = nullptr;
};

// ---------------------------------------------------------------- the total

struct TotalCase {
    const char* name;
    ModeType mode;
    GameSize size;
    // Points on the board before the bonus and the multiplier are applied.
    int score;
    bool perfect;
    // The expected texts are compared as shown, so formatting counts: the base and the totals have
    // thousands separators ("1,250"), the bonus has none ("1000").
    const char* base;
    const char* bonus;
    const char* multiplier;
    // (score + bonus) x multiplier: for FlipMediumPerfect (5000 + 3000) x 2 = 16,000.
    const char* total;
    // Twice the total, held at the largest int, 2,147,483,647.
    const char* doubled;
    int rank;
};
// GoogleTest finds this by argument lookup and names the case in a failure; without it the struct
// would be printed as raw bytes.
void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }

// LevelEnd is already a test fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WinTotals : public LevelEnd, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(WinTotals, PanelShowsTheLinesAndTheTotalBecomesTheScore) {
    const TotalCase& c = GetParam();
    Record().levelsCompleted = 1;
    StartLevel(3, c.mode, c.size);
    // The score is written straight onto the board once the level is set up, and EndGame then
    // closes the level without a match being made. That lets a case use any score, even one near
    // the int limit.
    logic->board.score.points = c.score;
    logic->board.score.perfect = c.perfect;
    logic->EndGame();
    Step(1.1f);
    ContinueAndReveal();
    EXPECT_EQ(State(), GameSettings::GAME_STATE_PLAYING_WIN_PANEL);
    EXPECT_EQ(win->goSubtitle->text,
              "YOU HAVE COMPLETED THE LEVEL\n ON MASTERY RANK " + std::to_string(c.rank) + "!");
    EXPECT_EQ(win->goBaseValue->text, c.base);
    EXPECT_EQ(win->goPerfectGameBonusValue->text, c.bonus);
    EXPECT_EQ(win->goStarBonusValue->text, c.multiplier);
    EXPECT_EQ(win->goDoubleVideoValue->text, "TBD");
    EXPECT_EQ(win->goTotalValue->text, c.total);
    // The bonus and the multiplier are in the level's score before any video, so the doubling
    // below starts from the total and not from the base.
    EXPECT_EQ(FormatAmount(logic->Score()), c.total) << "the level's score is the panel's total";

    // The scripted outcome has to be in place before the tap that asks for the video.
    Ads().videoResult = eng::VideoResult::Granted;
    Tap(win->goButtonDouble);
    Step(0.1f);
    EXPECT_EQ(win->goDoubleVideoValue->text, "2x");
    EXPECT_EQ(win->goTotalValue->text, c.doubled);
    EXPECT_EQ(FormatAmount(logic->Score()), c.doubled);
}

// In these rows the multiplier follows the mode (Swap 1x, Flip 2x, Rotate 3x) and the perfect
// bonus the size: 1000 on Small, 3000 on Medium and Insane, 0 when a move missed. The huge score
// gives 2,147,000,000 + 3000 = 2,147,003,000; twice that is 4,294,006,000, which no int holds, so
// the largest int is expected.
INSTANTIATE_TEST_SUITE_P(
    Levels, WinTotals,
    ::testing::Values(
        TotalCase{"SwapSmallPerfect", ModeType::Swap, GameSize::Small, 1250, true, "1,250", "1000", "1x", "2,250",
                  "4,500", 1},
        // A Rotate level never stays perfect: its shuffle's turns all miss.
        TotalCase{"Rotate", ModeType::Rotate, GameSize::Small, 9000, false, "9,000", "0", "3x", "27,000", "54,000", 3},
        TotalCase{"FlipMediumPerfect", ModeType::Flip, GameSize::Medium, 5000, true, "5,000", "3000", "2x", "16,000",
                  "32,000", 2},
        TotalCase{"SwapInsanePerfect", ModeType::Swap, GameSize::Insane, 1234567, true, "1,234,567", "3000", "1x",
                  "1,237,567", "2,475,134", 1},
        TotalCase{"SwapLargeMissed", ModeType::Swap, GameSize::Large, 0, false, "0", "0", "1x", "0", "0", 1},
        // A developer's boosts can push a score near the largest int: the doubling stops there.
        TotalCase{"HugeScoreDoublesUpToTheLargestTotal", ModeType::Swap, GameSize::Medium, 2147000000, true,
                  "2,147,000,000", "3000", "1x", "2,147,003,000", "2,147,483,647", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the reveal

class Reveal : public LevelEnd, public ::testing::WithParamInterface<bool> {};

TEST_P(Reveal, RowsComeInOrderHalfASecondApartWithATapEachThenTheButtons) {
    bool videoReady = GetParam();
    WinFirstLevel();
    Ads().videoReady = videoReady;
    logic->ContinueWin();
    // No step lies between Continue and this reading, so the times below count from the press
    // itself.
    float start = Now();
    // Cleared after Continue, so the press's own sound stays out of the counts.
    ClearSounds();
    for (eng::Text* t : RowTexts()) EXPECT_FALSE(Shown(t)) << t->gameObject().name << " waits its turn";
    EXPECT_FALSE(Shown(win->goButtonDouble));
    EXPECT_FALSE(Shown(win->goButtonBackToMenu));

    // When each line starts to show, and when each tap sounds.
    const std::vector<eng::Component*> lines = {win->goCoinsEarned,       win->goBaseValue,
                                                win->goPerfectGameBonusValue, win->goStarBonusValue,
                                                win->goDoubleVideoValue,  win->goTotalValue,
                                                win->goButtonBackToMenu};
    // Empty until a line is first seen; a line that stays hidden then fails as missing instead of
    // passing for one that appeared at time 0.
    std::vector<std::optional<float>> appeared(lines.size());
    std::vector<float> taps;
    // The time is read back from the engine after every frame and not added up, so it cannot drift
    // from the clock the reveal runs on. The 4.5 s reach a full second past the last line's turn.
    for (float t = 0; t < 4.5f; t = Now() - start) {
        // Comparing the count on both sides of a single frame dates the tap to that frame.
        int before = CountSound(GameCore::SOUND_TAP4);
        harness.Step();
        if (CountSound(GameCore::SOUND_TAP4) > before) taps.push_back(Now() - start);
        for (size_t i = 0; i < lines.size(); ++i) {
            // The coins heading counts as visible once its colour is no longer fully transparent;
            // the other lines count once they are active.
            bool visible = i == 0 ? win->goCoinsEarned->color.a > 0 : Shown(lines[i]);
            if (visible && !appeared[i]) appeared[i] = Now() - start;
        }
    }
    // A half-second pause, then one line every half second, each with its tap.
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(appeared[i]) << lines[i]->gameObject().name;
        EXPECT_NEAR(*appeared[i], 0.5f * static_cast<float>(i + 1), 0.15f) << lines[i]->gameObject().name;
    }
    // Seven lines but six taps: the taps go with the coins heading through the total, at 0.5 to
    // 3.0 s, and the menu button comes up without one.
    ASSERT_EQ(taps.size(), 6u);
    for (size_t i = 0; i < taps.size(); ++i) EXPECT_NEAR(taps[i], 0.5f * static_cast<float>(i + 1), 0.15f);

    for (eng::Text* t : RowTexts()) {
        EXPECT_TRUE(Shown(t)) << t->gameObject().name;
        EXPECT_FLOAT_EQ(t->color.a, 1) << t->gameObject().name;
    }
    EXPECT_FLOAT_EQ(GroupAlpha(win->goButtonBackToMenu), 1);
    EXPECT_EQ(Shown(win->goButtonDouble), videoReady) << "the doubling is offered only with a video to watch";
    if (videoReady) {
        EXPECT_FLOAT_EQ(GroupAlpha(win->goButtonDouble), 1);
        EXPECT_TRUE(win->goButtonDouble->IsInteractable());
    }
    EXPECT_EQ(win->goDoubleVideoValue->text, "TBD");
    EXPECT_EQ(Events("FirstPlayFunnel:ContinueClick"), 1);
}

INSTANTIATE_TEST_SUITE_P(Video, Reveal, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "VideoReady" : "NoVideo"; });

TEST_F(LevelEnd, ContinueCountsOnceWhileItsButtonFadesOut) {
    WinFirstLevel();
    ClearSounds();
    logic->ContinueWin();
    Step(0.2f);
    logic->ContinueWin();
    EXPECT_EQ(CountSound(GameCore::SOUND_TAP1), 1);
    Step(4);
    // By now 4.2 s have passed since the first press, beyond the sixth tap at about 3.0 s. A
    // second reveal running beside the first would have brought the count to twelve.
    EXPECT_EQ(CountSound(GameCore::SOUND_TAP4), 6) << "the reveal ran once, not restarted";
}

// ---------------------------------------------------------------- doubling

struct DoubleCase {
    const char* name;
    eng::VideoResult result;
    // Decides every expected amount: the score, the total's text, the "2x" and the ad events
    // change together or not at all.
    bool granted;
    bool unavailableLogged;
};
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }

class Doubling : public LevelEnd, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(Doubling, OneOfferPerLevelAndOnlyTheRewardDoubles) {
    const DoubleCase& c = GetParam();
    WinFirstLevel();
    ContinueAndReveal();
    const int total = logic->Score();
    const std::string totalText = win->goTotalValue->text;
    ASSERT_TRUE(Shown(win->goButtonDouble));
    Ads().videoResult = c.result;
    // Must exist before the tap, since it is there to catch what the press logs.
    eng::LogCapture log;
    ClearSounds();
    Tap(win->goButtonDouble);
    Step(0.1f);
    EXPECT_EQ(CountSound(GameCore::SOUND_TAP1), 1);
    EXPECT_EQ(logic->Score(), c.granted ? 2 * total : total);
    EXPECT_EQ(win->goTotalValue->text, c.granted ? FormatAmount(2 * total) : totalText);
    EXPECT_EQ(win->goDoubleVideoValue->text, c.granted ? "2x" : "TBD");
    EXPECT_FALSE(win->goButtonDouble->IsInteractable()) << "whatever the outcome, the offer is spent";
    EXPECT_LT(GroupAlpha(win->goButtonDouble), 0.5f) << "and the button looks it";
    // One granted video is reported under three names, from the most detailed to the plainest,
    // each exactly once.
    for (const char* e : {"AdView:Rewarded:DoubleWin", "AdView:Rewarded", "AdView"})
        EXPECT_EQ(Events(e), c.granted ? 1 : 0) << e;
    EXPECT_EQ(log.Count("Send to InfluenceMobile: rewarded_video_complete"), c.granted ? 1 : 0);
    EXPECT_EQ(log.Count("Reward Unavailable - Win Panel"), c.unavailableLogged ? 1 : 0);

    // At most once per level, even when the button is pressed again regardless.
    Ads().videoResult = eng::VideoResult::Granted;
    // Pressed directly and not through a finger on the screen. With the result now set to Granted,
    // an offer still open after Declined or Unavailable would double the score here, so an
    // unchanged score shows the offer is spent.
    win->goButtonDouble->Click();
    Step(0.1f);
    EXPECT_EQ(logic->Score(), c.granted ? 2 * total : total);
    EXPECT_EQ(Events("AdView:Rewarded:DoubleWin"), c.granted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Doubling,
                         ::testing::Values(DoubleCase{"Granted", eng::VideoResult::Granted, true, false},
                                           DoubleCase{"Declined", eng::VideoResult::Declined, false, false},
                                           DoubleCase{"Unavailable", eng::VideoResult::Unavailable, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEnd, NoVideoAtThePressKeepsTheButtonAndShowsNothing) {
    WinFirstLevel();
    ContinueAndReveal();
    const int total = logic->Score();
    // Switched off after the reveal, so the button is already on screen. Unlike a video that was
    // asked for and came back Unavailable, this leaves the offer open.
    Ads().videoReady = false;
    ClearSounds();
    Tap(win->goButtonDouble);
    Step(0.1f);
    EXPECT_EQ(CountSound(GameCore::SOUND_TAP1), 1);
    EXPECT_TRUE(win->goButtonDouble->IsInteractable());
    EXPECT_EQ(logic->Score(), total);
    // The video is back: the same button offers it now.
    Ads().videoReady = true;
    Tap(win->goButtonDouble);
    Step(0.1f);
    EXPECT_EQ(logic->Score(), 2 * total);
}

// ---------------------------------------------------------------- pause

TEST_F(LevelEnd, PauseIsRefusedUntilTheLevelIsLiveAndWhileAMoveRuns) {
    // Tries both ways to pause, the back key and the button's handler, and expects no trace of
    // either: same state, no panel, no tap sound. The state is read first because it differs from
    // phase to phase.
    auto refused = [&](const char* when) {
        int state = State();
        ClearSounds();
        core->HandleBackKey();  // the back key in play is the pause button
        logic->ClickPause();
        EXPECT_FALSE(logic->paused()) << when;
        EXPECT_EQ(State(), state) << when;
        EXPECT_FALSE(pause->gameObject().activeSelf()) << when;
        EXPECT_EQ(CountSound(GameCore::SOUND_TAP1), 0) << when;
    };
    // Flip mode: the shuffle's flips end well before the shuffle does.
    Record().levelsCompleted = 1;
    // Called directly so the test can stop inside the setup, before the level waits for Play.
    logic->InitializeLevel(3, ModeType::Flip, GameSize::Small, false);
    refused("setting up");
    Step(1.05f);
    refused("waiting for Play");
    EXPECT_FALSE(Shown(logic->buttonPause)) << "no pause button before play";
    logic->PlayClicked();
    Step(0.6f);
    refused("shuffling");
    Step(1.5f);
    ASSERT_TRUE(logic->gameActive);
    SettleBoard();
    EXPECT_TRUE(Shown(logic->buttonPause));

    PuzzlePiece* a = logic->FindPieceBySlotId(1);
    PuzzlePiece* b = logic->FindPieceBySlotId(2);
    logic->PieceClicked(a);
    logic->PieceClicked(b);
    // Checked with no step after the second click, so the swap has just begun; the next check
    // comes 0.2 s into it.
    refused("a swap starting");
    Step(0.2f);
    refused("a swap landing");
    Step(0.3f);
    Step(0.5f);  // past the double-tap window
    // A double tap flips the selected piece.
    PuzzlePiece* c = logic->FindPieceBySlotId(5);
    // Two clicks with no time between them fall inside the double-tap window. The half second
    // waited above keeps the swap's clicks from being taken as part of this pair.
    logic->PieceClicked(c);
    logic->PieceClicked(c);
    // Makes sure a flip is really under way; otherwise the refusal below would prove nothing about
    // flips.
    ASSERT_TRUE(c->isAnimating());
    refused("a flip");
    Step(0.5f);
    ASSERT_FALSE(c->isAnimating());

    logic->EndGame();
    refused("the level won");
    EXPECT_FALSE(Shown(logic->buttonPause));
}

TEST_F(LevelEnd, PausedPlayIgnoresTapsAndPlayAndTheBackKeyGoesOn) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    PressPlay();
    ClearSounds();
    Tap(logic->buttonPause->GetComponent<eng::Button>());
    EXPECT_TRUE(logic->paused());
    EXPECT_EQ(State(), GameSettings::GAME_STATE_PLAYING_PAUSED);
    // Pausing takes the input away through the same flag a running swap uses, which is why the
    // late press of continue is tested against a swap further down.
    EXPECT_FALSE(logic->gameActive);
    EXPECT_EQ(CountSound(GameCore::SOUND_TAP1), 1);
    Step(0.6f);
    EXPECT_FLOAT_EQ(GroupAlpha(pause), 1);

    logic->PieceClicked(Piece(1));
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr) << "taps on pieces do nothing";
    logic->PlayClicked();
    EXPECT_EQ(CountSound(GameCore::SOUND_LONG_WOOSH), 0) << "no second shuffle";

    core->HandleBackKey();
    EXPECT_FALSE(logic->paused());
    EXPECT_EQ(State(), GameSettings::GAME_STATE_PLAYING_ENGINE);
    EXPECT_TRUE(logic->gameActive);
    // The panel's continue button while it fades out changes nothing more.
    logic->PieceClicked(Piece(1));
    logic->PieceClicked(Piece(2));
    ASSERT_FALSE(logic->gameActive) << "a swap runs";
    // The panel is still fading out after the back key. If this press resumed the game a second
    // time, it would set gameActive again in the middle of the swap and let taps through.
    Tap(engine.scene().FindIncludingInactive("buttonPauseContinueGame")->GetComponent<eng::Button>());
    EXPECT_FALSE(logic->gameActive) << "the swap keeps the input until it lands";
    Step(0.6f);
    EXPECT_FALSE(pause->gameObject().activeSelf());
    // Pause, back key and the late continue make three presses but two tap sounds.
    EXPECT_EQ(CountSound(GameCore::SOUND_TAP1), 2);
    EXPECT_EQ(CountSound(GameCore::SOUND_WOOD1), 1);
}

TEST_F(LevelEnd, SlidersStartAtTheSavedVolumesAndSaveWhatThePlayerSets) {
    // Set before the level starts, because the sliders take their positions from the record then.
    Record().volumeBG = 0.3f;
    Record().volumeFX = 0.9f;
    StartLevel(0, ModeType::Swap, GameSize::Small);
    EXPECT_FLOAT_EQ(pause->sliderBG->value(), 0.3f);
    EXPECT_FLOAT_EQ(pause->sliderFX->value(), 0.9f);
    EXPECT_FLOAT_EQ(core->volumeBG, 0.7f) << "setting the sliders applies and saves nothing";

    pause->sliderBG->SetValue(0.25f);
    pause->sliderFX->SetValue(0.5f);
    EXPECT_FLOAT_EQ(core->bgMusic->volume, 0.25f);
    // The first effect stands for the rest.
    EXPECT_FLOAT_EQ(core->soundEffects[0]->volume, 0.5f);
    GamePersistence saved;
    // Read back from the stored text and not from the record in memory, so this proves the change
    // was written out.
    ASSERT_TRUE(SaveLoad::FromText(*engine.prefs().GetString(SaveLoad::kSaveKey), saved));
    EXPECT_FLOAT_EQ(saved.volumeBG, 0.25f);
    EXPECT_FLOAT_EQ(saved.volumeFX, 0.5f);

    // With this flag up a slider can move without its change being applied: the volume stays at
    // 0.25 although the slider is set to 0.75.
    pause->ignoreSlides = true;
    pause->sliderBG->SetValue(0.75f);
    EXPECT_FLOAT_EQ(core->volumeBG, 0.25f);
}

}  // namespace
