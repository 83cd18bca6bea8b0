// A level's picture keeps its shape on every window: the board is the full
// width and 90 % of the height of the game's screen, a shape unlike the
// pictures' 3:4, so the picture covers it cropped and centred, never
// stretched. A test picture with a red disc plays the level; on the board
// at rest, and on the whole picture the hint shows, the disc's width and
// height agree within 2 %, at both phone sizes and in a wide 1280 x 720
// window, where the game stands at its own shape in the middle with the
// backdrop at its sides. The real scene art is shot beside it to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

#include <SDL2/SDL.h>

#include "engine/GameArea.h"
#include "engine/Render.h"
#include "engine/Script.h"
#include "engine/Texture.h"
#include "play/PuzzleLogic.h"
#include "testkit/GameProcess.h"
#include "testkit/GlesGame.h"
#include "testkit/PreparedRecord.h"

namespace {

using e2e::Shot;

// 768 x 1024, as the scene art is: a blue field with a red disc of a fifth
// of the picture's width in radius, a little left of and above the centre
// (away from the Play button and off the grid's middle lines).
constexpr int kPictureW = 768, kPictureH = 1024;
constexpr float kDiscX = 0.43f, kDiscY = 0.62f, kDiscR = 0.2f * kPictureW;

eng::MaterialPtr DiscPicture() {
    auto picture = std::make_shared<eng::Texture>(kPictureW, kPictureH);
    picture->Fill({48, 96, 160, 255});
    const float cx = kDiscX * kPictureW, cy = kDiscY * kPictureH;
    for (int y = 0; y < kPictureH; ++y)
        for (int x = 0; x < kPictureW; ++x)
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= kDiscR) picture->SetPixel(x, y, eng::Pixel{240, 24, 24, 255});
    picture->Apply();
    auto material = std::make_shared<eng::Material>("Shaders/Unlit");
    material->SetTexture("_MainTex", picture);
    return material;
}

struct Disc {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    long pixels = 0;
    float width() const { return static_cast<float>(maxX - minX + 1); }
    float height() const { return static_cast<float>(maxY - minY + 1); }
};

Disc FindDisc(const Shot& s) {
    Disc d;
    for (int y = 0; y < s.h(); ++y)
        for (int x = 0; x < s.w(); ++x) {
            eng::Pixel p = s.At(x, y);
            if (p.r < 170 || p.g > 90 || p.b > 90) continue;
            ++d.pixels;
            d.minX = std::min(d.minX, x);
            d.maxX = std::max(d.maxX, x);
            d.minY = std::min(d.minY, y);
            d.maxY = std::max(d.maxY, y);
        }
    return d;
}

struct Window {
    int width, height;
};

class PictureShape : public ::testing::TestWithParam<Window> {};

std::string Named(const std::string& what, Window w) {
    return what + "-" + std::to_string(w.width) + "x" + std::to_string(w.height) + ".png";
}

// Level 1 (a square board) from the map at the medium size; `picture`
// replaces the scene's picture before the board is built.
bool OpenLevel(GlesGame& game, const eng::MaterialPtr& picture) {
    if (!game.Run("wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\ntap @LevelHolderSprite0\nwait 1\n"
                  "tap @buttonPlaySwap\nwait 0.5\ntap @buttonSizeMedium\nwait 0.2\n"))
        return false;
    if (picture) game.logic()->pieceMaterials[0] = picture;
    return game.Run("wait 2.5\n");
}

}  // namespace

TEST_P(PictureShape, TheDiscIsRoundOnTheBoardAndInTheWholePicture) {
    const Window w = GetParam();
    auto folder = FolderWithReturningPlayer([](GamePersistence& r) {
        r.powerupHintUnlocked = true;
        r.boosterHints = 3;
    });
    GlesGame game({.width = w.width, .height = w.height, .dir = folder, .frameSeconds = 1.0f / 20});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    std::printf("screenshots in %s\n", game.dir.c_str());

    ASSERT_TRUE(OpenLevel(game, DiscPicture())) << game.error;
    ASSERT_TRUE(game.Run("screenshot " + Named("board", w) + "\ntap @buttonPlay\nwait 3\n"
                         "tap @buttonPowerupHint\nwait 1.5\nscreenshot " + Named("hint", w) + "\n"))
        << game.error;

    // The game's screen is its 9:16 area of the window.
    const eng::Rect area = eng::GameAreaIn({static_cast<float>(w.width), static_cast<float>(w.height)});
    const eng::Vec2 screen = game.engine->renderer().ScreenSize();
    EXPECT_EQ(screen.x, area.width);
    EXPECT_EQ(screen.y, area.height);

    for (const char* what : {"board", "hint"}) {
        auto loaded = eng::LoadImageFile(game.dir / Named(what, w));
        ASSERT_TRUE(loaded) << loaded.error();
        Shot shot{*loaded};
        ASSERT_EQ(shot.w(), w.width);
        ASSERT_EQ(shot.h(), w.height);
        Disc d = FindDisc(shot);
        ASSERT_GT(d.pixels, 1000) << what;
        std::printf("disc on the %s at %dx%d: %.0f x %.0f pixels\n", what, w.width, w.height, d.width(), d.height());
        EXPECT_NEAR(d.width() / d.height(), 1.0f, 0.02f) << what << ": " << d.width() << " x " << d.height();
        // The picture's height covers the board's 90 % of the screen: the
        // disc's diameter is 0.4 of the picture's width, 0.3 of its height.
        EXPECT_NEAR(d.height(), 0.3f * 0.9f * area.height, 0.03f * area.height) << what;
        // All of it inside the game's area; the backdrop beside it.
        EXPECT_GE(d.minX, static_cast<int>(area.x)) << what;
        EXPECT_LT(d.maxX, static_cast<int>(area.x + area.width)) << what;
        if (area.x >= 1) {
            eng::Pixel side = shot.At(static_cast<int>(area.x) / 2, w.height / 2);
            EXPECT_NEAR(side.r, 255 * eng::kGameBackdrop.r, 2);
            EXPECT_NEAR(side.b, 255 * eng::kGameBackdrop.b, 2);
        }
    }
}

// The scene's own art, on the board at rest: to look at (the sun or moon
// round, nothing stretched); the board is drawn.
TEST_P(PictureShape, TheScenesOwnArtIsShownOnTheBoard) {
    const Window w = GetParam();
    GlesGame game({.width = w.width, .height = w.height, .dir = FolderWithReturningPlayer(), .frameSeconds = 1.0f / 20});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    std::printf("screenshots in %s\n", game.dir.c_str());
    ASSERT_TRUE(OpenLevel(game, nullptr)) << game.error;
    ASSERT_TRUE(game.Run("screenshot " + Named("art", w) + "\n")) << game.error;
    EXPECT_EQ(game.logic()->PlayableCount(), 36);
}

INSTANTIATE_TEST_SUITE_P(Windows, PictureShape, ::testing::Values(Window{540, 960}, Window{1080, 1920}, Window{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

namespace {

// A left click at a window point (SDL's points, origin top left) through
// SDL's own event queue, as a player's mouse makes it: pressed on one
// frame, released on the next.
bool ClickWindow(GlesGame& game, eng::Vec2 at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        if (SDL_PushEvent(&e) != 1) return false;
        if (!game.Run("wait 0.05\n")) return false;
    }
    return game.Run("wait 0.5\n");
}

}  // namespace

// In a wide window a mouse click lands where the player sees it: on the
// Play button drawn in the middle of the window it starts the shuffle; the
// same click at the button's place in the game's own pixels, which is on the
// backdrop, does nothing.
TEST(PictureShapeInAWideWindow, AClickOnTheButtonShownReachesIt) {
    constexpr int kW = 1280, kH = 720;
    GlesGame game({.width = kW, .height = kH, .dir = FolderWithReturningPlayer(), .frameSeconds = 1.0f / 20});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    ASSERT_TRUE(OpenLevel(game, nullptr)) << game.error;
    PuzzleLogic* logic = game.logic();
    ASSERT_TRUE(logic->canClickPlay);

    auto point = eng::ScreenPointOf(*game.engine, *game.Find("buttonPlay"));
    ASSERT_TRUE(point);
    const eng::Rect area = eng::GameAreaIn({kW, kH});
    ASSERT_GT(area.x, point->x);  // the game's own x of the button is on the left backdrop

    ASSERT_TRUE(ClickWindow(game, {point->x, kH - point->y})) << game.error;
    EXPECT_TRUE(logic->canClickPlay) << "a click on the backdrop reached the game";

    ASSERT_TRUE(ClickWindow(game, {area.x + point->x, kH - point->y})) << game.error;
    EXPECT_FALSE(logic->canClickPlay) << "the click on the Play button shown did not start the shuffle";
}
