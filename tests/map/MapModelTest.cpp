// The adventure map: the positions text, the map's size and scroll limits,
// the level holders shown from the saved record and the level to play next,
// the coin and star counters, taps on holders, the debug panel, and saved
// records that do not fit the world. The map tests run the whole game
// headless on the stepped clock and go to the map as a returning player does.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/BaseGameConfig.h"
#include "core/GameCore.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Script.h"
#include "map/GameLevelDetail.h"
#include "map/GameMapLevelHolder.h"
#include "map/GameMapModel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/MapLaunch.h"
#include "testkit/WorldTaps.h"
#include "testkit/TempDir.h"

namespace {

namespace fs = std::filesystem;
// Seconds per step of the stepped clock, so Frames(60) is one second of game time.
constexpr float kFrame = 1.0f / 60;

// --- the positions text -------------------------------------------------------

TEST(MapPositions, LinesAreReadByTheLengthOfTheirKey) {
    // firstHolder is compared in every case. Where no holder line is accepted it is {}, which
    // demands that rejected lines leave entry 0 at its default.
    struct Case {
        const char* name;
        std::string text;
        int holders, locks, chests, problems;
        eng::Vec3 firstHolder;
    };
    // Each text has one line more than the map has room for: 21 holders against 20, and 5 gates
    // against 4. The surplus line must be reported as one problem and must not raise the count.
    std::string twentyOne, fiveGates;
    for (int i = 1; i <= 21; ++i) twentyOne += "level" + std::to_string(i) + ": (" + std::to_string(i) + ", 0, 0)\n";
    for (int i = 1; i <= 5; ++i) fiveGates += "gatePosition: (0, " + std::to_string(i) + ", 0)\n";
    // KeyLengthsDecide marks the borders between the kinds: a key of 9 characters is still a
    // holder, 10 and 12 are gates and 13 is a chest. The words themselves do not matter; "level01"
    // has 7 characters, "gatePosition" 12 and "chestPosition" 13. In Garbage each of the seven
    // lines fails for its own reason, among them too few numbers, too many, nan, an empty field
    // and a value too large for a float, and each adds one problem.
    const Case cases[] = {
        {"WellFormed", "level01: (1.5, -2, -1)\nlevel02: (0, 0, 0)\ngatePosition: (1, 2, 3)\nchestPosition: (4, 5, 6)\n",
         2, 1, 1, 0, {1.5f, -2, -1}},
        {"KeyLengthsDecide", "123456789: (1, 1, 1)\n1234567890: (2, 2, 2)\n123456789012: (3, 3, 3)\n1234567890123: (4, 4, 4)\n",
         1, 2, 1, 0, {1, 1, 1}},
        {"BlankLinesAndCarriageReturns", "\n   \r\n\tlevel01: (1, 2, 3)\r\n\n", 1, 0, 0, 0, {1, 2, 3}},
        {"DoubledBrackets", "level01: ((1, 2, 3))", 1, 0, 0, 0, {1, 2, 3}},
        {"NoBracketsAndSpaces", "  level01 :1,2,3  ", 1, 0, 0, 0, {1, 2, 3}},
        {"MoreHoldersThanTheMapHas", twentyOne, 20, 0, 0, 1, {1, 0, 0}},
        {"MoreGatesThanTheMapHas", fiveGates, 0, 4, 0, 1, {}},
        {"Garbage",
         "hello\nlevel01: (a, b, c)\nlevel01: (1, 2)\nlevel01: (1, 2, 3, 4)\nlevel01: (nan, 1, 2)\nlevel01: (1,, 2)\n"
         "level01: (1e400, 0, 0)\n",
         0, 0, 0, 7, {}},
        {"GarbageAmongGoodLines", "level01: (1, 2, 3)\n:::\nlevel02: (4, 5, 6)", 2, 0, 0, 1, {1, 2, 3}},
        {"Empty", "", 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bad line is skipped and reading goes on, so GarbageAmongGoodLines still finds the
        // holders on both sides of ":::".
        MapItemLocations got = ParseMapItemLocations(c.text);
        EXPECT_EQ(got.levelHolderCount, c.holders);
        EXPECT_EQ(got.mapLockCount, c.locks);
        EXPECT_EQ(got.superChestCount, c.chests);
        EXPECT_EQ(static_cast<int>(got.problems.size()), c.problems);
        EXPECT_EQ(got.levelHolders[0], c.firstHolder);
    }
    // Uses KeyLengthsDecide by its place in the table, so a case inserted before it would break
    // this check. Its two gate lines are (2, 2, 2) and (3, 3, 3), and the second must land in
    // mapLocks[1].
    MapItemLocations kinds = ParseMapItemLocations(cases[1].text);
    EXPECT_EQ(kinds.mapLocks[1], (eng::Vec3{3, 3, 3})) << "the n-th line of a kind fills entry n";
    MapItemLocations garbage = ParseMapItemLocations("hello\n");
    ASSERT_EQ(garbage.problems.size(), 1u);
    EXPECT_NE(garbage.problems[0].find("line 1"), std::string::npos) << garbage.problems[0];
}

// Parses the real positions text from the data folder rather than a sample.
// HoldersShowTheSavedLevels below also relies on its fifth level line.
TEST(MapPositions, TheGeneratedTextPlacesEveryHolderTheGateAndTheChest) {
    std::ifstream in(fs::path(AMBERTILES_DATA_DIR) / "maps" / "map1_positions.txt");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    MapItemLocations got = ParseMapItemLocations(text.str());
    // The counts alone would not notice a surplus line: a 21st holder leaves levelHolderCount at
    // 20 and shows up only as a problem.
    EXPECT_TRUE(got.problems.empty());
    EXPECT_EQ(got.levelHolderCount, 20);
    EXPECT_EQ(got.mapLockCount, 1);
    EXPECT_EQ(got.superChestCount, 1);
}

// --- the whole game on the map ------------------------------------------------

// A returning player's game, on the map after the title's play button. `prepare`
// changes the record and the edition before the map is first shown.
// Its data folder comes first, so that it is removed after the game has gone.
struct OwnFolder {
    // This has to be a base class and not a member of MapGame: members are built after all bases,
    // but MapLaunch needs dir.path in its constructor. Bases are destroyed in reverse order, so
    // the folder goes last.
    TempDir dir;
};
struct MapGame : OwnFolder, MapLaunch {
    // Relies on OwnFolder standing before MapLaunch in the base list, which is what makes dir
    // ready here. Tests check ok before they touch the map.
    explicit MapGame(const Prepare& prepare = {}) : MapLaunch(dir.path, prepare) {}

    // The slot counts from 0 within the world shown and is not the index of the level in the
    // record. A slot out of range throws instead of reading past the holders.
    GameMapLevelHolder& Holder(int slot) { return *map->levelHolders.at(static_cast<size_t>(slot)); }
    // Runs n separate steps of dt each. The number of steps matters as well as their sum, because
    // the counters tick at most once per frame.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine().Step(dt);
    }
    // A finger that rests on a world object and lifts.
    void TapWorld(const eng::GameObject& go) { TapWorldObject(engine(), go, kFrame); }
    // A finger dragged down the screen by `pixels` (the map follows it down).
    void DragDown(float pixels) {
        // Screen y grows upwards, so a positive `pixels` lowers the finger: 1600 takes it from
        // 1800 to 200. A negative value drags up the screen and scrolls the map the other way.
        eng::Vec2 p{540, 1800};
        engine().input().MouseMove(p);
        engine().input().PointerDown(0, p);
        Frames(1);
        // The way is split into ten moves with a frame after each, so that the map sees a moving
        // finger and not one jump.
        for (int i = 1; i <= 10; ++i) {
            engine().input().PointerMove(0, {p.x, p.y - pixels * static_cast<float>(i) / 10});
            Frames(1);
        }
        // Lifts exactly where the tenth move ended, so the release adds no distance. The 60 frames
        // after it give the map a second to come to rest.
        engine().input().PointerUp(0, {p.x, p.y - pixels});
        Frames(60);
    }
    // Judges the object by a single point, so one that is partly visible counts only if that point
    // is inside the screen, edges included. An object without a screen point counts as off screen.
    bool OnScreen(const eng::GameObject& go) {
        auto at = eng::ScreenPointOf(engine(), go);
        eng::Vec2 screen = engine().renderer().ScreenSize();
        return at && at->x >= 0 && at->x <= screen.x && at->y >= 0 && at->y <= screen.y;
    }
    // A mark in the log of played sounds: take it before an action and hand it to SoundsSince
    // afterwards.
    size_t SoundsPlayed() { return engine().audio().played().size(); }
    // The clip names logged from the mark `from` onwards, in the order played, or an empty list if
    // nothing was played since. Comparing the whole list also catches sounds that should not have
    // been there.
    std::vector<std::string> SoundsSince(size_t from) {
        std::vector<std::string> out;
        const auto& played = engine().audio().played();
        for (size_t i = from; i < played.size(); ++i) out.push_back(played[i].clip);
        return out;
    }
    // Turns a GameCore sound index into the clip name that SoundsSince returns, so that the two
    // can be compared.
    std::string SoundName(int index) { return core->soundEffects.at(static_cast<size_t>(index))->clip->name; }
};

// Unlocks the level and sets all three modes, not just the first `modes` of them: Solve(level, 0)
// leaves an unlocked level without stars, and a second call with a smaller number takes stars
// away. The level must have three masteries.
void Solve(Level& level, int modes) {
    level.locked = false;
    for (int m = 0; m < 3; ++m) level.masteries[static_cast<size_t>(m)].completed = m < modes;
}

// The map scrolls between its bands: the header along the top always, the
// footer along the bottom while a bottom button shows. At its limits the
// picture's edges meet the bands' inner edges.
TEST(Map, FillsTheScreenWidthAndScrollsBetweenItsHeaderAndItsFooter) {
    for (bool footer : {false, true}) {
        SCOPED_TRACE(footer ? "with the gallery button's footer" : "no bottom buttons");
        // The flag is set in the record before the map is first shown, so each pass checks the
        // limits as they are first computed. The next test covers a footer that comes later.
        MapGame g([footer](GamePersistence& r, BaseGameConfig&) { r.buttonGalleryRevealed = footer; });
        ASSERT_TRUE(g.ok);
        GameMapModel& map = *g.map;
        const eng::Sprite& picture = *map.levelMap->sprite;
        // As wide as the screen: the picture's width in pixels on screen is the screen's.
        float shownWidth = picture.size().x * map.mapScale * g.core->worldToPixelAmount.x;
        EXPECT_NEAR(shownWidth, g.engine().renderer().ScreenSize().x, 0.5f);
        EXPECT_FLOAT_EQ(map.goMapHolder->transform().localScale.x, map.mapScale);
        EXPECT_EQ(map.goMapFooter->gameObject().activeSelf(), footer);

        // Both heights are in world units: h is the scaled picture, v what the camera sees. The
        // bands are measured in pixels and divided by the pixels per unit to match.
        const float h = picture.size().y * map.mapScale, v = g.core->worldUnitsInCamera.y;
        const float pixels = g.core->worldToPixelAmount.y;
        const float header = map.goMapHeader->ScreenRect().height / pixels;
        const float bottom = footer ? map.goMapFooter->ScreenRect().height / pixels : 0;
        // A header of no height would let the checks below pass without showing that the band is
        // taken into account.
        EXPECT_GT(header, 0.5f);
        // For example, with h = 30, v = 10 and both bands 1 unit high, mapMaxY is 10 + 1 = 11 and
        // the picture's bottom edge lies at 11 - 15 = -4, one unit above the screen's bottom at
        // -5. mapMinY is -10 - 1 = -11, which puts the top edge at -11 + 15 = 4, one unit below
        // the screen's top at 5.
        EXPECT_NEAR(map.mapMaxY, (h - v) / 2 + bottom, 1e-4f);
        EXPECT_NEAR(map.mapMinY, -(h - v) / 2 - header, 1e-4f);
        // Reads the position anew on each call, so the same lambda serves before and after the
        // drags. The picture's position is its centre, hence half the height to each side.
        auto pictureEdges = [&] {
            float y = map.levelMap->transform().position().y;
            return std::pair{y - h / 2, y + h / 2};
        };
        // It opens at its bottom edge, where the world's first levels are.
        EXPECT_NEAR(map.goMapHolder->transform().position().y, map.mapMaxY, 1e-4f);
        EXPECT_NEAR(pictureEdges().first, -v / 2 + bottom, 1e-3f);
        EXPECT_TRUE(g.OnScreen(g.Holder(0).gameObject()));
        EXPECT_FALSE(g.OnScreen(g.Holder(19).gameObject()));

        // Dragged as far as it goes, its top edge meets the header's lower edge and no further.
        for (int i = 0; i < 3; ++i) g.DragDown(1600);
        // The map must stop exactly at the limit, whatever distance the three drags add up to.
        EXPECT_NEAR(map.goMapHolder->transform().position().y, map.mapMinY, 1e-4f);
        EXPECT_NEAR(pictureEdges().second, v / 2 - header, 1e-3f);
        EXPECT_TRUE(g.OnScreen(g.Holder(19).gameObject()));
        EXPECT_FALSE(g.OnScreen(g.Holder(0).gameObject()));
        // Negative pixels drag back up the screen, and the repeated drags again leave it to the
        // limit to stop the map.
        for (int i = 0; i < 3; ++i) g.DragDown(-1600);
        EXPECT_NEAR(map.goMapHolder->transform().position().y, map.mapMaxY, 1e-4f);
    }
}

// The footer comes with the first bottom button (after a level): a map
// resting at its bottom edge then rests on the footer, one scrolled up stays.
TEST(Map, TheFooterComesWithTheBottomButtonsAndTheMapRestsOnIt) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    GameMapModel& map = *g.map;
    ASSERT_FALSE(map.goMapFooter->gameObject().activeSelf());
    // Kept from the map without a footer: the new limit is checked against it, and so is the
    // return to it when the button is hidden again.
    const float before = map.mapMaxY;
    g.record().buttonFacebookRevealed = true;
    // Setting the flag in the record changes nothing on screen by itself. This call shows the
    // button and its footer and moves the scroll limit.
    map.RevealFeatureButtons();
    EXPECT_TRUE(map.goMapFooter->gameObject().activeSelf());
    const float footer = map.goMapFooter->ScreenRect().height / g.core->worldToPixelAmount.y;
    EXPECT_NEAR(map.mapMaxY, before + footer, 1e-4f);
    // The map was resting on the old limit, so it has to move up by the footer's height as well.
    // If only the limit moved, the footer would cover the bottom of the picture.
    EXPECT_NEAR(map.goMapHolder->transform().position().y, map.mapMaxY, 1e-4f);

    g.record().buttonFacebookRevealed = false;
    // Puts the map at the opposite limit, so that a refresh that always returned it to the bottom
    // edge would be noticed.
    map.goMapHolder->transform().SetPosition({0, map.mapMinY, 0});
    map.RevealFeatureButtons();
    EXPECT_FALSE(map.goMapFooter->gameObject().activeSelf());
    EXPECT_NEAR(map.mapMaxY, before, 1e-4f);
    EXPECT_NEAR(map.goMapHolder->transform().position().y, map.mapMinY, 1e-4f) << "a map scrolled up stays";
}

TEST(Map, HoldersShowTheSavedLevels) {
    MapGame g([](GamePersistence& r, BaseGameConfig& config) {
        Solve(r.levels[0], 3);
        Solve(r.levels[1], 1);
        Solve(r.levels[2], 0);
        r.levels[3].masteries[2].completed = true;  // a rotate star on a locked level still shows
        config.levelHolderPositionOverrides[4] = {};  // no override: the positions text's place
        config.levelHolderPositionOverrides[5] = {1, 2, -1};
    });
    ASSERT_TRUE(g.ok);
    // A null shader means that the icon is not checked, since a locked level hides its image
    // panel.
    struct Expect {
        int slot;
        bool stars[3];
        bool locked;
        const char* shader;
    };
    // One star is enough for the coloured icon, as in slot 1, while slot 2 is unlocked without a
    // star and stays grey. Slot 3 shows that stars are drawn from the record even on a locked
    // level.
    const Expect expected[] = {{0, {true, true, true}, false, eng::kSpriteShader},
                               {1, {true, false, false}, false, eng::kSpriteShader},
                               {2, {false, false, false}, false, eng::kGreyScaleSpriteShader},
                               {3, {false, false, true}, true, nullptr},
                               {4, {false, false, false}, true, nullptr}};
    for (const Expect& e : expected) {
        SCOPED_TRACE("slot " + std::to_string(e.slot));
        GameMapLevelHolder& h = g.Holder(e.slot);
        EXPECT_EQ(h.gameObject().name, "LevelHolderSprite" + std::to_string(e.slot));
        EXPECT_EQ(h.LevelIndex(), e.slot);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(h.stars[static_cast<size_t>(k)]->activeSelf(), e.stars[k]) << "star " << k;
        EXPECT_EQ(h.lockImage->activeSelf(), e.locked);
        EXPECT_EQ(h.levelImagePanel->activeSelf(), !e.locked);
        if (e.shader) {
            ASSERT_TRUE(h.levelImage->sharedMaterial);
            EXPECT_EQ(h.levelImage->sharedMaterial->shader, e.shader);
            EXPECT_TRUE(h.levelImage->sprite) << "the level's icon";
        }
    }
    for (int slot = 0; slot < 20; ++slot) {
        GameMapLevelHolder& h = g.Holder(slot);
        ASSERT_TRUE(h.textLevelNumber);
        EXPECT_EQ(h.textLevelNumber->text, std::to_string(slot + 1));
        EXPECT_EQ(h.textLevelNumber->gameObject().activeInHierarchy(), true);
        // Slot 4 has its override set to the origin, which means "none", so it falls back to the
        // positions text. The others are expected at the edition's override.
        eng::Vec3 expectedAt = slot == 4 ? g.map->baseLevelHolderPositions[4]
                                         : g.core->gameConfig->levelHolderPositionOverrides[static_cast<size_t>(slot)];
        EXPECT_EQ(h.transform().localPosition, expectedAt) << "slot " << slot;
    }
    // The loop above compares with the configuration itself. These two literal places make sure
    // that the override written in the setup and the line read from the text really arrive.
    EXPECT_EQ(g.Holder(5).transform().localPosition, (eng::Vec3{1, 2, -1}));
    EXPECT_EQ(g.map->baseLevelHolderPositions[4], (eng::Vec3{-0.007f, -9.708f, -1})) << "level05 of the positions text";

    // The number follows its holder when the map scrolls.
    g.DragDown(700);
    GameMapLevelHolder& h = g.Holder(5);
    // numberOffset is in the holder's own space, so it goes through the holder's transform to the
    // world and from there through the camera to pixels. The label is laid out on the screen and
    // must end up within one pixel of that point.
    eng::Vec3 over = h.transform().TransformPoint({h.numberOffset.x, h.numberOffset.y, 0});
    eng::Vec3 screen = g.core->cameraMenu->WorldToScreenPoint(over);
    eng::Vec2 label = h.textLevelNumber->gameObject().GetComponent<eng::RectTransform>()->ScreenCenter();
    EXPECT_NEAR(label.x, screen.x, 1);
    EXPECT_NEAR(label.y, screen.y, 1);

    // A solved level turns to colour on the next refresh; the numbers hide with the map.
    Solve(g.record().levels[2], 1);
    // The holders do not watch the record; a change to a level shows only after this refresh.
    g.map->UpdateLevelHolders();
    EXPECT_EQ(g.Holder(2).levelImage->sharedMaterial->shader, eng::kSpriteShader);
    g.map->HideMap();
    EXPECT_FALSE(g.Holder(2).textLevelNumber->gameObject().activeInHierarchy());
    g.map->ShowMap();
    EXPECT_TRUE(g.Holder(2).textLevelNumber->gameObject().activeInHierarchy());
}

// highestAvailable is a slot of the world shown, from 0 to 20. It is the last unlocked slot, plus
// one if that level's first mode is completed; with nothing unlocked it is 0.
TEST(Map, TheLevelToPlayNextIsTheLastUnlockedOneOrTheOneAfterItWhenSolved) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    struct Case {
        const char* name;
        std::function<void(std::vector<Level>&)> record;
        int highest;
    };
    const Case cases[] = {
        {"AllLocked", [](auto& l) { l[0].locked = true; }, 0},
        {"FirstUnlockedNotSolved", [](auto&) {}, 0},
        {"FirstSolvedSecondLocked", [](auto& l) { Solve(l[0], 1); }, 1},
        {"FirstSolvedInFlipOnly",
         [](auto& l) {
             // Only the second mode is completed. The first one decides whether the level counts
             // as solved, so the player stays on slot 0.
             l[0].masteries[1].completed = true;
         },
         0},
        {"FiveUnlockedLastNotSolved",
         [](auto& l) {
             for (int i = 0; i < 4; ++i) Solve(l[static_cast<size_t>(i)], 3);
             l[4].locked = false;
         },
         4},
        {"GapInTheUnlocks",
         [](auto& l) {
             // Slots 1 to 9 stay locked. The last unlocked slot decides and not the first gap, so
             // a solved slot 10 gives 11.
             Solve(l[10], 1);
         },
         11},
        {"LastUnlockedNotSolved",
         [](auto& l) {
             for (int i = 0; i < 19; ++i) Solve(l[static_cast<size_t>(i)], 1);
             l[19].locked = false;
         },
         19},
        {"LastUnlockedSolved",
         [](auto& l) {
             // The result 20 is one past the last slot, so in this case the loop below expects no
             // holder to glow.
             for (int i = 0; i < 20; ++i) Solve(l[static_cast<size_t>(i)], 1);
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePersistence& r = g.record();
        // Fresh levels for each case, because otherwise the unlocks and stars of the previous case
        // would still count.
        r.levels = SaveLoad::NewRecord(g.core->gameConfig->TOTAL_ART_SETS)->levels;
        c.record(r.levels);
        g.map->UpdateLevelHolders();
        EXPECT_EQ(g.map->highestAvailable, c.highest);
        for (int slot = 0; slot < 20; ++slot) {
            eng::ParticleSystem& glow = *g.Holder(slot).currentParticles;
            // Both conditions are needed, since a system can be playing while it is hidden. The
            // mark belongs to a single slot, so each refresh also has to clear the previous case's
            // glow.
            bool marked = glow.isPlaying() && glow.visible();
            EXPECT_EQ(marked, slot == c.highest) << "slot " << slot;
        }
    }
}

TEST(Map, CountersStepTowardsTheirValuesAndLandOnThem) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    GameMapModel& map = *g.map;
    struct Case {
        const char* name;
        int from, to, step;
    };
    // The step is a tenth of the distance, rounded down but at least 1: 7 coins give 0 and so 1,
    // 12345 give 1234, and going from 500 to 37 is 463 and gives 46.
    const Case cases[] = {{"FewerThanTenCoins", 100, 107, 1},
                          {"ManyCoins", 0, 12345, 1234},
                          {"Spending", 500, 37, 46},
                          {"SpendingEverything", 55, 0, 5},
                          {"OneCoinDown", 8, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case sets the shown and the saved value directly, then calls the timer by hand. No
        // frame runs in between, so the ticks counted are the only ones.
        map.currentCoins = c.from;
        g.record().totalCoins = c.to;
        map.UpdateCoinDisplay(false, false);
        EXPECT_EQ(map.coinJumpAmount, c.step);
        int previous = c.from, ticks = 0;
        // The bound of 100 ticks ends the loop if the counter never arrives; the checks after it
        // then fail instead of the test hanging.
        while (map.currentCoins != c.to && ticks < 100) {
            map.UpdateCoinsTimer();
            ++ticks;
            int moved = std::abs(map.currentCoins - previous);
            EXPECT_LE(moved, c.step);
            if (c.to > c.from) {
                EXPECT_LE(map.currentCoins, c.to) << "never past the total";
            } else {
                EXPECT_GE(map.currentCoins, c.to) << "never below the new total";
            }
            // Only the last step may be shorter. From 0 to 12345, ten steps of 1234 reach 12340
            // and the eleventh adds the remaining 5.
            if (map.currentCoins != c.to) {
                EXPECT_EQ(moved, c.step) << "whole steps until the last";
            }
            previous = map.currentCoins;
        }
        EXPECT_EQ(map.currentCoins, c.to);
        // The distance divided by the step, rounded up: for 12345 and 1234 this is 13578 / 1234,
        // which gives 11 ticks.
        EXPECT_EQ(ticks, (std::abs(c.to - c.from) + c.step - 1) / c.step);
        EXPECT_EQ(map.textCoins->text, GameCore::ConvertIntToPaddedString(c.to, 10));
    }
    // The text left by the last case of the table, padded to ten digits.
    EXPECT_EQ(map.textCoins->text, "0000000007");

    // Equal values leave the text as it is.
    map.textCoins->text = "untouched";
    // The shown and target values agree here, so the tick must not write the text at all.
    map.UpdateCoinsTimer();
    EXPECT_EQ(map.textCoins->text, "untouched");

    // Stars move one at a time and show three digits.
    Solve(g.record().levels[0], 3);
    Solve(g.record().levels[1], 2);
    map.UpdateStarDisplay(false);
    // The target is the sum over the world's levels, 3 + 2. Unlike coins, stars have no larger
    // step, so five ticks are needed.
    EXPECT_EQ(map.targetStars, 5);
    map.UpdateStarsTimer();
    map.UpdateStarsTimer();
    EXPECT_EQ(map.currentStars, 2);
    EXPECT_EQ(map.textStars->text, "002");
    map.textStars->text = "untouched";
    // Three more ticks cover the rest of the way from 2 to 5. The extra tick after them must not
    // go past the target.
    for (int i = 0; i < 3; ++i) map.UpdateStarsTimer();
    EXPECT_EQ(map.textStars->text, "005");
    map.UpdateStarsTimer();
    EXPECT_EQ(map.textStars->text, "005");
}

TEST(Map, CountersTickAtMostOncePerFrameAndPerHundredthOfASecond) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    GameMapModel& map = *g.map;
    ASSERT_EQ(map.currentCoins, 0) << "a fresh record's counter has arrived";
    // Five coins are few enough for a step of 1, so from here on currentCoins is simply the number
    // of ticks.
    g.record().totalCoins = 5;
    map.UpdateCoinDisplay(false, false);
    // Clears the time left over from earlier frames, which could otherwise bring the first tick
    // too early.
    map.timeSinceCurrencyUpdate = 0;
    g.Frames(2, 0.004f);
    EXPECT_EQ(map.currentCoins, 0) << "8 ms: no tick yet";
    // The third frame brings the time to 12 ms, past the hundredth of a second, and gives the
    // first tick.
    g.Frames(1, 0.004f);
    EXPECT_EQ(map.currentCoins, 1);
    g.Frames(3, 0.004f);
    EXPECT_EQ(map.currentCoins, 2);
    // A frame of 0.1 s holds ten hundredths but still gives one tick, so time missed in a long
    // frame is not made up.
    g.Frames(2, 0.1f);
    EXPECT_EQ(map.currentCoins, 4) << "long frames: one tick each";
}

TEST(Map, ChangesShakeAndSoundOnlyWhenAskedTo) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    GameMapModel& map = *g.map;
    eng::Transform& coin = map.goCoin->transform();
    const eng::Vec3 rest = coin.localPosition;

    // Quiet: the counter moves, nothing shakes, nothing sounds.
    size_t before = g.SoundsPlayed();
    g.record().totalCoins = 500;
    // The first argument is false, and then the second has no effect on its own: neither the shake
    // nor the burst may start.
    map.UpdateCoinDisplay(false, true);
    g.Frames(5);
    EXPECT_EQ(coin.localPosition, rest);
    EXPECT_TRUE(coin.localRotation == eng::Quat::Identity());
    EXPECT_FALSE(map.particlesCoins->isPlaying());
    EXPECT_TRUE(g.SoundsSince(before).empty());
    EXPECT_GT(map.currentCoins, 0);

    // Earned coins: the treasure sound, a burst, the icon shakes and is put back after 4 s.
    before = g.SoundsPlayed();
    g.record().totalCoins = 900;
    map.UpdateCoinDisplay(true, true);
    EXPECT_EQ(g.SoundsSince(before), std::vector<std::string>{g.SoundName(GameCore::SOUND_TREASURE)});
    EXPECT_TRUE(map.particlesCoins->isPlaying());
    bool moved = false;
    // Looks at thirty frames and remembers any movement, because a shaking icon can pass through
    // its rest position in a single frame.
    for (int i = 0; i < 30; ++i) {
        g.Frames(1);
        moved = moved || !(coin.localPosition == rest) || !(coin.localRotation == eng::Quat::Identity());
    }
    EXPECT_TRUE(moved) << "the coin icon shakes";
    // Long enough for the delayed ResetCoin to put the icon back exactly, position and rotation,
    // so that repeated shakes do not shift it.
    g.engine().StepSeconds(4);
    EXPECT_EQ(coin.localPosition, rest);
    EXPECT_TRUE(coin.localRotation == eng::Quat::Identity());

    // Spent coins sound differently; a change with no difference does not shake.
    before = g.SoundsPlayed();
    g.record().totalCoins = 100;
    map.UpdateCoinDisplay(true, false);
    EXPECT_EQ(g.SoundsSince(before), std::vector<std::string>{g.SoundName(GameCore::SOUND_SPEND)});
    // Five seconds let the counter reach 100 and any pending reset run, so that the check below
    // sees only what the next call starts.
    g.engine().StepSeconds(5);
    EXPECT_EQ(map.currentCoins, 100);
    // Sound and shake are both asked for, but there is no difference to show. A pending ResetCoin
    // would mean that a shake had started.
    map.UpdateCoinDisplay(true, true);
    EXPECT_FALSE(map.IsInvoking("ResetCoin")) << "shown and saved agree: no shake";

    // Stars: a woosh and a shake of the star icon, and quiet without sound.
    eng::Transform& star = map.goStar->transform();
    const eng::Vec3 starRest = star.localPosition;
    Solve(g.record().levels[0], 1);
    before = g.SoundsPlayed();
    map.UpdateStarDisplay(true);
    EXPECT_EQ(g.SoundsSince(before), std::vector<std::string>{g.SoundName(GameCore::SOUND_WOOSH)});
    EXPECT_TRUE(map.IsInvoking("ResetStar"));
    // Waits until the pending ResetStar has run. It must be gone before the quiet change below,
    // whose check is that none is pending.
    g.engine().StepSeconds(4.5f);
    EXPECT_EQ(star.localPosition, starRest);
    Solve(g.record().levels[0], 2);
    before = g.SoundsPlayed();
    map.UpdateStarDisplay(false);
    EXPECT_TRUE(g.SoundsSince(before).empty());
    EXPECT_FALSE(map.IsInvoking("ResetStar"));
}

TEST(Map, AnotherWorldShowsItsOwnPictureLevelsAndStars) {
    MapGame g([](GamePersistence& r, BaseGameConfig&) {
        Solve(r.levels[0], 3);
        Solve(r.levels[20], 2);
    });
    ASSERT_TRUE(g.ok);
    // Gives the star counter time to reach 3, so that changing the world has to bring it down
    // again.
    g.engine().StepSeconds(1);
    ASSERT_EQ(g.map->currentStars, 3);
    size_t before = g.SoundsPlayed();
    // From here the twenty holders stand for levels 20 to 39 of the record: the world number times
    // 20, plus the slot.
    g.core->UpdateCurrentMap(1);
    const BaseGameConfig& config = *g.core->gameConfig;
    EXPECT_EQ(g.map->levelMap->sprite, config.mapSprites[1]);
    EXPECT_EQ(g.map->worldTitle->sprite, config.worldTitles[1]);
    EXPECT_EQ(g.map->targetStars, 2) << "the stars of the world shown only";
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_EQ(g.Holder(slot).LevelIndex(), 20 + slot);
        EXPECT_EQ(g.Holder(slot).textLevelNumber->text, std::to_string(21 + slot));
        EXPECT_EQ(g.Holder(slot).transform().localPosition, g.map->LevelHolderPosition(1, slot));
    }
    // Counted within the world: level 20 is slot 0 and solved, so slot 1 is next, not 21.
    EXPECT_EQ(g.map->highestAvailable, 1);
    // Scale and limits are worked out again for the new picture, and the map opens at its bottom
    // edge as on the first visit.
    EXPECT_FLOAT_EQ(g.map->goMapHolder->transform().localScale.x, g.map->mapScale);
    EXPECT_NEAR(g.map->goMapHolder->transform().position().y, g.map->mapMaxY, 1e-4f);
    g.engine().StepSeconds(1);
    EXPECT_EQ(g.map->textStars->text, "002");
    // The counter went from 3 to 2 because another world is shown, not because stars were won, so
    // the star sound must stay away.
    for (const std::string& sound : g.SoundsSince(before)) EXPECT_NE(sound, g.SoundName(GameCore::SOUND_WOOSH));
}

TEST(Map, ATapOnAHolderOpensItsLevelDetail) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    GameLevelDetail& detail = *g.map->goDetailPanel;

    // While a panel has the map's input, a tap on a holder does nothing.
    g.map->gameActive = false;
    // No level has this index, so any write to it by the ignored tap would show.
    detail.levelIndex = -5;
    g.TapWorld(g.Holder(1).gameObject());
    EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(detail.levelIndex, -5);
    EXPECT_FALSE(detail.gameObject().activeSelf());

    g.map->gameActive = true;
    size_t before = g.SoundsPlayed();
    g.TapWorld(g.Holder(1).gameObject());
    EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL);
    // Opening the panel takes the input away from the map, which is the state that the first half
    // of this test set by hand.
    EXPECT_FALSE(g.map->gameActive);
    EXPECT_EQ(detail.levelIndex, 1);
    EXPECT_TRUE(detail.gameObject().activeSelf());
    EXPECT_EQ(g.SoundsSince(before), std::vector<std::string>{g.SoundName(GameCore::SOUND_TAP1)});
}

// A level scrolled under the header takes no tap: the header does.
TEST(Map, ALevelUnderTheHeaderTakesNoTap) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    GameMapModel& map = *g.map;
    const eng::Rect header = map.goMapHeader->ScreenRect();
    // Holder 1 brought to the middle of the header band.
    const eng::GameObject& holder = g.Holder(1).gameObject();
    auto at = eng::ScreenPointOf(g.engine(), holder);
    ASSERT_TRUE(at);
    // The distance from the holder to the middle of the header in pixels, turned into world units.
    // With the middle at 2300, the holder at 700 and 100 pixels per unit, for example, the map
    // moves up by 16.
    const float shift = (header.y + header.height / 2 - at->y) / g.core->worldToPixelAmount.y;
    // Moves the whole map rather than the holder, which keeps its place on the picture.
    map.goMapHolder->transform().SetPosition(map.goMapHolder->transform().position() + eng::Vec3{0, shift, 0});
    g.Frames(1);
    g.TapWorld(holder);
    EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
    EXPECT_FALSE(map.goDetailPanel->gameObject().activeSelf());
    EXPECT_TRUE(map.gameActive);
}

TEST(Map, BackToTheTitleOnlyWhileTheMapHasTheInput) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    auto* back = g.game->Find("buttonBackToMenu")->GetComponent<eng::Button>();
    // The button can be clicked either way; the map's own flag decides whether the click counts.
    g.map->gameActive = false;
    back->Click();
    EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
    g.map->gameActive = true;
    back->Click();
    EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_MAIN_MENU);
    // The state changes with the click, but the map and its icons are looked at only after a
    // second of stepped time.
    g.engine().StepSeconds(1);
    EXPECT_FALSE(g.map->goMapHolder->activeSelf());
    EXPECT_FALSE(g.map->goCounterIcons->activeSelf()) << "the counters' icons leave with the map";
}

TEST(Map, FeatureButtonsShowAsTheRecordRevealsThem) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    EXPECT_FALSE(g.map->buttonGallery->activeSelf());
    EXPECT_FALSE(g.map->buttonFacebook->activeSelf());
    // Each button follows its own flag, so revealing the gallery must leave the other one hidden.
    g.record().buttonGalleryRevealed = true;
    g.map->RevealFeatureButtons();
    EXPECT_TRUE(g.map->buttonGallery->activeSelf());
    EXPECT_FALSE(g.map->buttonFacebook->activeSelf());
    g.record().buttonFacebookRevealed = true;
    g.map->RevealFeatureButtons();
    EXPECT_TRUE(g.map->buttonFacebook->activeSelf());
}

// Records that do not fit the world: the map builds, shows what it can and says so.
TEST(Map, RecordsThatDoNotFitTheWorldStillBuildTheMap) {
    // prepare damages the record before the map is first built, warning is the start of the
    // message expected in the log, and check looks at the map that was built all the same.
    struct Case {
        const char* name;
        MapGame::Prepare prepare;
        const char* warning;
        std::function<void(MapGame&)> check;
    };
    const Case cases[] = {
        {"TenLevels",
         [](GamePersistence& r, BaseGameConfig&) {
             // Solved before the record is cut to ten levels, so slot 1 is next. Slots 10 to 19
             // then have no saved level; slot 15 is shown locked but keeps its number.
             Solve(r.levels[0], 1);
             r.levels.resize(10);
         },
         "The saved record has 10 levels",
         [](MapGame& g) {
             EXPECT_EQ(g.map->highestAvailable, 1);
             EXPECT_TRUE(g.Holder(15).lockImage->activeSelf());
             EXPECT_EQ(g.Holder(15).textLevelNumber->text, "16");
             GameLevelDetail& detail = *g.map->goDetailPanel;
             // Goes straight to the click handler, so neither the scroll position nor the header
             // can be the reason why nothing opens.
             g.map->ClickLevel(&g.Holder(15));
             EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_LEVEL_SELECT) << "no detail for a level not saved";
             EXPECT_FALSE(detail.gameObject().activeSelf());
         }},
        {"NoLevels", [](GamePersistence& r, BaseGameConfig&) { r.levels.clear(); }, "The saved record has 0 levels",
         [](MapGame& g) {
             for (int slot = 0; slot < 20; ++slot) EXPECT_TRUE(g.Holder(slot).lockImage->activeSelf());
             EXPECT_EQ(g.map->highestAvailable, 0);
         }},
        {"OneMode",
         [](GamePersistence& r, BaseGameConfig&) {
             // The only mode left is the first, and it is completed. The level therefore counts as
             // solved and slot 1 is next, while the stars without a saved mode stay hidden.
             r.levels[0].masteries.assign(1, Mastery{100, true});
         },
         "Saved level 0 has 1 modes instead of 3",
         [](MapGame& g) {
             EXPECT_TRUE(g.Holder(0).stars[0]->activeSelf());
             EXPECT_FALSE(g.Holder(0).stars[1]->activeSelf());
             EXPECT_EQ(g.map->highestAvailable, 1);
         }},
        {"FiveModes",
         [](GamePersistence& r, BaseGameConfig&) {
             // The two modes beyond the third have no star and are passed over. The first is
             // completed, so slot 2 is next.
             r.levels[1].locked = false;
             r.levels[1].masteries.assign(5, Mastery{100, true});
         },
         "Saved level 1 has 5 modes instead of 3",
         [](MapGame& g) {
             for (int k = 0; k < 3; ++k) EXPECT_TRUE(g.Holder(1).stars[static_cast<size_t>(k)]->activeSelf());
             EXPECT_EQ(g.map->highestAvailable, 2);
         }},
        {"NoModes", [](GamePersistence& r, BaseGameConfig&) { r.levels[0].masteries.clear(); },
         "Saved level 0 has 0 modes instead of 3",
         [](MapGame& g) {
             // Without any mode the level counts as unsolved: its icon is grey and slot 0 remains
             // the one to play.
             EXPECT_EQ(g.Holder(0).levelImage->sharedMaterial->shader, eng::kGreyScaleSpriteShader);
             EXPECT_EQ(g.map->highestAvailable, 0);
         }},
        {"MisnumberedLevel", [](GamePersistence& r, BaseGameConfig&) { r.levels[2].levelIndex = 9999; },
         "Saved level 2 calls itself level 9999",
         [](MapGame& g) { EXPECT_EQ(g.Holder(2).LevelIndex(), 2); }},
        {"NegativeCoins", [](GamePersistence& r, BaseGameConfig&) { r.totalCoins = -500; },
         "The saved coin balance is negative (-500)",
         [](MapGame& g) {
             // The display stops at 0 for a negative balance; both the shown and the target value
             // are held there.
             EXPECT_EQ(g.map->targetCoins, 0);
             EXPECT_EQ(g.map->currentCoins, 0);
             EXPECT_EQ(g.map->textCoins->text, "0000000000");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must exist before the game, since the warnings are written while the launch below builds
        // the map.
        eng::LogCapture log;
        MapGame g(c.prepare);
        ASSERT_TRUE(g.ok);
        EXPECT_TRUE(log.Contains(std::string("warning : ") + c.warning));
        c.check(g);
    }
}

TEST(Map, DebugActionsChangeTheRecordAndTheMap) {
    MapGame g;
    ASSERT_TRUE(g.ok);
    EXPECT_FALSE(g.map->goDebugPanel->activeSelf()) << "the edition is not a debugging one";
    GamePersistence& r = g.record();
    GameMapModel& map = *g.map;
    // Reads the record back from the stored text, which shows that an action was saved and not
    // only made in memory. If nothing readable is stored, the check in here fails and the caller
    // gets a default record.
    auto stored = [&] {
        GamePersistence out;
        auto text = g.engine().prefs().GetString(SaveLoad::kSaveKey);
        EXPECT_TRUE(text && SaveLoad::FromText(*text, out));
        return out;
    };

    map.DebugThing(0);
    EXPECT_EQ(r.totalCoins, 10000);
    EXPECT_EQ(stored().totalCoins, 10000) << "saved";
    EXPECT_EQ(map.targetCoins, 10000) << "the counter heads for it";

    map.DebugThing(2);
    map.DebugThing(7);
    // Together the two actions complete two modes on level 0 and all three on level 1, which gives
    // the five stars below. They also add 15000 coins to the 10000 from before.
    EXPECT_TRUE(r.levels[0].masteries[1].completed && !r.levels[0].masteries[2].completed);
    EXPECT_TRUE(r.levels[1].masteries[2].completed && !r.levels[1].locked);
    EXPECT_EQ(r.totalCoins, 25000);
    EXPECT_EQ(r.totalStars, 5);
    EXPECT_TRUE(g.Holder(1).stars[2]->activeSelf()) << "the holders are refreshed";
    EXPECT_EQ(map.highestAvailable, 2);
    EXPECT_EQ(map.targetStars, 5);

    map.DebugThing(1);
    EXPECT_EQ(r.consecutiveLoginDays, 1);
    // Ticks are 100 nanoseconds long, so a day has 24 * 3600 * 10,000,000 = 864,000,000,000 of
    // them.
    eng::LocalDateTime yesterday =
        eng::LocalDateTime::FromTicks(g.engine().device().Now().Ticks() - 864000000000LL);
    EXPECT_EQ(r.lastDailyReward, yesterday.yyyymmdd());
    map.DebugThing(5);
    EXPECT_EQ(r.totalStars, 6);
    map.DebugThing(8);
    EXPECT_TRUE(map.buttonGallery->activeSelf() && map.buttonFacebook->activeSelf());
    EXPECT_TRUE(r.spinnerVisible && r.buttonShopRevealed);
    map.DebugThing(9);
    EXPECT_EQ(r.levelsCompleted, 1);
    map.DebugThing(10);
    EXPECT_FLOAT_EQ(r.playMeterFill, 0.1f);
    EXPECT_TRUE(r.playMeterVisible);
    map.DebugThing(12);
    // The exact comparison works because no frame runs between the action and this line, so the
    // stepped clock still shows the same time.
    EXPECT_EQ(r.spinnerLastSpun, g.engine().device().Now().Ticks() - 864000000000LL);
    EXPECT_EQ(stored().spinnerLastSpun, r.spinnerLastSpun);

    // The panel is hidden in this edition. Without showing it first, the check that action 4
    // closes it would pass by itself.
    map.goDebugPanel->SetActive(true);
    map.DebugThing(4);
    EXPECT_FALSE(map.goDebugPanel->activeSelf());

    map.DebugThing(3);
    // Read through GamePersistence::current and not through r, which was bound before this action
    // made the new record.
    EXPECT_EQ(GamePersistence::current->totalCoins, 0) << "a new record";
    EXPECT_FALSE(GamePersistence::current->firstPlayClicked);
    // The headless device only notes the request to quit, so the test goes on. The cast to a
    // reference throws if the device is of another kind.
    EXPECT_TRUE(dynamic_cast<eng::HeadlessDevice&>(g.engine().device()).quitCalled);
}

TEST(Map, TheDebugPanelShowsInDebuggingEditions) {
    MapGame g([](GamePersistence&, BaseGameConfig& config) { config.debugMode = true; });
    ASSERT_TRUE(g.ok);
    ASSERT_TRUE(g.map->goDebugPanel->activeInHierarchy());
    // The readouts are checked after a little more than a second of stepped time, not right after
    // the map appears.
    g.engine().StepSeconds(1.1f);
    EXPECT_EQ(g.map->textGameState->text, "2");
    EXPECT_FALSE(g.map->textFPS->text.empty());
    // The numbers are the arguments of DebugThing, and 6 and 11 are left out of the list.
    for (int thing : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12})
        EXPECT_NE(g.game->Find("buttonDebug" + std::to_string(thing)), nullptr) << thing;
    // Goes through the button itself, where the test before called DebugThing(0) directly, and
    // must give the same 10000 coins.
    g.game->Tap("buttonDebug0");
    EXPECT_EQ(g.record().totalCoins, 10000);
}

}  // namespace
