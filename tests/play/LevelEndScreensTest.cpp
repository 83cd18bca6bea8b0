// The end of a level as a player sees it: the game on the GLES renderer over
// SDL's offscreen driver at the two reference sizes, level 0 walked through
// and played by scripted taps on named objects, with pictures of the pause
// panel, the win panel half-way through its reveal, complete, and doubled,
// and of the win moment: the banner springing in over the last match's
// bonus texts. Each panel picture must show the panel's cream box where the
// layout puts it, no label may run past its box, and no two of the banner
// and the bonus texts may cover each other at any frame. The pictures go to $AMBERTILES_SCREENS_DIR
// when it is set, so a person can look at them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameTextObject.h"
#include "engine/UI.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"

namespace {

namespace fs = std::filesystem;

class LevelEndScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    LevelEndScreens() : game({.width = GetParam().width, .height = GetParam().height}) {}

    void SetUp() override {
        if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
        keep = ScreensToKeep();
    }

    // Runs the script, then takes "<name>-<w>x<h>.png" and checks it: the box
    // `box` shows its cream face, and the frame drew every label inside its box.
    void Shot(const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(game, GetParam(), script, name, box, keep);
    }

    GlesGame game;
    fs::path keep;  // where a person asked to see the pictures
};

TEST_P(LevelEndScreens, PausePanelAndWinPanel) {
    Shot("wait 4\ntap @goButtonPlay\nwait 2.5\n" + std::string(GlesGame::kLevelZeroWalkthrough) +
             "tap @buttonPause\nwait 0.8\n",
         "pause", "goGamePausePanelBox");
    ASSERT_TRUE(game.Run("key back\nwait 0.6\n")) << game.error;
    ASSERT_TRUE(game.SolveBoard()) << game.error;
    Shot("wait 1.2\ntap @buttonContinue\nwait 1.8\n", "win-reveal", "goWinPanelBox");
    EXPECT_TRUE(game.Shows("goBaseValue"));
    EXPECT_FALSE(game.Shows("goTotalValue")) << "half-way: the total is still to come";
    Shot("wait 3.2\n", "win-panel", "goWinPanelBox");
    EXPECT_TRUE(game.Shows("goButtonDouble"));
    Shot("tap @goButtonDouble\nwait 0.6\n", "win-doubled", "goWinPanelBox");
    EXPECT_EQ(game.Find("goDoubleVideoValue")->GetComponent<eng::Text>()->text, "2x");
    std::printf("screens in %s\n", (keep.empty() ? game.dir : keep).c_str());
}

// Canvas rects that share more than a hairline.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    constexpr float kHair = 0.5f;
    return a.x + kHair < b.x + b.width && b.x + kHair < a.x + a.width && a.y + kHair < b.y + b.height &&
           b.y + kHair < a.y + a.height;
}

TEST_P(LevelEndScreens, WinBannerOverTheLastBonusTexts) {
    // Level 0 to its last swap, which places two pieces at once: two streak
    // texts (and a quick-match text) come with the banner.
    std::string swaps = GlesGame::kLevelZeroLastSwaps;
    swaps.erase(swaps.rfind("wait 4\n"));
    ASSERT_TRUE(game.Run("wait 4\ntap @goButtonPlay\nwait 2.5\n" + std::string(GlesGame::kLevelZeroWalkthrough) + swaps))
        << game.error;
    eng::GameObject* banner = game.Find("goCongratsPanel");
    const eng::Rect bannerRect = banner->GetComponent<eng::RectTransform>()->CanvasRect();
    const struct {
        float at;
        const char* name;
    } shots[] = {{0.55f, "win-banner-entering"}, {1.1f, "win-banner"}, {1.65f, "win-banner-texts"}};
    size_t next = 0;
    int mostTexts = 0;
    float narrowest = bannerRect.width;
    for (float t = 0; t < 3.2f; t += game.frameSeconds) {
        if (next < std::size(shots) && t >= shots[next].at) {
            ASSERT_FALSE(ShootScreen(game, GetParam(), "", shots[next].name, keep).empty());
            if (next == 1) {
                EXPECT_NEAR(banner->GetComponent<eng::RectTransform>()->CanvasRect().width, bannerRect.width, 0.5f)
                    << "the banner has sprung in to its own size";
            }
            ++next;
        } else {
            game.engine->Step(game.frameSeconds);
        }
        std::vector<eng::Rect> texts;
        for (GameTextObject* text : game.engine->scene().FindObjectsOfType<GameTextObject>())
            if (text->fading()) texts.push_back(text->GetComponent<eng::RectTransform>()->CanvasRect());
        mostTexts = std::max(mostTexts, static_cast<int>(texts.size()));
        const bool bannerUp = banner->activeInHierarchy();
        // The banner springs in past its size and back: its reach now.
        const eng::Rect reach = banner->GetComponent<eng::RectTransform>()->CanvasRect();
        if (bannerUp) narrowest = std::min(narrowest, reach.width);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (bannerUp) {
                EXPECT_FALSE(Overlap(texts[i], reach)) << "a bonus text under the banner at " << t << " s: text " << texts[i].y << "+"
                                                      << texts[i].height << ", banner " << reach.y << "+" << reach.height;
            }
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Overlap(texts[i], texts[j])) << "two bonus texts on each other at " << t << " s";
        }
    }
    EXPECT_LT(narrowest, 0.6f * bannerRect.width) << "the banner came up small and sprang to its size";
    EXPECT_GE(mostTexts, 2) << "the last swap's texts stood on screen together";
    EXPECT_TRUE(game.Shows("buttonContinue"));
    std::printf("screens in %s\n", (keep.empty() ? game.dir : keep).c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelEndScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
