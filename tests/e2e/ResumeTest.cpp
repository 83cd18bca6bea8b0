// A puzzle left in the middle survives the game being killed: the game, in
// a process of its own, plays swaps and is killed (SIGKILL) at a random
// moment, a hundred times over, and each next launch continues from the
// title's offer and finds the board as the last saved move left it; the game
// executable itself is killed the same way twice, and a powerup's tap a few
// milliseconds before a kill is found after the relaunch. A board left in
// world 2 is offered once world 2 has opened from the pack cache, and kept
// aside when that world will not open. The offer's panel as a player sees
// it, Continue and Not now, the statistics page (a classic jigsaw row among
// them) and the level detail's best times on the GLES renderer in this
// process, and a board file that cannot be used kept aside.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/BuiltContent.h"
#include "core/GameCore.h"
#include "core/GameResumePanel.h"
#include "engine/UI.h"
#include "play/PuzzleLogic.h"
#include "save/PuzzleInProgress.h"
#include "save/Statistics.h"
#include "save/SaveLoad.h"
#include "engine/Debug.h"
#include "engine/Script.h"
#include "headless/Headless.h"
#include "testkit/GameLaunch.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The boards a log names after `prefix`, in order.
std::vector<std::string> LoggedBoards(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

// Everything a player would see again, to the hundredth of a second of play.
::testing::AssertionResult SameBoard(const PuzzleInProgress& a, const PuzzleInProgress& b) {
    PuzzleInProgress x = a, y = b;
    const bool timesClose = std::abs(x.elapsed - y.elapsed) < 0.01f && x.recent.size() == y.recent.size();
    for (size_t i = 0; timesClose && i < x.recent.size(); ++i)
        if (std::abs(x.recent[i] - y.recent[i]) >= 0.01f) return ::testing::AssertionFailure() << "speed window differs";
    x.elapsed = y.elapsed;
    x.recent = y.recent;
    if (timesClose && x == y) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n  " << a.ToText() << "\n  " << b.ToText();
}

// The headless device's date for the shell's --clock, so the prepared
// record's daily chest is today's there too.
std::string ClockText(const eng::LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// The game in a process of its own, killed like any process. `Run` forks a
// child that runs the whole game headless on the stepped clock (the launch
// and main scenes, the preferences file and the board file in the data
// folder) through a script, logging to a file line by line, as the shell
// does; or, with `executable`, the game executable itself on the offscreen
// GLES driver, which costs a software-rendered frame per frame.
struct Launch {
    fs::path dir;
    int index = 0;

    fs::path data() const { return dir / "data"; }
    fs::path board() const { return data() / PuzzleInProgress::kFileName; }
    fs::path log() const { return dir / ("game-" + std::to_string(index) + ".log"); }

    // Runs `script`; killed after `killAfter` wall seconds unless it ends first
    // (killAfter < 0: never). True when it was killed.
    bool Run(const std::string& script, double killAfter, bool executable = false) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(killAfter < 0 ? 1e6 : killAfter);
        return RunUntil(script, [until] { return std::chrono::steady_clock::now() >= until; }, executable);
    }
    // Runs `script`, killed as soon as `killNow` holds (asked every 0.2 ms).
    bool RunUntil(const std::string& script, const std::function<bool()>& killNow, bool executable) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        pid_t pid = fork();
        if (pid == 0) {
            if (!executable) _exit(RunHere(script));
            std::vector<std::string> args = {AMBERTILES_PATH, "--headless", "--window", "270x480", "--data-dir",
                                             data().string(), "--script", file.string(), "--log", log().string(),
                                             "--clock", ClockText(eng::HeadlessDevice{}.now)};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        bool killed = false;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (killNow()) {
                kill(pid, SIGKILL);
                killed = true;
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ++index;
        return killed;
    }

private:
    // The child's game: frames of 1/60 s until the script ends.
    int RunHere(const std::string& text) {
        std::FILE* out = std::fopen(log().c_str(), "a");
        if (!out) return 3;
        eng::Debug::SetSink([out](std::string_view line) {
            std::fprintf(out, "%.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(out);
        });
        auto script = eng::Script::Parse(text);
        if (!script) return 4;
        int status = 0;
        {
            GameLaunch game(data(), AMBERTILES_DATA_DIR);
            eng::ScriptPlayer player(std::move(*script), dir / "shots");
            while (!game.engine->quitRequested() && !player.finished()) {
                player.BeforeFrame(*game.engine);
                game.engine->scenes().WaitForAssets();
                game.engine->Step(1.0f / 60);
                player.AfterFrame(*game.engine);
            }
            if (!player.error().empty()) {
                eng::Debug::Log("script: " + player.error());
                status = 5;
            }
        }
        eng::Debug::SetSink({});
        std::fclose(out);
        return status;
    }
};

// Swaps of pieces that neither lands at home, planned on a copy of the board,
// so no piece is matched and every tapped piece stays on the board.
std::string SwapsThatPlaceNothing(PuzzleInProgress board, int count, std::mt19937& rng) {
    std::string script;
    const int n = static_cast<int>(board.pieces.size());
    std::uniform_int_distribution<int> pick(1, n);
    for (int made = 0, tries = 0; made < count && tries < 1000; ++tries) {
        const int a = pick(rng), b = pick(rng);
        auto& pa = board.pieces[static_cast<size_t>(a - 1)];
        auto& pb = board.pieces[static_cast<size_t>(b - 1)];
        if (a == b || pa.matched || pb.matched || pb.slot == a || pa.slot == b) continue;
        std::swap(pa.slot, pb.slot);
        script += "tap @Piece " + std::to_string(a) + "\nwait 0.1\ntap @Piece " + std::to_string(b) + "\nwait 0.55\n";
        ++made;
    }
    return script;
}

constexpr const char* kContinue = "wait 2.4\ntap @buttonResumeContinue\nwait 1.4\n";
// From the title to scene 1 in Swap at the small size (4 pieces a row),
// shuffled, and one swap saved.
constexpr const char* kFirstSwap =
    "wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\ntap @LevelHolderSprite0\nwait 1\n"
    "tap @buttonPlaySwap\nwait 0.5\ntap @buttonSizeSmall\nwait 2.5\ntap @buttonPlay\nwait 2.5\n"
    "tap @Piece 1\nwait 0.1\ntap @Piece 2\nwait 0.6\n";

fs::path ReturningPlayer() {
    return FolderWithReturningPlayer([](GamePersistence& r) { r.levelsCompleted = 5; });
}

}  // namespace

TEST(Resume, AHundredKillsMidLevelLoseAndChangeNoBoard) {
    Launch game{ReturningPlayer()};
    ASSERT_FALSE(game.Run(std::string(kFirstSwap) + "quit\n", 120));
    ASSERT_TRUE(fs::exists(game.board())) << ReadText(game.log());
    auto first = PuzzleInProgress::FromText(ReadText(game.board()));
    ASSERT_TRUE(first) << first.error();
    ASSERT_GE(first->pieces.size(), 9u);

    std::mt19937 rng(20261224);
    // A run that is not killed sets the range of the kills: from when its
    // board has come back to the end of its last swap.
    const fs::path calibrationLog = game.log();
    const auto t0 = std::chrono::steady_clock::now();
    double restoredAt = -1;
    ASSERT_FALSE(game.RunUntil(
        kContinue + SwapsThatPlaceNothing(*first, 6, rng) + "quit\n",
        [&] {
            if (restoredAt < 0 && !LoggedBoards(ReadText(calibrationLog), "Board restored: ").empty())
                restoredAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            return false;
        },
        false));
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::string calibration = ReadText(calibrationLog);
    ASSERT_EQ(LoggedBoards(calibration, "Board restored: ").size(), 1u) << calibration;
    ASSERT_GT(restoredAt, 0);
    std::printf("one launch that continues and swaps 6 times: %.2f s, the board back after %.2f s\n", whole, restoredAt);

    int restoredChecked = 0, lost = 0, changed = 0, torn = 0, killedAfterAMove = 0, savedDuringKilledRun = 0;
    // Most kills come a random moment after the board is back and a random
    // number of swaps were saved (the writer may be in the middle of the
    // file); one in ten at any moment of the run, start-up included.
    std::uniform_real_distribution<double> anyMoment(0, whole), lateBy(0, 0.004);
    std::uniform_int_distribution<int> swapsSaved(0, 5), kind(0, 9);
    for (int kill = 0; kill < 100; ++kill) {
        const std::string before = ReadText(game.board());
        auto saved = PuzzleInProgress::FromText(before);
        ASSERT_TRUE(saved) << "kill " << kill << ": " << saved.error();
        const fs::path logFile = game.log();
        const std::string script = kContinue + SwapsThatPlaceNothing(*saved, 6, rng) + "quit\n";
        if (kind(rng) == 0) {
            game.Run(script, anyMoment(rng));
        } else {
            const size_t saves = static_cast<size_t>(swapsSaved(rng));
            const double late = lateBy(rng);
            std::optional<std::chrono::steady_clock::time_point> due;
            game.RunUntil(
                script,
                [&] {
                    if (!due) {
                        const std::string text = ReadText(logFile);
                        if (LoggedBoards(text, "Board restored: ").empty() || LoggedBoards(text, "Board saved: ").size() < saves)
                            return false;
                        due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                     std::chrono::duration<double>(late));
                    }
                    return std::chrono::steady_clock::now() >= *due;
                },
                false);
        }
        const std::string log = ReadText(logFile);

        // The board the level came back with is the one saved.
        const std::vector<std::string> restored = LoggedBoards(log, "Board restored: ");
        if (!restored.empty()) {
            auto back = PuzzleInProgress::FromText(restored.front());
            ASSERT_TRUE(back) << back.error();
            if (!SameBoard(*back, *saved)) {
                ++changed;
                ADD_FAILURE() << "kill " << kill << ": the board came back otherwise" << SameBoard(*back, *saved).message();
            }
            ++restoredChecked;
        }
        // And what the file holds now is, whole, a board of some saved move.
        if (!fs::exists(game.board())) {
            ++lost;
            ADD_FAILURE() << "kill " << kill << ": the board file is gone\n" << log;
            break;
        }
        const std::string after = ReadText(game.board());
        auto now = PuzzleInProgress::FromText(after);
        if (!now) {
            ++torn;
            ADD_FAILURE() << "kill " << kill << ": the board file does not read: " << after;
            break;
        }
        // The board of the run before, or of a move this run saved: never an older one.
        const std::vector<std::string> boards = LoggedBoards(log, "Board saved: ");
        const bool known = (after == before || std::find(boards.begin(), boards.end(), after) != boards.end()) &&
                           now->moves >= saved->moves;
        if (!known) {
            ++changed;
            ADD_FAILURE() << "kill " << kill << ": the file holds a board no move saved: " << after;
        }
        if (!boards.empty()) ++killedAfterAMove;
        if (after != before) ++savedDuringKilledRun;
        fs::remove(logFile);
    }
    std::printf("100 kills: %d boards restored and compared, %d kills after a later move was saved, %d of them "
                "with it on disk; %d lost, %d changed, %d torn\n",
                restoredChecked, killedAfterAMove, savedDuringKilledRun, lost, changed, torn);
    EXPECT_EQ(lost + changed + torn, 0);
    // The kills fall all over the run: most after the board came back, many after later moves.
    EXPECT_GT(restoredChecked, 50);
    EXPECT_GT(killedAfterAMove, 40);
}

// The shell itself: the executable killed in the middle of its swaps
// continues from its board file at the next launch.
TEST(Resume, TheGameExecutableKilledMidLevelContinuesItsBoard) {
    Launch game{ReturningPlayer()};
    const fs::path firstLog = game.log();
    ASSERT_FALSE(game.Run(std::string(kFirstSwap) + "quit\n", 240, true)) << ReadText(firstLog);
    std::mt19937 rng(7);
    for (int kill = 0; kill < 2; ++kill) {
        const std::string before = ReadText(game.board());
        auto saved = PuzzleInProgress::FromText(before);
        ASSERT_TRUE(saved) << saved.error();
        const std::string script = kContinue + SwapsThatPlaceNothing(*saved, 4, rng) + "quit\n";
        const fs::path log = game.log();
        // Killed once the board has come back and two more swaps were saved.
        ASSERT_TRUE(game.RunUntil(
            script, [&] { return LoggedBoards(ReadText(log), "Board saved: ").size() >= 2; }, true))
            << ReadText(log);
        const std::vector<std::string> restored = LoggedBoards(ReadText(log), "Board restored: ");
        ASSERT_EQ(restored.size(), 1u) << ReadText(log);
        auto back = PuzzleInProgress::FromText(restored[0]);
        ASSERT_TRUE(back) << back.error();
        EXPECT_TRUE(SameBoard(*back, *saved));
        // The file holds a whole board of a later move.
        auto after = PuzzleInProgress::FromText(ReadText(game.board()));
        ASSERT_TRUE(after) << after.error();
        EXPECT_GT(after->moves, saved->moves);
    }
}

namespace {

// The stock of a powerup in the record a data folder holds.
int StockInRecord(const fs::path& data, int powerup) {
    eng::FilePreferences prefs(data, "Glimmerdell");
    GamePersistence record;
    if (!SaveLoad::FromText(prefs.GetString(SaveLoad::kSaveKey).value_or(""), record).ok()) return -1;
    return powerup == 0 ? record.boosterHints : record.boosterSwaps;
}

}  // namespace

// A powerup used in the last moments before a kill: killed a few
// milliseconds after the tap, the next launch finds the unit counted on the
// board it continues (the hint among the hints used, the swap waiting for
// its target) or still in the stock, never spent with nothing to show for
// it. The board reaches the disk before the record that spends the unit, so
// a kill in the instant between the two writes finds it in both.
TEST(Resume, APowerupUsedRightBeforeAKillIsFoundAfterTheRelaunch) {
    Launch base{FolderWithReturningPlayer([](GamePersistence& r) {
        r.levelsCompleted = 5;
        r.powerupHintUnlocked = r.powerupSwapUnlocked = true;
    })};
    ASSERT_FALSE(base.Run(std::string(kFirstSwap) + "quit\n", 120));
    auto before = PuzzleInProgress::FromText(ReadText(base.board()));
    ASSERT_TRUE(before) << before.error();
    struct Case {
        const char* what;
        int powerup;  // 0 the hint, 1 the swap
        const char* button;
    };
    std::mt19937 rng(1224);
    std::uniform_real_distribution<double> lateBy(0, 0.006);
    for (const Case& c : {Case{"hint", 0, "buttonPowerupHint"}, Case{"swap", 1, "buttonPowerupSwap"}}) {
        const int stock = StockInRecord(base.data(), c.powerup);
        ASSERT_GT(stock, 0) << c.what;
        int onTheBoard = 0, inTheStock = 0, inBoth = 0;
        for (int kill = 0; kill < 10; ++kill) {
            Launch game{eng::MakeTempDataDir()};
            fs::copy(base.data(), game.data(), fs::copy_options::recursive);
            const fs::path log = game.log();
            const double late = lateBy(rng);
            std::optional<std::chrono::steady_clock::time_point> due;
            // Killed a moment after the tap on the powerup: the first touch after the board came back.
            ASSERT_TRUE(game.RunUntil(
                std::string(kContinue) + "tap @" + c.button + "\nwait 5\nquit\n",
                [&] {
                    if (!due) {
                        const std::string text = ReadText(log);
                        const size_t restored = text.find("Board restored: ");
                        if (restored == std::string::npos || text.find("Touch Ended", restored) == std::string::npos)
                            return false;
                        due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                     std::chrono::duration<double>(late));
                    }
                    return std::chrono::steady_clock::now() >= *due;
                },
                false))
                << c.what << " " << kill;
            // The relaunch continues the board.
            const fs::path again = game.log();
            ASSERT_FALSE(game.Run(std::string(kContinue) + "quit\n", 120));
            const std::vector<std::string> restored = LoggedBoards(ReadText(again), "Board restored: ");
            ASSERT_EQ(restored.size(), 1u) << c.what << " " << kill << ReadText(again);
            auto back = PuzzleInProgress::FromText(restored[0]);
            ASSERT_TRUE(back) << back.error();
            const int counted = c.powerup == 0 ? back->hintsUsed - before->hintsUsed : (back->powerup == 1 ? 1 : 0);
            const int left = StockInRecord(game.data(), c.powerup);
            EXPECT_GE(left + counted, stock) << c.what << ", kill " << kill << ": lost (" << left << " left, " << counted
                                             << " on the board)";
            EXPECT_LE(left + counted, stock + 1) << c.what << ", kill " << kill;
            EXPECT_EQ(back->moves, before->moves) << c.what;
            onTheBoard += counted;
            inTheStock += left == stock;
            inBoth += counted == 1 && left == stock;
        }
        std::printf("%s: 10 kills a few ms after the tap: %d found on the board, %d still in the stock, %d of them in "
                    "both\n",
                    c.what, onTheBoard, inTheStock, inBoth);
        EXPECT_GT(onTheBoard, 0) << c.what << ": the kills came after the powerup took effect";
    }
}

namespace {

// A returning player who has played a few levels, with a puzzle left in
// the middle of scene 1 (one swap made) by an earlier run.
fs::path PlayerWithAPuzzleLeft() {
    Launch earlier{FolderWithReturningPlayer([](GamePersistence& r) {
        r.levelsCompleted = 5;
        r.levels[1].locked = false;
        r.levels[0].masteries[0].completed = true;
        r.levelStatistics = {{0, 0, 0, 4, 3, 65.2f, 12400, 31, 140},
                             // Classic mode's jigsaw at the small size, faster than the scene's own layout.
                             {0, 0, 0, 2, 1, 48.4f, 8800, 26, 60, kJigsawShape},
                             {0, 0, 2, 1, 0, 0, 0, 0, 57},
                             {0, 1, 0, 2, 1, 130, 25800, 44, 90},
                             // Classic mode plays Flip at the medium size.
                             {0, 1, 1, 1, 1, 150, 20000, 50, 50},
                             {1, 0, 1, 1, 1, 3725, 9000, 60, 60}};
        for (int scene = 2; scene < 9; ++scene) r.levelStatistics.push_back({scene, 0, 0, 1, 1, 42.0f + scene, 5000, 20, 20});
    })};
    earlier.Run(std::string(kFirstSwap) + "quit\n", 120);
    return earlier.dir;
}

class ResumeScreens : public ScreensAtSize {};

}  // namespace

// The offer over the title, Not now discarding the board, and the
// statistics the record holds on the pause panel's page and in the detail.
TEST_P(ResumeScreens, TheOfferNotNowAndTheStatistics) {
    const fs::path folder = PlayerWithAPuzzleLeft();
    ASSERT_TRUE(fs::exists(folder / "data" / PuzzleInProgress::kFileName));
    Open(folder);
    const WindowSize size = GetParam();
    ShootPanel(*game, size, "wait 4\n", "resume-offer", "goResumePanelBox", keep);
    EXPECT_EQ(game->Find("textResume")->GetComponent<eng::Text>()->text,
              "Level 1 in Swap mode, small: 0 of 16 pieces in place after 0:02.\n"
              "Not now discards this puzzle; its level stays open to play anew.");

    ASSERT_TRUE(game->Run("tap @buttonResumeDiscard\nwait 0.6\n")) << game->error;
    game->logic()->boardFile()->Sync();
    EXPECT_FALSE(fs::exists(game->dataDir() / PuzzleInProgress::kFileName)) << "Not now discards the board";
    EXPECT_FALSE(game->Find("goResumePanel")->activeSelf());

    // To the map, its pause panel and the statistics page.
    ASSERT_TRUE(game->Run("wait 6\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\n")) << game->error;
    ShootPanel(*game, size, "tap @buttonMapPause\nwait 0.8\n", "map-pause", "goPausePanelBox", keep);
    ShootPanel(*game, size, "tap @buttonStatistics\nwait 0.8\n", "statistics", "goStatisticsPanelBox", keep);
    // The first row is level 1 in Swap at the small size, with the play the earlier run began.
    eng::GameObject* first = game->Find("StatisticsRow0");
    ASSERT_NE(first, nullptr);
    std::vector<std::string> lines;
    for (eng::Text* t : first->GetComponentsInChildren<eng::Text>(true)) lines.push_back(t->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Level 1 · Swap, small",
                                               "Won 3 of 5 · best 1:06, 12,400 points, 31 moves · 140 moves in all"}));
    // The same level, mode and size as a classic jigsaw: a row of its own, under it.
    lines.clear();
    for (eng::Text* t : game->Find("StatisticsRow1")->GetComponentsInChildren<eng::Text>(true)) lines.push_back(t->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Level 1 · Swap, small, jigsaw",
                                               "Won 1 of 2 · best 0:49, 8,800 points, 26 moves · 60 moves in all"}));
    // Flip on the map, then Flip at classic mode's medium size: told apart by the size.
    for (const auto& [row, title] : {std::pair{"StatisticsRow3", "Level 1 · Flip"}, {"StatisticsRow4", "Level 1 · Flip, medium"}})
        EXPECT_EQ(game->Find(row)->GetComponentsInChildren<eng::Text>(true).front()->text, title);
    // The list scrolls to its last row.
    ShootScreen(*game, size, "drag 540 1300 540 300 0.4\nwait 1.5\n", "statistics-scrolled", keep);
    EXPECT_GT(game->Find("goStatisticsPanel")->GetComponentInChildren<eng::ScrollRect>()->NormalizedPosition(), 0.5f);
    // Back to the pause panel, then the back key to the map.
    ASSERT_TRUE(game->Run("tap @buttonStatisticsBack\nwait 0.8\n")) << game->error;
    EXPECT_TRUE(game->Find("goPausePanel")->activeSelf());
    ASSERT_TRUE(game->Run("key back\nwait 0.8\n")) << game->error;
    EXPECT_EQ(game->core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);

    // The level detail: the best of each mode, and of each size of Swap, in the scene's own layout.
    ShootPanel(*game, size, "tap @LevelHolderSprite0\nwait 1\n", "detail-best", "goDetailPanelBox", keep);
    EXPECT_EQ(game->Find("textBestSwap")->GetComponent<eng::Text>()->text, "best 1:06 · 12,400");
    EXPECT_EQ(game->Find("textBestFlip")->GetComponent<eng::Text>()->text, "best 2:10 · 25,800");
    EXPECT_EQ(game->Find("textBestRotate")->GetComponent<eng::Text>()->text, "not won yet");
    ShootPanel(*game, size, "tap @buttonPlaySwap\nwait 0.6\n", "detail-sizes", "goDetailPanelBox", keep);
    EXPECT_EQ(game->Find("textBestSmall")->GetComponent<eng::Text>()->text, "best 1:06 · 12,400") << "not the jigsaw's";
    EXPECT_EQ(game->Find("textBestLarge")->GetComponent<eng::Text>()->text, "not won yet");
}

// Continue: the level comes up with its pieces where the earlier run left
// them, in play, and its way out is there.
TEST_P(ResumeScreens, ContinueOpensTheLevelAsItWasLeft) {
    const fs::path folder = PlayerWithAPuzzleLeft();
    auto saved = PuzzleInProgress::FromText(ReadText(folder / "data" / PuzzleInProgress::kFileName));
    ASSERT_TRUE(saved) << saved.error();
    Open(folder);
    const WindowSize size = GetParam();
    ShootScreen(*game, size, "wait 4\ntap @buttonResumeContinue\nwait 1.6\n", "resumed", keep);
    PuzzleLogic* logic = game->logic();
    EXPECT_EQ(game->core()->gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);
    EXPECT_TRUE(logic->gameActive);
    EXPECT_TRUE(game->Find("buttonPause")->activeSelf()) << "the way out of the level";
    EXPECT_FALSE(game->Find("buttonPlay")->activeSelf()) << "no second shuffle";
    PuzzleInProgress now = logic->Snapshot();
    now.elapsed = saved->elapsed;
    EXPECT_TRUE(SameBoard(now, *saved));
    // Left through the pause panel, the level's board is gone with it.
    ASSERT_TRUE(game->Run("tap @buttonPause\nwait 0.8\ntap @buttonEndGame\nwait 1\n")) << game->error;
    logic->boardFile()->Sync();
    EXPECT_FALSE(fs::exists(game->dataDir() / PuzzleInProgress::kFileName));
    EXPECT_EQ(game->core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
}

namespace {

// World 2's two packs in the data folder's pack cache, as a download of an
// earlier run left them (a start-up with no content server opens a cached
// copy of a version whatever address it came from).
void CacheWorld2(const fs::path& data) {
    const built_content::PackVersions* v = built_content::VersionsOf(1);
    ASSERT_NE(v, nullptr) << "this build packs world 2";
    fs::create_directories(data / "cache");
    const std::string prefix = std::string(32, '0') + "-";
    fs::copy_file(fs::path(AMBERTILES_ZIPS_DIR) / "glimmerdellset2", data / "cache" / (prefix + v->set + ".pack"));
    fs::copy_file(fs::path(AMBERTILES_ZIPS_DIR) / "glimmerdellicons2", data / "cache" / (prefix + v->icons + ".pack"));
}

// A player who has opened world 2 and its first level, with world 2's packs
// cached, killed by SIGKILL in the middle of that level (scene 21, Swap,
// small) once its board file holds a swap.
fs::path PlayerKilledInWorld2() {
    Launch earlier{FolderWithReturningPlayer([](GamePersistence& r) {
        r.levelsCompleted = 25;
        r.mapsUnlocked[1] = true;
        for (size_t i = 0; i < 21; ++i) r.levels[i].locked = false;
    })};
    CacheWorld2(earlier.data());
    const fs::path log = earlier.log();
    const bool killed = earlier.RunUntil(
        "wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab2\nwait 2\ntap @LevelHolderSprite0\nwait 1\n"
        "tap @buttonPlaySwap\nwait 0.5\ntap @buttonSizeSmall\nwait 2.5\ntap @buttonPlay\nwait 2.5\n"
        "tap @Piece 1\nwait 0.1\ntap @Piece 2\nwait 30\n",
        [&] {
            auto board = PuzzleInProgress::FromText(ReadText(earlier.board()));
            return board && board->moves >= 1;
        },
        false);
    EXPECT_TRUE(killed) << ReadText(log);
    return earlier.dir;
}

}  // namespace

// Killed in world 2: the next launch opens world 2 from the cache and offers
// the board over the title; Continue brings it back as it was, with world
// 2's picture.
TEST_P(ResumeScreens, ABoardOfWorld2IsOfferedOnceItsWorldOpensAndContinues) {
    const fs::path folder = PlayerKilledInWorld2();
    auto saved = PuzzleInProgress::FromText(ReadText(folder / "data" / PuzzleInProgress::kFileName));
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->scene, 20);
    EXPECT_GE(saved->moves, 1) << "the swap before the kill";
    Open(folder);
    const WindowSize size = GetParam();
    ShootPanel(*game, size, "wait 4\n", "resume-offer-world2", "goResumePanelBox", keep);
    GameCore& core = *game->core();
    EXPECT_EQ(core.currentMap, 1) << "world 2 opened for the offer";
    EXPECT_EQ(game->Find("textResume")->GetComponent<eng::Text>()->text.rfind("Level 21 in Swap mode, small: ", 0), 0u);
    ShootScreen(*game, size, "tap @buttonResumeContinue\nwait 1.6\n", "resumed-world2", keep);
    EXPECT_EQ(core.gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);
    EXPECT_TRUE(game->logic()->gameActive);
    EXPECT_TRUE(core.currentSetBundle->Contains("20")) << "scene 21's picture comes from world 2's pack";
    PuzzleInProgress now = game->logic()->Snapshot();
    now.elapsed = saved->elapsed;
    EXPECT_TRUE(SameBoard(now, *saved));
    // The way out leads to world 2's map.
    ASSERT_TRUE(game->Run("tap @buttonPause\nwait 0.8\ntap @buttonEndGame\nwait 1.5\n")) << game->error;
    EXPECT_EQ(core.gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(core.currentMap, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResumeScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A board file that is not a board, or does not fit the game, is kept aside
// under a dated name in the data folder, and the game starts as ever.
TEST(Resume, ABoardThatCannotBeUsedIsKeptAsideAndTheGameStartsNormally) {
    struct Case {
        const char* what;
        std::string text;
    };
    PuzzleInProgress otherEdition;
    otherEdition.edition = "Elsewhere";
    otherEdition.pieces = {{1, false, 0, false}};
    otherEdition.piecesPerRow = 4;
    otherEdition.maxRotations = 4;
    const Case cases[] = {
        {"torn", R"({"edition":"Glimmerdell","scene":0,"mode":0,"size":0,"classic":fa)"},
        {"another edition", otherEdition.ToText()},
    };
    for (const Case& c : cases) {
        const fs::path folder = ReturningPlayer();
        const fs::path file = folder / "data" / PuzzleInProgress::kFileName;
        std::ofstream(file) << c.text;
        GameLaunch game(folder / "data", AMBERTILES_DATA_DIR);
        ASSERT_TRUE(game.ReachMainScene()) << c.what;
        game.engine->StepSeconds(1);
        EXPECT_FALSE(game.Find("goResumePanel")->activeSelf()) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what;
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(folder / "data")) {
            const std::string name = entry.path().filename().string();
            if (name.find("PuzzleInProgress.unreadable-") == std::string::npos) continue;
            ++kept;
            EXPECT_EQ(ReadText(entry.path()), c.text) << c.what << ": kept as it was";
        }
        EXPECT_EQ(kept, 1) << c.what;
        EXPECT_TRUE(game.engine->StepUntil([&] { return game.TitleInteractive(); }, 1.0f / 60, 900)) << c.what;
    }
}

// A board of world 2 whose world will not open at the next launch (its
// packs gone from the cache, damaged there, or the world locked) is kept
// aside as it was, and the game starts as ever on the first world.
TEST(Resume, ABoardWhoseWorldCannotOpenIsKeptAsideAndTheGameStartsOnTheFirstWorld) {
    const fs::path killed = PlayerKilledInWorld2();
    const std::string board = ReadText(killed / "data" / PuzzleInProgress::kFileName);
    ASSERT_TRUE(PuzzleInProgress::FromText(board)) << board;
    struct Case {
        const char* what;
        std::function<void(const fs::path& data)> spoil;
    };
    const Case cases[] = {
        {"packs gone", [](const fs::path& data) { fs::remove_all(data / "cache"); }},
        {"packs damaged",
         [](const fs::path& data) {
             for (const auto& entry : fs::directory_iterator(data / "cache"))
                 if (entry.path().extension() == ".pack") fs::resize_file(entry.path(), fs::file_size(entry.path()) / 2);
         }},
        {"world locked",
         [](const fs::path& data) {
             eng::FilePreferences prefs(data, "Glimmerdell");
             GamePersistence record;
             ASSERT_TRUE(SaveLoad::FromText(prefs.GetString(SaveLoad::kSaveKey).value_or(""), record).ok());
             record.mapsUnlocked[1] = false;
             prefs.SetString(SaveLoad::kSaveKey, SaveLoad::ToText(record));
             prefs.FlushSync();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = eng::MakeTempDataDir();
        fs::copy(killed, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        c.spoil(folder / "data");
        const fs::path file = folder / "data" / PuzzleInProgress::kFileName;
        GameLaunch game(folder / "data", AMBERTILES_DATA_DIR);
        ASSERT_TRUE(game.ReachMainScene());
        game.engine->StepSeconds(2);
        EXPECT_FALSE(game.Find("goResumePanel")->activeSelf());
        EXPECT_FALSE(fs::exists(file));
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(folder / "data"))
            if (entry.path().filename().string().find("PuzzleInProgress.unreadable-") != std::string::npos) {
                ++kept;
                EXPECT_EQ(ReadText(entry.path()), board) << "kept as it was";
            }
        EXPECT_EQ(kept, 1);
        GameCore& core = game.core();
        EXPECT_EQ(core.currentMap, 0);
        EXPECT_TRUE(core.currentSetBundle->Contains("0")) << "the first world's packs are open";
        EXPECT_FALSE(game.Find("goWorldDownloadErrorPanel")->activeSelf()) << "no chooser's error over the title";
        EXPECT_TRUE(game.engine->StepUntil([&] { return game.TitleInteractive(); }, 1.0f / 60, 900));
    }
}
