// The pick-a-chest panel after a map level's win panel: the prize table and
// its draw, then the panel on the whole game headless (the launch scene, the
// main scene with every screen, scripted ads, the saved record in a data
// folder), level 0 won perfectly from a first launch and left through the
// win panel into the chests.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "engine/Random.h"
#include "play/GamePickAChest.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzleWinPanel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"
#include "tests/play/SolveBySwaps.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// ---------------------------------------------------------------- the prize table

TEST(ChestPrize, EachDrawGivesItsPrize) {
    struct Case {
        int r;
        float f;
        int unlocked;
        ChestReward reward;
        const char* text;
    };
    const Case cases[] = {
        {98, 0.3f, 20, {ChestPrize::SuperSwap, 1}, "1"},
        {95, 0.3f, 20, {ChestPrize::SuperSwap, 1}, "1"},
        {94, 0.3f, 20, {ChestPrize::Letter, 1}, "1"},
        {80, 0.3f, 20, {ChestPrize::Letter, 1}, "1"},
        {79, 0.3f, 20, {ChestPrize::Swaps, 2}, "2"},
        {65, 0.3f, 20, {ChestPrize::Swaps, 2}, "2"},
        {64, 0.3f, 20, {ChestPrize::Hints, 2}, "2"},
        {45, 0.3f, 20, {ChestPrize::Hints, 2}, "2"},
        // Coins: a share of 8000 + 2000 per unlocked level, rounded down.
        {44, 0.1f, 20, {ChestPrize::Coins, 4800}, "4,800"},
        {0, 0.5f, 20, {ChestPrize::Coins, 24000}, "24,000"},
        {10, 0.25f, 1, {ChestPrize::Coins, 2500}, "2,500"},
        {10, 0.33f, 0, {ChestPrize::Coins, 2640}, "2,640"},
    };
    for (const Case& c : cases) {
        const ChestReward got = ChestPrizeFor(c.r, c.f, c.unlocked);
        EXPECT_EQ(got, c.reward) << "r " << c.r << " f " << c.f;
        EXPECT_EQ(ChestRewardText(got), c.text) << "r " << c.r;
    }
}

// Seeded draws: every prize comes in its share of the 99 draws, and a coin
// prize for 20 unlocked levels stays within 4,800 and 24,000.
TEST(ChestPrize, SeededDrawsKeepTheSharesAndTheCoinRange) {
    eng::Random random(20261224);
    constexpr int kDraws = 20000;
    std::map<ChestPrize, int> seen;
    int lowest = 1 << 30, highest = 0;
    for (int i = 0; i < kDraws; ++i) {
        const ChestReward r = DrawChestPrize(random, 20);
        ++seen[r.prize];
        if (r.prize != ChestPrize::Coins) continue;
        lowest = std::min(lowest, r.amount);
        highest = std::max(highest, r.amount);
    }
    const std::map<ChestPrize, int> draws = {{ChestPrize::SuperSwap, 4}, {ChestPrize::Letter, 15},
                                             {ChestPrize::Swaps, 15}, {ChestPrize::Hints, 20},
                                             {ChestPrize::Coins, 45}};
    for (const auto& [prize, of99] : draws)
        EXPECT_NEAR(seen[prize] / double(kDraws), of99 / 99.0, 0.01) << static_cast<int>(prize);
    EXPECT_GE(lowest, 4800);
    EXPECT_LE(highest, 24000);
    EXPECT_LT(lowest, 5000) << "the whole range is drawn";
    EXPECT_GT(highest, 23800);
}

// ---------------------------------------------------------------- the panel

class PickAChest : public ::testing::Test {
protected:
    PickAChest() : game(dataDir.path, AMBERTILES_DATA_DIR) {}

    // A first launch: the title's play button goes straight into level 0.
    void SetUp() override {
        ASSERT_TRUE(game.ReachMainScene());
        ASSERT_TRUE(game.engine->StepUntil([&] { return game.TitleInteractive(); }, kFrame, 600));
        // Levels without their tutorial pages: the chests are what is tested here.
        std::fill(Record().tutorialsShown.begin(), Record().tutorialsShown.end(), true);
        Record().tutorialPowerupHintShown = Record().tutorialPowerupSwapShown = true;
        Record().tutorialPowerupSuperSwapShown = true;
        game.Tap("goButtonPlay");
        logic = dynamic_cast<PuzzleLogic*>(game.core().modelPuzzle);
        ASSERT_NE(logic, nullptr);
        panel = logic->goPickPanel;
        Step(1.1f);
    }

    GameCore& Core() { return game.core(); }
    GamePersistence& Record() { return *GamePersistence::current; }
    void Step(float seconds) { game.engine->StepSeconds(seconds); }
    void Tap(const eng::Component* c) { Tap(&c->gameObject()); }
    void Tap(const eng::GameObject* go) { game.TapAt(go->GetComponent<eng::RectTransform>()->ScreenCenter()); }

    // Level 0 won, its win panel revealed and left: the chests come up.
    void ReachTheChests() {
        Tap(logic->buttonPlay);
        Step(2.1f);
        ASSERT_TRUE(logic->gameActive);
        SolveBySwaps(*logic, [this](float s) { Step(s); });
        Step(1.1f);
        Tap(&logic->goContinuePanel->transform().Find("buttonContinue")->gameObject());
        Step(4.1f);
        ASSERT_EQ(Core().gameState, GameSettings::GAME_STATE_PLAYING_WIN_PANEL);
        Tap(logic->goWinPanel->goButtonBackToMenu);
        Step(0.6f);
        ASSERT_EQ(Core().gameState, GameSettings::GAME_STATE_PLAYING_PICK_CHEST);
        ASSERT_TRUE(panel->gameObject().activeInHierarchy());
    }

    // The prize the panel shows: its icon, and the amount under it.
    ChestPrize ShownPrize() {
        int shown = -1, count = 0;
        for (size_t k = 0; k < panel->rewardImages.size(); ++k)
            if (panel->rewardImages[k]->activeSelf()) {
                shown = static_cast<int>(k);
                ++count;
            }
        EXPECT_EQ(count, 1) << "one prize icon at a time";
        return static_cast<ChestPrize>(shown);
    }

    // What a prize adds to the record, as the panel showed it.
    static void ExpectGranted(ChestPrize prize, const std::string& text, const GamePersistence& before,
                              const GamePersistence& after) {
        const int units = prize == ChestPrize::Coins ? 0 : std::stoi(text);
        const int letters = [&] {
            int n = 0;
            for (const std::string& l : after.currentLetters) n += !l.empty();
            for (const std::string& l : before.currentLetters) n -= !l.empty();
            return n;
        }();
        EXPECT_EQ(after.boosterHints - before.boosterHints, prize == ChestPrize::Hints ? units : 0);
        EXPECT_EQ(after.boosterSwaps - before.boosterSwaps, prize == ChestPrize::Swaps ? units : 0);
        EXPECT_EQ(after.boosterSuperSwaps - before.boosterSuperSwaps, prize == ChestPrize::SuperSwap ? units : 0);
        EXPECT_EQ(letters, prize == ChestPrize::Letter ? 1 : 0);
        if (prize == ChestPrize::Coins) {
            EXPECT_EQ(FormatChestCoins(after.totalCoins - before.totalCoins), text);
        } else {
            EXPECT_EQ(after.totalCoins, before.totalCoins);
        }
    }
    static std::string FormatChestCoins(int coins) { return ChestRewardText({ChestPrize::Coins, coins}); }

    // The record as the data folder holds it.
    GamePersistence Stored() {
        game.engine->prefs().FlushSync();
        eng::FilePreferences prefs(dataDir.path, "Glimmerdell");
        GamePersistence stored;
        EXPECT_TRUE(SaveLoad::FromText(*prefs.GetString(SaveLoad::kSaveKey), stored));
        return stored;
    }

    void ExpectPickable(const std::vector<bool>& available) {
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(panel->chestButtons[i]->IsInteractable(), available[i]) << "chest " << i;
            EXPECT_EQ(panel->chests[i]->color == eng::Color::White(), available[i]) << "chest " << i << " grey";
            EXPECT_EQ(panel->chests[i]->sprite, available[i] ? panel->chestClosedSprites[i] : panel->chestOpenSprites[i]);
        }
        EXPECT_TRUE(panel->panelPickOne->activeSelf());
        EXPECT_FALSE(panel->panelReward->activeSelf());
        EXPECT_FALSE(panel->buttonPickAgain->interactable);
        EXPECT_TRUE(panel->buttonBackToMap->interactable);
    }

    // Opens a chest and waits out its shake: the prize it gave.
    ChestPrize OpenChest(int i) {
        const GamePersistence before = Record();
        Tap(panel->chestButtons[static_cast<size_t>(i)]);
        EXPECT_FALSE(panel->panelPickOne->activeSelf());
        for (eng::Button* b : panel->chestButtons) EXPECT_FALSE(b->interactable);
        EXPECT_FALSE(panel->buttonBackToMap->interactable);
        // The back key is the back button: nothing while the chest opens.
        Core().HandleBackKey();
        EXPECT_TRUE(panel->IsOpen());
        Step(1.0f);
        EXPECT_TRUE(before == Record()) << "the prize comes once the shake is over";
        Step(1.2f);
        EXPECT_TRUE(panel->panelReward->activeSelf());
        const ChestPrize prize = ShownPrize();
        ExpectGranted(prize, panel->textReward->text, before, Record());
        EXPECT_TRUE(Stored() == Record()) << "each prize is saved as its chest opens";
        EXPECT_EQ(panel->chests[static_cast<size_t>(i)]->sprite, panel->chestOpenSprites[static_cast<size_t>(i)]);
        EXPECT_FALSE(panel->ChestAvailable(i));
        EXPECT_TRUE(panel->buttonBackToMap->interactable);
        return prize;
    }

    TempDir dataDir;
    GameLaunch game;
    PuzzleLogic* logic = nullptr;
    GamePickAChest* panel = nullptr;
};

// One free pick, two more for a video each, then nothing more to pick; the
// prizes are in the record before the level is booked on the way out.
TEST_F(PickAChest, OneFreePickAndOneMorePerVideoUntilNoChestIsLeft) {
    ReachTheChests();
    ExpectPickable({true, true, true});
    const GamePersistence won = Record();
    // A seed whose three draws give hints, a letter and coins: the letter
    // reaches the guess-the-word record through the map.
    game.engine->random().Seed(8);
    std::vector<ChestPrize> prizes;
    const int order[] = {1, 0, 2};
    for (int n = 0; n < 3; ++n) {
        prizes.push_back(OpenChest(order[n]));
        EXPECT_EQ(game.EventCount("ChestPicked"), n + 1);
        EXPECT_EQ(panel->buttonPickAgain->interactable, n < 2) << "a video offers another chest while one is closed";
        if (n == 2) break;
        Tap(panel->buttonPickAgain);
        EXPECT_FALSE(panel->buttonPickAgain->interactable) << "one video at a time";
        Step(0.1f);  // the video answers
        std::vector<bool> left(3, true);
        for (int m = 0; m <= n; ++m) left[static_cast<size_t>(order[m])] = false;
        ExpectPickable(left);
        EXPECT_EQ(game.EventCount("AdView:Rewarded:ExtraChest"), n + 1);
        EXPECT_EQ(game.ads->events.back().name, "AdView:Rewarded:ExtraChest") << "the named event comes last";
    }
    EXPECT_EQ(prizes, (std::vector<ChestPrize>{ChestPrize::Hints, ChestPrize::Letter, ChestPrize::Coins}))
        << "the seed's prizes";
    EXPECT_FALSE(Record().currentGuessWord.empty()) << "the letter drew a word to win it in";

    // Nothing left: Pick Again stays off, and a click on it shows no video.
    const size_t events = game.ads->events.size();
    panel->ClickPickAgain();
    Step(0.1f);
    EXPECT_EQ(game.ads->events.size(), events);
    EXPECT_FALSE(panel->buttonPickAgain->interactable);

    const GamePersistence prized = Record();
    EXPECT_EQ(prized.levelsCompleted, won.levelsCompleted) << "the level is not booked yet";
    Tap(panel->buttonBackToMap);
    EXPECT_EQ(Record().levelsCompleted, won.levelsCompleted + 1);
    EXPECT_EQ(Record().totalCoins, prized.totalCoins + logic->Score()) << "the level's score comes on top of the prizes";
    EXPECT_EQ(Record().boosterHints, prized.boosterHints);
}

// A video that is refused, not there when asked, or unavailable after the
// show gives no further pick; the way out stays.
class NoExtraPick : public PickAChest, public ::testing::WithParamInterface<int> {};

TEST_P(NoExtraPick, LeavesOnlyTheWayOut) {
    ReachTheChests();
    OpenChest(0);
    switch (GetParam()) {
        case 0: game.ads->videoResult = eng::VideoResult::Declined; break;
        case 1: game.ads->videoResult = eng::VideoResult::Unavailable; break;
        default: game.ads->videoReady = false; break;
    }
    Tap(panel->buttonPickAgain);
    Step(0.1f);
    EXPECT_FALSE(panel->buttonPickAgain->interactable);
    for (eng::Button* b : panel->chestButtons) EXPECT_FALSE(b->interactable);
    EXPECT_EQ(game.EventCount("AdView:Rewarded:ExtraChest"), 0);
    const int completed = Record().levelsCompleted;
    Core().HandleBackKey();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(Record().levelsCompleted, completed + 1);
}

std::string VideoCaseName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Declined", "UnavailableAfterTheShow", "NotReady"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Videos, NoExtraPick, ::testing::Values(0, 1, 2), VideoCaseName);

// A video that answers after the panel was left opens no chest of it.
TEST_F(PickAChest, AVideoAnsweringAfterTheWayOutPicksNothing) {
    ReachTheChests();
    OpenChest(2);
    Tap(panel->buttonPickAgain);
    Core().HandleBackKey();
    Step(0.1f);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->chestButtons[0]->interactable);
    EXPECT_FALSE(panel->panelPickOne->activeSelf());
}

// Opening a chest counts for the daily quest of chests only, and only while
// that quest is still running.
TEST_F(PickAChest, ChestsCountForTheirOwnRunningQuest) {
    struct Case {
        int type;
        bool complete;
        int gained;
    };
    ReachTheChests();
    const Case cases[] = {{6, false, 1}, {6, true, 0}, {1, false, 0}};
    const int order[] = {0, 1, 2};
    for (size_t n = 0; n < 3; ++n) {
        const Case& c = cases[n];
        Record().dailyQuestType = c.type;
        Record().dailyQuestComplete = c.complete;
        Record().dailyQuestProgress = 3;
        OpenChest(order[n]);
        EXPECT_EQ(Record().dailyQuestProgress, 3 + c.gained) << "quest " << c.type << (c.complete ? " complete" : "");
        EXPECT_EQ(Stored().dailyQuestProgress, 3 + c.gained);
        if (n < 2) {
            Tap(panel->buttonPickAgain);
            Step(0.1f);
        }
    }
}

// The next visit starts with all three chests closed, shown whole after the
// last one's fade was cut short by the screen going off.
TEST_F(PickAChest, EveryVisitStartsWithThreeClosedChests) {
    ReachTheChests();
    OpenChest(1);
    Core().HandleBackKey();
    Step(1);
    Core().PlayLevel(1, ModeType::Swap, GameSize::Small, false);
    Step(1.1f);
    ReachTheChests();
    EXPECT_FLOAT_EQ(panel->gameObject().GetComponent<eng::CanvasGroup>()->alpha, 1);
    ExpectPickable({true, true, true});
}

// In classic mode the win panel leads straight back to the classic screen.
TEST_F(PickAChest, ClassicLevelsOfferNoChest) {
    Core().PlayLevel(0, ModeType::Swap, GameSize::Small, true);
    Step(1.1f);
    Tap(logic->buttonPlay);
    Step(2.1f);
    SolveBySwaps(*logic, [this](float s) { Step(s); });
    Step(1.1f);
    Tap(&logic->goContinuePanel->transform().Find("buttonContinue")->gameObject());
    Step(4.1f);
    const int completed = Record().levelsCompleted;
    Core().HandleBackKey();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_NE(Core().gameState, GameSettings::GAME_STATE_PLAYING_PICK_CHEST);
    EXPECT_EQ(Record().levelsCompleted, completed + 1) << "booked at once";
    EXPECT_EQ(game.EventCount("ChestPicked"), 0);
}

}  // namespace
