/*
 * Checks that string settings kept by FilePreferences in a JSON file survive reopening, damage to
 * the file and a killed process. A test typically fills one instance, then ends its scope or calls
 * FlushSync before opening another on the same folder, so what is read back must have come from
 * disk. Some tests alter the files in between, with a LogCapture already in place when the
 * instance that should log is made.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Debug.h"
#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "testkit/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Finds damaged files set aside, by the mark in their names. The iteration order is unspecified,
// so callers check the count before they look at the contents.
std::vector<fs::path> KeptAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(e.path());
    return out;
}

struct Prefs : ::testing::Test {
    TempDir folder;
    const fs::path dir = folder.path;
    // Spelled out so that a test can damage or move the file with no instance open. It matches
    // only instances opened as "Test".
    fs::path File() const { return dir / "prefs-Test.json"; }
};
}  // namespace

TEST_F(Prefs, RoundTripKeepsEveryValueExactly) {
    const std::string big(100 * 1024, 'x');
    const std::string awkward = "quotes \" and \\ and\nnew lines, tabs\t, unicode \xc3\xa9\xe2\x82\xac";
    {
        FilePreferences p(dir, "Test");
        EXPECT_FALSE(p.HasKey("GameSave"));
        p.SetString("GameSave", "{\"coins\":10000}");
        p.SetString("big", big);
        p.SetString("awkward", awkward);
        p.SetString("gone", "soon");
        p.DeleteKey("gone");
        p.FlushSync();
        EXPECT_TRUE(p.lastWriteSucceeded());
    }
    FilePreferences again(dir, "Test");
    EXPECT_EQ(again.GetString("GameSave"), "{\"coins\":10000}");
    EXPECT_EQ(again.GetString("big"), big);
    EXPECT_EQ(again.GetString("awkward"), awkward);
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetString("gone"), std::nullopt);
}

TEST_F(Prefs, EditionsHaveTheirOwnFiles) {
    {
        FilePreferences a(dir, "Glimmerdell");
        a.SetString("k", "a");
        FilePreferences b(dir, "Other");
        b.SetString("k", "b");
    }  // both written at the end of their lives
    EXPECT_EQ(FilePreferences(dir, "Glimmerdell").GetString("k"), "a");
    EXPECT_EQ(FilePreferences(dir, "Other").GetString("k"), "b");
}

TEST_F(Prefs, FlushIsWrittenByTheWriterAndTheNewestWins) {
    FilePreferences p(dir, "Test");
    for (int i = 0; i < 200; ++i) {
        p.SetString("n", std::to_string(i));
        p.Flush();
    }
    // Puts the newest value, 199, on disk before reread opens, while p is still alive. An older
    // queued write landing last would show a smaller number.
    p.FlushSync();
    FilePreferences reread(dir, "Test");
    EXPECT_EQ(reread.GetString("n"), "199");
}

TEST_F(Prefs, PreviousGoodFileIsKeptAsBackup) {
    FilePreferences p(dir, "Test");
    p.SetString("v", "first");
    p.FlushSync();
    p.SetString("v", "second");
    p.FlushSync();
    EXPECT_NE(ReadFileText(p.backupPath()).find("first"), std::string::npos);
    EXPECT_NE(ReadFileText(p.path()).find("second"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(p.path().string() + ".tmp")));
}

TEST_F(Prefs, OnlyTheBackupLeftIsUsed) {
    {
        FilePreferences p(dir, "Test");
        p.SetString("v", "old");
        p.FlushSync();
        p.SetString("v", "new");
    }
    // The destructor wrote "new" to the main file, leaving "old" in the backup. The rename
    // replaces that backup, so "new" can only come from the .bak file.
    fs::rename(File(), fs::path(File().string() + ".bak"));
    FilePreferences p(dir, "Test");
    EXPECT_EQ(p.GetString("v"), "new");
}

TEST_F(Prefs, UnreadableFileIsKeptAsideAndTheBackupUsed) {
    struct Case {
        const char* name;
        std::string text;
    };
    // JSON cut off inside a string, a wrong outer type, a number as a value, and raw bytes. The
    // last gives its length, 3 + 7 = 10, because its leading zero byte would otherwise end it at
    // once.
    const Case cases[] = {
        {"torn", "{\"GameSave\": \"{\\\"coi"},
        {"not an object", "[\"GameSave\"]"},
        {"not strings", "{\"GameSave\": 12}"},
        {"binary", std::string("\x00\xff\x13garbage", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before left aside, or the count of one below would fail. The
        // folder goes too, so the next instance has to create it.
        fs::remove_all(dir);
        {
            FilePreferences p(dir, "Test");
            p.SetString("GameSave", "good");
            p.FlushSync();
            p.SetString("GameSave", "newer");
            p.FlushSync();  // backup: "good"
        }
        WriteFileText(File(), c.text);
        LogCapture log;
        {
            FilePreferences p(dir, "Test");
            // "newer" was only in the main file, now overwritten, so the older value comes back.
            EXPECT_EQ(p.GetString("GameSave"), "good");
            EXPECT_TRUE(log.Contains("error"));
            EXPECT_TRUE(log.Contains("unreadable"));
            auto aside = KeptAside(dir);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadFileText(aside[0]), c.text);
            p.FlushSync();
        }
        // The restored record is back under the file's name; the bad one stays aside.
        EXPECT_EQ(FilePreferences(dir, "Test").GetString("GameSave"), "good");
        ASSERT_EQ(KeptAside(dir).size(), 1u);
        EXPECT_EQ(ReadFileText(KeptAside(dir)[0]), c.text);
    }
}

TEST_F(Prefs, UnreadableFileWithoutBackupStartsEmptyAndIsNotOverwritten) {
    WriteFileText(File(), "not json at all");
    LogCapture log;
    {
        FilePreferences p(dir, "Test");
        EXPECT_FALSE(p.HasKey("GameSave"));
        // Written when the scope ends; the damaged text must have been moved aside by then or it
        // would be lost.
        p.SetString("GameSave", "fresh");
    }
    EXPECT_TRUE(log.Contains("no backup"));
    auto aside = KeptAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFileText(aside[0]), "not json at all");
    EXPECT_EQ(FilePreferences(dir, "Test").GetString("GameSave"), "fresh");
}

// A child process writes records over and over and is killed at an
// arbitrary instant; the file it leaves is always one whole record.
TEST_F(Prefs, KilledWriterLeavesTheOldOrTheNewContents) {
    constexpr size_t kSize = 256 * 1024;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFd[0]);
            FilePreferences p(dir, "Test");
            for (int i = 0;; ++i) {
                // Each record is one character repeated, with its index.
                p.SetString("n", std::to_string(i));
                p.SetString("body", std::string(kSize, static_cast<char>('a' + i % 26)));
                if (i % 2)
                    p.FlushSync();
                else
                    p.Flush();
                char b = 1;
                if (write(pipeFd[1], &b, 1) != 1) _exit(1);
            }
        }
        // With this end closed, read returns 0 if the child dies early, and the assertion fails
        // instead of waiting for ever.
        close(pipeFd[1]);
        // Let the child get a varying number of records in, then kill it mid-stream.
        char b;
        // Waits for 3 bytes in round 0, up to 25 in round 11. Three mean that the FlushSync at i =
        // 1 has returned, so a complete file exists even in the first round.
        for (int i = 0; i < 3 + round * 2; ++i) ASSERT_EQ(read(pipeFd[0], &b, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is opened, or it could still be writing.
        waitpid(child, &status, 0);
        close(pipeFd[0]);

        FilePreferences p(dir, "Test");
        auto n = p.GetString("n");
        auto body = p.GetString("body");
        ASSERT_TRUE(n.has_value());
        ASSERT_TRUE(body.has_value());
        ASSERT_EQ(body->size(), kSize);
        // Ties the two values together: n = 27 needs a body of only 'b', since 27 % 26 is 1. An
        // index from one record with a body from another fails.
        char expected = static_cast<char>('a' + std::stoi(*n) % 26);
        EXPECT_EQ(body->find_first_not_of(expected), std::string::npos);
        EXPECT_TRUE(KeptAside(dir).empty());
    }
}

TEST_F(Prefs, ValueWithBrokenUtf8StillLeavesAReadableFile) {
    LogCapture log;
    {
        FilePreferences p(dir, "Test");
        p.SetString("good", "kept");
        // The bytes ff and fe never occur in valid UTF-8. What becomes of them is left open: only
        // the leading "ab" is checked.
        p.SetString("broken", "ab\xff\xfe");
    }
    EXPECT_TRUE(log.Contains("not valid UTF-8"));
    FilePreferences p(dir, "Test");
    EXPECT_EQ(p.GetString("good"), "kept");
    ASSERT_TRUE(p.HasKey("broken"));
    EXPECT_EQ(p.GetString("broken")->substr(0, 2), "ab");
    EXPECT_TRUE(KeptAside(dir).empty());
}
