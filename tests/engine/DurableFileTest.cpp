/*
 * Writes, replaces and backs up small files in a fresh temporary folder, then checks both the
 * bytes on disk and the full list of names left there, so a stray file fails a test as surely as
 * wrong contents do. The fixture gives each test its own folder and target path. The last test
 * touches no disk and covers the result type in which the write calls report success or an error
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "headless/Headless.h"
#include "platform/DurableFile.h"
#include "testkit/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Stream-buffer iterators take the bytes raw, without skipping white space. A file that cannot
    // be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Durable : ::testing::Test {
    TempDir folder;
    // Members are initialised in declaration order, so the folder must stay above the paths built
    // from it.
    const fs::path dir = folder.path;
    fs::path file = dir / "record.json";
    // Every name in the folder, so a test sees any temporary file left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to compare with a
        // fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }
};
}  // namespace

TEST_F(Durable, WritesTheBytesAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(WriteFileDurably(file, "first").ok());
    ASSERT_TRUE(WriteFileDurably(file, "second").ok());
    EXPECT_EQ(ReadFile(file), "second");
    EXPECT_EQ(Names(), std::vector<std::string>{"record.json"});  // no backup unless asked for

    const std::vector<uint8_t> bytes{0, 1, 255};
    ASSERT_TRUE(WriteFileDurably(file, bytes, {.temp = dir / ".own-name.tmp"}).ok());
    // The explicit length is needed because the literal starts with a zero byte, at which a plain
    // conversion would stop and give an empty string.
    EXPECT_EQ(ReadFile(file), std::string("\0\1\xff", 3));
    EXPECT_EQ(Names(), std::vector<std::string>{"record.json"});
}

TEST_F(Durable, BackupKeepsTheReplacedContents) {
    ASSERT_TRUE(WriteFileDurably(file, "first", {.keepBackup = true}).ok());
    EXPECT_FALSE(fs::exists(BackupPathOf(file)));  // nothing to keep the first time
    ASSERT_TRUE(WriteFileDurably(file, "second", {.keepBackup = true}).ok());
    ASSERT_TRUE(WriteFileDurably(file, "third", {.keepBackup = true}).ok());
    EXPECT_EQ(ReadFile(file), "third");
    // Only one generation is kept: the third write replaced the backup "first" with "second".
    EXPECT_EQ(ReadFile(BackupPathOf(file)), "second");
    EXPECT_EQ(Names(), (std::vector<std::string>{"record.json", "record.json.bak"}));
}

TEST_F(Durable, FailureNamesThePathKeepsTheOldFileAndRemovesTheTemporaryOne) {
    // A folder in the file's place: the bytes are written but cannot be put there.
    const fs::path blocked = dir / "blocked";
    // The inner folder gives the test something to find afterwards, showing that the failed
    // replace left the old contents alone.
    fs::create_directories(blocked / "inside");
    Result<void> r = WriteFileDurably(blocked, "new");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("cannot replace " + blocked.string()), std::string::npos) << r.error();
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(Names(), std::vector<std::string>{"blocked"});

    // No folder for the temporary file: nothing is written at all.
    const fs::path nowhere = dir / "missing" / "record.json";
    r = WriteFileDurably(nowhere, "new");
    ASSERT_FALSE(r.ok());
    // With no temporary name given, the writer uses the target's path plus ".tmp", and the message
    // must name that path.
    EXPECT_NE(r.error().find("cannot create " + nowhere.string() + ".tmp"), std::string::npos) << r.error();
    EXPECT_EQ(Names(), std::vector<std::string>{"blocked"});
}

TEST_F(Durable, ReplaceMovesAWrittenFileIntoPlace) {
    ASSERT_TRUE(WriteFileDurably(file, "old").ok());
    const fs::path temp = dir / "record.json.partial";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is moved.
    std::ofstream(temp) << "new";
    ASSERT_TRUE(ReplaceFileDurably(temp, file, true).ok());
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(ReadFile(BackupPathOf(file)), "old");
    EXPECT_FALSE(fs::exists(temp));

    // The source does not exist, so the call must fail and leave the target as it was.
    Result<void> r = ReplaceFileDurably(dir / "never-written", file);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find((dir / "never-written").string()), std::string::npos) << r.error();
    EXPECT_EQ(ReadFile(file), "new");
}

TEST(ResultType, HoldsAValueOrAMessage) {
    Result<std::string> good = std::string("value");
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, "value");
    EXPECT_EQ(good->size(), 5u);
    EXPECT_EQ(good.error(), "");

    Result<std::string> bad = Error("cannot open it");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "cannot open it");
    EXPECT_THROW(bad.value(), std::logic_error);  // a caller that did not look is a fault, not a silent empty value

    // A default-built Result<void> means success, since there is no value to supply.
    Result<void> done;
    EXPECT_TRUE(done.ok());
    Result<void> failed = Error("no");
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "no");
}
