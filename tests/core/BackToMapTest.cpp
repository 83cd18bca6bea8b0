// The return from a level in the real main scene, with the map and the
// puzzle played by fakes: what BackToMap books, saves and sends, the one
// follow-up it shows, the interstitial rule, EndGameEarly, the coin and
// offer-wall ways out, and the back key in every state it answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "classic/ClassicModeModel.h"
#include "core/ReturnToMap.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "save/SaveLoad.h"
#include "scene/Widgets.h"
#include "FakeScreens.h"

namespace {

// The back key table further down writes this same state as the plain number 2.
constexpr int kMap = GameSettings::GAME_STATE_LEVEL_SELECT;

// Postbacks are logged as they start (no postback root in tests).
std::vector<std::string> Postbacks(const eng::LogCapture& log) {
    // Gives the names of the postbacks in the order they were logged, with the prefix cut off, so
    // tests can compare the whole list and notice an extra or a missing one.
    std::vector<std::string> sent;
    const std::string prefix = "Send to InfluenceMobile: ";
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a starts-with test; a line that merely quotes the prefix later on is passed over.
    for (const std::string& line : log.Lines())
        if (line.rfind(prefix, 0) == 0) sent.push_back(line.substr(prefix.size()));
    return sent;
}

// Marks the first follow-up seen, so that a return shows no message of its own.
void SkipFirstMessage(CoreWithFakes& game) {
    // The flag is saved as well as set, so a test that copies the stored text afterwards compares
    // against a text that already holds it. Call this before taking a flush count, or the save is
    // counted too.
    game.record().backToMapTutorialShown = true;
    SaveLoad::Save(*game.prefs);
}

TEST(BackToMap, BooksTheFinishSavesOnceSendsThreePostbacksAndShowsTheMap) {
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    SkipFirstMessage(game);
    // Levels and masteries count from zero: level 4 is booked in levels[4] but reported as
    // level_complete_5, and Rotate's mastery is index 2.
    game.Play(4, ModeType::Rotate, GameSize::Medium, 1200);
    // Starting the level may call the map as well, so the list is emptied here and the exact
    // comparison below covers the return alone.
    game.map.calls.clear();
    const int flushes = game.prefs->flushes;
    eng::LogCapture log;

    game.core().BackToMap(false);

    GamePersistence& r = game.record();
    EXPECT_EQ(r.totalCoins, 1200);
    EXPECT_EQ(r.totalStars, 2);
    EXPECT_EQ(r.levels[4].masteries[2], (Mastery{1200, true}));
    EXPECT_EQ(r.levelsCompleted, 1);
    EXPECT_FLOAT_EQ(r.playMeterFill, 0.2f);
    EXPECT_EQ(game.prefs->flushes - flushes, 1) << "one save";
    // Equal texts show that the one save came after the last change to the record. A save made
    // halfway through the booking would leave the stored text behind.
    EXPECT_EQ(game.Stored(), SaveLoad::ToText(r));
    EXPECT_EQ(Postbacks(log),
              (std::vector<std::string>{"level_complete", "level_complete_5", "level_complete_mastery_Rotate"}));
    EXPECT_TRUE(game.ads->interstitialsShown.empty()) << "the first return of a run is free";

    // The order counts here: the counters and level holders are refreshed and the detail is set to
    // the level just played before the map is shown.
    EXPECT_EQ(game.map.calls, (std::vector<std::string>{"UpdateCoinDisplay sound up", "UpdateStarDisplay sound",
                                                        "UpdateLevelHolders", "InitLevelDetail 4", "ShowMap"}));
    EXPECT_EQ(game.core().gameState, kMap);
    EXPECT_TRUE(game.core().cameraMenu->enabled());
    EXPECT_FALSE(game.core().cameraEngine->enabled());
    EXPECT_FALSE(game.core().goGameHolder->activeSelf());
    // The camera and the game holder switch at once, but the canvases are checked after a second
    // of engine time, because the screens fade into each other.
    game.engine->StepSeconds(1);
    EXPECT_FALSE(game.core().goGameCanvas->activeSelf());
    EXPECT_TRUE(game.core().goMapCanvas->activeSelf());
}

// Twelve returns from a fresh record: each shows at most one follow-up, in
// the ladder's order, and closes back to the map's state.
TEST(BackToMap, FollowUpsComeOncePerRecordInTheirOrder) {
    // All twelve returns share one game, since the follow-ups depend on the finish count and on
    // flags kept in the record.
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    struct Return {
        // The finish count the record should hold after this return.
        int c;
        int state;
        const char* shows;  // the map call that shows it; empty: none
        // Whether the map is also told to reveal feature buttons; the first message and the review
        // request come without that.
        bool reveals;
    };
    const Return returns[] = {
        {1, GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE, "ShowMessage", false},
        {2, kMap, "", false},
        {3, GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE, "ShowMessage", true},
        {4, kMap, "", false},
        {5, GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE, "ShowMessage", true},
        {6, kMap, "", false},
        {7, GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE, "ShowMessage", true},
        {8, kMap, "", false},
        {9, kMap, "", false},
        {10, GameSettings::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST, "ShowReviewRequest", false},
        {11, kMap, "", false},
        {12, GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE, "ShowMessage", true},
    };
    for (const Return& ret : returns) {
        SCOPED_TRACE("return " + std::to_string(ret.c));
        // Playing the same level again and again is enough, because levelsCompleted counts
        // finishes and not different levels: the twelfth return expects 12.
        game.Play(1, ModeType::Swap, GameSize::Small, 100);
        game.map.calls.clear();
        const int flushes = game.prefs->flushes;
        game.core().BackToMap(false);
        EXPECT_EQ(game.record().levelsCompleted, ret.c);
        EXPECT_EQ(game.core().gameState, ret.state);
        // An empty string starts with its terminator, so this is false for the rows that show
        // nothing.
        const bool shown = *ret.shows != 0;
        // The sum rules out a message and a review request on the same return; the next line then
        // checks that the right one of the two came.
        EXPECT_EQ(game.map.Count("ShowMessage") + game.map.Count("ShowReviewRequest"), shown ? 1 : 0);
        EXPECT_EQ(game.map.Count(ret.shows), shown ? 1 : 0);
        EXPECT_EQ(game.map.Count("RevealFeatureButtons"), ret.reveals ? 1 : 0);
        EXPECT_EQ(game.prefs->flushes - flushes, shown ? 2 : 1) << "the booking's save, and the follow-up's";
        game.core().gameState = kMap;  // the player closes what was shown
    }
    // Clearing calls in the loop leaves messages alone, so the front entry is still the text from
    // the first return.
    EXPECT_EQ(game.map.messages.front(),
              "Nice work! From here you can go 'Back to Map' to pick a new level, or continue with mastery 2!");
    // The flags are read back from the stored text and not from the record in memory, which proves
    // that they would survive a restart.
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(game.Stored(), stored));
    EXPECT_TRUE(stored.backToMapTutorialShown && stored.buttonGalleryRevealed && stored.spinnerVisible &&
                stored.dailyQuestVisible && stored.reviewAsked && stored.guessWordVisible);
    EXPECT_EQ(stored.dailyQuestType, 1);
    EXPECT_EQ(stored.dailyQuestResetTime, (eng::LocalDateTime{2026, 12, 24}.Ticks())) << "the headless clock's next midnight";

    // A return at a count already seen shows nothing new.
    game.record().levelsCompleted = 0;
    // With the count back at 0, the next finish makes it 1 again, the count that showed the first
    // message above. This time the flag set then has to keep it quiet. The old texts are dropped
    // so that an empty list means silence.
    game.map.messages.clear();
    game.Play(1, ModeType::Swap, GameSize::Small, 100);
    game.core().BackToMap(false);
    EXPECT_TRUE(game.map.messages.empty());
    EXPECT_EQ(game.core().gameState, kMap);
}

// Each row is one run of the game: its returns in order, whether ads are
// removed before each, and whether that return shows an interstitial.
TEST(BackToMap, InterstitialOnEveryReturnButTheFirstOfARunAndNeverWithoutAds) {
    // Finish leaves through BackToMap, which books the level; EndEarly leaves through
    // EndGameEarly, which does not. The interstitial rule treats the two alike.
    enum Way { Finish, EndEarly };
    struct Step {
        Way way;
        bool adsRemoved;
        bool shown;
    };
    struct Run {
        const char* what;
        std::vector<Step> steps;
    };
    const Run runs[] = {
        {"returns of one run", {{Finish, false, false}, {Finish, false, true}, {EndEarly, false, true}}},
        {"an early end is a return too", {{EndEarly, false, false}, {Finish, false, true}, {EndEarly, false, true}}},
        {"a purchase removes ads for good", {{Finish, false, false}, {Finish, true, false}, {EndEarly, true, false}}},
        {"ads removed from the start", {{Finish, true, false}, {Finish, true, false}}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        // A new game for each row, because the free return belongs to a run of the program. With a
        // shared game, the later rows would find it already used up.
        CoreWithFakes game;
        ASSERT_TRUE(game.started());
        SkipFirstMessage(game);
        for (size_t i = 0; i < run.steps.size(); ++i) {
            const Step& step = run.steps[i];
            SCOPED_TRACE("return " + std::to_string(i + 1));
            // Set before each return, so a row can switch ads off halfway. In the third row the
            // second return would have shown an interstitial, had the flag not turned true.
            game.record().adsRemoved = step.adsRemoved;
            game.Play(2, ModeType::Flip, GameSize::Medium, 300);
            // The list of shown ads and the event count grow over the whole run, so their values
            // before the return are kept and only the increase is judged.
            const size_t before = game.ads->interstitialsShown.size();
            const int adViews = game.EventCount("AdView:Interstitial");
            eng::LogCapture log;
            if (step.way == Finish)
                game.core().BackToMap(false);
            else
                game.core().EndGameEarly(false);
            // Copies just the entries this return added. On the second return of the first row the
            // list grows from 0 to 1 entries, which gives {"default"}; on the first return both
            // ends meet and the copy is empty.
            const std::vector<std::string> shown(game.ads->interstitialsShown.begin() + static_cast<long>(before),
                                                 game.ads->interstitialsShown.end());
            EXPECT_EQ(shown, step.shown ? std::vector<std::string>{"default"} : std::vector<std::string>{});
            EXPECT_EQ(game.EventCount("AdView:Interstitial") - adViews, step.shown ? 1 : 0);
            const auto sent = Postbacks(log);
            // Counted and not compared as a whole list, since a finish sends its level postbacks
            // in the same log.
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "interstitial_ad_complete"), step.shown ? 1 : 0);
        }
        EXPECT_EQ(game.EventCount("AdView"), game.EventCount("AdView:Interstitial"));
    }
}

TEST(EndGameEarly, BooksNothingAndGoesBackToTheMapOrTheClassicStart) {
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    // A daily quest is set and saved first, so that any progress wrongly booked for it would show
    // up as a difference in the stored text.
    game.record().dailyQuestType = 1;
    SaveLoad::Save(*game.prefs);
    game.Play(6, ModeType::Swap, GameSize::Small, 900);
    // Copied after the level has started, so that whatever starting it may have stored is not
    // blamed on the early end.
    const std::string stored = game.Stored();
    game.map.calls.clear();
    eng::LogCapture log;

    game.core().EndGameEarly(false);

    EXPECT_EQ(game.Stored(), stored) << "the stored record is unchanged byte for byte";
    // The record in memory is compared too: a change left there unsaved would slip into storage
    // with the next save.
    EXPECT_EQ(SaveLoad::ToText(game.record()), stored);
    EXPECT_TRUE(Postbacks(log).empty());
    // An early end sets the map up through Initialize, without the coin and star updates that a
    // finish makes.
    EXPECT_EQ(game.map.calls, (std::vector<std::string>{"Initialize", "InitLevelDetail 6", "ShowMap"}));
    EXPECT_EQ(game.core().gameState, kMap);
    EXPECT_TRUE(game.core().cameraMenu->enabled());
    EXPECT_FALSE(game.core().goGameHolder->activeSelf());

    // The second half goes on in the same game and starts a level from the classic screens. The
    // seconds in between let each screen change end before the next begins.
    game.core().BackToTitleScreen(false);
    game.core().ClickClassicMode();
    game.engine->StepSeconds(1);
    game.core().PlayLevel(3, ModeType::Rotate, GameSize::Small, true);
    game.engine->StepSeconds(1);
    // An early end goes back to the first classic step, whereas a finished classic level returns
    // to the third, as the classic finish test below expects.
    game.core().EndGameEarly(true);
    EXPECT_EQ(game.Stored(), stored);
    EXPECT_EQ(game.core().gameState, GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1);
    game.engine->StepSeconds(1);
    EXPECT_TRUE(game.core().goClassicCanvas->activeSelf());
    EXPECT_FALSE(game.core().goMapCanvas->activeSelf());
}

// The map covers the whole screen: the title's background is off under it
// (not drawn, not filmed) on every way to the map, and back for the title
// and the gallery, which show it.
TEST(BackToMap, TheTitlesBackgroundIsOffWhereverTheMapCoversIt) {
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    // Set so that ClickPlay is not taken as the record's first press; the test needs it to lead to
    // the map.
    game.record().firstPlayClicked = true;
    GameCore& core = game.core();
    ASSERT_TRUE(core.background->activeSelf()) << "the title shows it";

    core.ClickPlay();
    game.engine->StepSeconds(1);
    EXPECT_FALSE(core.background->activeSelf()) << "the map, first shown";
    core.OpenGallery();
    EXPECT_TRUE(core.background->activeSelf()) << "the gallery";
    core.CloseGallery(true);
    EXPECT_FALSE(core.background->activeSelf()) << "the map, back from the gallery";
    game.Play(2, ModeType::Swap, GameSize::Small, 300);
    core.EndGameEarly(false);
    EXPECT_FALSE(core.background->activeSelf()) << "the map, back from a level";
    core.BackToTitleScreen(false);
    EXPECT_TRUE(core.background->activeSelf()) << "the title again";
}

TEST(BackToMap, ClassicFinishReturnsToItsStepWithoutTheQuestOrTheMap) {
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    game.record().dailyQuestType = 2;
    game.core().ClickClassicMode();
    // The core holds the classic model through a more general type, and currentStep is reached
    // through the concrete class. The check for null stops the test before the pointer is used.
    auto* classic = dynamic_cast<ClassicModeModel*>(game.core().modelClassicMode);
    ASSERT_NE(classic, nullptr);
    // Steps count from zero here but from one in the state names: currentStep 2 goes with
    // GAME_STATE_CLASSIC_MODE_STEP_3, the state expected after the return.
    classic->currentStep = 2;
    game.engine->StepSeconds(1);
    game.core().PlayLevel(5, ModeType::Flip, GameSize::Medium, true);
    // PlayLevel is called directly, without the Play helper that takes a score, so the fake puzzle
    // is given its score by hand. These 400 become the coins booked below.
    game.puzzle.score = 400;
    game.engine->StepSeconds(1);
    game.map.calls.clear();
    eng::LogCapture log;

    game.core().BackToMap(true);

    EXPECT_EQ(game.record().totalCoins, 400);
    EXPECT_TRUE(game.record().levels[5].masteries[1].completed);
    EXPECT_EQ(game.record().dailyQuestProgress, 0) << "classic finishes do not count for the quest";
    EXPECT_EQ(Postbacks(log),
              (std::vector<std::string>{"level_complete", "level_complete_6", "level_complete_mastery_Flip"}));
    EXPECT_TRUE(game.map.calls.empty()) << "the map is not touched";
    EXPECT_EQ(game.core().gameState, GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3);
    EXPECT_TRUE(game.core().goGalleryBackground->activeSelf());
    game.engine->StepSeconds(1);
    EXPECT_TRUE(game.core().goClassicCanvas->activeSelf());
}

TEST(BackToMap, ALevelTheRecordCannotHoldIsLoggedAndTheMapStillComesBack) {
    struct Case {
        const char* what;
        int level;
        ModeType mode;
        const char* error;
        // Whether the level's detail is still set up: level 3 is in the record and gets it, level
        // 250 is past its 100 levels and does not.
        bool detail;
    };
    const Case cases[] = {
        {"past the record", 250, ModeType::Swap,
         "LogError: error : The finished level was not booked: level 250 is not in the saved record (100 levels)", false},
        {"a short mastery list", 3, ModeType::Rotate,
         "LogError: error : The finished level was not booked: level 3 has no Rotate mastery in the saved record", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreWithFakes game;
        ASSERT_TRUE(game.started());
        // One mastery remains, so Rotate at index 2 is missing. The first row is cut as well, but
        // it plays level 250 and fails on the level itself.
        game.record().levels[3].masteries.resize(1);
        SkipFirstMessage(game);
        // Taken after SkipFirstMessage has saved the shortened list, so the comparison below shows
        // changes made by the return and not the test's own.
        const std::string stored = game.Stored();
        game.Play(c.level, c.mode, GameSize::Small, 700);
        game.map.calls.clear();
        eng::LogCapture log;

        game.core().BackToMap(false);

        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_EQ(game.Stored(), stored) << "nothing booked, nothing saved";
        EXPECT_TRUE(Postbacks(log).empty());
        EXPECT_EQ(game.map.Count("ShowMap"), 1);
        EXPECT_EQ(game.map.Count("InitLevelDetail " + std::to_string(c.level)), c.detail ? 1 : 0);
        EXPECT_EQ(game.core().gameState, kMap);
        EXPECT_TRUE(game.core().cameraMenu->enabled());
    }
}

TEST(GameCoreWaysOut, CoinsOfferWallAndMoreGames) {
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    game.core().gameState = kMap;
    game.core().NeedCoins();
    EXPECT_TRUE(game.map.messages.empty()) << "too few coins open the coin store, not a message";
    EXPECT_TRUE(game.core().goShop->activeInHierarchy());
    EXPECT_EQ(game.core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT_SHOP);

    game.core().ShowOfferwall();
    EXPECT_EQ(game.ads->offerwallsShown, 1);
    EXPECT_EQ(game.EventCount("Offers:Offerwall:Start"), 1);

    // ClickMoreGames opens the same offer wall as ShowOfferwall but logs no start event, so the
    // number of events must stand still while the wall count goes from 1 to 2.
    const size_t events = game.ads->events.size();
    game.core().ClickMoreGames();
    EXPECT_EQ(game.ads->offerwallsShown, 2);
    EXPECT_EQ(game.ads->events.size(), events) << "nothing logged";
    // An assertion, because taking the last entry of an empty list is undefined.
    ASSERT_FALSE(game.engine->audio().played().empty());
    EXPECT_EQ(game.engine->audio().played().back().clip, "tap6");
}

TEST(GameCoreWaysOut, TheTitlesMoreGamesButtonOpensTheOfferWall) {
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    auto* button = game.Find("goButtonMoreGames");
    ASSERT_NE(button, nullptr);
    game.engine->StepSeconds(3);  // the title lands
    ASSERT_TRUE(button->activeInHierarchy());
    game.Tap("goButtonMoreGames");
    EXPECT_EQ(game.ads->offerwallsShown, 1);
    // The offer wall opens over the title, and the game's state does not change.
    EXPECT_EQ(game.core().gameState, GameSettings::GAME_STATE_MAIN_MENU);
}

TEST(UpdateCurrentMap, RebuildsTheMapAndRefreshesTheGallery) {
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    FakeGallery gallery;
    IGalleryController* real = game.core().modelGallery;
    // The fake is a local declared after the game and so is destroyed before it. The real gallery
    // therefore has to be put back at the end, or the core would hold a dangling pointer. Use
    // EXPECT in between: a failing ASSERT would leave the function before the restore.
    game.core().modelGallery = &gallery;
    game.core().previousGameState = kMap;
    game.core().UpdateCurrentMap(1);
    EXPECT_EQ(game.map.calls, (std::vector<std::string>{"BuildMap 1", "UpdateLevelHolders", "UpdateMapScale"}));
    EXPECT_EQ(gallery.calls, (std::vector<std::string>{"RefreshGrid"}));
    // World 1 is current by now, so the second call has to stop before it reaches the gallery.
    game.core().UpdateCurrentMap(1);
    EXPECT_EQ(gallery.calls.size(), 1u) << "the current world: nothing at all";
    game.core().modelGallery = real;
}

// The back key in every state it answers today, walked as a player would
// get there; the state after each press is where the key leads.
TEST(BackKey, EveryAnsweredStateLeadsWhereItShould) {
    CoreWithFakes game;
    ASSERT_TRUE(game.started());
    GameCore& core = game.core();
    auto* classic = dynamic_cast<ClassicModeModel*>(core.modelClassicMode);
    ASSERT_NE(classic, nullptr);
    // The world chooser's canvases, built here as a later screen will build
    // them, and there only for the chooser's own presses.
    eng::GameObject* chooser = widgets::ScreenCanvas(game.engine->scene(), "goWorldChooserCanvas", 20, false);
    eng::GameObject* openPanel = widgets::ScreenCanvas(game.engine->scene(), "goWorldOpenPanel", 21, false);
    // Builds the step that opens the chooser. State 0 keeps the state ShowWorldChooser sets, 22;
    // another value replaces it, so GAME_STATE_WORLD_OPEN starts at 25 with the chooser
    // underneath.
    auto withChooser = [&core, chooser, openPanel](int state) {
        return [&core, chooser, openPanel, state] {
            core.goWorldChooserCanvas = chooser;
            core.goWorldOpenPanel = openPanel;
            core.ShowWorldChooser();
            if (state) core.gameState = state;
        };
    };
    // Jumps straight to a state without going through the screens that lead there.
    auto set = [&core](int state) { return [&core, state] { core.gameState = state; }; };
    // Takes the chooser's canvases away from the core again and leaves classic mode, so the rows
    // after it start from a plain map.
    auto onMap = [&core] {
        core.goWorldChooserCanvas = core.goWorldOpenPanel = nullptr;
        core.classicMode = false;
        core.gameState = kMap;
    };
    struct Press {
        const char* what;
        std::function<void()> arrange;  // brings the game into the state
        // Plain numbers of the GameSettings states, so the table also notices when a state's value
        // changes.
        int before, after;
        const char* call;  // the screen operation the key ran; empty: the core's own
    };
    // The rows form one continuous walk. A row with an empty arrange starts in the state the row
    // before it ended in, such as the pause that is left with 1 to 0, so rows cannot be reordered
    // or removed on their own.
    const Press presses[] = {
        {"level: pause", [&] { game.Play(0, ModeType::Swap, GameSize::Small, 250); }, 0, 1, "ClickPause"},
        {"level paused: continue", [] {}, 1, 0, "ClickClosePauseMenu"},
        {"win panel: back to the map, with its first message", set(GameSettings::GAME_STATE_PLAYING_WIN_PANEL), 32, 7,
         "BackToMap"},
        {"message: closed", [] {}, 7, 2, "CloseMessagePanel"},
        {"map paused", set(GameSettings::GAME_STATE_LEVEL_SELECT_PAUSED), 3, 2, "ClosePauseMenu"},
        {"map level detail", set(GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL), 4, 2, "CloseLevelDetail"},
        {"map review request", set(GameSettings::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST), 13, 2,
         "ClickCloseReviewRequestPanel"},
        {"gallery from the map", [&] { core.OpenGallery(); }, 8, 2, ""},
        {"gallery grid", [&] {
             core.OpenGallery();
             core.gameState = GameSettings::GAME_STATE_GALLERY_SELECT;
         },
         9, 8, ""},
        {"gallery after its grid", [] {}, 8, 2, ""},
        {"world chooser over the map", withChooser(0), 22, 2, ""},
        {"world open panel", withChooser(GameSettings::GAME_STATE_WORLD_OPEN), 25, 22, ""},
        {"world chooser again", [] {}, 22, 2, ""},
        {"map: to the title", onMap, 2, 10, ""},
        {"title: nothing", [] {}, 10, 10, ""},
        {"classic mode step", [&] { core.ClickClassicMode(); }, 19, 10, ""},
        {"classic size step", [&] {
             core.ClickClassicMode();
             classic->currentStep = 1;
             core.gameState = GameSettings::GAME_STATE_CLASSIC_MODE_STEP_2;
         },
         20, 10, ""},
        {"classic level detail", [&] {
             // The detail panel closes to the classic step held in currentStep, here 2 and so
             // state 21; over the map the same panel closes to 2.
             core.ClickClassicMode();
             classic->currentStep = 2;
             core.gameState = GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL;
         },
         4, 21, ""},
        {"classic scene step", [] {}, 21, 10, ""},
        {"classic review request", [&] {
             core.ClickClassicMode();
             classic->currentStep = 2;
             core.gameState = GameSettings::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST;
         },
         13, 21, ""},
        {"coin store over the classic screen", [&] { core.OpenShop(); }, 6, 21, ""},
        {"purchase result over the classic screen", [&] {
             // The store was opened from state 21 and the result leads back there. The cancelled
             // purchase gets one frame to report before the state is checked for 14.
             core.OpenShop();
             game.ads->purchaseOutcome = eng::PurchaseOutcome::Cancelled;
             core.PurchaseProduct("coins1");
             game.engine->Step(1.0f / 60);
         },
         14, 21, ""},
        {"powerup bank: not answered", set(GameSettings::GAME_STATE_POWERUP_BANK), 26, 26, ""},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        p.arrange();
        // Stops the walk at the first wrong starting state, since the rows after it build on this
        // one.
        ASSERT_EQ(core.gameState, p.before);
        const size_t mapCalls = game.map.calls.size(), puzzleCalls = game.puzzle.calls.size();
        game.PressBack();
        EXPECT_EQ(core.gameState, p.after);
        // Rows without a call check the state alone.
        if (*p.call) {
            // The old size is the index of the first call the key caused: with 5 calls before the
            // press, that is calls[5]. The size test comes first so that the index exists, and
            // either fake may have received the call.
            const bool byMap = game.map.calls.size() > mapCalls && game.map.calls[mapCalls] == p.call;
            const bool byPuzzle = game.puzzle.calls.size() > puzzleCalls && game.puzzle.calls[puzzleCalls] == p.call;
            EXPECT_TRUE(byMap || byPuzzle) << p.call;
        }
        game.engine->StepSeconds(0.6f);  // fades end before the next press
    }
}

}  // namespace
