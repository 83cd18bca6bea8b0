// The preferences file under damage: what it keeps aside, how much of it,
// and where it starts from.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "desktop/FilePreferences.h"
#include "engine/Debug.h"
#include "testkit/TempDir.h"

namespace {
namespace fs = std::filesystem;

// The files in dir whose names start with prefix, sorted by name.
std::vector<std::string> Named(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Store : ::testing::Test {
    TempDir folder;
    const fs::path dir = folder.path;
    fs::path File() const { return dir / "prefs-Test.json"; }
    // A file and a backup that both hold a good record.
    void WriteGoodFileAndBackup() {
        eng::FilePreferences p(dir, "Test");
        p.SetString("GameSave", "good");
        p.FlushSync();
        p.SetString("GameSave", "newer");
        p.FlushSync();  // backup: "good"
    }
};

TEST_F(Store, ADamagedFileStartsFromItsBackup) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"an empty object beside a backup with values", [](const fs::path& f) { WriteFileText(f, "{}"); },
         "it is empty, but its backup is not"},
        {"an object with none of its backup's keys", [](const fs::path& f) { WriteFileText(f, R"({"other": "x"})"); },
         "it has none of its backup's keys"},
        {"larger than a store can be",
         [](const fs::path& f) { fs::resize_file(f, eng::FilePreferences::kMaxFileBytes + 1); },
         "more than the 33554432 a preferences file may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        WriteGoodFileAndBackup();
        c.damage(File());
        const uintmax_t damagedSize = fs::file_size(File());
        eng::LogCapture log;
        {
            eng::FilePreferences p(dir, "Test");
            EXPECT_EQ(p.GetString("GameSave"), "good");
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(eng::FilePreferences(dir, "Test").GetString("GameSave"), "good") << "put back under the file's name";
        auto aside = Named(dir, "prefs-Test.json.unreadable-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(dir / aside[0]), damagedSize);
    }
}

TEST_F(Store, AnEmptyStoreWithoutABackupIsAFreshStore) {
    WriteFileText(File(), "{}");
    eng::LogCapture log;
    eng::FilePreferences p(dir, "Test");
    EXPECT_FALSE(p.HasKey("GameSave"));
    EXPECT_FALSE(log.Contains("unreadable"));
}

// Values kept aside go to their own files beside the store, never into it,
// and only the newest few of each kind stay.
TEST_F(Store, KeptAsideCopiesAreFilesAndOnlyTheNewestStay) {
    eng::FilePreferences p(dir, "Test");
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back(p.KeepAside("GameSave", "bad " + std::to_string(i)));
    for (const std::string& name : names) EXPECT_EQ(name.rfind("prefs-Test.GameSave.unreadable-", 0), 0u) << name;
    auto kept = Named(dir, "prefs-Test.GameSave.unreadable-");
    ASSERT_EQ(kept.size(), eng::IPreferences::kKeptAsideCopies);
    std::vector<std::string> values;
    for (const std::string& name : kept) values.push_back(ReadFileText(dir / name));
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"bad 3", "bad 4", "bad 5", "bad 6", "bad 7"}));
    EXPECT_FALSE(p.HasKey(names.back()));

    // A key is only a part of the name: it cannot lead out of the folder.
    std::string odd = p.KeepAside("../../x/GameSave", "odd");
    EXPECT_EQ(odd.find('/'), std::string::npos);
    EXPECT_EQ(ReadFileText(dir / odd), "odd");
}

TEST_F(Store, UnreadableFilesKeptAsideAreBoundedToo) {
    for (int i = 0; i < 8; ++i) {
        WriteFileText(File(), "torn " + std::to_string(i));
        eng::LogCapture quiet;
        eng::FilePreferences p(dir, "Test");
    }
    EXPECT_EQ(Named(dir, "prefs-Test.json.unreadable-").size(), eng::IPreferences::kKeptAsideCopies);
}

// An earlier version kept unreadable records inside the store, where every
// flush carried them again.
TEST_F(Store, KeysKeptAsideInsideTheStoreMoveToTheirOwnFiles) {
    WriteFileText(File(), R"({"GameSave": "good", "GameSave.unreadable-20261201-101010": "old bad record",
                          "GameSave.unreadable-20261202-101010-2": "another"})");
    {
        eng::LogCapture log;
        eng::FilePreferences p(dir, "Test");
        EXPECT_EQ(p.GetString("GameSave"), "good");
        EXPECT_FALSE(p.HasKey("GameSave.unreadable-20261201-101010"));
        EXPECT_EQ(log.Count("out of the store into prefs-Test.GameSave.unreadable-"), 2);
    }
    const std::string file = ReadFileText(File());
    EXPECT_EQ(file.find("unreadable"), std::string::npos) << file;
    std::vector<std::string> values;
    for (const std::string& name : Named(dir, "prefs-Test.GameSave.unreadable-")) values.push_back(ReadFileText(dir / name));
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"another", "old bad record"}));
}

}  // namespace
