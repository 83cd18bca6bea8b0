// Runs `ambertiles --demo gallery-preview` on SDL's offscreen driver and looks
// at the screenshots: each shows its scene's picture (not a flat colour), the
// live effect moves between two frames of the same scene, and the next scene
// replaces the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/Debug.h"
#include "headless/Headless.h"
#include "engine/Texture.h"
#include "testkit/GameProcess.h"

namespace fs = std::filesystem;
using eng::Pixel;

namespace {

int RunGame(const fs::path& dir, std::vector<std::string> args) {
    return e2e::RunGame(AMBERTILES_PATH, dir, std::move(args));
}

// The picture's area on the 540 x 960 screen (top-row-first coordinates), a
// little inside its edges.
constexpr int kX0 = 40, kX1 = 500, kY0 = 200, kY1 = 820;

float Luma(Pixel p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }
Pixel At(const eng::Texture& t, int x, int yTop) { return t.GetPixel(x, t.height() - 1 - yTop); }

struct GalleryPreview : ::testing::Test {
    static inline fs::path dir;
    static inline int status = -1;
    static void SetUpTestSuite() {
        dir = eng::MakeTempDataDir();
        status = RunGame(dir, {"--headless", "--demo", "gallery-preview", "--script", GALLERY_SCRIPT, "--log",
                               (dir / "game.log").string(), "--data-dir", (dir / "data").string(), "--screenshots", dir.string()});
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    eng::TexturePtr Shot(const std::string& name) {
        auto t = eng::LoadImageFile(dir / name);
        EXPECT_TRUE(t) << t.error();
        return t ? *t : nullptr;
    }
    // Mean absolute difference and count of clearly changed pixels in the picture area.
    static std::pair<float, int> Diff(const eng::Texture& a, const eng::Texture& b) {
        double sum = 0;
        int changed = 0, n = 0;
        for (int y = kY0; y < kY1; ++y)
            for (int x = kX0; x < kX1; ++x) {
                float d = std::fabs(Luma(At(a, x, y)) - Luma(At(b, x, y)));
                sum += d;
                changed += d > 24;
                ++n;
            }
        return {static_cast<float>(sum / n), changed};
    }
};

TEST_F(GalleryPreview, EachScreenshotShowsItsScenePicture) {
    ASSERT_EQ(status, 0);
    std::ifstream log(dir / "game.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NE(text.find("gallery-preview: scene " + std::to_string(k) + " "), std::string::npos) << text;
    }
    EXPECT_NE(text.find("gallery-preview: scene 0 LiveSparklesYellowBlue live"), std::string::npos);

    const char* shots[] = {"g0a.png", "g1.png", "g2.png", "g3.png"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(shots[k]);
        auto shot = Shot(shots[k]);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width(), 540);
        EXPECT_EQ(shot->height(), 960);
        // Not one flat colour: a painted scene has light and shade.
        double sum = 0, sq = 0;
        int n = 0;
        for (int y = kY0; y < kY1; y += 2)
            for (int x = kX0; x < kX1; x += 2) {
                float l = Luma(At(*shot, x, y));
                sum += l;
                sq += l * l;
                ++n;
            }
        double mean = sum / n, sd = std::sqrt(sq / n - mean * mean);
        EXPECT_GT(sd, 20) << "mean " << mean;

        // The screen shows the scene's own picture: coarse blocks of the
        // screenshot follow the same blocks of the picture file.
        auto loaded = eng::LoadImageFile(fs::path(AMBERTILES_DATA_DIR) / "set" / (std::to_string(k) + ".jpg"));
        ASSERT_TRUE(loaded) << loaded.error();
        eng::TexturePtr picture = *loaded;
        constexpr int kBlocks = 6;
        double total = 0;
        for (int by = 0; by < kBlocks; ++by)
            for (int bx = 0; bx < kBlocks; ++bx) {
                double s = 0, p = 0;
                int sn = 0, pn = 0;
                for (int y = by * (kY1 - kY0) / kBlocks; y < (by + 1) * (kY1 - kY0) / kBlocks; y += 3)
                    for (int x = bx * (kX1 - kX0) / kBlocks; x < (bx + 1) * (kX1 - kX0) / kBlocks; x += 3) {
                        s += Luma(At(*shot, kX0 + x, kY0 + y));
                        ++sn;
                    }
                // The same block of the picture (the screen shows it at 496 x 662 from (22, 182)).
                auto toPic = [&](int sx, int sy, int& px, int& py) {
                    px = static_cast<int>((sx - 22) * picture->width() / 496.0);
                    py = static_cast<int>((sy - 182) * picture->height() / 662.0);
                };
                for (int y = by * (kY1 - kY0) / kBlocks; y < (by + 1) * (kY1 - kY0) / kBlocks; y += 3)
                    for (int x = bx * (kX1 - kX0) / kBlocks; x < (bx + 1) * (kX1 - kX0) / kBlocks; x += 3) {
                        int px, py;
                        toPic(kX0 + x, kY0 + y, px, py);
                        p += Luma(At(*picture, px, py));
                        ++pn;
                    }
                total += std::fabs(s / sn - p / pn);
            }
        EXPECT_LT(total / (kBlocks * kBlocks), 22);
    }
}

TEST_F(GalleryPreview, LiveEffectMovesAndTheNextSceneReplacesThePicture) {
    ASSERT_EQ(status, 0);
    auto a = Shot("g0a.png"), b = Shot("g0b.png"), next = Shot("g1.png");
    ASSERT_TRUE(a && b && next);
    auto [sameMean, sameChanged] = Diff(*a, *b);
    EXPECT_LT(sameMean, 6);        // the same picture
    EXPECT_GT(sameChanged, 30);    // with its sparkles somewhere else
    auto [otherMean, otherChanged] = Diff(*b, *next);
    EXPECT_GT(otherMean, 15);
}

}  // namespace
