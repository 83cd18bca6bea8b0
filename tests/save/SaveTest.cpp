// The saved record: its stored form, the repair for added worlds, and what
// happens to a stored text that is not a record.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "platform/Preferences.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

// Each test puts a text in an in-memory store, calls Load, and then looks at three results: the
// record now current, the text and backup in the store, and the log. The store's flush count tells
// whether the load saved.
class SaveTest : public ::testing::Test {
protected:
    // The current record is static and outlives a test, so it is dropped here; otherwise a Load
    // that set nothing could pass on the record of the test before.
    void SetUp() override { GamePersistence::current.reset(); }
    // Dereferences without a check, so it may be called only once a Load has set the current
    // record.
    GamePersistence& Current() { return *GamePersistence::current; }
    // An absent key reads as an empty text, which FromText refuses, so a save that did not happen
    // fails the assertion that follows.
    std::string Stored() { return store.GetString(SaveLoad::kSaveKey).value_or(""); }

    eng::MemoryPreferences store;
};

TEST_F(SaveTest, FirstRunWritesTheNewRecord) {
    SaveLoad::Load(store, 5);
    ASSERT_TRUE(store.HasKey("GameSave"));
    EXPECT_EQ(store.flushes, 1);
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(Stored(), stored));
    // What was written must equal what the game holds in memory, so the checks on the stored
    // record below speak for both.
    EXPECT_EQ(stored, Current());
    EXPECT_TRUE(stored.firstSession);
    // Five worlds of 20 levels each.
    ASSERT_EQ(stored.levels.size(), 100u);
    for (size_t i = 0; i < stored.levels.size(); ++i) {
        EXPECT_EQ(stored.levels[i].levelIndex, static_cast<int>(i));
        // Only the very first level starts open.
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
    // The full list of top-level keys in stored order. A field that is added, removed or moved in
    // the record has to be changed at the same place here.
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
        "spinnerLastSpun", "levelsCompleted", "volumeBG", "volumeFX",
        "outlineSelection", "largeText", "reducedMotion", "longTermNotificationId", "levels",
        "mapsUnlocked", "classicMapsUnlocked", "superChestsUnlocked", "charactersFound", "tutorialsShown", "logVars",
        "logLevelCompletion", "purchasesInFlight", "levelStatistics"};
    auto record = SaveLoad::NewRecord(1);
    auto text = SaveLoad::ToText(*record);
    // Needs the ordered parser: the plain json type sorts its keys, and the comparison would then
    // say nothing about the text.
    auto parsed = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto& [k, v] : parsed.items()) keys.push_back(k);
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(kOrder), std::end(kOrder)));
    std::vector<std::string> levelKeys, itemKeys;
    for (auto& [k, v] : parsed["levels"][0].items()) levelKeys.push_back(k);
    for (auto& [k, v] : parsed["logLevelCompletion"][0].items()) itemKeys.push_back(k);
    EXPECT_EQ(levelKeys, (std::vector<std::string>{"levelIndex", "masteries", "locked", "expertModeUnlocked", "savedToGallery"}));
    EXPECT_EQ(itemKeys, (std::vector<std::string>{"levelUnlocked", "masteriesStarted", "masteriesComplete"}));
    // The comma closes the number, so 0.7 followed by more digits, as a widened 0.7f would give,
    // does not match.
    EXPECT_NE(text.find("\"volumeBG\":0.7,"), std::string::npos) << "floats are written with their shortest digits";
}

TEST_F(SaveTest, EveryKindOfFieldReadsBackAsWritten) {
    auto record = SaveLoad::NewRecord(2);
    record->totalCoins = 123456789;
    record->playMeterResetTime = 639000000000000000;
    // Has no exact binary form, yet must compare equal after the trip: the shortest digits of a
    // float read back as the same float.
    record->playMeterFill = 0.33f;
    record->currentGuessWord = "LANTERN \"quoted\" \\ ünïcode";
    // The empty letter in the middle must keep its place, or the letters after it would move up.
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

// The accessibility settings: off in a record stored before they existed,
// kept as stored otherwise, and a stored text with a setting that is not
// true or false is refused whole (the ordinary fallback to the backup).
TEST_F(SaveTest, AccessibilitySettingsDefaultOffAndRoundTrip) {
    GamePersistence old;
    // The one empty level is there because a text without levels is refused; the settings
    // themselves are absent.
    ASSERT_TRUE(SaveLoad::FromText(R"({"totalCoins": 7, "volumeFX": 0.3, "levels": [{}]})", old));
    EXPECT_FALSE(old.outlineSelection);
    EXPECT_FALSE(old.largeText);
    EXPECT_FALSE(old.reducedMotion);

    auto record = SaveLoad::NewRecord(1);
    // Two of the three are set and largeText is left off, so a mix-up between neighbouring fields
    // would show below.
    record->outlineSelection = true;
    record->reducedMotion = true;
    GamePersistence back;
    ASSERT_TRUE(SaveLoad::FromText(SaveLoad::ToText(*record), back));
    EXPECT_TRUE(back.outlineSelection);
    EXPECT_FALSE(back.largeText);
    EXPECT_TRUE(back.reducedMotion);

    GamePersistence bad;
    EXPECT_FALSE(SaveLoad::FromText(R"({"largeText": "yes", "levels": [{}]})", bad));
}

TEST_F(SaveTest, MissingFieldsKeepTheirConstructorValues) {
    GamePersistence onlyLevels;
    ASSERT_TRUE(SaveLoad::FromText(R"({"levels": [{}]})", onlyLevels));
    GamePersistence expected;
    // An empty level object reads as a default-constructed level, so one default level is all the
    // expected record needs besides its own defaults.
    expected.levels.resize(1);
    EXPECT_EQ(onlyLevels, expected);
    GamePersistence partial;
    // A null counts as absent: the guess word keeps its default and the record is not refused. The
    // level object names one field, and its others must take their defaults too.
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
    // Three worlds are 60 levels. The changes below put progress in several lists, so that growing
    // them can be told apart from building them anew.
    auto old = SaveLoad::NewRecord(3);
    old->levels[5].locked = false;
    old->levels[5].masteries[1] = {900, true};
    old->mapsUnlocked[1] = true;
    old->superChestsUnlocked[0] = true;
    old->charactersFound[2] = true;
    // Set so that the check for false after the load proves that Load clears it.
    old->firstSession = true;
    store.SetString("GameSave", SaveLoad::ToText(*old));
    eng::LogCapture log;

    SaveLoad::Load(store, 5);

    GamePersistence& p = Current();
    ASSERT_EQ(p.levels.size(), 100u);
    // The 60 stored levels come through unchanged, the opened level 5 with its score among them;
    // the 40 added after them are locked and numbered on from 60.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(p.levels[static_cast<size_t>(i)], old->levels[static_cast<size_t>(i)]);
    for (int i = 60; i < 100; ++i) {
        EXPECT_TRUE(p.levels[static_cast<size_t>(i)].locked) << i;
        EXPECT_EQ(p.levels[static_cast<size_t>(i)].levelIndex, i);
    }
    // Stored flags keep their places and the two new worlds are added closed at the end.
    EXPECT_EQ(p.mapsUnlocked, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(p.superChestsUnlocked, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(p.charactersFound, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(p.logLevelCompletion.size(), 100u);
    EXPECT_EQ(p.classicMapsUnlocked.size(), 3u) << "left as stored";
    EXPECT_FALSE(p.firstSession);
    EXPECT_EQ(log.Count("Game was Fixed"), 1);
    EXPECT_EQ(store.flushes, 1) << "saved once";
    // The memory was checked above; this makes sure that the one save held the grown lists and not
    // the record as it was read.
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(Stored(), stored));
    EXPECT_EQ(stored.levels.size(), 100u);
}

TEST_F(SaveTest, MatchingRecordIsNotSavedByTheLoad) {
    auto record = SaveLoad::NewRecord(5);
    record->totalCoins = 77;
    // Above 1 and still taken as it is, without a warning or a save. The limit lies higher: 2.5 is
    // brought down to 1 in the test of numbers out of range.
    record->playMeterFill = 1.08f;  // a full meter the map has not capped yet
    store.SetString("GameSave", SaveLoad::ToText(*record));
    eng::LogCapture log;
    SaveLoad::Load(store, 5);
    // firstSession turns false in memory, but that alone is no reason to write: the store stays
    // unflushed until the game saves.
    EXPECT_EQ(store.flushes, 0);
    EXPECT_FALSE(log.Contains("Game was Fixed"));
    EXPECT_FALSE(Current().firstSession);
    EXPECT_EQ(Current().totalCoins, 77);
}

// Values no edition writes but a damaged or hand-edited record may hold.
TEST_F(SaveTest, BadValuesAreMendedWithAWarningAndSavedOnce) {
    // The damage is done to the parsed tree, where one value can be made wrong while the rest
    // stays a complete record that fits the edition.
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
    // The stored entry keeps its place at the front and two default ones are added behind it.
    EXPECT_EQ(p.levels[3].masteries, (std::vector<Mastery>{{40, true}, {}, {}}));
    EXPECT_EQ(p.levels[9].masteries, std::vector<Mastery>(3));
    EXPECT_EQ(p.logLevelCompletion[5].masteriesStarted, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(p.logLevelCompletion[6].masteriesComplete, std::vector<bool>(3, false));
    // The whole log is compared, so an extra line fails too. Short lists are reported once per
    // field with a count and the first index: levels 3 and 9 lack masteries, hence "2 record(s),
    // the first at 3".
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "SaveLoad: warning: totalCoins was -500; set to 0",
                  "SaveLoad: warning: levels[].masteries had fewer than 3 entries in 2 record(s), the first at 3; extended",
                  "SaveLoad: warning: logLevelCompletion[].masteriesStarted had fewer than 3 entries in 1 record(s), the "
                  "first at 5; extended",
                  "SaveLoad: warning: logLevelCompletion[].masteriesComplete had fewer than 3 entries in 1 record(s), "
                  "the first at 6; extended",
                  "SaveLoad: the record was mended; the backup is kept until it loads cleanly"}))
        << "no \"Game was Fixed\": the edition's lists were all there";
    EXPECT_EQ(store.flushes, 1) << "saved once";
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(Stored(), stored));
    // The mended values were written as well, which is what lets the second load below find
    // nothing to do.
    EXPECT_EQ(stored, p);

    // Mended once, the record loads quietly.
    eng::LogCapture again;
    SaveLoad::Load(store, 2);
    EXPECT_TRUE(again.Lines().empty());
    EXPECT_EQ(store.flushes, 1);
}

TEST_F(SaveTest, ExtraLevelsAndModesAreKeptAsStored) {
    // Three worlds and a fourth mode are both more than the two-world edition asks for. Lists are
    // only ever extended in these tests, as cutting them would lose a player's progress.
    auto record = SaveLoad::NewRecord(3);
    record->levels[2].masteries.push_back({77, true});  // a fourth mode
    store.SetString("GameSave", SaveLoad::ToText(*record));
    eng::LogCapture log;
    SaveLoad::Load(store, 2);  // an edition with fewer worlds than the record
    EXPECT_EQ(Current().levels.size(), 60u) << "never shortened";
    EXPECT_EQ(Current().levels[2].masteries.size(), 4u);
    EXPECT_EQ(Current().logLevelCompletion.size(), 60u);
    // Having too much is no damage: no repair, no warning, no write.
    EXPECT_EQ(store.flushes, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveTest, ARepairAndAMendTogetherSaveOnce) {
    // Needs both kinds of work: 20 levels must grow to 40 for the second world, and the coins must
    // come up from -1 to 0.
    auto record = nlohmann::ordered_json::parse(SaveLoad::ToText(*SaveLoad::NewRecord(1)));
    record["totalCoins"] = -1;
    store.SetString("GameSave", record.dump());
    eng::LogCapture log;
    SaveLoad::Load(store, 2);
    EXPECT_EQ(Current().levels.size(), 40u);
    EXPECT_EQ(Current().totalCoins, 0);
    EXPECT_EQ(log.Count("Game was Fixed"), 1);
    EXPECT_EQ(log.Count("SaveLoad: warning: totalCoins"), 1);
    // The repair and the mend share a single write, so the store is not flushed with only one of
    // them done.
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
        // Each case has a store of its own, so its flush count starts at zero.
        eng::MemoryPreferences local;
        auto json = nlohmann::ordered_json::parse(SaveLoad::ToText(*SaveLoad::NewRecord(2)));
        json.erase(c.drop);
        local.SetString("GameSave", json.dump());
        SaveLoad::Load(local, 2);
        // All three lists are checked in each case: the dropped one must have been created at its
        // full size and the other two must still be whole.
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
    // Valid JSON that is too long: the word alone is as long as the limit and the text around it
    // goes over. It is a named string because the table keeps only a pointer to its characters,
    // which must stay alive through the loop.
    const std::string huge = R"({"levels": [{}], "currentGuessWord": ")" + std::string(SaveLoad::kMaxRecordBytes, 'A') + "\"}";
    // Most texts with a wrong field also hold one level, so that the missing levels are not what
    // they are refused for. Errors inside lists carry the path with its indexes, as in
    // levels[0].masteries[0].bestScore.
    const Case cases[] = {
        {"not json", "not JSON"},
        {"", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"{}", "no levels"},
        {R"({"totalCoins": 5000, "boosterHints": 9})", "no levels"},
        {R"({"totalCoins": 5000, "levels": null})", "no levels"},
        {R"({"totalCoins": 5000, "levels": []})", "no levels"},
        {huge.c_str(), "more than the 4194304 a record may have"},
        {R"({"levels": [{}], "totalCoins": "many"})", "totalCoins: expected an integer"},
        {R"({"levels": [{}], "totalCoins": 1.5})", "totalCoins: expected an integer"},
        {R"({"levels": [{}], "volumeBG": "loud"})", "volumeBG: expected a number"},
        {R"({"levels": [{}], "adsRemoved": 1})", "adsRemoved: expected true or false"},
        {R"({"levels": {}})", "levels: expected an array"},
        {R"({"levels": [{"masteries": [{"bestScore": true}]}]})", "levels[0].masteries[0].bestScore: expected an integer"},
        {R"({"levels": [{}], "logVars": [true, 0]})", "logVars: expected an array of true or false"},
        {R"({"levels": [{}], "currentLetters": ["A", 3]})", "currentLetters: expected an array of strings"},
    };
    for (const Case& c : cases) {
        GamePersistence p;
        auto read = SaveLoad::FromText(c.text, p);
        // The text is cut to 80 characters in the message, since one case is more than 4 MB long.
        ASSERT_FALSE(read) << std::string(c.text).substr(0, 80);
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
        // One for each dropped entry, or one in all when the journal is not even an array.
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
        // A value outside the journal, checked after the read to show that the rest of the record
        // came through.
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
    // Differs from a new record's coins, so that the backup can be told from a fresh start after
    // the bad load.
    good->totalCoins = 5000;
    store.SetString("GameSave", SaveLoad::ToText(*good));
    SaveLoad::Load(store, 5);
    // Checked before the damage is done: without a backup the second load would start a new record
    // and the test would show something else.
    ASSERT_TRUE(store.HasKey(SaveLoad::kBackupKey));
    // Has no closing brace, so the text fails as JSON before the type of totalCoins matters.
    store.SetString("GameSave", R"({"totalCoins": "oops")");
    eng::LogCapture log;

    SaveLoad::Load(store, 5);

    // The record in memory comes from the backup, and the checks below follow the bad text: logged
    // as an error, moved out of the key and replaced there by a readable record.
    EXPECT_EQ(Current().totalCoins, 5000);
    EXPECT_TRUE(log.Contains("SaveLoad: error: the saved record is unreadable"));
    EXPECT_TRUE(log.Contains("starting from the backup record"));
    GamePersistence stored;
    EXPECT_TRUE(SaveLoad::FromText(Stored(), stored)) << "a readable record is back under the key";
    // The bad text is kept out of the store under a dated name, unchanged.
    ASSERT_EQ(store.keptAside.size(), 1u);
    EXPECT_EQ(store.keptAside[0].second, R"({"totalCoins": "oops")");
    EXPECT_TRUE(log.Contains("kept as \"" + store.keptAside[0].first + "\""));
    // rfind with position 0 looks only at the start, so this tests for the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(store.keptAside[0].first.rfind("GameSave.unreadable-", 0), 0u);
}

TEST_F(SaveTest, UnreadableRecordWithoutBackupStartsNew) {
    // Good JSON, but an array and no record, and this time there is no backup to fall back on.
    store.SetString("GameSave", "[]");
    eng::LogCapture log;
    SaveLoad::Load(store, 3);
    // True here and false after a start from the backup: only a new record counts as a first
    // session.
    EXPECT_TRUE(Current().firstSession);
    EXPECT_EQ(Current().levels.size(), 60u);
    EXPECT_TRUE(log.Contains("starting a new record"));
    EXPECT_EQ(store.flushes, 1);
}

// A record with some progress, as the backup of the tests below.
std::shared_ptr<GamePersistence> PlayedRecord(int worlds) {
    // Needs at least two worlds, since the second map is opened below. A later test quotes this
    // progress in a warning: 2 stars from the two completed masteries, 2 levels unlocked, 4 levels
    // completed and 2 worlds open.
    auto r = SaveLoad::NewRecord(worlds);
    r->totalCoins = 5000;
    r->levelsCompleted = 4;
    r->levels[1].locked = false;
    r->levels[0].masteries[0].completed = true;
    r->levels[1].masteries[0] = {900, true};
    r->mapsUnlocked[1] = true;
    return r;
}

// Numbers no edition writes but a damaged or hand-edited record may hold:
// each is brought into its field's range with a warning, the record is used
// and saved mended (no null, nothing that refuses it at the next start), and
// it does not replace the backup until it loads cleanly.
TEST_F(SaveTest, NumbersOutOfRangeAreBroughtIntoRange) {
    using ordered_json = nlohmann::ordered_json;
    struct Case {
        const char* field;  // as the warning names it
        // Kept as text so that a number can be given that fits no integer type:
        // 18446744073709551616 is 2^64, which the parser turns into a double, while one less still
        // fits an unsigned 64-bit integer.
        const char* value;  // JSON text
        // Reads the field back as a double, so that counts, times and fractions can share one
        // column of expected values.
        std::function<double(const GamePersistence&)> read;
        double expected;
    };
    // Makes a reader from a pointer to a member of the record, whatever the member's type. A value
    // inside a list has no such pointer, so the last case writes its own reader.
    auto top = [](auto member) { return [member](const GamePersistence& p) { return static_cast<double>(p.*member); }; };
    // Mostly the nearest end of the range is taken: -500 coins become 0 and 12 login days become
    // 7. The coin multiplier is different: 1e39, 0 and -3 each fall back to 1.
    const Case cases[] = {
        {"totalCoins", "-500", top(&GamePersistence::totalCoins), 0},
        {"totalCoins", "18446744073709551615", top(&GamePersistence::totalCoins), SaveLoad::kMaxCount},
        {"totalCoins", "18446744073709551616", top(&GamePersistence::totalCoins), SaveLoad::kMaxCount},
        {"totalCoins", "-1e39", top(&GamePersistence::totalCoins), 0},
        {"boosterHints", "-2147483648", top(&GamePersistence::boosterHints), 0},
        {"consecutiveLoginDays", "12", top(&GamePersistence::consecutiveLoginDays), 7},
        {"longTermNotificationId", "99999999999", top(&GamePersistence::longTermNotificationId), 2147483647},
        {"playMeterResetTime", "-5", top(&GamePersistence::playMeterResetTime), 0},
        {"spinnerLastSpun", "9223372036854775807", top(&GamePersistence::spinnerLastSpun), 3155378975999999999.0},
        {"coinMultiplier", "1e39", top(&GamePersistence::coinMultiplier), 1},
        {"coinMultiplier", "0", top(&GamePersistence::coinMultiplier), 1},
        {"coinMultiplier", "-3", top(&GamePersistence::coinMultiplier), 1},
        {"volumeBG", "1e39", top(&GamePersistence::volumeBG), 1},
        {"volumeFX", "-0.5", top(&GamePersistence::volumeFX), 0},
        {"playMeterFill", "1e39", top(&GamePersistence::playMeterFill), 1},
        {"playMeterFill", "-1e39", top(&GamePersistence::playMeterFill), 0},
        {"playMeterFill", "2.5", top(&GamePersistence::playMeterFill), 1},
        {"levels[2].masteries[1].bestScore", "-2147483648",
         [](const GamePersistence& p) { return static_cast<double>(p.levels[2].masteries[1].bestScore); }, 0},
    };
    // Made once and compared as text, so any rewriting of the backup shows, even one that would
    // read back the same.
    const std::string backup = SaveLoad::ToText(*PlayedRecord(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        eng::MemoryPreferences local;
        auto record = ordered_json::parse(SaveLoad::ToText(*PlayedRecord(2)));
        // Marks the rest of the record with a value the backup does not have (5000 there), so a
        // start from the backup cannot pass for a mended record. The totalCoins cases overwrite it
        // a few lines down.
        record["totalCoins"] = 4321;
        if (std::string(c.field).rfind("levels", 0) == 0)
            record["levels"][2]["masteries"][1]["bestScore"] = ordered_json::parse(c.value);
        else
            record[c.field] = ordered_json::parse(c.value);
        local.SetString("GameSave", record.dump());
        local.SetString("GameSave.backup", backup);
        eng::LogCapture log;

        SaveLoad::Load(local, 2);

        EXPECT_DOUBLE_EQ(c.read(Current()), c.expected);
        if (std::string(c.field) != "totalCoins") {
            EXPECT_EQ(Current().totalCoins, 4321) << "the rest of the record is kept";
        }
        // The warning quotes the number as the library writes it and not as it stands in the
        // table: 1e39 is logged as 1e+39. Parsing and dumping the case's text gives the same form.
        EXPECT_EQ(log.Count(std::string("SaveLoad: warning: ") + c.field + " was " + ordered_json::parse(c.value).dump() +
                            "; set to "),
                  1);
        EXPECT_EQ(local.GetString("GameSave.backup"), backup) << "a mended record does not replace the backup";
        const std::string stored = local.GetString("GameSave").value_or("");
        // A float that had become infinite would be written as null; none of these cases may leave
        // one in the saved text.
        EXPECT_EQ(stored.find("null"), std::string::npos);
        eng::LogCapture again;
        SaveLoad::Load(local, 2);
        EXPECT_TRUE(again.Lines().empty()) << "mended once, the record loads cleanly";
        EXPECT_DOUBLE_EQ(c.read(Current()), c.expected);
        // The second load finds nothing to mend, so the text saved by the first one is taken over
        // byte for byte.
        EXPECT_EQ(local.GetString("GameSave.backup"), stored) << "and then becomes the backup";
    }
}

TEST_F(SaveTest, ManyOutOfRangeValuesOfOneFieldAreOneWarning) {
    auto record = nlohmann::ordered_json::parse(SaveLoad::ToText(*SaveLoad::NewRecord(1)));
    // Gives -4, -7 and -9, so the warning shows by its value which of them it names.
    for (int i : {4, 7, 9}) record["levels"][i]["masteries"][0]["bestScore"] = -i;
    GamePersistence p;
    std::vector<std::string> warnings;
    // With a list passed in, the warnings are collected there, without the prefix the log lines
    // carry.
    ASSERT_TRUE(SaveLoad::FromText(record.dump(), p, &warnings));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "levels[].masteries[].bestScore was out of range in 3 places, the first "
                            "levels[4].masteries[0].bestScore (-4, set to 0); each set to the nearest value in range"}));
    EXPECT_EQ(p.levels[9].masteries[0].bestScore, 0);
}

TEST_F(SaveTest, ANumberThatIsNotFiniteIsNeverWritten) {
    auto record = SaveLoad::NewRecord(1);
    // Infinity and NaN are set straight in memory, past the range checks a loaded text goes
    // through, so the writer itself has to deal with them.
    record->volumeBG = std::numeric_limits<float>::infinity();
    record->playMeterFill = std::numeric_limits<float>::quiet_NaN();
    eng::LogCapture log;
    const std::string text = SaveLoad::ToText(*record);
    EXPECT_EQ(text.find("null"), std::string::npos);
    EXPECT_EQ(log.Count("SaveLoad: warning: volumeBG is not a finite number; written as 0"), 1);
    EXPECT_EQ(log.Count("SaveLoad: warning: playMeterFill is not a finite number; written as 0"), 1);
    GamePersistence back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(SaveLoad::FromText(text, back, &warnings));
    // The 0 written in their place is in range for both fields, so the text loads cleanly and
    // would not be held back from becoming the backup.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(back.volumeBG, 0);
}

// A text that is not a saved game, or no text next to a backup: the game
// goes on from the backup with the error logged, and nothing is lost.
TEST_F(SaveTest, ARecordThatIsNoSavedGameStartsFromTheBackup) {
    const std::string backup = SaveLoad::ToText(*PlayedRecord(2));
    struct Case {
        const char* what;
        // No value means that the key is absent, which is not the same as an empty text: that one
        // is stored, found unreadable and kept aside.
        std::optional<std::string> text;
        const char* logged;
    };
    // The large text is the backup reopened at its last brace with a field of 5242880 spaces
    // added, so it is good JSON and fails for its size alone.
    const Case cases[] = {
        {"an empty object", "{}", "SaveLoad: error: the saved record is unreadable (the object has no levels"},
        {"no levels", R"({"totalCoins": 1, "boosterHints": 5})", "no levels"},
        {"an empty level list", R"({"totalCoins": 1, "levels": []})", "no levels"},
        {"truncated", backup.substr(0, backup.size() / 2), "not JSON"},
        {"empty", "", "not JSON"},
        {"too large", backup.substr(0, backup.size() - 1) + R"(,"x":")" + std::string(5 << 20, ' ') + "\"}",
         "more than the 4194304 a record may have"},
        {"missing", std::nullopt, "SaveLoad: warning: there is no saved record, but there is a backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::MemoryPreferences local;
        // Only the main text differs between the cases; the same good backup is put in beside
        // each.
        if (c.text) local.SetString("GameSave", *c.text);
        local.SetString("GameSave.backup", backup);
        eng::LogCapture log;

        SaveLoad::Load(local, 2);

        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("SaveLoad: starting from the backup record"));
        // Compares the progress and not the whole record, as the load changes other things such as
        // firstSession.
        EXPECT_EQ(SaveLoad::ProgressOf(Current()), SaveLoad::ProgressOf(*PlayedRecord(2)));
        EXPECT_EQ(Current().totalCoins, 5000);
        EXPECT_FALSE(Current().firstSession);
        // The record put back under the main key came from the backup itself, so this load has no
        // reason to touch it.
        EXPECT_EQ(local.GetString("GameSave.backup"), backup) << "the backup is kept as it was";
        GamePersistence stored;
        ASSERT_TRUE(SaveLoad::FromText(local.GetString("GameSave").value_or(""), stored));
        EXPECT_EQ(stored.totalCoins, 5000) << "the backup's record is back under the main key";
        // A missing record leaves nothing to keep aside; each of the others must be there exactly
        // once.
        ASSERT_EQ(local.keptAside.size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(local.keptAside[0].second, *c.text) << "the bad text is kept whole";
        }
    }
}

TEST_F(SaveTest, TheBackupIsReplacedOnlyByARecordThatLoadedCleanly) {
    const std::string backup = SaveLoad::ToText(*PlayedRecord(2));
    auto more = PlayedRecord(2);
    // One more level open than in the backup, with everything else equal.
    more->levels[2].locked = false;
    auto less = SaveLoad::NewRecord(2);
    // More coins than the backup's 5000, and still less progress: coins take no part in the
    // comparison the warning reports.
    less->totalCoins = 9000;
    struct Case {
        const char* what;
        std::string text;
        bool replaced;
        const char* warning;  // empty: none
    };
    auto mended = nlohmann::ordered_json::parse(SaveLoad::ToText(*more));
    // The rest of the record is ahead of the backup, so only the mended volume can be what keeps
    // it from replacing the backup.
    mended["volumeBG"] = 7;
    auto lacking = nlohmann::ordered_json::parse(SaveLoad::ToText(*more));
    lacking.erase("totalCoins");  // a key name damaged, say
    // Less progress is reported but does not stop the replacement, since the text itself loaded
    // cleanly. A mended value or a missing field does stop it, even when the record is ahead.
    const Case cases[] = {
        {"more progress", SaveLoad::ToText(*more), true, ""},
        {"a field every version writes is missing", lacking.dump(), false,
         "SaveLoad: warning: totalCoins is missing; it takes a new record's value"},
        {"less progress", SaveLoad::ToText(*less), true,
         "SaveLoad: warning: the saved record has less progress than its backup (stars 0 < 2, levels unlocked 1 < 2, "
         "levels completed 0 < 4, worlds open 1 < 2); the backup is replaced by it"},
        {"mended", mended.dump(), false, "SaveLoad: warning: volumeBG was 7; set to 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::MemoryPreferences local;
        local.SetString("GameSave", c.text);
        local.SetString("GameSave.backup", backup);
        eng::LogCapture log;
        SaveLoad::Load(local, 2);
        // A replaced backup is the loaded text as it stood, not the record written out again.
        EXPECT_EQ(local.GetString("GameSave.backup"), c.replaced ? c.text : backup);
        // The dereference looks at the first character, so "" stands for no warning. Counting the
        // bare prefix makes sure that the expected warning is also the only one.
        EXPECT_EQ(log.Count("SaveLoad: warning"), *c.warning ? 1 : 0);
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(c.warning)) << log.Lines().front();
        }
    }
}

}  // namespace
