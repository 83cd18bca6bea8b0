#pragma once
// The player's progress: one record, GamePersistence, of which exactly one
// instance is live (GamePersistence::current). Every screen reads and
// changes its fields in place and then calls SaveLoad::Save(store). The nested
// records (Level, Mastery, LevelCompletionLogItem) are plain data.
//
// The field order below is the order of the keys in the stored JSON object
// (see SaveLoad); a field a stored text lacks keeps the value given here.
// Each record lists its fields with their stored names, in stored order, in
// VisitFields, which the writer and the reader of the stored text both walk.
// An array that a stored text lacks stays empty, which the repair on load
// treats as absent.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mastery {
public:
    int bestScore = 0;
    bool completed = false;
    bool operator==(const Mastery&) const = default;
    template <class V> void VisitFields(V&& v) {
        v("bestScore", bestScore);
        v("completed", completed);
    }
};

class Level {
public:
    Level() = default;
    // A level of a fresh record: locked unless it is the very first one.
    explicit Level(int index) : levelIndex(index), locked(index != 0) {}

    int levelIndex = 0;
    std::vector<Mastery> masteries = std::vector<Mastery>(3);
    bool locked = true;
    bool expertModeUnlocked = false;
    bool savedToGallery = false;
    bool operator==(const Level&) const = default;
    template <class V> void VisitFields(V&& v) {
        v("levelIndex", levelIndex);
        v("masteries", masteries);
        v("locked", locked);
        v("expertModeUnlocked", expertModeUnlocked);
        v("savedToGallery", savedToGallery);
    }
};

class LevelCompletionLogItem {
public:
    bool levelUnlocked = false;
    std::vector<bool> masteriesStarted = std::vector<bool>(3, false);
    std::vector<bool> masteriesComplete = std::vector<bool>(3, false);
    bool operator==(const LevelCompletionLogItem&) const = default;
    template <class V> void VisitFields(V&& v) {
        v("levelUnlocked", levelUnlocked);
        v("masteriesStarted", masteriesStarted);
        v("masteriesComplete", masteriesComplete);
    }
};

// A coin purchase the store has sold and the record has not yet credited:
// journalled (and written through) before the store is asked to consume it,
// and removed in the same save that credits its coins, so a purchase is
// credited once whenever the game is stopped (store/CoinPurchases.h).
class PurchaseInFlight {
public:
    std::string token;
    std::string productId;
    bool operator==(const PurchaseInFlight&) const = default;
    template <class V> void VisitFields(V&& v) {
        v("token", token);
        v("productId", productId);
    }
};

// How one scene has gone in one mode at one size and shape: every play
// begun (the shuffle), every win, the best of the wins and the moves of
// every play that ended (won or left). Kept for the scenes, modes, sizes and
// shapes played only (save/Statistics.h).
class PlayStatistics {
public:
    int scene = 0;  // global scene number
    int mode = 0;   // ModeType index
    int size = 0;   // GameSize index
    int plays = 0;
    int wins = 0;
    float bestTime = 0;   // seconds of the fastest win; 0 = no win yet
    int bestScore = 0;
    int fewestMoves = 0;  // moves of the win with fewest; 0 = no win yet
    int moves = 0;        // moves of every play that ended
    // The pieces' shape: 0 the scene's own layout, 1 classic mode's jigsaw
    // (last, so that entries written as lists of their numbers keep their
    // meaning). Records from before the jigsaw was kept apart have none, and read 0.
    int shape = 0;
    bool operator==(const PlayStatistics&) const = default;
    template <class V> void VisitFields(V&& v) {
        v("scene", scene);
        v("mode", mode);
        v("size", size);
        v("shape", shape);
        v("plays", plays);
        v("wins", wins);
        v("bestTime", bestTime);
        v("bestScore", bestScore);
        v("fewestMoves", fewestMoves);
        v("moves", moves);
    }
};

class GamePersistence {
public:
    // The live record; replaced only by SaveLoad's Load, CreateNewGame and Reset.
    static inline std::shared_ptr<GamePersistence> current;

    int totalCoins = 0;
    int totalStars = 0;
    int boosterHints = 5;
    int boosterSwaps = 5;
    int boosterSuperSwaps = 5;
    bool adsRemoved = false;
    bool reviewAsked = false;
    bool reviewRefused = false;
    bool secondReviewAsked = false;
    bool removeAdsAsked = false;
    bool moreLevelsTold = false;
    bool likeAsked = false;
    bool notificationAsked = false;
    int lastDailyReward = 0;  // yyyyMMdd of the last daily chest; 0 = never
    float coinMultiplier = 1;
    bool firstSession = true;
    bool firstOutOfCoinsLogged = false;
    bool doubleTutorialShown = false;
    bool levelDetailExplained = false;
    bool buttonGalleryRevealed = false;
    bool buttonShopRevealed = true;
    bool buttonFacebookRevealed = false;
    bool firstPlayClicked = false;
    bool backToMapTutorialShown = false;
    bool powerupHintUnlocked = false;
    bool powerupSwapUnlocked = false;
    bool powerupSuperSwapUnlocked = false;
    bool tutorialPowerupHintShown = false;
    bool tutorialPowerupSwapShown = false;
    bool tutorialPowerupSuperSwapShown = false;
    bool tutorialPowerupShopShown = false;
    int consecutiveLoginDays = 0;
    int64_t playMeterResetTime = 0;  // ticks (100 ns since 0001-01-01, local)
    float playMeterFill = 0;
    bool playMeterVisible = false;
    bool guessWordVisible = false;
    bool guessWordComplete = false;
    std::string currentGuessWord;  // empty = none drawn yet
    std::vector<std::string> currentLetters;
    bool dailyQuestVisible = false;
    bool dailyQuestComplete = false;
    int dailyQuestType = 0;
    int dailyQuestProgress = 0;
    int dailyQuestGoal = 0;
    int64_t dailyQuestResetTime = 0;  // ticks
    std::string dailyQuestTitle;
    bool spinnerVisible = false;
    bool spinnerActive = false;
    int64_t spinnerLastSpun = 0;  // ticks
    int levelsCompleted = 0;
    float volumeBG = 0.7f;
    float volumeFX = 0.7f;
    // Play for everyone: the settings of the pause panels' toggles (all off
    // in a fresh record and in a stored text from before they existed).
    bool outlineSelection = false;  // the selected piece also gets a thick outline and a mark
    bool largeText = false;         // every text a quarter larger, shrunk back only to fit its box
    bool reducedMotion = false;     // no shakes, fewer particles, quicker fades
    int longTermNotificationId = 0;
    std::vector<Level> levels;
    std::vector<bool> mapsUnlocked;
    std::vector<bool> classicMapsUnlocked;
    std::vector<bool> superChestsUnlocked;
    std::vector<bool> charactersFound;
    std::vector<bool> tutorialsShown;
    std::vector<bool> logVars;
    std::vector<LevelCompletionLogItem> logLevelCompletion;
    std::vector<PurchaseInFlight> purchasesInFlight;
    std::vector<PlayStatistics> levelStatistics;

    bool operator==(const GamePersistence&) const = default;

    // Every field with its stored name, in stored order, for the serialiser.
    template <class Visitor> void VisitFields(Visitor&& v);
};

template <class Visitor> void GamePersistence::VisitFields(Visitor&& v) {
    v("totalCoins", totalCoins);
    v("totalStars", totalStars);
    v("boosterHints", boosterHints);
    v("boosterSwaps", boosterSwaps);
    v("boosterSuperSwaps", boosterSuperSwaps);
    v("adsRemoved", adsRemoved);
    v("reviewAsked", reviewAsked);
    v("reviewRefused", reviewRefused);
    v("secondReviewAsked", secondReviewAsked);
    v("removeAdsAsked", removeAdsAsked);
    v("moreLevelsTold", moreLevelsTold);
    v("likeAsked", likeAsked);
    v("notificationAsked", notificationAsked);
    v("lastDailyReward", lastDailyReward);
    v("coinMultiplier", coinMultiplier);
    v("firstSession", firstSession);
    v("firstOutOfCoinsLogged", firstOutOfCoinsLogged);
    v("doubleTutorialShown", doubleTutorialShown);
    v("levelDetailExplained", levelDetailExplained);
    v("buttonGalleryRevealed", buttonGalleryRevealed);
    v("buttonShopRevealed", buttonShopRevealed);
    v("buttonFacebookRevealed", buttonFacebookRevealed);
    v("firstPlayClicked", firstPlayClicked);
    v("backToMapTutorialShown", backToMapTutorialShown);
    v("powerupHintUnlocked", powerupHintUnlocked);
    v("powerupSwapUnlocked", powerupSwapUnlocked);
    v("powerupSuperSwapUnlocked", powerupSuperSwapUnlocked);
    v("tutorialPowerupHintShown", tutorialPowerupHintShown);
    v("tutorialPowerupSwapShown", tutorialPowerupSwapShown);
    v("tutorialPowerupSuperSwapShown", tutorialPowerupSuperSwapShown);
    v("tutorialPowerupShopShown", tutorialPowerupShopShown);
    v("consecutiveLoginDays", consecutiveLoginDays);
    v("playMeterResetTime", playMeterResetTime);
    v("playMeterFill", playMeterFill);
    v("playMeterVisible", playMeterVisible);
    v("guessWordVisible", guessWordVisible);
    v("guessWordComplete", guessWordComplete);
    v("currentGuessWord", currentGuessWord);
    v("currentLetters", currentLetters);
    v("dailyQuestVisible", dailyQuestVisible);
    v("dailyQuestComplete", dailyQuestComplete);
    v("dailyQuestType", dailyQuestType);
    v("dailyQuestProgress", dailyQuestProgress);
    v("dailyQuestGoal", dailyQuestGoal);
    v("dailyQuestResetTime", dailyQuestResetTime);
    v("dailyQuestTitle", dailyQuestTitle);
    v("spinnerVisible", spinnerVisible);
    v("spinnerActive", spinnerActive);
    v("spinnerLastSpun", spinnerLastSpun);
    v("levelsCompleted", levelsCompleted);
    v("volumeBG", volumeBG);
    v("volumeFX", volumeFX);
    // Play for everyone.
    v("outlineSelection", outlineSelection);
    v("largeText", largeText);
    v("reducedMotion", reducedMotion);
    v("longTermNotificationId", longTermNotificationId);
    v("levels", levels);
    v("mapsUnlocked", mapsUnlocked);
    v("classicMapsUnlocked", classicMapsUnlocked);
    v("superChestsUnlocked", superChestsUnlocked);
    v("charactersFound", charactersFound);
    v("tutorialsShown", tutorialsShown);
    v("logVars", logVars);
    v("logLevelCompletion", logLevelCompletion);
    v("purchasesInFlight", purchasesInFlight);
    v("levelStatistics", levelStatistics);
}
