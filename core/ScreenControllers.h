#pragma once
// What the game core asks of each screen's controller: the puzzle, the
// adventure map, classic mode and the gallery. The core starts levels,
// switches screens, books a level's results and answers the back key
// through these operations only; the screen libraries build on the core and
// implement them, and the scene hands the core its controllers. Adding a
// call from the core to a screen means adding it here first. The core never
// owns a controller (the scene does), so none is destroyed through these
// types.

#include <optional>
#include <string>

#include "core/GameSettings.h"
#include "engine/Texture.h"

// The daily quest's kinds, numbered as the saved record keeps them
// (dailyQuestType; 0 while no quest runs). Each counts one kind of work,
// reported where that work is done.
enum class DailyQuestKind {
    None = 0,
    SwapLevels = 1,     // a map level solved in Swap mode
    FlipLevels = 2,     // a map level solved in Flip mode
    RotateLevels = 3,   // a map level solved in Rotate mode
    InsaneLevels = 4,   // a map level solved at the Insane size
    PlayMeters = 5,     // a play meter's chest collected
    ChestTreasures = 6, // a pick-a-chest treasure opened
    SpinnerSpins = 7,   // a prize spinner's prize shown
    WordsGuessed = 8,   // a guess-the-word reward paid
};

namespace eng {
class GameObject;
}
struct PuzzleInProgress;

// Classic mode's choices for a level beyond its scene, mode and size: the
// layout it is cut into (none: the scene's own), and a picture of the
// player's own shown in place of a scene's (the level is then no level of
// the saved record: its scene is -1).
struct LevelChoice {
    std::optional<LayoutType> layout;
    eng::TexturePtr picture;
};

class IPuzzleController {
public:
    // Once, at start-up, before the first level.
    virtual void PreInit() = 0;
    virtual void InitializeLevel(int scene, ModeType mastery, GameSize size, bool classic,
                                 const LevelChoice& choice = {}) = 0;
    // The level being played (or last played): its mode, size and score (the
    // win panel's total once the panel has counted it).
    virtual ModeType CurrentMastery() const = 0;
    virtual GameSize CurrentSize() const = 0;
    virtual int Score() const = 0;

    // The back key's operations on the puzzle screen: the pause panel opens
    // (only while the level is live) and closes; the win panel's way out.
    virtual void ClickPause() = 0;
    virtual void ClickClosePauseMenu() = 0;
    virtual void BackToMap() = 0;
    // The pick-a-chest panel's way out (the back key in its state).
    virtual void BackToMapFromPicker() = 0;
    // The coin store closed over the puzzle: back to the powerup bank.
    virtual void ShopClosed() = 0;
    // A puzzle left unfinished by the last run, offered at start-up: null
    // when there is none that fits; discarded (its file removed) or resumed
    // (its level opened with its board).
    virtual const PuzzleInProgress* PuzzleToResume() = 0;
    virtual void DiscardPuzzleToResume() = 0;
    virtual void ResumePuzzle() = 0;
    // The puzzle to resume cannot be offered after all (its world does not
    // open): its file is kept aside with `reason`, as one that does not fit is.
    virtual void KeepPuzzleToResumeAside(const std::string& reason) = 0;

protected:
    ~IPuzzleController() = default;
};

class IMapController {
public:
    virtual void Initialize() = 0;
    virtual void BuildMap(int index) = 0;
    virtual void HideMap() = 0;
    virtual void ShowMap() = 0;
    virtual void UpdateLevelHolders() = 0;
    virtual void UpdateMapScale() = 0;
    // The counters count towards the saved coins and the current world's stars.
    virtual void UpdateCoinDisplay(bool playSound, bool coinsIncreased) = 0;
    virtual void UpdateStarDisplay(bool playSound) = 0;
    // Shows exactly the feature buttons whose saved reveal flags are set and
    // whose panels exist (gallery, shop, like, guess-the-word, quest).
    virtual void RevealFeatureButtons() = 0;
    // Fills the level detail panel for a global level number (not shown).
    virtual void InitLevelDetail(int levelIndex) = 0;
    // Opens the message panel with `message` (map input off); the caller sets the state.
    virtual void ShowMessage(const std::string& message) = 0;
    // Opens the review request panel (map input off); the caller sets the state.
    virtual void ShowReviewRequest() = 0;
    // The coin store closed over the map: map input back on, state 2.
    virtual void ShopClosed() = 0;
    // Grants one letter of the guess-the-word puzzle (a chest's prize).
    virtual void GetGuessLetter() = 0;
    // The one way a piece of work counts towards the daily quest: one step
    // of progress when the running quest is of `kind` and not yet complete,
    // saved at once, and the quest's button on the map refreshed (it
    // sparkles once the goal is reached). Anything else changes nothing.
    virtual void CountDailyQuest(DailyQuestKind kind) = 0;

    virtual void ClosePauseMenu() = 0;
    virtual void CloseLevelDetail() = 0;
    virtual void CloseMessagePanel() = 0;
    virtual void ClickCloseReviewRequestPanel() = 0;

    // The level detail panel, faded in over the first level's start.
    virtual eng::GameObject* DetailPanel() const = 0;
    // The map's character, drawn with the mascot's current frame; may be null.
    virtual eng::GameObject* ClickableCharacter() const = 0;
    // The back key over one of the map's feature panels (the daily
    // features' states): true when a feature took it.
    virtual bool CloseFeaturePanel(int gameState) { return false; }

protected:
    ~IMapController() = default;
};

class IClassicController {
public:
    // Entered afresh (from the title, another world, an early end): step 0.
    virtual void Initialize() = 0;
    // Back from a finished level: the cells, the counter and the step the
    // player left, whose state it sets.
    virtual void RefreshLevels() = 0;
    virtual void ShowClassicLevelSelection(bool bShow) = 0;
    // 0 choose mode, 1 choose size, 2 choose scene.
    virtual int CurrentStep() const = 0;
    // The counter counts towards the saved coins.
    virtual void UpdateCoinDisplay(bool playSound, bool coinsIncreased) = 0;
    // Fills the level detail panel for a global level number (not shown).
    virtual void InitLevelDetail(int levelIndex) = 0;
    // The message and the review request after a level; the caller sets the state.
    virtual void ShowMessage(const std::string& message) = 0;
    virtual void ShowReviewRequest() = 0;

    virtual void ClickBackToMenu() = 0;
    virtual void CloseLevelDetail() = 0;
    virtual void ClickCloseReviewRequestPanel() = 0;
    // The coin store closed over the classic screen: the state of its step.
    virtual void ShopClosed() = 0;

protected:
    ~IClassicController() = default;
};

// The daily features of the map (daily/): the daily chest, the play meter
// and the daily quest, with their buttons on the map. The core offers the
// chest when the map comes up on a day it is due, answers the back key in
// their panels' states and has their buttons follow a finished level; the
// map has them set up with it and refreshed once a second. A scene without
// them leaves the core's reference empty.
class IDailyFeatures {
public:
    // The map has been set up: the buttons follow the saved flags, a revealed
    // quest that never started starts, the timers show.
    virtual void MapInitialized() = 0;
    // The map's once-a-second refresh: the quest's countdown and the next
    // quest when it is due, the meter's clear at local midnight.
    virtual void EverySecond() = 0;
    // The meter's and the quest's buttons follow the saved record.
    virtual void UpdatePlayMeter() = 0;
    virtual void UpdateDailyQuest() = 0;
    // A new quest drawn at random, due to end at the next local midnight.
    virtual void ResetDailyQuest() = 0;
    // The chest panel over the map, waiting to be tapped (state 5).
    virtual void ShowDailyChest() = 0;
    // The back key's operations in the panels' states (5, 27, 30).
    virtual void CloseDailyChest() = 0;
    virtual void ClosePlayMeter() = 0;
    virtual void CloseDailyQuest() = 0;

protected:
    ~IDailyFeatures() = default;
};

// The coin store's two panels over the current screen: the store with its
// products and video, and the result of a purchase.
class IShopController {
public:
    // Fills the store's texts and fades it in.
    virtual void OpenStore() = 0;
    virtual void CloseStore() = 0;
    // The result panel: success with coins > 0, otherwise the failure with
    // its reason; `fromMap` is handed back when the panel closes.
    virtual void ShowResult(int coins, const std::string& failReason, bool fromMap) = 0;
    virtual void CloseResult() = 0;

protected:
    ~IShopController() = default;
};

class IGalleryController {
public:
    // Shows the current world's first picture; `fromMap` says where leaving goes.
    virtual void Init(bool fromMap) = 0;
    // The grid's cells follow the saved record and the current world.
    virtual void RefreshGrid() = 0;
    virtual void ClickCloseGalleryView() = 0;
    virtual void ClickBackToMap() = 0;
    // The gallery's buy button opened the coin store (too few coins) and the
    // store has not closed since; ShopClosed brings the gallery back.
    virtual bool OpenedShop() const = 0;
    virtual void ShopClosed() = 0;

protected:
    ~IGalleryController() = default;
};

// The world chooser and its three panels on the chooser's canvas: the
// chooser's tabs, one per world; the download panel with its bar; the panel
// a failed download shows; and the panel that opens a world early for
// coins. The core fades the canvas and the panels; these fill them. A scene
// without a chooser leaves the core's reference empty and stays on its
// first world.
class IWorldChooser {
public:
    // Once, at start-up: one tab per world of the edition.
    virtual void PreInit() = 0;
    // The tabs follow the saved record (open worlds, stars) and what can be
    // fetched now; taps on them are answered again.
    virtual void Init() = 0;
    // The download panel for the world being opened, its bar at 0; the bar at progress (0 to 1).
    virtual void InitDownloadPanel() = 0;
    virtual void UpdateDownloadSlider(float progress) = 0;
    virtual void InitDownloadErrorPanel() = 0;
    // The open panel for the world being opened, with its price.
    virtual void InitOpenPanel() = 0;

protected:
    ~IWorldChooser() = default;
};
