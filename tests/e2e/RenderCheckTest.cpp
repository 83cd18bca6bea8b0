// Runs the game on SDL's offscreen driver with the render check scene and a
// script, then looks at the screenshots the way a person would: the picture
// on the box, the title drawn, the panel see-through by its group's alpha.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "headless/Headless.h"
#include "engine/Texture.h"
#include "testkit/GameProcess.h"

using namespace eng;

namespace {

using e2e::Shot;

int RunGame(const std::filesystem::path& dir, std::vector<std::string> args) {
    return e2e::RunGame(AMBERTILES_PATH, dir, std::move(args));
}

struct RenderCheck : ::testing::Test {
    static inline std::filesystem::path dir;
    static inline int status = -1;
    static void SetUpTestSuite() {
        dir = MakeTempDataDir();
        status = RunGame(dir, {"--headless", "--demo", "render", "--script", RENDER_SCRIPT, "--log",
                               (dir / "game.log").string(), "--data-dir", (dir / "data").string(), "--screenshots", dir.string()});
    }
    Shot Load(const std::string& name) {
        auto loaded = LoadImageFile(dir / name);
        EXPECT_TRUE(loaded) << loaded.error();
        return Shot{loaded ? *loaded : nullptr};
    }
};

}  // namespace

TEST_F(RenderCheck, RunsTheScriptAndWritesBothScreenshots) {
    ASSERT_EQ(status, 0);
    for (const char* name : {"render-1.png", "render-2.png"}) {
        Shot s = Load(name);
        ASSERT_TRUE(s.tex);
        EXPECT_EQ(s.w(), 540);
        EXPECT_EQ(s.h(), 960);
    }
    std::ifstream log(dir / "game.log");
    std::stringstream text;
    text << log.rdbuf();
    // The scripted tap went through the input queue to the button.
    EXPECT_NE(text.str().find("demo render: button tapped 1"), std::string::npos) << text.str();
}

TEST_F(RenderCheck, ThePictureShowsOnTheBoxTheRightWayUp) {
    Shot s = Load("render-1.png");
    ASSERT_TRUE(s.tex);
    long sunCount = 0, grassCount = 0;
    double sunY = 0, grassY = 0;
    for (int y = 0; y < s.h(); ++y)
        for (int x = 0; x < s.w(); ++x) {
            Pixel p = s.At(x, y);
            if (p.r > 220 && p.g > 190 && p.b < 110) ++sunCount, sunY += y;
            if (p.g > p.r + 40 && p.g > p.b + 40) ++grassCount, grassY += y;
        }
    // The sun is a disc of about 0.12 of the picture's side, the hills most of its lower half.
    EXPECT_GT(sunCount, 3000);
    EXPECT_GT(grassCount, 20000);
    // Sun above the hills: the texture is not upside down.
    EXPECT_LT(sunY / static_cast<double>(std::max(1L, sunCount)), grassY / static_cast<double>(std::max(1L, grassCount)));
}

TEST_F(RenderCheck, TheTitleLabelIsDrawn) {
    Shot s = Load("render-1.png");
    ASSERT_TRUE(s.tex);
    // The title sits in the top tenth of the screen, white on the dark backdrop.
    int white = 0;
    for (int y = 0; y < s.h() / 6; ++y)
        for (int x = 0; x < s.w(); ++x) {
            Pixel p = s.At(x, y);
            if (p.r > 225 && p.g > 225 && p.b > 225) ++white;
        }
    // "Ambertiles" at 60 pixels: a few thousand pixels of ink.
    EXPECT_GT(white, 2000);
    EXPECT_LT(white, 20000);
}

TEST_F(RenderCheck, ThePanelIsSeeThroughByItsGroupAlpha) {
    // The panel (#101522) over the backdrop (#2A3A5C) at the left edge of
    // the panel, where nothing else is drawn: blue = 92 - 58 * alpha. The
    // demo fades the group as 0.62 + 0.28 sin(1.3 t); the screenshots are
    // taken at t = 61/60 and 202/60.
    struct Case {
        const char* file;
        float alpha;
    };
    for (const Case& c : {Case{"render-1.png", 0.891f}, Case{"render-2.png", 0.356f}}) {
        SCOPED_TRACE(c.file);
        Shot s = Load(c.file);
        ASSERT_TRUE(s.tex);
        int blue = s.Median(52, 760, 7, &Pixel::b);
        float alpha = (92.0f - static_cast<float>(blue)) / 58.0f;
        EXPECT_NEAR(alpha, c.alpha, 0.05f) << "blue " << blue;
    }
}
