// Runs `--demo layouts` on SDL's offscreen driver and looks at one screenshot
// per board: the pieces cover the whole picture (no background shows through
// between them), the picture is the right way up, and each board is cut
// differently from the one before.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testkit/GameProcess.h"
#include "headless/Headless.h"

using e2e::Shot;

namespace {

// Caption and piece count (the frame included) of each board, in order.
const std::pair<const char*, int> kBoards[] = {
    {"Square 3 x 3", 10},           {"Square 4 x 4", 17},   {"Square 6 x 6", 37},     {"Square 8 x 8", 65},
    {"Square 12 x 12", 145},        {"Square 6 x 6, rotate", 37},                     {"Diamond 4 x 4", 17},
    {"Diamond 6 x 6", 37},          {"Diamond 8 x 8", 65},  {"Diamond 12 x 12", 145}, {"Diamond 6 x 6, rotate", 37},
    {"Hexagons 3 x 6", 19},         {"Hexagons 4 x 8", 33}, {"Hexagons 6 x 12", 73},  {"Hexagons 10 x 20", 201},
    {"Jigsaw 5 x 5", 25},           {"Jigsaw 12 x 12", 144},
};
constexpr int kCount = static_cast<int>(std::size(kBoards));

struct LayoutsCheck : ::testing::Test {
    static inline std::filesystem::path dir;
    static inline int status = -1;
    static void SetUpTestSuite() {
        dir = eng::MakeTempDataDir();
        status = e2e::RunGame(AMBERTILES_PATH, dir,
                              {"--headless", "--demo", "layouts", "--script", LAYOUTS_SCRIPT, "--log",
                               (dir / "game.log").string(), "--data-dir", (dir / "data").string(), "--screenshots", dir.string()});
    }
    static Shot Load(int k) {
        char name[32];
        std::snprintf(name, sizeof name, "layouts-%02d.png", k);
        auto loaded = eng::LoadImageFile(dir / name);
        EXPECT_TRUE(loaded) << name << ": " << loaded.error();
        return Shot{loaded ? *loaded : nullptr};
    }
    // The camera's backdrop, which only the caption strip above the picture shows.
    static bool Backdrop(eng::Pixel p) {
        return std::abs(p.r - 0x20) < 10 && std::abs(p.g - 0x28) < 10 && std::abs(p.b - 0x38) < 10;
    }
};

}  // namespace

TEST_F(LayoutsCheck, ShowsEveryBoardInTurn) {
    ASSERT_EQ(status, 0);
    std::ifstream log(dir / "game.log");
    std::stringstream text;
    text << log.rdbuf();
    size_t at = 0;
    for (auto [name, pieces] : kBoards) {
        std::string line = std::string("demo layouts: ") + name + ", " + std::to_string(pieces) + " pieces";
        size_t found = text.str().find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text.str();
        at = found + line.size();
    }
    EXPECT_EQ(text.str().find("Bad triangulation?"), std::string::npos);
}

TEST_F(LayoutsCheck, PiecesCoverThePictureWithoutGaps) {
    ASSERT_EQ(status, 0);
    for (int k = 0; k < kCount; ++k) {
        Shot s = Load(k);
        ASSERT_TRUE(s.tex);
        ASSERT_EQ(s.w(), 540);
        ASSERT_EQ(s.h(), 960);
        // The picture fills the width and the lower 90 % of the screen; a
        // gap between pieces would show the backdrop.
        int gaps = 0;
        for (int y = s.h() / 10 + 3; y < s.h() - 2; ++y)
            for (int x = 2; x < s.w() - 2; ++x) gaps += Backdrop(s.At(x, y));
        EXPECT_EQ(gaps, 0) << kBoards[k].first;
        int strip = 0;
        for (int y = 0; y < s.h() / 12; ++y)
            for (int x = 0; x < s.w(); ++x) strip += Backdrop(s.At(x, y));
        EXPECT_GT(strip, s.w() * s.h() / 12 / 2) << "the caption strip stays clear of pieces: " << kBoards[k].first;
    }
}

TEST_F(LayoutsCheck, ThePictureIsTheRightWayUpOnEveryBoard) {
    ASSERT_EQ(status, 0);
    for (int k = 0; k < kCount; ++k) {
        Shot s = Load(k);
        ASSERT_TRUE(s.tex);
        long sun = 0, grass = 0;
        double sunY = 0, grassY = 0;
        for (int y = 0; y < s.h(); ++y)
            for (int x = 0; x < s.w(); ++x) {
                eng::Pixel p = s.At(x, y);
                if (p.r > 200 && p.g > 170 && p.b < 120) ++sun, sunY += y;
                if (p.g > p.r + 40 && p.g > p.b + 40) ++grass, grassY += y;
            }
        ASSERT_GT(sun, 5000) << kBoards[k].first;
        ASSERT_GT(grass, 50000) << kBoards[k].first;
        EXPECT_LT(sunY / static_cast<double>(sun), grassY / static_cast<double>(grass)) << kBoards[k].first;
    }
}

TEST_F(LayoutsCheck, EachBoardIsCutDifferently) {
    ASSERT_EQ(status, 0);
    Shot previous = Load(0);
    for (int k = 1; k < kCount; ++k) {
        Shot s = Load(k);
        ASSERT_TRUE(s.tex && previous.tex);
        int changed = 0;
        for (int y = s.h() / 10; y < s.h(); ++y)
            for (int x = 0; x < s.w(); ++x) {
                eng::Pixel a = s.At(x, y), b = previous.At(x, y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            }
        // The seams (bevels) lie elsewhere; the picture itself stays.
        EXPECT_GT(changed, 1500) << kBoards[k].first;
        EXPECT_LT(changed, s.w() * s.h() / 2) << kBoards[k].first;
        previous = s;
    }
}
