// Statistics per scene, mode, size and shape in the saved record: what a
// play's start and end count, and records written before the statistics (or
// their shape) existed.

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
            BookPlayStarted(record, {4, 1, 0});
            BookPlayEnded(record, {4, 1, 0}, {p.won, p.seconds, p.score, p.moves});
        }
        ASSERT_EQ(record.levelStatistics.size(), 1u) << c.what;
        EXPECT_EQ(record.levelStatistics[0], c.expected) << c.what;
    }
}

// Each play counts in its own entry only: a classic jigsaw play of a scene
// apart from the same scene, mode and size in the scene's own layout.
TEST(Statistics, EachSceneModeSizeAndShapeCountsApart) {
    const PlayKey own{3, 0, 2}, jigsaw{3, 0, 2, kJigsawShape}, small{3, 0, 0}, rotate{3, 2, 0}, otherScene{4, 0, 2};
    const struct {
        PlayKey key;
        int plays, wins;
        float bestTime;
    } expected[] = {{own, 2, 1, 12}, {jigsaw, 1, 1, 30}, {small, 1, 0, 0}, {rotate, 1, 0, 0}, {otherScene, 0, 0, 0}};
    GamePersistence record;
    for (const PlayKey& k : {own, own, jigsaw, small, rotate}) BookPlayStarted(record, k);
    BookPlayEnded(record, own, {true, 12, 900, 8});
    BookPlayEnded(record, own, {false, 5, 0, 3});
    BookPlayEnded(record, jigsaw, {true, 30, 700, 20});
    EXPECT_EQ(record.levelStatistics.size(), 4u);
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << "scene " << e.key.scene << " mode " << e.key.mode << " size " << e.key.size
                                        << " shape " << e.key.shape);
        const PlayStatistics* s = FindStatistics(record, e.key);
        if (e.plays == 0) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->shape, e.key.shape);
        EXPECT_EQ(s->plays, e.plays);
        EXPECT_EQ(s->wins, e.wins);
        EXPECT_EQ(s->bestTime, e.bestTime);
    }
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
    record.levelStatistics = {{7, 2, 0, 3, 1, 61.5f, 3000, 25, 70}, {7, 0, 1, 2, 1, 80, 2000, 30, 50, kJigsawShape}};
    GamePersistence back;
    auto read = SaveLoad::FromText(SaveLoad::ToText(record), back);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(back.levelStatistics, record.levelStatistics);

    nlohmann::ordered_json j = nlohmann::ordered_json::parse(SaveLoad::ToText(record));
    j["levelStatistics"][0]["mode"] = 9;
    j["levelStatistics"][0]["plays"] = -4;
    j["levelStatistics"][0]["bestTime"] = -1;
    j["levelStatistics"][1]["shape"] = 5;
    std::vector<std::string> warnings;
    GamePersistence mended;
    auto readMended = SaveLoad::FromText(j.dump(), mended, &warnings);
    ASSERT_TRUE(readMended) << readMended.error();
    EXPECT_EQ(mended.levelStatistics[0].mode, 2);
    EXPECT_EQ(mended.levelStatistics[0].plays, 0);
    EXPECT_EQ(mended.levelStatistics[0].bestTime, 0);
    EXPECT_EQ(mended.levelStatistics[1].shape, kJigsawShape);
    EXPECT_EQ(warnings.size(), 4u);
}

// Entries saved before a jigsaw play was kept apart have no shape: they read
// as the scene's own layout, without a warning, and a jigsaw play of the
// same scene, mode and size starts an entry of its own.
TEST(Statistics, EntriesFromBeforeTheShapeReadAsTheScenesOwnLayout) {
    const auto made = SaveLoad::NewRecord(1);
    made->levelStatistics = {{5, 0, 1, 4, 2, 90, 6000, 33, 120}};
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(SaveLoad::ToText(*made));
    j["levelStatistics"][0].erase("shape");
    const std::string before = j.dump();
    ASSERT_EQ(before.find("\"shape\""), std::string::npos);

    std::vector<std::string> warnings;
    GamePersistence read;
    ASSERT_TRUE(SaveLoad::FromText(before, read, &warnings));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(read.levelStatistics, made->levelStatistics);
    ASSERT_NE(FindStatistics(read, {5, 0, 1}), nullptr);
    EXPECT_EQ(FindStatistics(read, {5, 0, 1})->plays, 4);

    BookPlayStarted(read, {5, 0, 1, kJigsawShape});
    EXPECT_EQ(read.levelStatistics.size(), 2u);
    EXPECT_EQ(FindStatistics(read, {5, 0, 1})->plays, 4) << "the older entry is untouched";
    EXPECT_EQ(FindStatistics(read, {5, 0, 1, kJigsawShape})->plays, 1);
}

}  // namespace
