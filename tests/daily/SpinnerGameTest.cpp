// The prize spinner in the game: the map's button in colour while the free
// spin is due and grey with its countdown during the 30-minute wait on the
// device's clock, the panel's spin and the prize booked as the wheel starts,
// the video spin and its outcomes, the back key, the reveal on a return to
// the map, and a prize that cannot be taken twice by tapping twice in a
// frame, by moving the clock back or by stopping the game mid-spin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "daily/PrizeSpinner.h"
#include "daily/TurningPicture.h"
#include "engine/Debug.h"
#include "map/MapPanels.h"
#include "map/SuperChest.h"
#include "testkit/TempDir.h"
#include "tests/daily/DailyGame.h"

namespace {

using S = GameSettings;
constexpr int64_t kMinute = 60;

void SpinnerShown(GamePersistence& record) {
    record.spinnerVisible = true;
    record.totalCoins = 1000;
    UnlockLevels(record, 5);
}

// What a spin changed in the record: the balance, the powerups and the letters won.
struct Holdings {
    int coins, hints, swaps, superSwaps, letters;
    explicit Holdings(const GamePersistence& r)
        : coins(r.totalCoins), hints(r.boosterHints), swaps(r.boosterSwaps), superSwaps(r.boosterSuperSwaps),
          letters(static_cast<int>(std::count_if(r.currentLetters.begin(), r.currentLetters.end(),
                                                 [](const std::string& l) { return !l.empty(); }))) {}
};
// The record holds `before` plus exactly one payout of `paid`.
void ExpectPaidOnce(const GamePersistence& record, const Holdings& before, const SpinnerPayout& paid, int base) {
    const Holdings now(record);
    const SpinnerPrize& p = paid.prize;
    using K = SpinnerPrizeKind;
    EXPECT_EQ(now.coins, before.coins + (p.kind == K::Coins ? base * p.amount : 0));
    EXPECT_EQ(now.hints, before.hints + (p.kind == K::AllPowerups ? 2 : 0));
    EXPECT_EQ(now.swaps, before.swaps + (p.kind == K::Swaps || p.kind == K::AllPowerups ? 2 : 0));
    EXPECT_EQ(now.superSwaps, before.superSwaps + (p.kind == K::SuperSwap ? 1 : p.kind == K::AllPowerups ? 2 : 0));
    EXPECT_EQ(now.letters, before.letters + (p.kind == K::Letter ? 1 : 0));
}

TEST(PrizeSpinner, TheFirstSpinIsFreeItsPrizeBookedAsTheWheelStartsAndTheButtonWaitsThirtyMinutes) {
    TempDir dir;
    // A daily quest of spins is running: the spin counts towards it.
    DailyGame g(dir.path, [](GamePersistence& r) {
        SpinnerShown(r);
        QuestRunning(r, DailyQuestKind::SpinnerSpins, 5);
    });
    ASSERT_TRUE(g.ok);
    PrizeSpinnerButton& button = *g.spinner;
    GamePrizeSpinnerPanel& panel = *g.spinnerPanel;
    EXPECT_TRUE(g.Shows("spinnerButton"));
    EXPECT_TRUE(button.spinnerButton->interactable);
    EXPECT_FALSE(button.spinnerWheel->DrawsGrey());
    EXPECT_FALSE(g.Shows("spinnerText"));
    EXPECT_TRUE(g.record().spinnerActive);

    // The small wheel turns all the time, at 75 degrees a second.
    const eng::Quat before = button.spinnerWheel->transform().localRotation;
    g.Wait(1);
    EXPECT_NE(button.spinnerWheel->transform().localRotation, before);

    g.OpenSpinner();
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT_SPINNER);
    EXPECT_TRUE(g.Shows("goSpinButton"));
    EXPECT_TRUE(panel.goBackButton->interactable);
    EXPECT_FALSE(panel.goSpinAgainButton->interactable);

    const Holdings held(g.record());
    const int64_t spunAt = g.NowTicks();
    eng::LogCapture log;
    g.Tap("goSpinButton");
    ASSERT_TRUE(panel.bSpinning);
    EXPECT_EQ(g.Sounds(GameCore::SOUND_SPINNER), 1);
    EXPECT_FALSE(g.Shows("goSpinButton"));
    EXPECT_FALSE(panel.goBackButton->interactable);
    // Booked and saved at once: the prize under the pointer where the wheel will stop.
    const SpinnerPayout paid = panel.payout();
    EXPECT_EQ(paid.prize, SpinnerPrizeAt(WholeDegrees(panel.wheel().StopAngle())));
    ExpectPaidOnce(g.Stored(), held, paid, SuperChest::RewardBase(g.record()));
    EXPECT_EQ(g.Stored().spinnerLastSpun, spunAt);
    EXPECT_EQ(g.Events("SpinnerSpun"), 1);
    EXPECT_EQ(g.Stored().dailyQuestProgress, 1) << "one spin towards the quest";

    ASSERT_TRUE(g.engine().StepUntil([&] { return !panel.bSpinning; }, DailyGame::kFrame, 1200));
    g.Wait(0.6f);
    EXPECT_EQ(WholeDegrees(panel.wheel().angle()), WholeDegrees(panel.wheel().StopAngle()));
    EXPECT_NEAR(panel.goColorWheel->angle, panel.wheel().angle(), 1e-9) << "the wheel drawn where it stopped";
    EXPECT_EQ(g.Sounds(GameCore::SOUND_TREASURE3), 1);
    EXPECT_TRUE(g.Shows(panel.panelReward));
    if (paid.prize.kind != SpinnerPrizeKind::None) {
        EXPECT_EQ(panel.textReward->text, paid.text);
        EXPECT_TRUE(g.Shows(panel.rewardImages[static_cast<size_t>(paid.prize.picture)]));
    }
    EXPECT_TRUE(panel.goSpinAgainButton->interactable);
    ExpectPaidOnce(g.Stored(), held, paid, SuperChest::RewardBase(g.record()));

    g.Tap("buttonRewardClose");
    g.Wait(0.6f);
    EXPECT_FALSE(g.Shows(panel.panelReward));
    g.Tap("goBackButton");
    g.Wait(1.2f);
    // The reminder of the next free spin, scheduled once as the wait began.
    const auto lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LocalNotificationHandler::LoadSpinnerNotification"), 1);
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(g.map->targetCoins, g.record().totalCoins);
    EXPECT_FALSE(g.Shows("goSpinnerPanel"));
    EXPECT_FALSE(button.spinnerButton->interactable);
    EXPECT_TRUE(button.spinnerWheel->DrawsGrey() && button.spinnerFrame->DrawsGrey() && button.spinnerArrow->DrawsGrey());
    EXPECT_TRUE(g.Shows("spinnerText"));
    EXPECT_EQ(button.spinnerText->text, "30:00") << "the headless clock stands still until moved";
    EXPECT_FALSE(g.Stored().spinnerActive);
}

TEST(PrizeSpinner, TheWaitRunsOnTheDevicesClockAndTheMapShowsItEverySecond) {
    TempDir dir;
    DailyGame g(dir.path, [](GamePersistence& r) {
        SpinnerShown(r);
        r.spinnerActive = false;
    });
    ASSERT_TRUE(g.ok);
    g.record().spinnerLastSpun = g.NowTicks();
    struct Case {
        int64_t forward;  // seconds the clock moves on
        const char* countdown;
        bool due;
    };
    const Case cases[] = {
        {0, "30:00", false}, {1, "29:59", false}, {25 * kMinute, "4:59", false},
        {4 * kMinute + 58, "0:01", false}, {1, "", true},
    };
    for (const Case& c : cases) {
        g.ClockForward(c.forward);
        g.Wait(1.05f);  // the map refreshes its timers once a second
        EXPECT_EQ(g.spinner->spinnerButton->interactable, c.due) << c.countdown;
        EXPECT_EQ(g.Shows("spinnerText"), !c.due) << c.countdown;
        EXPECT_EQ(g.spinner->spinnerWheel->DrawsGrey(), !c.due) << c.countdown;
        if (!c.due) {
            EXPECT_EQ(g.spinner->spinnerText->text, c.countdown);
        }
    }
    EXPECT_TRUE(g.Stored().spinnerActive);
    g.OpenSpinner();
    EXPECT_TRUE(g.spinnerPanel->goSpinButton->interactable);
}

TEST(PrizeSpinner, NothingIsPaidTwiceByTappingTwiceInAFrame) {
    TempDir dir;
    DailyGame g(dir.path, SpinnerShown);
    ASSERT_TRUE(g.ok);
    GamePrizeSpinnerPanel& panel = *g.spinnerPanel;
    g.OpenSpinner();
    const Holdings held(g.record());
    // Two presses reach the button before the frame runs.
    panel.goSpinButton->Click();
    panel.goSpinButton->Click();
    g.Step();
    EXPECT_EQ(g.Events("SpinnerSpun"), 1);
    EXPECT_EQ(g.Sounds(GameCore::SOUND_SPINNER), 1);
    ExpectPaidOnce(g.Stored(), held, panel.payout(), SuperChest::RewardBase(g.record()));
    ASSERT_TRUE(g.engine().StepUntil([&] { return !panel.bSpinning; }, DailyGame::kFrame, 1200));

    // The video spin: two presses, one video, one more prize.
    const Holdings second(g.record());
    panel.goSpinAgainButton->Click();
    panel.goSpinAgainButton->Click();
    g.Step();
    g.Step();
    EXPECT_EQ(g.Events("AdView:Rewarded:SpinAgain"), 1);
    EXPECT_EQ(g.Events("SpinnerSpun"), 2);
    ExpectPaidOnce(g.Stored(), second, panel.payout(), SuperChest::RewardBase(g.record()));
}

TEST(PrizeSpinner, MovingTheClockBackNeverBringsTheFreeSpinSooner) {
    TempDir dir;
    DailyGame g(dir.path, SpinnerShown);
    ASSERT_TRUE(g.ok);
    g.OpenSpinner();
    g.SpinToTheStop();
    g.Tap("goBackButton");
    g.Wait(1.05f);
    ASSERT_FALSE(g.spinner->spinnerButton->interactable);

    // A day back: the wait starts again from the clock's new time, at most 30 minutes.
    g.ClockForward(-24 * 60 * kMinute);
    g.Wait(1.05f);
    EXPECT_FALSE(g.spinner->spinnerButton->interactable);
    EXPECT_EQ(g.spinner->spinnerText->text, "30:00");
    EXPECT_EQ(g.Stored().spinnerLastSpun, g.NowTicks());
    // The panel's spin button refuses too, whatever opens the panel.
    g.spinnerPanel->InitPlayPanel();
    g.spinnerPanel->ClickSpin();
    EXPECT_FALSE(g.spinnerPanel->bSpinning);
    EXPECT_EQ(g.Events("SpinnerSpun"), 1);

    g.ClockForward(29 * kMinute);
    g.Wait(1.05f);
    EXPECT_FALSE(g.spinner->spinnerButton->interactable);
    g.ClockForward(1 * kMinute);
    g.Wait(1.05f);
    EXPECT_TRUE(g.spinner->spinnerButton->interactable);
}

TEST(PrizeSpinner, AGameStoppedMidSpinKeepsThePrizeAndTheWait) {
    TempDir dir;
    Holdings held(*SaveLoad::NewRecord(5));
    SpinnerPayout paid;
    int base = 0;
    {
        DailyGame g(dir.path, SpinnerShown);
        ASSERT_TRUE(g.ok);
        g.OpenSpinner();
        held = Holdings(g.record());
        base = SuperChest::RewardBase(g.record());
        g.Tap("goSpinButton");
        g.Wait(2);
        ASSERT_TRUE(g.spinnerPanel->bSpinning);
        paid = g.spinnerPanel->payout();
        g.engine().prefs().FlushSync();
    }
    DailyGame again(dir.path);
    ASSERT_TRUE(again.ok);
    ExpectPaidOnce(again.record(), held, paid, base);
    again.Wait(1.05f);
    EXPECT_FALSE(again.spinner->spinnerButton->interactable) << "the wait started with the spin";
    EXPECT_FALSE(again.spinnerPanel->bSpinning);
    EXPECT_EQ(again.Events("SpinnerSpun"), 0);
}

TEST(PrizeSpinner, TheVideoSpinAndItsOutcomes) {
    struct Case {
        const char* name;
        bool ready;
        eng::VideoResult result;
        bool spins;
        const char* logLine;  // "" for none
    };
    const Case cases[] = {
        {"granted", true, eng::VideoResult::Granted, true, ""},
        {"declined", true, eng::VideoResult::Declined, false, ""},
        {"unavailable", true, eng::VideoResult::Unavailable, false, "LogError: info : Reward Unavailable - Spinner"},
        {"not ready", false, eng::VideoResult::Granted, false, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DailyGame g(dir.path, SpinnerShown);
        ASSERT_TRUE(g.ok) << c.name;
        g.OpenSpinner();
        g.SpinToTheStop();
        g.ads().videoReady = c.ready;
        g.ads().videoResult = c.result;
        const int64_t firstSpin = g.record().spinnerLastSpun;
        g.ClockForward(90);
        eng::LogCapture log;
        g.Tap("goSpinAgainButton");
        g.Wait(0.1f);
        EXPECT_FALSE(g.spinnerPanel->goSpinAgainButton->interactable) << c.name;
        EXPECT_EQ(g.spinnerPanel->bSpinning, c.spins) << c.name;
        EXPECT_EQ(g.Events("SpinnerSpun"), c.spins ? 2 : 1) << c.name;
        EXPECT_EQ(g.Events("AdView:Rewarded:SpinAgain"), c.spins ? 1 : 0) << c.name;
        // A video spin starts the wait again too.
        EXPECT_EQ(g.Stored().spinnerLastSpun, c.spins ? g.NowTicks() : firstSpin) << c.name;
        const auto lines = log.Lines();
        if (*c.logLine) {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), c.logLine), 1) << c.name;
        }
        if (c.spins) {
            ASSERT_TRUE(g.engine().StepUntil([&] { return !g.spinnerPanel->bSpinning; }, DailyGame::kFrame, 1200));
            EXPECT_TRUE(g.spinnerPanel->goSpinAgainButton->interactable) << "each prize offers one more video";
        }
    }
}

TEST(PrizeSpinner, TheBackKeyWaitsForTheWheelThenClosesKeepingThePrize) {
    TempDir dir;
    DailyGame g(dir.path, SpinnerShown);
    ASSERT_TRUE(g.ok);
    g.OpenSpinner();
    const Holdings held(g.record());
    g.Tap("goSpinButton");
    g.PressBack();
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT_SPINNER);
    EXPECT_TRUE(g.Shows("goSpinnerPanel"));
    ASSERT_TRUE(g.engine().StepUntil([&] { return !g.spinnerPanel->bSpinning; }, DailyGame::kFrame, 1200));
    g.PressBack();
    g.Wait(0.6f);
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_FALSE(g.Shows("goSpinnerPanel"));
    EXPECT_TRUE(g.map->gameActive);
    EXPECT_EQ(g.map->targetCoins, g.record().totalCoins) << "the counter follows the prize";
    ExpectPaidOnce(g.Stored(), held, g.spinnerPanel->payout(), SuperChest::RewardBase(g.record()));
}

// The reveals of the return to the map: the spinner at 5 levels, guess the
// word at 12, each with its message, and the button working once it closes.
TEST(DailyReveals, TheSpinnerAtFiveLevelsAndGuessTheWordAtTwelve) {
    struct Case {
        int completedBefore;
        const char* message;
        const char* button;
        int panelState;
    };
    const Case cases[] = {
        {4, "You have unlocked the spinner! Spin it for free prizes!", "spinnerButton", S::GAME_STATE_LEVEL_SELECT_SPINNER},
        {11, "You have unlocked 'Guess the Word'! Get letters from the daily spinner and pick a chest!", "guessButton",
         S::GAME_STATE_LEVEL_SELECT_GUESS_THE_WORD},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DailyGame g(dir.path, [&](GamePersistence& r) {
            r.levelsCompleted = c.completedBefore;
            // Every rung below this one has been shown.
            r.buttonGalleryRevealed = true;
            r.spinnerVisible = c.completedBefore > 4;
            r.dailyQuestVisible = c.completedBefore > 6;
            r.reviewAsked = c.completedBefore >= 10;
        });
        ASSERT_TRUE(g.ok) << c.button;
        EXPECT_FALSE(g.Shows(c.button)) << "hidden before the reveal";
        g.core->BackToMap(false);
        g.Wait(1.05f);
        EXPECT_EQ(g.record().levelsCompleted, c.completedBefore + 1);
        ASSERT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE) << c.button;
        EXPECT_EQ(g.map->goMessagePanel->messageText->text, c.message);
        EXPECT_TRUE(g.Shows(c.button)) << c.button;
        g.Tap("buttonMessageContinue");
        g.Wait(0.6f);
        g.Tap(c.button);
        g.Wait(0.6f);
        EXPECT_EQ(g.state(), c.panelState) << c.button;
    }
}

}  // namespace
