// First and second launch of the whole game, headless on the stepped clock.

#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "play/PuzzleLogic.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "content/BaseGameConfig.h"
#include "headless/Headless.h"
#include "testkit/GameLaunch.h"

namespace {

GamePersistence StoredRecord(const std::filesystem::path& dataDir) {
    eng::FilePreferences prefs(dataDir, "Glimmerdell");
    GamePersistence record;
    auto text = prefs.GetString("GameSave");
    EXPECT_TRUE(text);
    if (text) {
        EXPECT_TRUE(SaveLoad::FromText(*text, record));
    }
    return record;
}

TEST(Launch, FirstLaunchGoesStraightIntoLevelZeroAndTheSecondOpensTheMap) {
    std::filesystem::path dataDir = eng::MakeTempDataDir();
    int initEvents = 0;
    {
        GameLaunch game(dataDir, AMBERTILES_DATA_DIR);
        ASSERT_TRUE(game.ReachMainScene());
        GameCore& core = game.core();
        ASSERT_TRUE(game.engine->StepUntil([&] { return game.TitleInteractive(); }, 1.0f / 60, 600));
        EXPECT_EQ(core.gameState, GameSettings::GAME_STATE_MAIN_MENU);
        EXPECT_EQ(core.currentMap, 0);
        EXPECT_TRUE(core.cameraMenu->isActiveAndEnabled());
        EXPECT_FALSE(core.cameraEngine->isActiveAndEnabled());

        game.engine->prefs().FlushSync();  // saves reach the disk on the writer thread
        GamePersistence stored = StoredRecord(dataDir);
        EXPECT_TRUE(stored.firstSession);
        EXPECT_FALSE(stored.firstPlayClicked);
        EXPECT_EQ(stored.levels.size(), 100u);
        EXPECT_EQ(stored.boosterHints, 5);
        ASSERT_EQ(stored.logVars.size(), 50u);
        EXPECT_TRUE(stored.logVars[GameSettings::FIRSTPLAYFUNNEL_INIT_COMPLETE]);

        game.Tap("goButtonPlay");
        PuzzleLogic& puzzle = dynamic_cast<PuzzleLogic&>(*core.modelPuzzle);
        EXPECT_EQ(puzzle.currentScene, 0);
        EXPECT_EQ(puzzle.currentMastery, ModeType::Swap);
        EXPECT_EQ(puzzle.currentSize, GameSize::Small);
        EXPECT_FALSE(puzzle.classicMode);
        EXPECT_EQ(core.gameState, GameSettings::GAME_STATE_PLAYING_TUTORIAL) << "the first level opens on its walkthrough";
        EXPECT_TRUE(core.cameraEngine->isActiveAndEnabled());
        EXPECT_FALSE(core.cameraMenu->isActiveAndEnabled());
        EXPECT_TRUE(core.goGameHolder->activeSelf());
        EXPECT_EQ(game.EventCount("FirstPlayFunnel:ClickPlay"), 1);
        game.engine->StepSeconds(1);
        EXPECT_FALSE(game.Find("goTitleCanvas")->activeSelf()) << "the title faded out";

        // Volumes the player chose survive the restart.
        core.SetBGVolume(0.3f);
        core.SetFXVolume(0.2f);
        initEvents += game.EventCount("FirstPlayFunnel:Init");
    }
    EXPECT_TRUE(StoredRecord(dataDir).firstPlayClicked);
    {
        GameLaunch game(dataDir, AMBERTILES_DATA_DIR);
        eng::LogCapture log;
        ASSERT_TRUE(game.ReachMainScene());
        GameCore& core = game.core();
        game.engine->Step(1.0f / 60);  // the core's start-up runs before the title's first frame
        EXPECT_FLOAT_EQ(core.volumeBG, 0.3f);
        EXPECT_FLOAT_EQ(core.bgMusic->volume, 0.3f);
        for (eng::AudioSource* fx : core.soundEffects) EXPECT_FLOAT_EQ(fx->volume, 0.2f);
        EXPECT_FALSE(GamePersistence::current->firstSession);
        EXPECT_FALSE(log.Contains("Game was Fixed"));
        ASSERT_TRUE(game.engine->StepUntil([&] { return game.TitleInteractive(); }, 1.0f / 60, 600));

        game.Tap("goButtonPlay");
        EXPECT_EQ(core.gameState, GameSettings::GAME_STATE_WORLD_CHOOSER) << "the world chooser comes up over the map";
        EXPECT_EQ(core.previousGameState, GameSettings::GAME_STATE_LEVEL_SELECT);
        EXPECT_EQ(game.EventCount("FirstPlayFunnel:ClickPlay"), 0);
        EXPECT_FALSE(core.goGameHolder->activeSelf());
        EXPECT_FALSE(game.Find("goMapHolder")->activeSelf()) << "the map waits half a second";
        game.engine->StepSeconds(0.5f);
        EXPECT_TRUE(game.Find("goMapHolder")->activeSelf());
        EXPECT_TRUE(game.Find("goMapCanvas")->activeSelf());
        EXPECT_NE(game.Find("levelMap")->GetComponent<eng::SpriteRenderer>()->sprite, nullptr);
        initEvents += game.EventCount("FirstPlayFunnel:Init");
        // The first world's tab, the world on show, closes the chooser onto the map, where today's
        // daily chest waits (none was ever opened); the back key puts it away for the next run.
        game.Tap("worldTab1");
        EXPECT_EQ(core.gameState, GameSettings::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
        game.engine->StepSeconds(0.6f);
        game.PressBack();
        EXPECT_EQ(core.gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
        game.engine->StepSeconds(0.6f);

        // Escape on the map is the back key: back to the title.
        game.engine->input().KeyDown(eng::KeyCode::Escape);
        game.engine->Step(1.0f / 60);
        game.engine->input().KeyUp(eng::KeyCode::Escape);
        EXPECT_EQ(core.gameState, GameSettings::GAME_STATE_MAIN_MENU);
        EXPECT_EQ(log.Count("Back Key detected: 2"), 1);
        game.engine->StepSeconds(1);
        EXPECT_TRUE(game.Find("goTitleCanvas")->activeSelf());
        EXPECT_FALSE(game.Find("goMapHolder")->activeSelf());
    }
    EXPECT_EQ(initEvents, 1) << "FirstPlayFunnel:Init is sent once across both launches";
    std::filesystem::remove_all(dataDir);
}

// The title's own buttons and messages: the social button opens the
// edition's page, and a data folder that takes no files (here one in /proc,
// which no one may write) brings up the message that progress cannot be
// kept, while the game plays on into its first level.
TEST(Launch, TheTitleSaysWhenProgressCannotBeKeptAndItsSocialButtonOpensThePage) {
    struct Case {
        const char* what;
        std::filesystem::path dataDir;
        bool warned;
    };
    const Case cases[] = {
        {"a folder that takes files", eng::MakeTempDataDir(), false},
        {"a folder that takes none", "/proc/self", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameLaunch game(c.dataDir, AMBERTILES_DATA_DIR);
        ASSERT_TRUE(game.ReachMainScene());
        ASSERT_TRUE(game.engine->StepUntil([&] { return game.TitleInteractive(); }, 1.0f / 60, 600));
        EXPECT_EQ(game.engine->dataWritable(), !c.warned);
        EXPECT_EQ(game.Find("goSaveWarning")->activeInHierarchy(), c.warned);

        auto& device = dynamic_cast<eng::HeadlessDevice&>(game.engine->device());
        game.Tap("goButtonFacebookLogin");
        EXPECT_EQ(device.openedUrls, std::vector<std::string>{game.core().gameConfig->SOCIAL_PAGE_URL});

        // Playable either way: Play opens the first level.
        game.Tap("goButtonPlay");
        game.engine->StepSeconds(1);
        EXPECT_EQ(game.core().gameState, GameSettings::GAME_STATE_PLAYING_TUTORIAL);
    }
}

}  // namespace
