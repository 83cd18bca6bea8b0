// Classic mode in the real main scene, headless: the three steps and what
// each choice plays, the grid's cells, scale and scroll limits, the detail's
// prices, unlocks and gallery purchase with what they save, the review
// request on closing a detail, the screen's panels and buttons, and the
// debug actions.

#include <array>
#include <functional>

#include "ClassicFixture.h"
#include "content/BaseGameConfig.h"
#include "core/TouchHandler.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/Script.h"
#include "play/PuzzleLogic.h"

namespace {

using S = GameSettings;
using Classic = ClassicFixture;

// The rows run in order on one screen with no reset between them, so each starts from the mode,
// size and labels the previous row left. Moving or removing a row can change what a later one
// should expect.
TEST_F(Classic, EachStepShowsItsPanelAndChoosesWhatIsPlayed) {
    struct Case {
        const char* name;
        std::function<void(ClassicModeModel&)> choose;
        int state;
        ModeType mode;
        GameSize size;
        const char* modeLabel;
        const char* sizeLabel;
    };
    // The states are written as plain numbers, so renumbering them in GameSettings shows up here:
    // 19 is the choice of mode, 20 the choice of size and 21 the choice of scene.
    const Case cases[] = {
        {"swap asks for a size", [](auto& c) { c.ClickChooseMode(0); }, 20, ModeType::Swap, GameSize::Small, "SWAP",
         "EASY"},
        {"swap then hard", [](auto& c) { c.ClickChooseMode(0), c.ClickChooseSize(2); }, 21, ModeType::Swap,
         GameSize::Large, "SWAP", "HARD"},
        // Flip and rotate skip the size: they are always played at medium here.
        {"flip", [](auto& c) { c.ClickChooseMode(1); }, 21, ModeType::Flip, GameSize::Medium, "FLIP", "MEDIUM"},
        {"rotate", [](auto& c) { c.ClickChooseMode(2); }, 21, ModeType::Rotate, GameSize::Medium, "ROTATE", "MEDIUM"},
        // Insane keeps the label it had (medium, from rotate before it).
        {"swap then insane", [](auto& c) { c.ClickChooseMode(0), c.ClickChooseSize(3); }, 21, ModeType::Swap,
         GameSize::Insane, "SWAP", "MEDIUM"},
        {"an unknown size is easy", [](auto& c) { c.ClickChooseMode(0), c.ClickChooseSize(7); }, 21, ModeType::Swap,
         GameSize::Small, "SWAP", "EASY"},
        {"back to the modes", [](auto& c) { c.ClickReset(); }, 19, ModeType::Swap, GameSize::Small, "SWAP", "EASY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose(*classic);
        Step();
        EXPECT_EQ(core().gameState, c.state);
        EXPECT_EQ(classic->currentMode, c.mode);
        EXPECT_EQ(classic->currentSize, c.size);
        EXPECT_EQ(classic->textMode->text, c.modeLabel);
        EXPECT_EQ(classic->textSize->text, c.sizeLabel);
        // Turns the state into a step counted from zero: 21 - 19 = 2 is the scene step, where the
        // scene panel and the grid show and the other two panels do not.
        const int step = c.state - S::GAME_STATE_CLASSIC_MODE_STEP_1;
        EXPECT_EQ(Shown(classic->panelModeSelection), step == 0);
        EXPECT_EQ(Shown(classic->panelSizeSelection), step == 1);
        EXPECT_EQ(Shown(classic->panelSceneSelection), step == 2);
        EXPECT_EQ(Shown(classic->goClassicModeLevelHolder), step == 2);
        EXPECT_EQ(Shown(classic->backButton), step > 0);
    }
}

TEST_F(Classic, TheStepButtonsAndTheBackKeyLeadThroughTheSteps) {
    // Sound counts keep growing during a test, so they are compared with a count taken beforehand.
    const int tap6 = Sounds(GameCore::SOUND_TAP6);
    Tap("buttonModeFLIP");
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP6), tap6 + 1);
    Tap("backButton");
    // Flip skipped the size step, and the back button leads from its scenes straight to the modes:
    // the SWAP button has to be up for this tap to pass.
    Tap("buttonModeSWAP");
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_2);
    Tap("buttonSizeInsane");
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    EXPECT_EQ(classic->currentSize, GameSize::Insane);
    // The press that chose the size does not also open the cell that appears under it.
    Wait(0.6f);
    EXPECT_FALSE(Shown(detail));

    // Unlike the on-screen back button, which returns to the modes, the back key leaves classic
    // mode altogether from the scene step.
    game.PressBack();
    EXPECT_EQ(core().gameState, S::GAME_STATE_MAIN_MENU);
    // The state changes at once, but the canvas is still fading; visibility is checked after a
    // wait that outlasts the fade.
    Wait(0.6f);
    EXPECT_FALSE(Shown(core().goClassicCanvas));
    EXPECT_FALSE(Shown(classic->goWorldDecor)) << "the screen's world sprites go with its canvas";
    EXPECT_FALSE(Shown(core().goGalleryBackground));
}

TEST_F(Classic, TheGridShowsTheWorldsScenesAsTheRecordHasThem) {
    // Scene 2 solved in flip only: in colour here (any mode counts), with its one star.
    record().levels[1].locked = false;
    // Masteries are indexed by mode, 0 swap, 1 flip and 2 rotate, and the stars of a cell follow
    // the same order.
    record().levels[1].masteries[1].completed = true;
    record().levels[2].locked = false;
    // The record was edited after SetUp had brought the screen up, so the grid is told to read it
    // again.
    classic->UpdateClassicLevelHolders();
    ReachScenes(1);
    ASSERT_EQ(classic->classicLevelHolders.size(), 20u);
    struct Case {
        int cell;
        bool locked, colour;
        std::array<bool, 3> stars;
    };
    // Scene 1 is open but unsolved, so it is grey without stars; scene 2 is in colour with the
    // middle star alone. The colour value of the locked rows is not compared, as they show no
    // picture.
    const Case cases[] = {{0, false, false, {false, false, false}},
                          {1, false, true, {false, true, false}},
                          {2, false, false, {false, false, false}},
                          {3, true, false, {false, false, false}},
                          {19, true, false, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        ClassicModeLevelHolder* cell = Cell(c.cell);
        EXPECT_EQ(cell->gameObject().name, "LevelHolderSpriteClassic" + std::to_string(c.cell));
        EXPECT_EQ(cell->levelModel.levelIndex, c.cell);
        EXPECT_EQ(Shown(cell->lockImage), c.locked);
        EXPECT_EQ(Shown(cell->levelImage), !c.locked);
        if (!c.locked) {
            ASSERT_NE(cell->levelImage->sprite, nullptr);
            EXPECT_EQ(cell->levelImage->DrawsGrey(), !c.colour);
        }
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(Shown(cell->stars[k]), c.stars[k]) << k;
    }
    // Rows of four, left to right and top to bottom, the columns centred.
    const eng::Vec3 first = Cell(0)->transform().localPosition, last = Cell(19)->transform().localPosition;
    // World y grows upwards, so a lower row has a smaller y. Twenty cells in fours make five rows:
    // cell 4 starts the second, and cell 19 sits one row below cell 15.
    EXPECT_FLOAT_EQ(Cell(1)->transform().localPosition.y, first.y);
    EXPECT_LT(Cell(4)->transform().localPosition.y, first.y);
    // Cell 0 is in the leftmost column and cell 19 in the rightmost, so centred columns give them
    // opposite x values.
    EXPECT_NEAR(first.x, -last.x, 1e-4f);
    EXPECT_LT(last.y, Cell(15)->transform().localPosition.y);
}

TEST_F(Classic, TheGridScrollsFromItsFirstRowToItsLastInsideItsWindow) {
    ReachScenes(2);
    eng::GameObject* grid = classic->goClassicModeLevelHolder;
    // The grid is scaled by the camera's width over its height; a view 9 units wide and 16 tall
    // would give 0.5625.
    const float a = core().worldUnitsInCamera.x / core().worldUnitsInCamera.y;
    EXPECT_FLOAT_EQ(grid->transform().localScale.x, a);
    // Scrolling towards the last row raises the grid, so the start is the smaller y and the end
    // the larger.
    ASSERT_LT(classic->classicMapMinY, classic->classicMapMaxY);
    EXPECT_FLOAT_EQ(grid->transform().localPosition.y, classic->classicMapMinY);

    // Gives the bottom and top edge of a cell's frame in world units. The sprite's own height is
    // multiplied by its world scale, which includes the grid's scaling, and half of it is taken to
    // each side of the centre: a height of 1 at y 2 gives 1.5 and 2.5.
    auto frameOf = [&](int cell) {
        eng::SpriteRenderer* frame = Cell(cell)->frameSpriteRenderer;
        const float h = frame->sprite->size().y * frame->transform().lossyScale().y;
        const float y = frame->transform().position().y;
        return std::pair{y - h / 2, y + h / 2};
    };
    // At the start the first row's top is just under the header; scrolled
    // to the end, the last row's bottom is just over the footer.
    EXPECT_LT(frameOf(0).second, classic->gridWindowTop);
    // Together with the line above this brackets the gap under the header: more than zero but less
    // than 0.6 units.
    EXPECT_GT(frameOf(0).second, classic->gridWindowTop - 0.6f);
    // A long drag up scrolls to the end and no further.
    const eng::Vec2 screen = game.engine->renderer().ScreenSize();
    eng::Input& input = game.engine->input();
    // The finger starts a quarter of the way up and makes 30 moves of 5% of the screen height,
    // reaching 0.25 + 1.5 = 1.75 heights. That is deliberately further than the grid can go, so
    // the limit is what stops it.
    input.PointerDown(0, {screen.x / 2, screen.y * 0.25f});
    Step();
    for (int k = 1; k <= 30; ++k) {
        input.PointerMove(0, {screen.x / 2, screen.y * (0.25f + 0.05f * static_cast<float>(k))});
        // One frame per move, so that the drag is handled as a continuous movement and not as a
        // single jump.
        Step();
    }
    input.PointerUp(0, {screen.x / 2, screen.y * 0.9f});
    // Time for the scroll to come to rest before its position is compared with the limit.
    Wait(1.5f);
    EXPECT_FLOAT_EQ(grid->transform().localPosition.y, classic->classicMapMaxY);
    EXPECT_GT(frameOf(19).first, classic->gridWindowBottom);
    EXPECT_LT(frameOf(19).first, classic->gridWindowBottom + 0.6f);
    EXPECT_FALSE(Shown(detail)) << "a drag is not a tap";
    // A number scrolled under the header hides; one inside the window shows.
    EXPECT_FALSE(Shown(Cell(0)->textLevelNumber));
    EXPECT_TRUE(Shown(Cell(19)->textLevelNumber));

    // A new world starts at the top again.
    core().touchHandler->ResetScroll();
    EXPECT_FLOAT_EQ(grid->transform().localPosition.y, classic->classicMapMinY);
}

TEST_F(Classic, ATapOnACellOpensItsDetailAndClosingItGoesBackToTheGrid) {
    ReachScenes(1);
    const int taps = Sounds(GameCore::SOUND_TAP1);
    // Moves the pointer into a corner first, so that it is not already resting over the cell.
    game.engine->input().MouseMove({0, 0});
    // A cell is drawn by sprite renderers in the world, so its place on screen is worked out here;
    // the fixture's Tap reads a RectTransform instead.
    const auto point = eng::ScreenPointOf(*game.engine, Cell(0)->gameObject());
    ASSERT_TRUE(point.has_value());
    game.TapAt(*point);
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL);
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 1);
    EXPECT_EQ(detail->levelIndex, 0);
    EXPECT_EQ(detail->goTitle->text, "LEVEL 1");
    EXPECT_EQ(core().characterAnimating, detail->characterImage);
    Wait(0.6f);
    // No stars and no modes here: the picture, what it plays in, the gallery offer.
    EXPECT_TRUE(Shown(detail->panelPlay));
    EXPECT_EQ(detail->textPlayMode->text, "FLIP  MEDIUM");
    EXPECT_NE(detail->levelImage->sprite, nullptr);

    // With a detail open the back key closes just that and returns to the scene step; it does not
    // leave for the main menu as it does from the bare grid.
    game.PressBack();
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Wait(0.6f);
    EXPECT_FALSE(Shown(detail));
    // Closed by its button the same way, once however fast the taps come.
    OpenDetail(0);
    detail->ClickBackToGame();
    detail->ClickBackToGame();
    // Four sounds since the count was taken: the tap on the cell, the back key, the second opening
    // and the first close. The repeated close adds none.
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 4);
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
}

TEST_F(Classic, LockedScenesOfferTheClassicPriceByWhatThePlayerHas) {
    struct Case {
        int level, coins;
        const char* panel;
        const char* price;
        const char* half;
        bool coinsButton, videoButton;
    };
    // Level 2 costs 10,000 + 1,000 x 1; level 22 (world 2's second) 10,000 + 1,000 x 21.
    const Case cases[] = {
        {1, 5499, "panelNoCoins", "11,000", "", false, false},
        {1, 5500, "panelPurchase", "11,000", "5,500", false, true},
        {1, 11000, "panelPurchase", "11,000", "5,500", true, true},
        {21, 20000, "panelPurchase", "31,000", "15,500", false, true},
    };
    core().bundleState[1] = S::BUNDLE_STATE_LOADED;  // world 2's pictures, as if chosen
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.coins));
        record().totalCoins = c.coins;
        detail->InitLevelDetail(c.level);
        // Ties the two price functions together, so that a change to one without the other fails.
        EXPECT_EQ(ClassicModeModel::UnlockPrice(c.level) / 2, ClassicModeModel::HalfPrice(c.level));
        EXPECT_FALSE(Shown(detail->panelPlay));
        const bool noCoins = std::string(c.panel) == "panelNoCoins";
        // InitLevelDetail fills the panels without opening the detail, so their own active flag is
        // read; it does not depend on whether a parent is on screen.
        EXPECT_EQ(detail->panelNoCoins->activeSelf(), noCoins);
        EXPECT_EQ(detail->panelPurchase->activeSelf(), !noCoins);
        if (noCoins) {
            EXPECT_EQ(detail->textCostLarge->text, c.price);
        } else {
            EXPECT_EQ(detail->textUnlockCoins->text, c.price);
            EXPECT_EQ(detail->textUnlockVideo->text, c.half);
        }
        EXPECT_EQ(detail->buttonUnlockCoins->interactable, c.coinsButton);
        EXPECT_EQ(detail->buttonUnlockVideo->interactable, c.videoButton);
    }
}

TEST_F(Classic, UnlockingWithCoinsSpendsTheClassicPriceAndOpensTheCellOnTheMapToo) {
    record().totalCoins = 20000;
    ReachScenes(2);
    OpenDetail(1);
    ASSERT_TRUE(Shown(detail->buttonUnlockCoins));
    eng::LogCapture log;
    const int spend = Sounds(GameCore::SOUND_SPEND);
    Tap(detail->buttonUnlockCoins);
    // Level index 1 costs 11,000, so 20,000 - 11,000 = 9,000 remain.
    EXPECT_EQ(record().totalCoins, 9000);
    EXPECT_EQ(Sounds(GameCore::SOUND_SPEND), spend + 1);
    // Read from what was saved, not from the record in memory, so an unlock that was never written
    // would fail.
    GamePersistence stored = Stored();
    EXPECT_EQ(stored.totalCoins, 9000);
    EXPECT_FALSE(stored.levels[1].locked) << "the map reads the same saved level";
    EXPECT_TRUE(stored.logLevelCompletion[1].levelUnlocked);
    // The event's number is the level index counted from zero, so the scene titled level 2 reports
    // 001.
    EXPECT_EQ(game.EventCount("progression_00_001"), 1);
    EXPECT_TRUE(Shown(detail->panelPlay)) << "the panel is filled again for the scene, now open";
    EXPECT_FALSE(Cell(1)->lockImage->activeSelf());
    // The counter counts down to the new balance.
    Wait(1);
    EXPECT_EQ(classic->textCoins->text, "00009000");
    // A second press (a stale panel) spends nothing.
    detail->ClickUnlockCoins();
    EXPECT_EQ(record().totalCoins, 9000);
    // The capture began before the first press, so a count of one also shows that the real
    // purchase did not log this line.
    EXPECT_EQ(log.Count("already unlocked; nothing spent"), 1);
}

TEST_F(Classic, TheHalfPriceVideoUnlocksOnlyWhenItGrants) {
    struct Case {
        const char* name;
        bool ready;
        eng::VideoResult result;
        bool unlocked, buttonAfter;
        int events;
        const char* logLine;
    };
    // The last row would grant the reward if the video ran; it shows that an unready video unlocks
    // nothing whatever result is set up.
    const Case cases[] = {
        {"granted", true, eng::VideoResult::Granted, true, true, 1, ""},
        {"declined", true, eng::VideoResult::Declined, false, false, 0, ""},
        {"unavailable", true, eng::VideoResult::Unavailable, false, false, 0,
         "LogError: info : Reward Unavailable - Level Detail"},
        {"not ready", false, eng::VideoResult::Granted, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The granted row opens this level and spends coins, so the lock, the completion log, the
        // balance and the recorded events are put back for each row.
        record().levels[3].locked = true;
        record().logLevelCompletion[3].levelUnlocked = false;
        record().totalCoins = 8000;
        game.ads->events.clear();
        game.ads->videoReady = c.ready;
        game.ads->videoResult = c.result;
        detail->InitLevelDetail(3);
        // The offer depends on the coins and not on the video: the button is live even in the row
        // whose video is not ready.
        ASSERT_TRUE(detail->buttonUnlockVideo->interactable);
        eng::LogCapture log;
        detail->ClickUnlockHalfPrice();
        // Gives the video's result time to arrive before the record is checked.
        Wait(0.2f);
        EXPECT_EQ(!record().levels[3].locked, c.unlocked);
        // Level index 3 costs 10,000 + 3 x 1,000 = 13,000; half is 6,500, so a granted video
        // leaves 1,500 of the 8,000. Any other outcome leaves the balance alone.
        EXPECT_EQ(record().totalCoins, c.unlocked ? 8000 - 6500 : 8000);
        EXPECT_EQ(game.EventCount("AdView:Rewarded:HalfClassic"), c.events);
        EXPECT_EQ(game.EventCount("progression_00_003"), c.events);
        EXPECT_EQ(log.Count("Send to InfluenceMobile: rewarded_video_complete"), c.events);
        if (*c.logLine) {
            EXPECT_EQ(log.Count(c.logLine), 1);
        }
        if (!c.unlocked) {
            // After a failed attempt the button goes dead until the detail is filled again, as
            // InitLevelDetail does for the next row.
            EXPECT_FALSE(detail->buttonUnlockVideo->interactable);
        }
    }
}

TEST_F(Classic, APictureIsBoughtIntoTheGalleryOnceForItsPrice) {
    // One coin below the price of 5,000, so the price is shown but the button is off.
    record().totalCoins = 4999;
    detail->InitLevelDetail(0);
    EXPECT_EQ(detail->textGallerySave->text, "5,000");
    EXPECT_FALSE(detail->buttonSaveToGallery->interactable);
    record().totalCoins = 7000;
    ReachScenes(1);
    // Opening the detail fills it again, which is how the new balance of 7,000 reaches the button;
    // the purchase then leaves 2,000.
    OpenDetail(0);
    ASSERT_TRUE(detail->buttonSaveToGallery->interactable);
    Tap(detail->buttonSaveToGallery);
    EXPECT_EQ(record().totalCoins, 2000);
    EXPECT_TRUE(Stored().levels[0].savedToGallery);
    EXPECT_TRUE(Shown(detail->textInGallery));
    EXPECT_FALSE(Shown(detail->buttonSaveToGallery));
    eng::LogCapture log;
    // Called directly because the button is now hidden. The scene is already in the gallery, so
    // the call is refused with a log line and no coins are taken.
    detail->ClickSaveToGallery();
    EXPECT_EQ(record().totalCoins, 2000);
    EXPECT_EQ(log.Count("cannot be saved to the gallery now"), 1);
}

TEST_F(Classic, AWorldWhosePicturesAreNotOpenShowsAnEmptyDetail) {
    // Marks the pictures of all worlds as not loaded, whatever SetUp had opened.
    core().bundleState.assign(core().bundleState.size(), S::BUNDLE_STATE_NOT_LOADED);
    detail->InitLevelDetail(0);
    EXPECT_EQ(detail->goTitle->text, "LEVEL 1");
    // The title comes out as usual, but none of the three panels is active, so nothing can be
    // played or bought from here.
    EXPECT_FALSE(detail->panelPlay->activeSelf());
    EXPECT_FALSE(detail->panelPurchase->activeSelf());
    EXPECT_FALSE(detail->panelNoCoins->activeSelf());
}

TEST_F(Classic, PlayStartsTheSceneInTheChosenModeAndSizeOnce) {
    record().levels[2].locked = false;
    // Mode 0 is swap and size 2 is hard, which the puzzle receives as Large.
    ReachScenes(0, 2);
    OpenDetail(2);
    Tap("buttonClassicPlay");
    detail->ClickPlay();  // a second tap while the panel fades
    EXPECT_EQ(core().currentLevel, 2);
    // The core holds the puzzle through a base type; the cast reaches the classic flag, mode and
    // size that were handed over.
    auto* logic = dynamic_cast<PuzzleLogic*>(core().modelPuzzle);
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->classicMode);
    EXPECT_EQ(logic->CurrentMastery(), ModeType::Swap);
    EXPECT_EQ(logic->CurrentSize(), GameSize::Large);
    // The background goes at once, while the canvas and the world sprites are checked after the
    // fade.
    EXPECT_FALSE(Shown(core().goGalleryBackground));
    Wait(0.6f);
    EXPECT_FALSE(Shown(core().goClassicCanvas));
    EXPECT_FALSE(Shown(classic->goClassicModeLevelHolder));
    EXPECT_FALSE(Shown(classic->goWorldDecor));
}

TEST_F(Classic, ClosingADetailAfterTheTenthFinishedLevelAsksForAReviewOnce) {
    ReachScenes(1);
    // Nine finished levels are one short of the request, so closing the detail leads back to the
    // grid as usual.
    record().levelsCompleted = 9;
    OpenDetail(0);
    classic->CloseLevelDetail();
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Wait(0.6f);
    EXPECT_FALSE(Shown(classic->goReviewRequestPanel));

    record().levelsCompleted = 10;
    OpenDetail(0);
    classic->CloseLevelDetail();
    // The close goes to the review request instead of the scene step, and the record notes at once
    // that the player was asked, before any answer.
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST);
    EXPECT_TRUE(Stored().reviewAsked);
    Wait(0.6f);
    EXPECT_TRUE(Shown(classic->goReviewRequestPanel));
    EXPECT_EQ(core().characterAnimating, classic->goReviewRequestPanel->characterImage);
    game.PressBack();  // closes it, recording no answer
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    EXPECT_FALSE(Stored().reviewRefused);
    Wait(0.6f);

    // The count is still 10, so what keeps the request from coming back is the saved note that it
    // was already made.
    OpenDetail(0);
    classic->CloseLevelDetail();
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Wait(0.6f);
    EXPECT_FALSE(Shown(classic->goReviewRequestPanel));
}

TEST_F(Classic, TheCounterReachesEveryBalanceInPaddedDigits) {
    struct Case {
        int coins;
        const char* shown;
    };
    // The rows climb, fall by just 6 and then fall to zero, so the counter has to land exactly on
    // its target in both directions and keep eight digits throughout.
    const Case cases[] = {{7, "00000007"}, {123456, "00123456"}, {123450, "00123450"}, {0, "00000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        record().totalCoins = c.coins;
        classic->UpdateCoinDisplay(false, false);
        Wait(1);
        EXPECT_EQ(classic->textCoins->text, c.shown);
    }
    // A change with sound shakes the coin and puts it back where it rests.
    const eng::Vec3 rest = classic->goCoin->transform().localPosition;
    record().totalCoins = 500;
    const int treasure = Sounds(GameCore::SOUND_TREASURE);
    classic->UpdateCoinDisplay(true, true);
    EXPECT_EQ(Sounds(GameCore::SOUND_TREASURE), treasure + 1);
    // Half a second in, the coin is still shaking and away from its place.
    Wait(0.5f);
    EXPECT_NE(classic->goCoin->transform().localPosition, rest);
    Wait(4);
    // An exact comparison: the coin is put back on its resting position, with no small offset left
    // to add up over later shakes.
    EXPECT_EQ(classic->goCoin->transform().localPosition, rest);
}

TEST_F(Classic, PauseSlidersSaveTheVolumesAndContinueGoesBackToTheStep) {
    ReachScenes(1);
    Tap("buttonClassicPause");
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_PAUSED);
    Wait(0.6f);
    Tap(classic->goPausePanel->sliderBG);  // its middle
    // A tap on the slider's centre means half volume. This one is read from the saved record, the
    // effects volume below from the running core.
    EXPECT_NEAR(Stored().volumeBG, 0.5f, 0.01f);
    Tap(classic->goPausePanel->sliderFX);
    EXPECT_NEAR(core().volumeFX, 0.5f, 0.01f);
    // The back key does nothing here: the pause panel has its own way out.
    game.PressBack();
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_PAUSED);
    Tap("buttonClassicPauseContinue");
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Wait(0.6f);
    EXPECT_FALSE(Shown(classic->goPausePanel));
}

TEST_F(Classic, TheStoreAndTheGalleryOpenOverTheScreenAndGoBackToItsStep) {
    ReachScenes(1);
    Tap("buttonClassicShop");
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_SHOP);
    // Changes the balance behind the screen's back; closing the store has to bring the counter up
    // to date without another call.
    record().totalCoins = 40000;  // the store's video paid while it was up
    core().ClickCloseShop();
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Wait(1);
    EXPECT_EQ(classic->textCoins->text, "00040000");

    // Too few coins for a locked scene: the store instead of the detail.
    record().totalCoins = 0;
    // Scene index 5 is locked and even its half price is beyond a balance of zero, so the detail
    // opens on the panel that leads to the store.
    OpenDetail(5);
    ASSERT_TRUE(Shown(detail->panelNoCoins));
    Tap("buttonNeedCoins");
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_SHOP);
    core().ClickCloseShop();
    // Closing the store returns to the scene step, not to the detail it was opened from, which has
    // faded out by the check below.
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Wait(1.2f);
    EXPECT_FALSE(Shown(detail));

    // From under an open detail (its dimmer covers the button, but not the call).
    OpenDetail(0);
    classic->ClickGallery();
    EXPECT_EQ(core().gameState, S::GAME_STATE_GALLERY);
    // The grid's sprites are not part of the canvas and vanish at once; the canvas and the detail
    // need the fade.
    EXPECT_FALSE(Shown(classic->goClassicModeLevelHolder));
    Wait(0.6f);
    EXPECT_FALSE(Shown(detail)) << "the panels over the screen go";
    EXPECT_TRUE(Shown(core().goGalleryCanvas));
    EXPECT_FALSE(Shown(core().goClassicCanvas));
    core().CloseGallery(false);
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Wait(0.6f);
    // The grid and the decor were hidden for the gallery and have to be brought back when it
    // closes.
    EXPECT_TRUE(Shown(classic->goClassicModeLevelHolder));
    EXPECT_TRUE(Shown(classic->goWorldDecor));
}

TEST_F(Classic, SwitchWorldOpensTheChooserOverTheScreenAndAWorldStartsAtTheFirstStep) {
    ReachScenes(1);
    Tap("buttonSwitchWorld");
    EXPECT_EQ(core().gameState, S::GAME_STATE_WORLD_CHOOSER);
    // The chooser keeps the step it was opened from here, and closing it without a choice goes
    // back to that state.
    EXPECT_EQ(core().previousGameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    core().CloseWorldChooser();
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);

    // Another world (as the chooser makes it current): its scenes, from the first step.
    core().previousGameState = S::GAME_STATE_CLASSIC_MODE_STEP_3;
    // Worlds are counted from zero and hold 20 scenes each, so world index 1 puts scenes 20 to 39
    // into the same 20 cells.
    core().UpdateCurrentMap(1);
    EXPECT_EQ(classic->currentStep, 0);
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_1);
    EXPECT_EQ(Cell(0)->levelModel.levelIndex, 20);
    EXPECT_EQ(Cell(19)->levelModel.levelIndex, 39);
}

TEST_F(Classic, MessagesShowTheMascotAndCloseWithoutChangingTheState) {
    ReachScenes(1);
    classic->ShowMessage("You have finished the first world!");
    Wait(0.6f);
    EXPECT_EQ(classic->goMessagePanel->messageText->text, "You have finished the first world!");
    EXPECT_EQ(core().characterAnimating, classic->goMessagePanel->characterImage);
    const int taps = Sounds(GameCore::SOUND_TAP1);
    Tap("buttonClassicMessageContinue");
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 1);
    // A message lies over the step without a state of its own, so the state is the same before,
    // during and after it.
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Wait(0.6f);
    EXPECT_FALSE(Shown(classic->goMessagePanel));

    // Left for the title under a message, the screen comes back without it.
    classic->ShowMessage("Sick of those Ads yet?");
    Wait(0.6f);
    // Since the state is still the scene step, the back key leaves for the title with the message
    // still open.
    game.PressBack();
    Wait(0.6f);
    core().ClickClassicMode();
    core().ChooseWorld(0);
    Wait(0.6f);
    EXPECT_FALSE(Shown(classic->goMessagePanel));
}

TEST_F(Classic, DebugActionsChangeTheRecordAndTheGrid) {
    struct Case {
        int thing;
        std::function<void(const GamePersistence&)> check;
    };
    // The rows share one record and build on each other: action 0 leaves 10,000 coins, the first
    // action 2 adds 5,000 and two stars, and the second finds scene 1 solved in swap and moves on
    // to scene 2, which it unlocks.
    const Case cases[] = {
        {0, [](const GamePersistence& r) { EXPECT_EQ(r.totalCoins, 10000); }},
        {2,
         [](const GamePersistence& r) {
             // The first scene not solved in swap: its first two modes, unlocked, with coins and stars.
             EXPECT_TRUE(r.levels[0].masteries[0].completed);
             EXPECT_TRUE(r.levels[0].masteries[1].completed);
             EXPECT_FALSE(r.levels[0].masteries[2].completed);
             EXPECT_EQ(r.totalCoins, 15000);
             EXPECT_EQ(r.totalStars, 2);
         }},
        {2,
         [](const GamePersistence& r) {
             EXPECT_FALSE(r.levels[1].locked);
             EXPECT_TRUE(r.levels[1].masteries[1].completed);
         }},
        {8, [](const GamePersistence& r) { EXPECT_EQ(r.levelsCompleted, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thing);
        classic->DebugThing(c.thing);
        // Checked against the saved record, so each action has to store its change and not just
        // show it.
        c.check(Stored());
    }
    // The grid was not refreshed by the test, so the actions themselves must have updated the
    // cells. The grid is not on screen at this step, hence the lock's own flag.
    EXPECT_FALSE(Cell(1)->lockImage->activeSelf());
    EXPECT_FALSE(Cell(0)->levelImage->DrawsGrey());

    eng::LogCapture log;
    classic->DebugThing(6);
    EXPECT_EQ(log.Count("PurgeBundleCache: the pack cache is empty"), 1);
    // An unknown number is logged and otherwise passed over.
    classic->DebugThing(99);
    EXPECT_EQ(log.Count("No debug action 99"), 1);
    // Switched on first, so that finding it off afterwards proves that action 4 closed it.
    classic->goDebugPanel->SetActive(true);
    classic->DebugThing(4);
    EXPECT_FALSE(classic->goDebugPanel->activeSelf());
}

}  // namespace
