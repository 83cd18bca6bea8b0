// Every screen and panel of the game on one sheet, at each reference size:
// one game on the GLES renderer over the offscreen driver walks the screens
// as contact-sheet.txt leads it, each `shot` is taken, passes the layout
// check (labels inside their boxes, no reachable controls on each other, no
// button that does nothing) and goes on contact-sheet-<W>x<H>.png with its
// name. The pictures go to $AMBERTILES_SCREENS_DIR when it is set
// (scripts/screens sets it); else they go with the test's folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "daily/DailyRules.h"
#include "testkit/ContactSheet.h"
#include "testkit/GlesGame.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/NetworkWait.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

namespace fs = std::filesystem;

// The walk cut at its shots: the lines that lead to each, and its name. A
// `solve` or `download` line splits a step's lines in two, the one before it
// and the one after.
struct Step {
    enum class Between { Nothing, Solve, Download };
    std::string script;
    std::string name;
    Between between = Between::Nothing;
    std::string after;
};

std::vector<Step> LoadWalk(const fs::path& file) {
    std::ifstream in(file);
    std::vector<Step> steps;
    std::string line;
    Step step;
    while (std::getline(in, line)) {
        if (line.rfind("shot ", 0) == 0) {
            step.name = line.substr(5);
            steps.push_back(step);
            step = {};
        } else if (line == "solve") {
            step.between = Step::Between::Solve;
        } else if (line == "download") {
            step.between = Step::Between::Download;
        } else {
            (step.between == Step::Between::Nothing ? step.script : step.after) += line + "\n";
        }
    }
    return steps;
}

// A player some way into the first world: coins to spend, the powerups
// unlocked, levels 0 and 1 played in Swap, the daily features on the map (a quest half done, a word half
// guessed), today's daily chest waiting on the title, the third world
// opened and not downloaded.
fs::path FolderForTheWalk() {
    return FolderWithReturningPlayer([](GamePersistence& r) {
        r.buttonGalleryRevealed = r.buttonFacebookRevealed = true;
        r.levelsCompleted = 13;
        r.totalCoins = 12345;
        r.powerupHintUnlocked = r.powerupSwapUnlocked = r.powerupSuperSwapUnlocked = true;
        for (size_t i = 0; i < r.levels.size(); ++i) r.levels[i].locked = i >= 5;
        r.mapsUnlocked[2] = true;  // opened, but not here: no content root to fetch it from
        r.levels[0].masteries[0] = r.levels[1].masteries[0] = {5950, true};
        r.lastDailyReward = 20261222;  // the day before the headless device's clock
        r.consecutiveLoginDays = 2;
        r.spinnerVisible = r.playMeterVisible = r.dailyQuestVisible = r.guessWordVisible = r.reviewAsked = true;
        r.playMeterFill = 0.37f;
        r.playMeterResetTime = eng::LocalDateTime{2026, 12, 24}.Ticks();
        daily::StartQuest(r, DailyQuestKind::FlipLevels, {2026, 12, 23, 9, 0, 0});
        r.dailyQuestProgress = 3;
        r.currentGuessWord = "BROOK";
        r.currentLetters = {"B", "R", "", "O", ""};
    });
}

class ContactSheet : public ::testing::TestWithParam<WindowSize> {};

TEST_P(ContactSheet, EveryScreenPassesTheLayoutCheckAndIsOnTheSheet) {
    const WindowSize size = GetParam();
    // The game's folder goes when the test is done (after the game): the
    // pictures stay only where a person asked for them.
    struct RemovedAtEnd {
        fs::path dir;
        ~RemovedAtEnd() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } folder{FolderForTheWalk()};
    GlesGame game(GlesGame::Options{.width = size.width, .height = size.height, .dir = folder.dir,
                                    .frameSeconds = 1.0f / 20});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    fs::path out = ScreensToKeep();
    if (out.empty()) out = game.dir / "screens";
    fs::create_directories(out);
    auto keep = [&](const std::string& file) {
        std::error_code ec;
        fs::rename(game.dir / file, out / file, ec);
        if (ec) fs::copy_file(game.dir / file, out / file, fs::copy_options::overwrite_existing);
    };

    LocalHttpServer server;
    const std::string contentRoot = server.Url("/ambertiles-zips/");
    const std::vector<Step> walk = LoadWalk(CONTACT_SHEET_WALK);
    ASSERT_FALSE(walk.empty()) << CONTACT_SHEET_WALK;
    std::vector<contact_sheet::Shot> shots;
    for (const Step& step : walk) {
        // The second of two frames drawn in a row: the first frame drawn after
        // frames that were not can come out without the map's world sprites.
        const std::string file = ShotName(step.name, size);
        bool ran = game.Run(step.script);
        // Past the title the game has its core: the worlds come from a
        // loopback server that has none of them.
        if (ran && game.core()->ASSET_BUNDLE_ROOT != contentRoot) {
            game.core()->ASSET_BUNDLE_ROOT = contentRoot;
            UseQuickRetries(game.engine->packs());
        }
        if (ran && step.between == Step::Between::Solve) ran = game.SolveBoard();
        if (ran && step.between == Step::Between::Download)
            ran = StepUntilWall(*game.engine, [&] { return !game.core()->LoadingWorld(); });
        if (ran && step.between != Step::Between::Nothing) ran = game.Run(step.after);
        if (!ran || !game.Run("screenshot frame-before.png\nscreenshot " + file + "\n")) {
            ADD_FAILURE() << "the walk stopped before " << step.name << ": " << game.error;
            break;
        }
        keep(file);
        shots.push_back({step.name, out / file});
        EXPECT_TRUE(LayoutFits(game)) << step.name << " at " << size.width << "x" << size.height;
    }

    const fs::path sheet = out / ("contact-sheet-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
    auto written = contact_sheet::Write(shots, sheet);
    ASSERT_TRUE(written) << written.error();
    std::printf("contact sheet of %zu screens: %s\n", shots.size(), sheet.c_str());
    EXPECT_EQ(shots.size(), walk.size()) << "every screen of the walk is on the sheet";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ContactSheet, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
