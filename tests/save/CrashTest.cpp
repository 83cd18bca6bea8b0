// A child process saves the record in a loop and is killed at random
// moments; afterwards the stored record must always parse and equal one of
// the records that were saved (never a torn or mixed one).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "tests/save/MemoryDir.h"

namespace {
namespace fs = std::filesystem;

// The record of save number n: every kind of field changes with n.
std::shared_ptr<GamePersistence> RecordFor(int n) {
    auto r = SaveLoad::NewRecord(7);
    r->totalCoins = n;
    r->levelsCompleted = n % 97;
    r->playMeterFill = static_cast<float>(n % 10) / 10;
    r->currentGuessWord = "WORD" + std::to_string(n);
    r->levels[static_cast<size_t>(n % 140)].masteries[static_cast<size_t>(n % 3)] = {n, true};
    r->logVars[static_cast<size_t>(n % 50)] = true;
    return r;
}

[[noreturn]] void SaveForever(const fs::path& dir, int pipeOut) {
    eng::FilePreferences store(dir, "Crash");
    GamePersistence::current = RecordFor(0);
    SaveLoad::Save(store);
    store.FlushSync();
    for (int n = 1;; ++n) {
        GamePersistence::current = RecordFor(n);
        SaveLoad::Save(store);
        char byte = 1;
        if (::write(pipeOut, &byte, 1) != 1) _exit(1);
    }
}

TEST(SaveCrash, RecordSurvivesKillsAtRandomMoments) {
    MemoryDir folder;
    const fs::path& dir = folder.path;
    std::mt19937 rng(20260223);
    constexpr int kKills = 1000;
    int intact = 0, newestSeen = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(dir, fds[1]);
        }
        ::close(fds[1]);
        // Let the child get through a random number of saves, then kill it
        // a random few thousand instructions later: mid-serialise, mid-write,
        // between the renames, or idle.
        // (A few saves a round keep a thousand rounds to seconds.)
        int saves = std::uniform_int_distribution<int>(1, 6)(rng);
        char buf[64];
        for (int got = 0; got < saves;) {
            ssize_t n = ::read(fds[0], buf, std::min<size_t>(sizeof buf, static_cast<size_t>(saves - got)));
            if (n <= 0) break;
            got += static_cast<int>(n);
        }
        volatile unsigned spin = 0;
        for (unsigned k = std::uniform_int_distribution<unsigned>(0, 200000)(rng); k > 0; --k) spin = spin + k;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);

        eng::FilePreferences reopened(dir, "Crash");
        auto text = reopened.GetString(SaveLoad::kSaveKey);
        ASSERT_TRUE(text) << "round " << round;
        GamePersistence stored;
        auto read = SaveLoad::FromText(*text, stored);
        ASSERT_TRUE(read) << "round " << round << ": " << read.error();
        EXPECT_EQ(stored, *RecordFor(stored.totalCoins)) << "round " << round;
        newestSeen = std::max(newestSeen, stored.totalCoins);
        ++intact;
    }
    // The store never had to put an unreadable file aside.
    for (auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
    std::printf("[ figure ] save crash test: %d kills, %d stored records intact and equal to a saved one "
                "(newest save number seen after a kill: %d)\n",
                kKills, intact, newestSeen);
    EXPECT_EQ(intact, kKills);
}

}  // namespace
