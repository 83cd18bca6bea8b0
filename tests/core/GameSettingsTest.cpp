/*
 * Pins the constants and enumerations of the game settings to literal numbers, so that changing
 * one fails here before it reaches stored data or the shop. It also checks how a mode or size
 * becomes an array index, including values outside the enumerations. The checks need no engine and
 * do not depend on each other.
 */
#include <gtest/gtest.h>

#include "core/GameSettings.h"

TEST(GameSettings, StoreTablesHoldTheirNumbers) {
    EXPECT_EQ(GameSettings::COIN_PURCHASE_COUNTS, (std::array<int32_t, 5>{400000, 1000000, 3000000, 10000000, 30000000}));
    // Exact comparison of floats works here because the same literals round to the same values on
    // both sides.
    EXPECT_EQ(GameSettings::COIN_PURCHASE_AMOUNTS, (std::array<float, 5>{0.99f, 1.99f, 4.99f, 9.99f, 19.99f}));
    EXPECT_EQ(GameSettings::COIN_WATCH_VIDEO_AMOUNT, 40000);
    EXPECT_EQ(GameSettings::MASTERY_MULTIPLIERS, (std::array<float, 3>{1, 2, 3}));
    EXPECT_FLOAT_EQ(GameSettings::DOUBLE_TAP_TIMER, 0.4f);
}

TEST(GameSettings, ModeAndSizeIndices) {
    struct M {
        ModeType mode;
        int index;
    };
    // A mode outside the enumeration, such as 7, gives index 0 instead of an index past the end of
    // a three-entry table. Sizes do the same with 9.
    for (M m : {M{ModeType::Swap, 0}, M{ModeType::Flip, 1}, M{ModeType::Rotate, 2}, M{static_cast<ModeType>(7), 0}})
        EXPECT_EQ(ModeIndex(m.mode), m.index);
    struct S {
        GameSize size;
        int index;
    };
    for (S s : {S{GameSize::Small, 0}, S{GameSize::Medium, 1}, S{GameSize::Large, 2}, S{GameSize::Insane, 3},
                S{static_cast<GameSize>(9), 0}})
        EXPECT_EQ(SizeIndex(s.size), s.index);
}

// Saved records and analytics depend on these numbers: a renumbering would
// misread every stored game state and funnel flag.
TEST(GameSettings, StatesAndFunnelIndicesKeepTheirValues) {
    struct Case {
        int32_t value, expected;
    };
    const Case cases[] = {
        {GameSettings::GAME_STATE_PLAYING_ENGINE, 0},
        {GameSettings::GAME_STATE_LEVEL_SELECT, 2},
        {GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL, 4},
        {GameSettings::GAME_STATE_MAIN_MENU, 10},
        {GameSettings::GAME_STATE_PLAYING_GENERAL_MESSAGE, 17},
        {GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3, 21},
        {GameSettings::GAME_STATE_WORLD_CHOOSER, 22},
        {GameSettings::GAME_STATE_POWERUP_BANK, 26},
        {GameSettings::GAME_STATE_LEVEL_SELECT_PLAY_METER, 27},
        {GameSettings::GAME_STATE_LEVEL_FIND_CHARACTER, 31},
        {GameSettings::GAME_STATE_PLAYING_WIN_PANEL, 32},
        {GameSettings::GAME_STATE_PLAYING_PICK_CHEST, 33},
        {GameSettings::logVarCount, 50},
        {GameSettings::FIRSTPLAYFUNNEL_TUTORIAL_SHOWN, 3},
        {GameSettings::FIRSTPLAYFUNNEL_TUTORIAL_QUIT, 5},
        {GameSettings::FIRSTPLAYFUNNEL_SECOND_PIECE_CORRECT, 9},
        {GameSettings::FIRSTPLAYFUNNEL_LASTPOINT_COMPLETE, 15},
        {GameSettings::FIRSTPLAYFUNNEL_BACKTOMAP_COMPLETE, 17},
    };
    // A failure prints the two numbers only, so the constant has to be found in the table by its
    // expected value.
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected);
}

TEST(GameSettings, EnumerationsAreTheirIntegers) {
    EXPECT_EQ(static_cast<int32_t>(LayoutType::Hexagonal), 2);
    EXPECT_EQ(static_cast<int32_t>(ModeType::Rotate), 2);
    // The mode type can also be reached through GameSettings, and its values must agree there too.
    EXPECT_EQ(static_cast<int32_t>(GameSettings::ModeType::Flip), 1);
    EXPECT_EQ(static_cast<int32_t>(GameSize::Insane), 3);
    // The width is pinned to four bytes, the same as the int32_t these values are cast to.
    EXPECT_EQ(sizeof(GameSize), 4u);
}
