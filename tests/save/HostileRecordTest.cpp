// Hostile saved records launched as the game starts: the preferences file
// in a data folder, the record loaded (and kept aside, mended or taken from
// the backup) and saved once as the first save of play, flushed; then a
// second start from what the first left. Nothing crashes, the progress
// after start is never less than the good record's without a logged warning,
// the second start finds a clean record with the same progress, every list
// the game indexes has its entries, and kept-aside copies stay bounded.
//
// AMBERTILES_HOSTILE_RECORDS=N runs N starts instead of 2000.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "desktop/FilePreferences.h"
#include "engine/Debug.h"
#include "platform/DurableFile.h"
#include "save/SaveLoad.h"
#include "tests/save/HostileRecords.h"
#include "tests/save/MemoryDir.h"

namespace {
namespace fs = std::filesystem;
constexpr int kWorlds = 1;

std::shared_ptr<GamePersistence> GoodRecord() {
    auto r = SaveLoad::NewRecord(kWorlds);
    r->totalCoins = 5000;
    r->levelsCompleted = 9;
    for (size_t i = 0; i < 7; ++i) {
        r->levels[i].locked = false;
        r->levels[i].masteries[0] = {1000 + static_cast<int>(i), true};
    }
    r->levels[2].masteries[1].completed = true;
    r->levels[3].savedToGallery = true;
    r->superChestsUnlocked[0] = true;
    r->charactersFound[0] = true;
    r->currentGuessWord = "LANTERN";
    r->currentLetters = {"L", "", "", "", "", "", ""};
    r->logLevelCompletion[1].masteriesStarted[0] = true;
    r->logVars[3] = true;
    return r;
}

// Why the game could index past a list of this record; empty when it cannot.
std::string NotIndexable(const GamePersistence& p) {
    const size_t levels = kWorlds * SaveLoad::kLevelsPerWorld;
    if (p.levels.size() < levels) return "levels";
    for (const Level& l : p.levels)
        if (l.masteries.size() < 3) return "masteries";
    if (p.logLevelCompletion.size() < levels) return "logLevelCompletion";
    for (const LevelCompletionLogItem& item : p.logLevelCompletion)
        if (item.masteriesStarted.size() < 3 || item.masteriesComplete.size() < 3) return "level log flags";
    if (p.mapsUnlocked.size() < kWorlds || p.superChestsUnlocked.size() < kWorlds || p.charactersFound.size() < kWorlds)
        return "world lists";
    if (p.logVars.size() < 50) return "logVars";
    return {};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Start {
    SaveLoad::Progress progress;
    int coins = 0;
    std::vector<std::string> log;
    std::string notIndexable;
};

// One start as the game makes it: the store, the load, the first save of play.
Start Launch(const fs::path& dir) {
    eng::LogCapture log;
    Start s;
    {
        eng::FilePreferences store(dir, "Hostile");
        SaveLoad::Load(store, kWorlds);
        const GamePersistence& p = *GamePersistence::current;
        s.progress = SaveLoad::ProgressOf(p);
        s.coins = p.totalCoins;
        s.notIndexable = NotIndexable(p);
        SaveLoad::Save(store);
        store.FlushSync();
    }
    s.log = log.Lines();
    return s;
}

bool Warned(const std::vector<std::string>& log) {
    for (const std::string& line : log)
        if (line.find("warning") != std::string::npos || line.find("error") != std::string::npos) return true;
    return false;
}
bool Has(const std::vector<std::string>& log, const char* fragment) {
    for (const std::string& line : log)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

// The coins a text says it holds, read without the game's reader.
std::optional<int> CoinsIn(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("totalCoins") || !j["totalCoins"].is_number_integer()) return std::nullopt;
    return j["totalCoins"].get<int>();
}

TEST(HostileRecords, EveryStartKeepsTheProgressOrSaysWhy) {
    int count = 2000;
    if (const char* n = std::getenv("AMBERTILES_HOSTILE_RECORDS")) count = std::max(1, std::atoi(n));
    MemoryDir folder;
    const fs::path& dir = folder.path;

    const auto good = GoodRecord();
    const std::string goodText = SaveLoad::ToText(*good);
    const SaveLoad::Progress goodProgress = SaveLoad::ProgressOf(*good);
    HostileRecords hostile(goodText, 20261224);
    const fs::path file = dir / "prefs-Hostile.json";
    const std::string goodFile = hostile.GoodPrefsFile();

    int silentLosses = 0, warnedLosses = 0, fromBackup = 0, mended = 0, asStored = 0, newRecords = 0;
    int secondStartsNotClean = 0, notIndexable = 0;
    std::map<std::string, int> kinds;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        HostileStart start = hostile.Next();
        ++kinds[start.kind];
        fs::remove(file);
        fs::remove(eng::BackupPathOf(file));
        WriteFile(eng::BackupPathOf(file), goodFile);
        using W = HostileStart::Where;
        if (start.where == W::PrefsFile)
            WriteFile(file, start.bytes);
        else {
            nlohmann::json store = {{"GameSave.backup", goodText}};
            if (start.where == W::Record) store["GameSave"] = start.bytes;
            WriteFile(file, store.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
        const std::optional<int> ownCoins = start.where == W::Record ? CoinsIn(start.bytes) : std::nullopt;
        start.bytes.clear();
        start.bytes.shrink_to_fit();

        const Start first = Launch(dir);
        const bool less = !SaveLoad::Behind(first.progress, goodProgress).empty() ||
                          (first.coins < good->totalCoins && first.coins != ownCoins);
        if (less && !Warned(first.log)) {
            ++silentLosses;
            ADD_FAILURE() << "start " << i << " (" << start.kind << ") lost progress silently: "
                          << SaveLoad::Behind(first.progress, goodProgress) << ", coins " << first.coins;
        }
        warnedLosses += less && Warned(first.log);
        if (Has(first.log, "starting a new record")) ++newRecords;
        else if (Has(first.log, "starting from the backup record")) ++fromBackup;
        else if (Warned(first.log)) ++mended;
        else ++asStored;
        if (!first.notIndexable.empty()) {
            ++notIndexable;
            ADD_FAILURE() << "start " << i << " (" << start.kind << "): " << first.notIndexable << " too short";
        }

        // The second start finds the record the first saved, and it loads
        // cleanly; if the first had to mend it to less than the backup, the
        // backup is now replaced by it, with a warning again.
        const Start second = Launch(dir);
        bool clean = true;
        for (const std::string& line : second.log)
            if ((line.find("warning") != std::string::npos || line.find("error") != std::string::npos) &&
                !(Warned(first.log) && line.find("has less progress than its backup") != std::string::npos))
                clean = false;
        if (!clean || second.progress != first.progress || second.coins != first.coins) {
            ++secondStartsNotClean;
            ADD_FAILURE() << "start " << i << " (" << start.kind << "): the second start is not the first's record"
                          << (second.log.empty() ? std::string() : ": " + second.log.front());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    // Kept-aside copies, by kind: the record, the preferences file, its backup.
    std::map<std::string, int> aside;
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        ++files;
        const std::string name = e.path().filename().string();
        if (auto at = name.find(".unreadable-"); at != std::string::npos) ++aside[name.substr(0, at)];
    }
    for (auto& [kind, n] : aside) EXPECT_LE(n, static_cast<int>(eng::IPreferences::kKeptAsideCopies)) << kind;

    std::printf("[ figure ] hostile records: %d starts (each launched twice) in %.1f s: 0 crashes, %d silent losses, "
                "%d losses with a warning (the record itself held less), %d started from the backup, %d mended with a "
                "warning, %d loaded as stored, %d new records; %d second starts not clean; %d with a list too short\n",
                count, seconds, silentLosses, warnedLosses, fromBackup, mended, asStored, newRecords,
                secondStartsNotClean, notIndexable);
    std::printf("[ figure ] kept aside at the end:");
    for (auto& [kind, n] : aside) std::printf(" %s %d;", kind.c_str(), n);
    std::printf(" %d files in the data folder\n[ figure ] kinds:", files);
    for (auto& [kind, n] : kinds) std::printf(" %s %d;", kind.c_str(), n);
    std::printf("\n");
    EXPECT_EQ(silentLosses, 0);
    EXPECT_EQ(newRecords, 0) << "a good backup was always there";
}

}  // namespace
