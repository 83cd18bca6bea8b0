// The game executable given bad input or a data folder it cannot write:
// a clear message, and the exit status that says so.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/FilePreferences.h"
#include "save/SaveLoad.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/NetworkWait.h"
#include "testkit/TempDir.h"

namespace {
namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string err;
};

// Runs the game with args; with a file size limit of 0 every write of a file
// fails as it does on a full disk (EFBIG in place of ENOSPC).
GameRun RunGame(std::vector<std::string> args, bool diskFull = false) {
    args.insert(args.begin(), AMBERTILES_PATH);
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        if (diskFull) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(fds[1]);
    GameRun r;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) r.err.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Shell, AScriptThatIsNoReadableFileStopsWithExitTwo) {
    TempDir dir;
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {dir.path.string(), "ambertiles: --script: '" + dir.path.string() + "' is a folder, not a script file"},
        {(dir.path / "missing.txt").string(), "cannot read '" + (dir.path / "missing.txt").string() + "'"},
        {"/dev/null", "'/dev/null' is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GameRun r = RunGame({"--headless", "--frames", "2", "--data-dir", dir.path.string(), "--script", c.script});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A data folder that cannot be written does not stop the game: it runs,
// and says at once that nothing it saves is kept.
TEST(Shell, AScriptsScreenshotsGoToTheDataFolderUnlessAFolderIsGiven) {
    TempDir dir;
    const fs::path script = dir.path / "shot.txt";
    std::ofstream(script) << "wait 0.2\nscreenshot shell-shot.png\nquit\n";
    const fs::path data = dir.path / "data", chosen = dir.path / "chosen";
    GameRun byDefault = RunGame({"--headless", "--data-dir", data.string(), "--script", script.string()});
    ASSERT_EQ(byDefault.status, 0) << byDefault.err;
    if (byDefault.err.find("draws no pixels") != std::string::npos) GTEST_SKIP() << "no offscreen GLES here";
    EXPECT_TRUE(fs::exists(data / "screenshots" / "shell-shot.png"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "shell-shot.png")) << "nothing is left where the game was started";

    GameRun given = RunGame({"--headless", "--data-dir", data.string(), "--script", script.string(), "--screenshots",
                             chosen.string()});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_TRUE(fs::exists(chosen / "shell-shot.png"));
}

// The executable itself downloads a world: a returning player with world 2
// open taps Play and world 2's tab, and the packs come from a loopback server
// given as the content root.
TEST(Shell, TheGameDownloadsAWorldFromItsContentRoot) {
    TempDir dir;
    LocalHttpServer server;
    // The packs are named by the edition in lower case ("glimmerdellset2").
    std::string edition = AMBERTILES_EDITION_NAME;
    for (char& ch : edition) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const std::string name : {edition + "set2", edition + "icons2"})
        server.Serve("/ambertiles-zips/" + name, BuiltPack(name));
    {
        auto record = SaveLoad::NewRecord(5);
        record->firstPlayClicked = true;
        record->firstSession = false;
        record->mapsUnlocked[1] = true;
        eng::FilePreferences prefs(dir.path, AMBERTILES_EDITION_NAME);
        prefs.SetString(SaveLoad::kSaveKey, SaveLoad::ToText(*record));
    }
    const fs::path script = dir.path / "world2.txt", log = dir.path / "game.log";
    std::ofstream(script) << "wait @goButtonPlay 20\nwait 1\ntap @goButtonPlay\nwait @worldTab2 10\nwait 0.5\ntap @worldTab2\nwait 4\nquit\n";
    GameRun r = RunGame({"--headless", "--data-dir", dir.path.string(), "--script", script.string(), "--log",
                         log.string(), "--content-root", server.Url("/ambertiles-zips/"), "--clock",
                         "2026-12-24T12:00:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("World NOT Cached: 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Unable to download"), std::string::npos) << text;
    EXPECT_EQ(server.Hits("/ambertiles-zips/" + edition + "set2"), 1);
    EXPECT_NE(text.find("UpdateCurrentMap: 0 -> 1"), std::string::npos) << "world 2's map is on show";
}

TEST(Shell, ADataFolderThatCannotBeWrittenIsReportedAndTheGameRuns) {
    TempDir dir;
    // A folder that exists but takes no new files, for root too.
    const std::string readOnly = "/proc/self";
    struct Case {
        const char* what;
        std::string dataDir;
        bool diskFull;
        const char* why;
    };
    const Case cases[] = {
        {"read-only", readOnly, false, "cannot create a file in /proc/self"},
        {"full disk", dir.path.string(), true, "cannot write a file in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun r = RunGame({"--headless", "--frames", "30", "--data-dir", c.dataDir}, c.diskFull);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("ambertiles: warning: the data folder cannot be written (" + std::string(c.why)),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("nothing it saves is kept"), std::string::npos);
    }
    // A folder that can be written gives no warning.
    GameRun ok = RunGame({"--headless", "--frames", "30", "--data-dir", dir.path.string()});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.err.find("warning"), std::string::npos) << ok.err;
}

// The game's own start on a data folder whose record is no saved game: it
// keeps the text aside in a file, plays on from the backup, and writes the
// backup's record back.
TEST(Shell, ARecordThatIsNoSavedGameStartsTheGameFromTheBackup) {
    TempDir dir;
    auto good = SaveLoad::NewRecord(1);
    good->totalCoins = 4321;
    good->levels[1].locked = false;
    {
        eng::FilePreferences prefs(dir.path, AMBERTILES_EDITION_NAME);
        prefs.SetString(SaveLoad::kSaveKey, "{}");
        prefs.SetString(SaveLoad::kBackupKey, SaveLoad::ToText(*good));
    }
    GameRun r = RunGame({"--headless", "--frames", "240", "--data-dir", dir.path.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("SaveLoad: error: the saved record is unreadable (the object has no levels"), std::string::npos)
        << r.err;
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(
        eng::FilePreferences(dir.path, AMBERTILES_EDITION_NAME).GetString(SaveLoad::kSaveKey).value_or(""), stored));
    EXPECT_EQ(stored.totalCoins, 4321);
    EXPECT_FALSE(stored.levels[1].locked);
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find(".GameSave.unreadable-") != std::string::npos) {
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "{}");
            ++kept;
        }
    EXPECT_EQ(kept, 1);
}

}  // namespace
