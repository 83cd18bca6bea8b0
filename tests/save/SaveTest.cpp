// The saved record: its stored form, the repair for added worlds, and what
// happens to a stored text that is not a record.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "platform/Preferences.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { GamePersistence::current.reset(); }
    GamePersistence& Current() { return *GamePersistence::current; }
    std::string Stored() { return store.GetString(SaveLoad::kSaveKey).value_or(""); }

    eng::MemoryPreferences store;
};

TEST_F(SaveTest, FirstRunWritesTheNewRecord) {
    SaveLoad::Load(store, 5);
    ASSERT_TRUE(store.HasKey("GameSave"));
    EXPECT_EQ(store.flushes, 1);
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(Stored(), stored));
    EXPECT_EQ(stored, Current());
    EXPECT_TRUE(stored.firstSession);
    ASSERT_EQ(stored.levels.size(), 100u);
    for (size_t i = 0; i < stored.levels.size(); ++i) {
        EXPECT_EQ(stored.levels[i].levelIndex, static_cast<int>(i));
        EXPECT_EQ(stored.levels[i].locked, i != 0);
        EXPECT_EQ(stored.levels[i].masteries.size(), 3u);
    }
    EXPECT_EQ(stored.mapsUnlocked, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(stored.classicMapsUnlocked, stored.mapsUnlocked);
    EXPECT_EQ(stored.superChestsUnlocked, std::vector<bool>(5, false));
    EXPECT_EQ(stored.charactersFound, std::vector<bool>(5, false));
    EXPECT_EQ(stored.tutorialsShown, std::vector<bool>(6, false));
    EXPECT_EQ(stored.logVars, std::vector<bool>(50, false));
    EXPECT_EQ(stored.logLevelCompletion.size(), 100u);
    EXPECT_EQ(stored.boosterHints, 5);
    EXPECT_EQ(stored.boosterSwaps, 5);
    EXPECT_EQ(stored.boosterSuperSwaps, 5);
    EXPECT_FLOAT_EQ(stored.volumeBG, 0.7f);
    EXPECT_FLOAT_EQ(stored.volumeFX, 0.7f);
    EXPECT_TRUE(stored.buttonShopRevealed);
}

TEST_F(SaveTest, StoredKeysFollowTheFieldOrder) {
    static const char* const kOrder[] = {
        "totalCoins", "totalStars", "boosterHints", "boosterSwaps", "boosterSuperSwaps", "adsRemoved", "reviewAsked",
        "reviewRefused", "secondReviewAsked", "removeAdsAsked", "moreLevelsTold", "likeAsked", "notificationAsked",
        "lastDailyReward", "coinMultiplier", "firstSession", "firstOutOfCoinsLogged", "doubleTutorialShown",
        "levelDetailExplained", "buttonGalleryRevealed", "buttonShopRevealed", "buttonFacebookRevealed",
        "firstPlayClicked", "backToMapTutorialShown", "powerupHintUnlocked", "powerupSwapUnlocked",
        "powerupSuperSwapUnlocked", "tutorialPowerupHintShown", "tutorialPowerupSwapShown",
        "tutorialPowerupSuperSwapShown", "tutorialPowerupShopShown", "consecutiveLoginDays", "playMeterResetTime",
        "playMeterFill", "playMeterVisible", "guessWordVisible", "guessWordComplete", "currentGuessWord",
        "currentLetters", "dailyQuestVisible", "dailyQuestComplete", "dailyQuestType", "dailyQuestProgress",
        "dailyQuestGoal", "dailyQuestResetTime", "dailyQuestTitle", "spinnerVisible", "spinnerActive",
        "spinnerLastSpun", "levelsCompleted", "volumeBG", "volumeFX", "longTermNotificationId", "levels",
        "mapsUnlocked", "classicMapsUnlocked", "superChestsUnlocked", "charactersFound", "tutorialsShown", "logVars",
        "logLevelCompletion", "purchasesInFlight"};
    auto record = SaveLoad::NewRecord(1);
    auto text = SaveLoad::ToText(*record);
    auto parsed = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto& [k, v] : parsed.items()) keys.push_back(k);
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(kOrder), std::end(kOrder)));
    std::vector<std::string> levelKeys, itemKeys;
    for (auto& [k, v] : parsed["levels"][0].items()) levelKeys.push_back(k);
    for (auto& [k, v] : parsed["logLevelCompletion"][0].items()) itemKeys.push_back(k);
    EXPECT_EQ(levelKeys, (std::vector<std::string>{"levelIndex", "masteries", "locked", "expertModeUnlocked", "savedToGallery"}));
    EXPECT_EQ(itemKeys, (std::vector<std::string>{"levelUnlocked", "masteriesStarted", "masteriesComplete"}));
    EXPECT_NE(text.find("\"volumeBG\":0.7,"), std::string::npos) << "floats are written with their shortest digits";
}

TEST_F(SaveTest, EveryKindOfFieldReadsBackAsWritten) {
    auto record = SaveLoad::NewRecord(2);
    record->totalCoins = 123456789;
    record->playMeterResetTime = 639000000000000000;
    record->playMeterFill = 0.33f;
    record->currentGuessWord = "LANTERN \"quoted\" \\ ünïcode";
    record->currentLetters = {"L", "", "N"};
    record->levels[7].masteries[2] = {4200, true};
    record->levels[7].savedToGallery = true;
    record->logLevelCompletion[3].masteriesComplete[1] = true;
    record->logVars[17] = true;
    record->purchasesInFlight = {{"sandbox-0f3a", "coins4"}};
    GamePersistence back;
    ASSERT_TRUE(SaveLoad::FromText(SaveLoad::ToText(*record), back));
    EXPECT_EQ(back, *record);
}

TEST_F(SaveTest, MissingFieldsKeepTheirConstructorValues) {
    GamePersistence fromEmpty;
    ASSERT_TRUE(SaveLoad::FromText("{}", fromEmpty));
    EXPECT_EQ(fromEmpty, GamePersistence{});
    GamePersistence partial;
    ASSERT_TRUE(SaveLoad::FromText(R"({"totalCoins": 42, "levels": [{"levelIndex": 3}], "currentGuessWord": null})", partial));
    EXPECT_EQ(partial.totalCoins, 42);
    EXPECT_EQ(partial.boosterHints, 5);
    EXPECT_FLOAT_EQ(partial.volumeFX, 0.7f);
    ASSERT_EQ(partial.levels.size(), 1u);
    EXPECT_EQ(partial.levels[0].levelIndex, 3);
    EXPECT_EQ(partial.levels[0].masteries.size(), 3u);
    EXPECT_TRUE(partial.levels[0].locked);
    EXPECT_EQ(partial.currentGuessWord, "");
}

TEST_F(SaveTest, ThreeWorldRecordGrowsToFiveWorlds) {
    auto old = SaveLoad::NewRecord(3);
    old->levels[5].locked = false;
    old->levels[5].masteries[1] = {900, true};
    old->mapsUnlocked[1] = true;
    old->superChestsUnlocked[0] = true;
    old->charactersFound[2] = true;
    old->firstSession = true;
    store.SetString("GameSave", SaveLoad::ToText(*old));
    eng::LogCapture log;

    SaveLoad::Load(store, 5);

    GamePersistence& p = Current();
    ASSERT_EQ(p.levels.size(), 100u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(p.levels[static_cast<size_t>(i)], old->levels[static_cast<size_t>(i)]);
    for (int i = 60; i < 100; ++i) {
        EXPECT_TRUE(p.levels[static_cast<size_t>(i)].locked) << i;
        EXPECT_EQ(p.levels[static_cast<size_t>(i)].levelIndex, i);
    }
    EXPECT_EQ(p.mapsUnlocked, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(p.superChestsUnlocked, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(p.charactersFound, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(p.logLevelCompletion.size(), 100u);
    EXPECT_EQ(p.classicMapsUnlocked.size(), 3u) << "left as stored";
    EXPECT_FALSE(p.firstSession);
    EXPECT_EQ(log.Count("Game was Fixed"), 1);
    EXPECT_EQ(store.flushes, 1) << "saved once";
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(Stored(), stored));
    EXPECT_EQ(stored.levels.size(), 100u);
}

TEST_F(SaveTest, MatchingRecordIsNotSavedByTheLoad) {
    auto record = SaveLoad::NewRecord(5);
    record->totalCoins = 77;
    store.SetString("GameSave", SaveLoad::ToText(*record));
    eng::LogCapture log;
    SaveLoad::Load(store, 5);
    EXPECT_EQ(store.flushes, 0);
    EXPECT_FALSE(log.Contains("Game was Fixed"));
    EXPECT_FALSE(Current().firstSession);
    EXPECT_EQ(Current().totalCoins, 77);
}

// Values no edition writes but a damaged or hand-edited record may hold.
TEST_F(SaveTest, BadValuesAreMendedWithAWarningAndSavedOnce) {
    auto record = nlohmann::ordered_json::parse(SaveLoad::ToText(*SaveLoad::NewRecord(2)));
    record["totalCoins"] = -500;
    record["levels"][3]["masteries"] = nlohmann::ordered_json::array({{{"bestScore", 40}, {"completed", true}}});
    record["levels"][9]["masteries"] = nlohmann::ordered_json::array();
    record["logLevelCompletion"][5]["masteriesStarted"] = nlohmann::ordered_json::array({true});
    record["logLevelCompletion"][6]["masteriesComplete"] = nlohmann::ordered_json::array();
    store.SetString("GameSave", record.dump());
    eng::LogCapture log;

    SaveLoad::Load(store, 2);

    GamePersistence& p = Current();
    EXPECT_EQ(p.totalCoins, 0);
    EXPECT_EQ(p.levels[3].masteries, (std::vector<Mastery>{{40, true}, {}, {}}));
    EXPECT_EQ(p.levels[9].masteries, std::vector<Mastery>(3));
    EXPECT_EQ(p.logLevelCompletion[5].masteriesStarted, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(p.logLevelCompletion[6].masteriesComplete, std::vector<bool>(3, false));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "SaveLoad: warning: totalCoins was -500; set to 0",
                  "SaveLoad: warning: levels[].masteries had fewer than 3 entries in 2 record(s), the first at 3; extended",
                  "SaveLoad: warning: logLevelCompletion[].masteriesStarted had fewer than 3 entries in 1 record(s), the "
                  "first at 5; extended",
                  "SaveLoad: warning: logLevelCompletion[].masteriesComplete had fewer than 3 entries in 1 record(s), "
                  "the first at 6; extended"}))
        << "no \"Game was Fixed\": the edition's lists were all there";
    EXPECT_EQ(store.flushes, 1) << "saved once";
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(Stored(), stored));
    EXPECT_EQ(stored, p);

    // Mended once, the record loads quietly.
    eng::LogCapture again;
    SaveLoad::Load(store, 2);
    EXPECT_TRUE(again.Lines().empty());
    EXPECT_EQ(store.flushes, 1);
}

TEST_F(SaveTest, ExtraLevelsAndModesAreKeptAsStored) {
    auto record = SaveLoad::NewRecord(3);
    record->levels[2].masteries.push_back({77, true});  // a fourth mode
    store.SetString("GameSave", SaveLoad::ToText(*record));
    eng::LogCapture log;
    SaveLoad::Load(store, 2);  // an edition with fewer worlds than the record
    EXPECT_EQ(Current().levels.size(), 60u) << "never shortened";
    EXPECT_EQ(Current().levels[2].masteries.size(), 4u);
    EXPECT_EQ(Current().logLevelCompletion.size(), 60u);
    EXPECT_EQ(store.flushes, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveTest, ARepairAndAMendTogetherSaveOnce) {
    auto record = nlohmann::ordered_json::parse(SaveLoad::ToText(*SaveLoad::NewRecord(1)));
    record["totalCoins"] = -1;
    store.SetString("GameSave", record.dump());
    eng::LogCapture log;
    SaveLoad::Load(store, 2);
    EXPECT_EQ(Current().levels.size(), 40u);
    EXPECT_EQ(Current().totalCoins, 0);
    EXPECT_EQ(log.Count("Game was Fixed"), 1);
    EXPECT_EQ(log.Count("SaveLoad: warning: totalCoins"), 1);
    EXPECT_EQ(store.flushes, 1);
}

TEST_F(SaveTest, AbsentListsAreCreated) {
    // Only a short or absent logVars counts as a repair; absent character
    // and level-log lists are created and wait for the next save.
    struct Case {
        const char* drop;
        bool saves;
    };
    for (Case c : {Case{"logVars", true}, Case{"charactersFound", false}, Case{"logLevelCompletion", false}}) {
        SCOPED_TRACE(c.drop);
        eng::MemoryPreferences local;
        auto json = nlohmann::ordered_json::parse(SaveLoad::ToText(*SaveLoad::NewRecord(2)));
        json.erase(c.drop);
        local.SetString("GameSave", json.dump());
        SaveLoad::Load(local, 2);
        EXPECT_EQ(Current().logVars, std::vector<bool>(50, false));
        EXPECT_EQ(Current().charactersFound, std::vector<bool>(2, false));
        EXPECT_EQ(Current().logLevelCompletion.size(), 40u);
        EXPECT_EQ(local.flushes, c.saves ? 1 : 0);
    }
}

TEST_F(SaveTest, WrongShapesAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"totalCoins": "many"})", "totalCoins: expected an integer"},
        {R"({"totalCoins": 1.5})", "totalCoins: expected an integer"},
        {R"({"totalCoins": 99999999999})", "totalCoins: expected a 32-bit integer"},
        {R"({"adsRemoved": 1})", "adsRemoved: expected true or false"},
        {R"({"levels": {}})", "levels: expected an array"},
        {R"({"levels": [{"masteries": [{"bestScore": true}]}]})", "levels[0].masteries[0].bestScore: expected an integer"},
        {R"({"logVars": [true, 0]})", "logVars: expected an array of true or false"},
        {R"({"currentLetters": ["A", 3]})", "currentLetters: expected an array of strings"},
    };
    for (const Case& c : cases) {
        GamePersistence p;
        auto read = SaveLoad::FromText(c.text, p);
        ASSERT_FALSE(read) << c.text;
        EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
    }
}

// The purchase journal loses only its bad entries, with a warning each, and
// never the record around it.
TEST_F(SaveTest, ADamagedPurchaseJournalDropsOnlyItsBadEntries) {
    struct Case {
        const char* what;
        nlohmann::ordered_json journal;
        std::vector<PurchaseInFlight> kept;
        int warnings;
    };
    const nlohmann::ordered_json good = {{"token", "t1"}, {"productId", "coins1"}};
    const Case cases[] = {
        {"good", nlohmann::ordered_json::array({good}), {{"t1", "coins1"}}, 0},
        {"not an array", "t1", {}, 1},
        {"bad entries among good", nlohmann::ordered_json::array({7, good, {{"token", "t2"}}, {{"token", 3}, {"productId", "coins2"}},
                                                                  {{"token", ""}, {"productId", "coins2"}}}),
         {{"t1", "coins1"}}, 4},
        {"a repeated token", nlohmann::ordered_json::array({good, {{"token", "t1"}, {"productId", "coins5"}}}),
         {{"t1", "coins1"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = nlohmann::ordered_json::parse(SaveLoad::ToText(*SaveLoad::NewRecord(1)));
        record["totalCoins"] = 1234;
        record["purchasesInFlight"] = c.journal;
        GamePersistence read;
        eng::LogCapture log;
        ASSERT_TRUE(SaveLoad::FromText(record.dump(), read));
        EXPECT_EQ(read.purchasesInFlight, c.kept);
        EXPECT_EQ(read.totalCoins, 1234);
        EXPECT_EQ(log.Count("SaveLoad: warning: purchasesInFlight"), c.warnings);
    }
}

TEST_F(SaveTest, UnreadableRecordIsKeptAsideAndTheBackupUsed) {
    // A good record loads once (and becomes the backup), then goes bad.
    auto good = SaveLoad::NewRecord(5);
    good->totalCoins = 5000;
    store.SetString("GameSave", SaveLoad::ToText(*good));
    SaveLoad::Load(store, 5);
    ASSERT_TRUE(store.HasKey(SaveLoad::kBackupKey));
    store.SetString("GameSave", R"({"totalCoins": "oops")");
    eng::LogCapture log;

    SaveLoad::Load(store, 5);

    EXPECT_EQ(Current().totalCoins, 5000);
    EXPECT_TRUE(log.Contains("SaveLoad: error: the saved record is unreadable"));
    EXPECT_TRUE(log.Contains("starting from the backup record"));
    GamePersistence stored;
    EXPECT_TRUE(SaveLoad::FromText(Stored(), stored)) << "a readable record is back under the key";
    // The bad text is kept under a dated key, unchanged.
    int kept = 0;
    for (const auto& line : log.Lines())
        if (auto at = line.find("kept as \"GameSave.unreadable-"); at != std::string::npos) {
            std::string key = line.substr(at + 9, line.rfind('"') - at - 9);
            EXPECT_EQ(store.GetString(key).value_or(""), R"({"totalCoins": "oops")");
            ++kept;
        }
    EXPECT_EQ(kept, 1);
}

TEST_F(SaveTest, UnreadableRecordWithoutBackupStartsNew) {
    store.SetString("GameSave", "[]");
    eng::LogCapture log;
    SaveLoad::Load(store, 3);
    EXPECT_TRUE(Current().firstSession);
    EXPECT_EQ(Current().levels.size(), 60u);
    EXPECT_TRUE(log.Contains("starting a new record"));
    EXPECT_EQ(store.flushes, 1);
}

}  // namespace
