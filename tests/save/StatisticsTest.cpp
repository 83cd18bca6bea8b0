// Statistics per scene, mode and size in the saved record: what a play's
// start and end count, and records written before the statistics existed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "platform/Preferences.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "save/Statistics.h"

namespace {

struct Play {
    bool won;
    float seconds;
    int score;
    int moves;
};
struct StatisticsCase {
    const char* what;
    std::vector<Play> plays;
    PlayStatistics expected;  // scene 4, Flip, small
};

TEST(Statistics, PlaysWinsAndBestsOverAPlayersPlays) {
    const StatisticsCase cases[] = {
        {"never won", {{false, 30, 0, 12}, {false, 5, 0, 3}}, {4, 1, 0, 2, 0, 0, 0, 0, 15}},
        {"one win", {{true, 95.5f, 4200, 40}}, {4, 1, 0, 1, 1, 95.5f, 4200, 40, 40}},
        {"a faster win with a lower score keeps each best apart",
         {{true, 95, 4200, 40}, {true, 80, 3900, 44}},
         {4, 1, 0, 2, 2, 80, 4200, 40, 84}},
        {"a slower win sets nothing but its count",
         {{true, 60, 5000, 30}, {true, 70, 4000, 35}, {false, 10, 0, 4}},
         {4, 1, 0, 3, 2, 60, 5000, 30, 69}},
        {"a win in no time (an instant solve) is no best time",
         {{true, 0, 100, 0}, {true, 42, 200, 10}},
         {4, 1, 0, 2, 2, 42, 200, 10, 10}},
    };
    for (const StatisticsCase& c : cases) {
        GamePersistence record;
        for (const Play& p : c.plays) {
            BookPlayStarted(record, 4, 1, 0);
            BookPlayEnded(record, 4, 1, 0, {p.won, p.seconds, p.score, p.moves});
        }
        ASSERT_EQ(record.levelStatistics.size(), 1u) << c.what;
        EXPECT_EQ(record.levelStatistics[0], c.expected) << c.what;
    }
}

TEST(Statistics, EachSceneModeAndSizeCountsApart) {
    GamePersistence record;
    BookPlayStarted(record, 3, 0, 0);
    BookPlayStarted(record, 3, 0, 2);
    BookPlayStarted(record, 3, 2, 0);
    BookPlayEnded(record, 3, 0, 2, {true, 12, 900, 8});
    EXPECT_EQ(record.levelStatistics.size(), 3u);
    EXPECT_EQ(FindStatistics(record, 3, 0, 0)->wins, 0);
    EXPECT_EQ(FindStatistics(record, 3, 0, 2)->wins, 1);
    EXPECT_EQ(FindStatistics(record, 3, 1, 0), nullptr);
}

TEST(Statistics, TimesReadAsAPlayerReadsThem) {
    EXPECT_EQ(PlayTimeText(0), "-");
    EXPECT_EQ(PlayTimeText(5.2f), "0:06");
    EXPECT_EQ(PlayTimeText(65), "1:05");
    EXPECT_EQ(PlayTimeText(3725), "1:02:05");
}

// A record saved before the statistics: no "levelStatistics" key.
std::string RecordBeforeStatistics(GamePersistence& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(SaveLoad::ToText(record));
    j.erase("levelStatistics");
    return j.dump();
}

TEST(Statistics, ARecordFromBeforeLoadsCleanlyWithNone) {
    GamePersistence::current.reset();
    auto played = SaveLoad::NewRecord(5);
    played->totalCoins = 1234;
    played->levels[3].locked = false;
    const std::string before = RecordBeforeStatistics(*played);
    ASSERT_EQ(before.find("levelStatistics"), std::string::npos);

    eng::MemoryPreferences store;
    store.SetString(SaveLoad::kSaveKey, before);
    std::vector<std::string> log;
    eng::Debug::SetSink([&log](std::string_view line) { log.emplace_back(line); });
    SaveLoad::Load(store, 5);
    eng::Debug::SetSink({});
    for (const std::string& line : log) EXPECT_EQ(line.find("warning"), std::string::npos) << line;
    EXPECT_TRUE(GamePersistence::current->levelStatistics.empty());
    EXPECT_EQ(GamePersistence::current->totalCoins, 1234);
    // Loaded cleanly: it becomes the backup, as any clean record does.
    EXPECT_EQ(store.GetString(SaveLoad::kBackupKey), before);

    // Written again, the old text is kept key for key, with the new field added at its end.
    GamePersistence read;
    ASSERT_TRUE(SaveLoad::FromText(before, read));
    const std::string after = SaveLoad::ToText(read);
    const std::string kept = before.substr(0, before.size() - 1);
    EXPECT_TRUE(after.starts_with(kept)) << "the stored keys and values changed";
    EXPECT_EQ(after.substr(kept.size()), R"(,"levelStatistics":[]})");
}

TEST(Statistics, StoredEntriesReadBackAndBadNumbersAreMended) {
    const auto made = SaveLoad::NewRecord(1);
    GamePersistence& record = *made;
    record.levelStatistics = {{7, 2, 0, 3, 1, 61.5f, 3000, 25, 70}};
    GamePersistence back;
    auto read = SaveLoad::FromText(SaveLoad::ToText(record), back);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(back.levelStatistics, record.levelStatistics);

    nlohmann::ordered_json j = nlohmann::ordered_json::parse(SaveLoad::ToText(record));
    j["levelStatistics"][0]["mode"] = 9;
    j["levelStatistics"][0]["plays"] = -4;
    j["levelStatistics"][0]["bestTime"] = -1;
    std::vector<std::string> warnings;
    GamePersistence mended;
    auto readMended = SaveLoad::FromText(j.dump(), mended, &warnings);
    ASSERT_TRUE(readMended) << readMended.error();
    EXPECT_EQ(mended.levelStatistics[0].mode, 2);
    EXPECT_EQ(mended.levelStatistics[0].plays, 0);
    EXPECT_EQ(mended.levelStatistics[0].bestTime, 0);
    EXPECT_EQ(warnings.size(), 3u);
}

}  // namespace
