// The gallery as a player meets it: the whole game on the GLES renderer over
// SDL's offscreen driver, driven by scripted taps on named objects. From the
// map: a bought picture with its live effect moving, left and right through
// all twenty (covers where they belong), a picture bought, the coin store
// when the coins run short, the grid scrolled and a picture picked, back to
// the map; from the classic screen and back to it. And the single view's
// three looks and the grid at both reference window sizes, each shot looked
// at: labels inside their boxes, the covers' cream boxes where they stand,
// and the picture on screen being the scene's picture at its own shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "engine/Render.h"
#include "engine/Texture.h"
#include "engine/UI.h"
#include "gallery/GalleryItemHolder.h"
#include "gallery/GalleryModel.h"
#include "gallery/PictureFit.h"
#include "map/GameMapModel.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

using S = GameSettings;

// A returning player: levels 1 to 5 open, the pictures of levels 1 and 2
// bought, the gallery revealed, 6,000 coins (one picture's worth, and some).
std::filesystem::path GalleryPlayer() {
    return FolderWithReturningPlayer([](GamePersistence& record) {
        record.buttonGalleryRevealed = true;
        record.levelsCompleted = 3;
        record.totalCoins = 6000;
        for (int k = 0; k < 5; ++k) record.levels[static_cast<size_t>(k)].locked = false;
        for (int k = 0; k < 3; ++k) record.levels[static_cast<size_t>(k)].masteries[0] = {4000, true};
        record.levels[0].savedToGallery = record.levels[1].savedToGallery = true;
    });
}

// From the title to the first world's map, as a returning player's Play goes.
constexpr const char* kToTheMap = "wait 8\ntap @goButtonPlay\nwait 1.5\ntap @worldTab1\nwait 1.5\n";

float Luma(eng::Pixel p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }
float Luma(eng::Color c) { return 255 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b); }

eng::TexturePtr LoadShot(const std::filesystem::path& file) {
    auto picture = eng::LoadImageFile(file);
    EXPECT_TRUE(picture) << file << ": " << (picture ? "" : picture.error());
    return picture ? *picture : nullptr;
}

// Share of the pixels inside `area` (screen pixels) whose brightness differs
// by more than 24 between two shots.
float ChangedShare(const eng::Texture& a, const eng::Texture& b, const eng::Rect& area) {
    int changed = 0, all = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); y += 2)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); x += 2) {
            changed += std::fabs(Luma(a.GetPixel(x, y)) - Luma(b.GetPixel(x, y))) > 24;
            ++all;
        }
    return all ? static_cast<float>(changed) / static_cast<float>(all) : 0;
}

// The median brightness difference between a shot and `picture` laid over
// `rect` of the screen, over a grid of points inside the rect.
float MedianMismatch(const eng::Texture& shot, const eng::Texture& picture, const eng::Rect& rect) {
    std::vector<float> d;
    for (int i = 1; i < 20; ++i)
        for (int j = 1; j < 24; ++j) {
            const float u = static_cast<float>(i) / 20, v = static_cast<float>(j) / 24;
            const int x = static_cast<int>(rect.x + u * rect.width), y = static_cast<int>(rect.y + v * rect.height);
            if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
            d.push_back(std::fabs(Luma(shot.GetPixel(x, y)) - Luma(picture.GetPixelBilinear(u, v))));
        }
    if (d.empty()) return 255;
    std::nth_element(d.begin(), d.begin() + static_cast<long>(d.size() / 2), d.end());
    return d[d.size() / 2];
}

struct GalleryGame {
    explicit GalleryGame(WindowSize size)
        : game(GlesGame::Options{.width = size.width, .height = size.height, .dir = GalleryPlayer(),
                                 .frameSeconds = 1.0f / 30}) {}
    GlesGame game;

    GalleryModel* gallery() { return game.engine->scene().FindObjectOfType<GalleryModel>(true); }
    int State() { return game.core()->gameState; }
    bool Run(const std::string& script) { return game.Run(script); }
    eng::Rect ScreenRectOf(const eng::GameObject* go) { return go->GetComponent<eng::RectTransform>()->ScreenRect(); }
    // The space between the single view's bars, where the picture is fitted (screen pixels).
    eng::Rect PictureSpace() {
        const eng::Rect bottom = ScreenRectOf(gallery()->bottomPanel), top = ScreenRectOf(gallery()->topPanel);
        const float low = bottom.y + bottom.height;
        return {0, low, game.engine->renderer().ScreenSize().x, top.y - low};
    }
    // Where the picture of `size` belongs on screen: fitted in the space, centred.
    eng::Rect FittedRect(eng::Vec2 size) {
        const eng::Rect space = PictureSpace();
        const eng::Vec2 fit = FitPicture(size, {space.width, space.height});
        return {space.x + (space.width - fit.x) / 2, space.y + (space.height - fit.y) / 2, fit.x, fit.y};
    }
};

// --- the single view and the grid at both sizes ----------------------------------

class GalleryScreens : public ::testing::TestWithParam<WindowSize> {};

TEST_P(GalleryScreens, EachLookFitsAndThePictureKeepsItsShape) {
    GalleryGame g(GetParam());
    if (!g.game.engine) GTEST_SKIP() << "no offscreen GLES here: " << g.game.error;
    const std::filesystem::path keep = ScreensToKeep();
    std::printf("screenshots in %s\n", g.game.dir.c_str());
    ASSERT_TRUE(g.Run(kToTheMap)) << g.game.error;
    ASSERT_EQ(g.State(), S::GAME_STATE_LEVEL_SELECT);

    // A bought picture: the screen shows the scene's picture at its own shape.
    const auto shot = ShootScreen(g.game, GetParam(), "tap @buttonGallery\nwait 1.5\n", "gallery-picture", keep);
    ASSERT_EQ(g.State(), S::GAME_STATE_GALLERY);
    ASSERT_FALSE(shot.empty());
    eng::TexturePtr screen = LoadShot(shot);
    eng::TexturePtr picture = g.game.core()->GetSceneTexture(0);
    ASSERT_TRUE(screen && picture);
    const eng::Vec2 size{static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    const eng::Rect fitted = g.FittedRect(size);
    const float fits = MedianMismatch(*screen, *picture, fitted);
    EXPECT_LT(fits, 14) << "the picture where it belongs, unstretched";
    // The check tells a stretched picture: the same picture pulled over the whole screen does not match.
    const eng::Rect wholeScreen{0, 0, static_cast<float>(screen->width()), static_cast<float>(screen->height())};
    const float stretched = MedianMismatch(*screen, *picture, wholeScreen);
    EXPECT_GT(stretched, 20);
    std::printf("picture %dx%d shown at %.0fx%.0f: median brightness mismatch %.1f there, %.1f as if stretched\n",
                picture->width(), picture->height(), fitted.width, fitted.height, fits, stretched);

    ShootPanel(g.game, GetParam(), "tap @buttonRight\nwait 1.2\ntap @buttonRight\nwait 1.2\n", "gallery-unbought",
               "goNotSavedPanelBox", keep);
    EXPECT_TRUE(g.game.Shows("goNotSavedPanel"));
    ShootPanel(g.game, GetParam(), "tap @buttonRight\nwait 0.4\ntap @buttonRight\nwait 0.4\ntap @buttonRight\nwait 0.6\n",
               "gallery-locked", "goLockedPanelBox", keep);
    EXPECT_TRUE(g.game.Shows("goLockedPanel"));
    ShootScreen(g.game, GetParam(), "tap @buttonGalleryGrid\nwait 1\n", "gallery-grid", keep);
    EXPECT_EQ(g.State(), S::GAME_STATE_GALLERY_SELECT);
}

INSTANTIATE_TEST_SUITE_P(ReferenceWindows, GalleryScreens,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// --- the gallery end to end -----------------------------------------------------

class GalleryJourney : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g.game.engine) GTEST_SKIP() << "no offscreen GLES here: " << g.game.error;
        ASSERT_TRUE(g.Run(kToTheMap)) << g.game.error;
        ASSERT_EQ(g.State(), S::GAME_STATE_LEVEL_SELECT);
    }
    // What one picture's place shows: 0 the picture, 1 the unbought cover, 2 the locked one.
    static int Expected(int image) { return image < 2 ? 0 : image < 5 ? 1 : 2; }
    void ExpectShowing(int image) {
        SCOPED_TRACE("picture " + std::to_string(image + 1));
        GalleryModel* gallery = g.gallery();
        EXPECT_EQ(gallery->CurrentImage(), image);
        EXPECT_EQ(gallery->textCurrentImage->text, std::to_string(image + 1) + " of 20");
        EXPECT_EQ(g.game.Shows("buttonLeft"), image > 0);
        EXPECT_EQ(g.game.Shows("buttonRight"), image < 19);
        const int expected = Expected(image);
        EXPECT_EQ(g.game.Shows("goGalleryPicture"), expected == 0);
        EXPECT_EQ(g.game.Shows("fadePanel"), expected != 0);
        EXPECT_EQ(g.game.Shows("goNotSavedPanel"), expected == 1);
        EXPECT_EQ(g.game.Shows("goLockedPanel"), expected == 2);
        if (expected == 1) {
            EXPECT_EQ(gallery->textSaveToGallery->text, "5,000");
        }
    }

    GalleryGame g{WindowSize{540, 960}};
};

TEST_F(GalleryJourney, FromTheMapThroughEveryPictureABuyTheStoreAndTheGridBackToTheMap) {
    ASSERT_TRUE(g.Run("tap @buttonGallery\nwait 1.5\nscreenshot live-a.png\nwait 0.5\nscreenshot live-b.png\n"))
        << g.game.error;
    ASSERT_EQ(g.State(), S::GAME_STATE_GALLERY);
    ExpectShowing(0);
    // The live effect moves: two moments of the same picture differ in many places.
    eng::TexturePtr a = LoadShot(g.game.dir / "live-a.png"), b = LoadShot(g.game.dir / "live-b.png");
    ASSERT_TRUE(a && b);
    const eng::Rect picture = g.FittedRect({768, 1024});
    const float changed = ChangedShare(*a, *b, picture);
    std::printf("live effect: %.2f%% of the picture changed in 0.5 s\n", 100 * changed);
    EXPECT_GT(changed, 0.002f);
    EXPECT_LT(changed, 0.5f) << "the same picture, not another one";

    // Right to the last picture, then left back to the third: covers where they belong.
    for (int image = 1; image < 20; ++image) {
        ASSERT_TRUE(g.Run("tap @buttonRight\nwait 1.1\n")) << g.game.error;
        ExpectShowing(image);
    }
    for (int image = 18; image >= 2; --image) {
        ASSERT_TRUE(g.Run("tap @buttonLeft\nwait 1.1\n")) << g.game.error;
        ExpectShowing(image);
    }

    // The third picture bought: 5,000 of the 6,000 coins, and it fades in.
    ASSERT_TRUE(g.Run("tap @buttonSaveToGallery\nwait 1.1\n")) << g.game.error;
    GamePersistence saved = g.game.SavedRecord();
    EXPECT_TRUE(saved.levels[2].savedToGallery);
    EXPECT_EQ(saved.totalCoins, 1000);
    EXPECT_TRUE(g.game.Shows("goGalleryPicture"));
    EXPECT_FALSE(g.game.Shows("fadePanel"));
    EXPECT_EQ(g.game.Sounds(GameCore::SOUND_SPEND), 1);

    // The fourth is out of reach: its button opens the coin store, whose close comes back.
    ASSERT_TRUE(g.Run("tap @buttonRight\nwait 1.1\n")) << g.game.error;
    EXPECT_EQ(g.gallery()->textCoinsNeeded->text, "You need 4,000 more coins");
    ASSERT_TRUE(g.Run("tap @buttonSaveToGallery\nwait 1\n")) << g.game.error;
    EXPECT_EQ(g.State(), S::GAME_STATE_LEVEL_SELECT_SHOP);
    EXPECT_TRUE(g.game.Shows("goShop"));
    ASSERT_TRUE(g.Run("tap @buttonShopBack\nwait 1.2\n")) << g.game.error;
    EXPECT_EQ(g.State(), S::GAME_STATE_GALLERY);
    ExpectShowing(3);
    EXPECT_FALSE(g.game.SavedRecord().levels[3].savedToGallery);

    // The grid: a drag up scrolls it and it coasts on; a tap on a cell picks that picture.
    ASSERT_TRUE(g.Run("tap @buttonGalleryGrid\nwait 1\n")) << g.game.error;
    ASSERT_EQ(g.State(), S::GAME_STATE_GALLERY_SELECT);
    GalleryModel* gallery = g.gallery();
    eng::Transform& holder = gallery->goGalleryLevelHolder->transform();
    EXPECT_FLOAT_EQ(holder.localPosition.y, gallery->galleryMapMinY);
    ASSERT_TRUE(g.Run("drag 540 1500 540 1150 0.25\n")) << g.game.error;
    const float lifted = holder.localPosition.y;
    EXPECT_GT(lifted, gallery->galleryMapMinY + 1);
    ASSERT_TRUE(g.Run("wait 1.5\n")) << g.game.error;
    EXPECT_GT(holder.localPosition.y, lifted) << "the grid coasts after the lift";
    EXPECT_LE(holder.localPosition.y, gallery->galleryMapMaxY);
    // The first cell that stands wholly below the title bar now.
    const eng::Camera& camera = *g.game.core()->cameraMenu;
    const float barBottom = g.ScreenRectOf(gallery->goGridTopBar).y;
    int picked = -1;
    for (int k = 0; k < 20 && picked < 0; ++k) {
        const GalleryItemHolder& cell = *gallery->galleryLevelHolders[static_cast<size_t>(k)];
        const float top = camera.WorldToScreenPoint(cell.transform().TransformPoint({0, cell.FrameSize().y / 2, 0})).y;
        const float bottom = camera.WorldToScreenPoint(cell.transform().TransformPoint({0, -cell.FrameSize().y / 2, 0})).y;
        if (top < barBottom && bottom > 0) picked = k;
    }
    ASSERT_GE(picked, 4) << "the scroll has taken the first row under the bar";
    ASSERT_TRUE(g.Run("screenshot grid-scrolled.png\ntap @LevelHolderSpriteGallery" + std::to_string(picked) +
                      "\nwait 1.2\n"))
        << g.game.error;
    EXPECT_EQ(g.State(), S::GAME_STATE_GALLERY);
    ExpectShowing(picked);
    EXPECT_FALSE(g.game.Shows("goGalleryLevelHolder"));

    // Back to the map, whose counter shows the coins left.
    ASSERT_TRUE(g.Run("tap @buttonGalleryBack\nwait 1.2\n")) << g.game.error;
    EXPECT_EQ(g.State(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_TRUE(g.game.Shows("goMapHolder"));
    EXPECT_FALSE(g.game.Shows("goGalleryCanvas"));
    EXPECT_EQ(g.game.Find("textCoins")->GetComponent<eng::Text>()->text, GameCore::ConvertIntToPaddedString(1000, 10));
}

TEST_F(GalleryJourney, FromTheClassicScreenBackToIt) {
    ASSERT_TRUE(g.Run("key back\nwait 1\ntap @goButtonClassicMode\nwait 1.5\ntap @worldTab1\nwait 1.5\n"))
        << g.game.error;
    ASSERT_EQ(g.State(), S::GAME_STATE_CLASSIC_MODE_STEP_1);
    // The classic screen's gallery button asks the core for this.
    g.game.core()->OpenGalleryFromClassic();
    ASSERT_TRUE(g.Run("wait 1\n")) << g.game.error;
    EXPECT_EQ(g.State(), S::GAME_STATE_GALLERY);
    ExpectShowing(0);
    EXPECT_FALSE(g.game.Shows("goClassicCanvas"));
    ASSERT_TRUE(g.Run("tap @buttonRight\nwait 1.1\ntap @buttonGalleryBack\nwait 1.2\n")) << g.game.error;
    EXPECT_EQ(g.State(), S::GAME_STATE_CLASSIC_MODE_STEP_1);
    EXPECT_TRUE(g.game.Shows("goClassicCanvas"));
    EXPECT_FALSE(g.game.Shows("goGalleryCanvas"));
}

}  // namespace
