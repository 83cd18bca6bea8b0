// The game core in the real main scene, headless on the stepped clock.

#include <gtest/gtest.h>

#include "classic/ClassicModeModel.h"
#include "content/BaseGameConfig.h"
#include "core/GameCore.h"
#include "core/TitleModel.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "save/GamePersistence.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

namespace {

// Launches the whole game for each test and brings it to the main scene, so a test may change the
// core or the record freely. The launch works on a temporary folder of its own, while the game
// data comes from the real data directory.
class GameCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on to
        // use a core whose scene was not reached.
        ASSERT_TRUE(game.ReachMainScene());
        game.engine->Step(1.0f / 60);  // start-up
    }
    GameCore& core() { return game.core(); }

    TempDir dir;  // removed after the game (and its preferences writer) has gone
    GameLaunch game{dir.path, AMBERTILES_DATA_DIR};
};

TEST_F(GameCoreTest, StarCounts) {
    // Each completed mastery counts as one star here, whatever its mode. Level 3 gives two and
    // level 19 one, which makes 3 for map 0; level 20 is the first level of map 1.
    auto& levels = GamePersistence::current->levels;
    levels[3].masteries[0].completed = true;
    levels[3].masteries[2].completed = true;
    levels[19].masteries[1].completed = true;
    levels[20].masteries[0].completed = true;
    EXPECT_EQ(core().GetStarCountInMap(0), 3);
    EXPECT_EQ(core().GetStarCountInMap(1), 1);
    EXPECT_EQ(core().GetStarCountInMap(4), 0);

    // A stored level with more than three modes still holds three stars at most,
    // and one whose number is negative belongs to no world.
    levels[21].masteries.assign(5, Mastery{100, true});
    // This level has fewer masteries than there are modes, so counting must stop at the list's own
    // size. Map 1 then holds 1 star from level 20, 3 from the capped level 21 and 1 from here, 5
    // in all.
    levels[22].masteries.resize(1);
    levels[22].masteries[0].completed = true;
    // Integer division rounds toward zero, so -1 divided by a world's size would give world 0. The
    // count of 3 for map 0 below shows that the negative number is kept out.
    levels[40].levelIndex = -1;
    levels[40].masteries[0].completed = true;
    eng::LogCapture log;
    EXPECT_EQ(core().GetStarCountInMap(1), 5);
    EXPECT_EQ(core().GetStarCountInMap(0), 3);
    EXPECT_TRUE(log.Lines().empty()) << "counting logs nothing, whatever the record holds";
}

TEST_F(GameCoreTest, BackgroundCoversTheScreen) {
    struct Case {
        float w, h;
        eng::Vec3 scale;
    };
    // The background keeps a width-to-height ratio of 0.728 and must leave no edge bare. At 10.8
    // by 19.2 the height decides and the width becomes about 13.98; at 19.2 by 19.2 the width
    // decides and the height becomes about 26.37.
    const Case cases[] = {
        {10.8f, 19.2f, {0.728f * 19.2f, 19.2f, 1}},                        // narrower than 0.728: height fits
        {19.2f, 19.2f, {19.2f, 19.2f / 0.728f, 1}},                         // wider: enlarged to cover the width
        {0.728f * 10, 10, {0.728f * 10, 10, 1}},                            // exactly the background's aspect
    };
    for (const Case& c : cases) {
        // InitBackground works from this field each time it is called, so one running game can be
        // tried with several screen shapes.
        core().worldUnitsInCamera = {c.w, c.h};
        core().InitBackground();
        eng::Vec3 s = core().background->transform().localScale;
        EXPECT_NEAR(s.x, c.scale.x, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(s.y, c.scale.y, 1e-4) << c.w << "x" << c.h;
    }
}

TEST_F(GameCoreTest, BackKeyFollowsTheState) {
    eng::LogCapture log;
    core().gameState = GameSettings::GAME_STATE_PLAYING_TUTORIAL;  // not in the table
    game.PressBack();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_PLAYING_TUTORIAL);
    EXPECT_EQ(log.Count("Back Key detected: 16"), 1) << "a held key is seen once";

    core().gameState = GameSettings::GAME_STATE_MAIN_MENU;
    core().ClickClassicMode();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_WORLD_CHOOSER) << "classic mode opens the world chooser over it";
    EXPECT_TRUE(core().classicMode);
    // The state has already changed; the second that passes here gives the screens time to settle
    // before the next key press.
    game.engine->StepSeconds(1);
    game.PressBack();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1);
    game.PressBack();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_MAIN_MENU);
    // The canvases are checked only after a further second, because a canvas that fades out stays
    // active until its fade has ended.
    game.engine->StepSeconds(1);
    EXPECT_FALSE(core().goClassicCanvas->activeSelf());
    EXPECT_TRUE(core().goTitleCanvas->activeSelf());
}

TEST_F(GameCoreTest, WorldChooserOpensOverTheCurrentStateAndBackRestoresIt) {
    core().ClickClassicMode();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_WORLD_CHOOSER);
    // The state under the chooser is remembered here, and the back key returns to it. Classic mode
    // has already set its first step by the time the chooser opens.
    EXPECT_EQ(core().previousGameState, GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1);
    game.PressBack();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1);
}

TEST_F(GameCoreTest, MusicCrossFadesBetweenWorlds) {
    const auto& clips = core().gameConfig->bgClips;
    ASSERT_GE(clips.size(), 2u);
    eng::AudioSource& music = *core().bgMusic;
    EXPECT_EQ(music.clip, clips[0]);
    core().UpdateCurrentMap(0);  // already current: nothing
    game.engine->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(music.volume, core().volumeBG);

    // The change takes about a second down and a second up on a single source. At 0.5 s the old
    // clip is at half volume, at 1.05 s the new clip has just begun to rise, and at 2.15 s it is
    // back at full volume.
    core().UpdateCurrentMap(1);
    game.engine->StepSeconds(0.5f);
    EXPECT_NEAR(music.volume, core().volumeBG / 2, 0.03f);
    EXPECT_EQ(music.clip, clips[0]);
    game.engine->StepSeconds(0.55f);
    EXPECT_EQ(music.clip, clips[1]) << "switched when the old clip reached silence";
    EXPECT_LT(music.volume, 0.1f);
    game.engine->StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(music.volume, core().volumeBG);
}

TEST_F(GameCoreTest, MascotFramesThenAPause) {
    BaseGameConfig& config = *core().gameConfig;
    ASSERT_GE(config.characterSprites.size(), 2u);
    // The timings are set before the character is handed over, so the first cycle already runs
    // with them.
    config.animationFrameSpeed = 0.1f;
    config.animationDelay = 2;
    eng::GameObject* holder = game.engine->scene().CreateObject("MascotImage");
    auto* image = holder->AddComponent<eng::Image>();
    core().SetAnimatingCharacter(image);
    EXPECT_EQ(image->sprite, config.characterSprites[0]);
    // Run until the animation wraps to frame 0, then time the next cycle.
    ASSERT_TRUE(game.engine->StepUntil([&] { return image->sprite == config.characterSprites.back(); }, 0.01f, 2000));
    // The image starts on frame 0, so waiting for that frame at once would succeed without a cycle
    // having run. Waiting for the last frame first makes this the moment of the wrap.
    ASSERT_TRUE(game.engine->StepUntil([&] { return image->sprite == config.characterSprites[0]; }, 0.01f, 2000));
    float wrapped = game.engine->time().time;
    ASSERT_TRUE(game.engine->StepUntil([&] { return image->sprite == config.characterSprites[1]; }, 0.01f, 2000));
    // The delay of 2 s is spent on frame 0, and the later frame follows after 0.1 s. The tolerance
    // of 0.02 is two steps of the 0.01 s clock.
    EXPECT_NEAR(game.engine->time().time - wrapped, 2.0f, 0.02f);
    float first = game.engine->time().time;
    ASSERT_TRUE(game.engine->StepUntil([&] { return image->sprite == config.characterSprites[2]; }, 0.01f, 2000));
    EXPECT_NEAR(game.engine->time().time - first, 0.1f, 0.02f);
}

TEST_F(GameCoreTest, VolumesAreSavedAtOnceAndAppliedToEverySource) {
    core().SetFXVolume(0.25f);
    core().SetBGVolume(0.4f);
    for (eng::AudioSource* fx : core().soundEffects) EXPECT_FLOAT_EQ(fx->volume, 0.25f);
    EXPECT_FLOAT_EQ(core().bgMusic->volume, 0.4f);
    EXPECT_FLOAT_EQ(GamePersistence::current->volumeFX, 0.25f);
    // No frame is stepped between setting the volumes and reading the store, which is what proves
    // the save does not wait for a later frame.
    auto stored = game.engine->prefs().GetString("GameSave");
    ASSERT_TRUE(stored);
    // The text search relies on the two volumes being written next to each other in this order; a
    // field put between them in the record would fail it.
    EXPECT_NE(stored->find("\"volumeBG\":0.4,\"volumeFX\":0.25"), std::string::npos);
}

TEST_F(GameCoreTest, EverySoundSlotHasItsClipAndABadIndexIsReported) {
    ASSERT_EQ(core().soundEffects.size(), 25u);
    for (eng::AudioSource* fx : core().soundEffects) EXPECT_NE(fx->clip, nullptr) << fx->gameObject().name;
    EXPECT_EQ(core().soundEffects[GameCore::SOUND_TAP1]->gameObject().name, "SOUND_TAP1");
    eng::LogCapture log;
    // With 25 slots the valid indices run from 0 to 24, so this is the first one past the end. It
    // must be logged and not read from the list.
    core().PlaySound(25);
    EXPECT_TRUE(log.Contains("LogError: warning : No sound effect 25"));
}

TEST_F(GameCoreTest, AdvertisingIdArrivesAfterCreation) {
    EXPECT_EQ(core().advertisingID.value_or("none"), "00000000-0000-4000-8000-000000000000");
}

TEST(GameCoreStartup, MissingFirstWorldPacksStopStartUp) {
    TempDir dir, empty;
    // The capture starts before the launch so that it also holds messages logged while the game
    // comes up. Both folders are declared ahead of the game and so outlive it.
    eng::LogCapture log;
    GameLaunch game(dir.path, empty.path);
    ASSERT_TRUE(game.ReachMainScene());
    game.engine->StepSeconds(3);
    EXPECT_TRUE(log.Contains("LogError: error : Unable to load initial icons"));
    // This alone would also hold for a title that had finished its fades, so the inactive play
    // button is checked as well.
    EXPECT_FALSE(game.core().modelTitle->buttonsFading());
    EXPECT_FALSE(game.Find("goButtonPlay")->activeSelf()) << "the title never came up";
}

}  // namespace
