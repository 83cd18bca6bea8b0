#pragma once
// The game's vocabulary: tuning numbers, the integer game states, the
// analytics funnel indices, the store's coin tables and the three
// enumerations that describe a level. A static holder, never instantiated.
// Everything here is a compile-time value, so it is available before any
// code reads it.

#include <array>
#include <cstdint>

// Jigsaw is classic mode's own choice; no scene is cut that way by itself.
enum class LayoutType : int32_t { Square = 0, Diamond = 1, Hexagonal = 2, Jigsaw = 3 };
enum class ModeType : int32_t { Swap = 0, Flip = 1, Rotate = 2 };
enum class GameSize : int32_t { Small = 0, Medium = 1, Large = 2, Insane = 3 };

// A mode's and a size's number as the score multipliers, the level log and
// analytics index them; a value outside the enumeration counts as the first.
constexpr int ModeIndex(ModeType mode) {
    switch (mode) {
        case ModeType::Flip: return 1;
        case ModeType::Rotate: return 2;
        default: return 0;
    }
}
constexpr int SizeIndex(GameSize size) {
    switch (size) {
        case GameSize::Medium: return 1;
        case GameSize::Large: return 2;
        case GameSize::Insane: return 3;
        default: return 0;
    }
}

class GameSettings {
public:
    GameSettings() = delete;

    using LayoutType = ::LayoutType;
    using ModeType = ::ModeType;
    using GameSize = ::GameSize;

    // Score (points).
    static constexpr int32_t BASE_SWAP_SCORE = 50;
    static constexpr int32_t BASE_FLIP_SCORE = 100;
    static constexpr int32_t BASE_ROTATE_SCORE = 150;
    static constexpr int32_t BASE_SPEED_MATCH_SCORE = 200;
    static constexpr int32_t BASE_STREAK_SCORE = 100;
    static constexpr int32_t BONUS_NO_HINTS_USED = 1000;
    static constexpr int32_t BONUS_PERFECT_GAME = 3000;
    static constexpr int32_t BONUS_PERFECT_GAME_SMALL = 1000;
    static constexpr int32_t BASE_BLOCK_SCORE = 10;

    // Coin costs.
    static constexpr int32_t BASE_LEVEL_COST = 10000;
    static constexpr int32_t LEVEL_MULTIPLIER_COST = 2000;
    static constexpr int32_t LEVEL_MULTIPLIER_COST_CLASSIC = 1000;
    static constexpr int32_t SAVE_TO_GALLERY_COST = 5000;
    static constexpr int32_t POWERUP_COST_HINT = 500;
    static constexpr int32_t POWERUP_COST_SWAP = 2000;
    static constexpr int32_t POWERUP_COST_SUPER_SWAP = 5000;

    // Other fixed numbers.
    static constexpr float LEVEL_HOLDER_SPACER = 0.5f;
    static constexpr int32_t FADE_STATE_IDLE = 0;
    static constexpr int32_t FADE_STATE_FADING_IN = 1;
    static constexpr int32_t FADE_STATE_FADING_OUT = 2;
    static constexpr int32_t BUNDLE_STATE_NOT_LOADED = 0;
    static constexpr int32_t BUNDLE_STATE_LOADING = 1;
    static constexpr int32_t BUNDLE_STATE_LOADED = 2;
    static constexpr int32_t GAME_STARS_PER_MAP_LOCK = 20;
    static constexpr int32_t GAME_STARS_PER_SUPER_CHEST = 60;

    // Store tables and timings; never written.
    static constexpr std::array<int32_t, 5> COIN_PURCHASE_COUNTS{400000, 1000000, 3000000, 10000000, 30000000};
    static constexpr std::array<float, 5> COIN_PURCHASE_AMOUNTS{0.99f, 1.99f, 4.99f, 9.99f, 19.99f};
    static constexpr int32_t COIN_WATCH_VIDEO_AMOUNT = 40000;
    static constexpr std::array<float, 3> MASTERY_MULTIPLIERS{1, 2, 3};  // index: ModeIndex(mode)
    static constexpr float DOUBLE_TAP_TIMER = 0.4f;

    // Game states, held in GameCore.gameState. Map unlock, super chest, out
    // of moves, world downloading and world error are never entered.
    static constexpr int32_t GAME_STATE_PLAYING_ENGINE = 0;
    static constexpr int32_t GAME_STATE_PLAYING_PAUSED = 1;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT = 2;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_PAUSED = 3;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL = 4;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_DAILY_CHEST = 5;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_SHOP = 6;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE = 7;
    static constexpr int32_t GAME_STATE_GALLERY = 8;
    static constexpr int32_t GAME_STATE_GALLERY_SELECT = 9;
    static constexpr int32_t GAME_STATE_MAIN_MENU = 10;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_MAP_UNLOCK = 11;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_SUPER_CHEST = 12;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST = 13;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT = 14;
    static constexpr int32_t GAME_STATE_PLAYING_OUT_OF_MOVES = 15;
    static constexpr int32_t GAME_STATE_PLAYING_TUTORIAL = 16;
    static constexpr int32_t GAME_STATE_PLAYING_GENERAL_MESSAGE = 17;
    static constexpr int32_t GAME_STATE_CLASSIC_MODE_PAUSED = 18;
    static constexpr int32_t GAME_STATE_CLASSIC_MODE_STEP_1 = 19;
    static constexpr int32_t GAME_STATE_CLASSIC_MODE_STEP_2 = 20;
    static constexpr int32_t GAME_STATE_CLASSIC_MODE_STEP_3 = 21;
    static constexpr int32_t GAME_STATE_WORLD_CHOOSER = 22;
    static constexpr int32_t GAME_STATE_WORLD_DOWNLOADING = 23;
    static constexpr int32_t GAME_STATE_WORLD_ERROR = 24;
    static constexpr int32_t GAME_STATE_WORLD_OPEN = 25;
    static constexpr int32_t GAME_STATE_POWERUP_BANK = 26;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_PLAY_METER = 27;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_SPINNER = 28;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_GUESS_THE_WORD = 29;
    static constexpr int32_t GAME_STATE_LEVEL_SELECT_DAILY_QUEST = 30;
    static constexpr int32_t GAME_STATE_LEVEL_FIND_CHARACTER = 31;
    static constexpr int32_t GAME_STATE_PLAYING_WIN_PANEL = 32;
    static constexpr int32_t GAME_STATE_PLAYING_PICK_CHEST = 33;

    // Funnel indices into the saved record's logVars flags; each marks that
    // its one-time event was sent. Indices 4, 10-14 and 18-49 are unused.
    static constexpr int32_t logVarCount = 50;
    static constexpr int32_t LOG_VAR_FIRST_MOVE = 0;
    static constexpr int32_t FIRSTPLAYFUNNEL_INIT_COMPLETE = 1;
    static constexpr int32_t FIRSTPLAYFUNNEL_CLICKPLAY_COMPLETE = 2;
    static constexpr int32_t FIRSTPLAYFUNNEL_TUTORIAL_SHOWN = 3;
    static constexpr int32_t FIRSTPLAYFUNNEL_TUTORIAL_QUIT = 5;
    static constexpr int32_t FIRSTPLAYFUNNEL_FIRSTPIECE_SELECT = 6;
    static constexpr int32_t FIRSTPLAYFUNNEL_FIRSTPIECE_SWAP = 7;
    static constexpr int32_t FIRSTPLAYFUNNEL_FIRST_PIECE_CORRECT = 8;
    static constexpr int32_t FIRSTPLAYFUNNEL_SECOND_PIECE_CORRECT = 9;
    static constexpr int32_t FIRSTPLAYFUNNEL_LASTPOINT_COMPLETE = 15;
    static constexpr int32_t FIRSTPLAYFUNNEL_CONTINUE_COMPLETE = 16;
    static constexpr int32_t FIRSTPLAYFUNNEL_BACKTOMAP_COMPLETE = 17;
};
