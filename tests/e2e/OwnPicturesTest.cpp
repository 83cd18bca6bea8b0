// The player's own pictures as a player meets them, by scripted taps on the
// GLES renderer over the offscreen driver: classic mode from the title, the
// "your pictures" button, a PNG played in tiles and a JPEG played as a
// jigsaw, each solved to its win and back to the pictures with its score
// paid in coins and no level of the game booked; three files that cannot
// be played (a header claiming 30000 x 30000, a cut file, a text file named
// .png) each answered by a message that names it; a picture dropped on the
// window joining the grid. Then the screens at both reference sizes.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classic/ClassicModeLevelHolder.h"
#include "classic/ClassicModeModel.h"
#include "classic/ClassicPanels.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace fs = std::filesystem;

namespace {

using S = GameSettings;

void Append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A sky with a round sun and green hills: something a player would play.
std::vector<uint8_t> Scene(int w, int h, bool png) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
            const float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
            const float sun = std::hypot(fx * w - 0.65f * w, fy * h - 0.3f * h) / (0.12f * std::min(w, h));
            const bool hill = fy > 0.62f + 0.08f * std::sin(fx * 9);
            if (hill) {
                p[0] = 60, p[1] = static_cast<uint8_t>(140 + 60 * fx), p[2] = 50;
            } else if (sun < 1) {
                p[0] = 255, p[1] = 210, p[2] = 60;
            } else {
                p[0] = static_cast<uint8_t>(90 + 80 * fy), p[1] = static_cast<uint8_t>(150 + 60 * fy), p[2] = 235;
            }
            // A grid of darker lines, so every piece differs from its neighbours.
            if (x % (w / 6) < 3 || y % (h / 6) < 3) p[0] /= 2, p[1] /= 2, p[2] /= 2;
        }
    std::vector<uint8_t> out;
    if (png)
        stbi_write_png_to_func(Append, &out, w, h, 3, rgb.data(), w * 3);
    else
        stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb.data(), 90);
    return out;
}

void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// A returning player's folder whose pictures folder holds two pictures to
// play and three files that cannot be played, in this order by name.
fs::path FolderWithPictures(int coins) {
    const fs::path dir = FolderWithReturningPlayer([coins](GamePersistence& record) {
        record.totalCoins = coins;
        record.levelsCompleted = 1;
    });
    const fs::path pictures = dir / "data" / "pictures";
    fs::create_directories(pictures);
    Write(pictures / "a-sunset.png", Scene(900, 600, true));
    Write(pictures / "b-lake.jpg", Scene(600, 900, false));
    std::vector<uint8_t> huge = Scene(64, 64, true);
    for (size_t at : {size_t{16}, size_t{20}}) huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 30000 >> 8, huge[at + 3] = 30000 & 0xFF;
    Write(pictures / "c-huge.png", huge);
    std::vector<uint8_t> cut = Scene(300, 300, true);
    cut.resize(cut.size() / 3);
    Write(pictures / "d-cut.png", cut);
    const std::string text = "Remember: buy milk.\n";
    Write(pictures / "e-notes.png", {text.begin(), text.end()});
    return dir;
}

ClassicModeModel* Classic(GlesGame& game) { return dynamic_cast<ClassicModeModel*>(game.core()->modelClassicMode); }

std::string Message(GlesGame& game) { return Classic(game)->goMessagePanel->messageText->text; }

// From the title to the pictures' grid in swap mode at `size`, tiles or jigsaw.
constexpr const char* kToPictures =
    "wait 8\ntap @goButtonClassicMode\nwait 1.5\ntap @worldTab1\nwait 1\ntap @buttonOwnPictures\nwait 0.5\n";

TEST(OwnPicturesPlay, APngInTilesAndAJpegAsAJigsawPlayedToTheirWinsThreeBadFilesRefusedAndADroppedPicture) {
    const fs::path dir = FolderWithPictures(1000);
    GlesGame game({.dir = dir, .frameSeconds = 1.0f / 20});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    std::printf("screenshots in %s\n", game.dir.c_str());

    ASSERT_TRUE(game.Run(std::string(kToPictures) + "tap @buttonModeSWAP\nwait 1\ntap @buttonSizeEasy\nwait 1.5\n"
                                                      "screenshot grid.png\n"))
        << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    ClassicModeModel* classic = Classic(game);
    EXPECT_TRUE(game.Shows("textOwnPicturesTitle"));
    EXPECT_FALSE(game.Shows("worldImage"));
    ASSERT_EQ(classic->ownPictureNames,
              (std::vector<std::string>{"a-sunset.png", "b-lake.jpg", "c-huge.png", "d-cut.png", "e-notes.png"}));
    ASSERT_TRUE(game.Shows("LevelHolderSpriteClassic4"));
    EXPECT_FALSE(game.Shows("LevelHolderSpriteClassic5")) << "one cell per picture";
    // Every thumbnail read (one a frame): the two pictures show, the three others leave their frames empty.
    for (int i = 0; i < 5; ++i) {
        auto* cell = game.Find("LevelHolderSpriteClassic" + std::to_string(i))->GetComponent<ClassicModeLevelHolder>();
        EXPECT_EQ(cell->levelImage->sprite != nullptr, i < 2) << i;
        EXPECT_FALSE(cell->lockImage->activeSelf()) << i;
    }

    // The PNG, in tiles: its place in the list (0) gives it the square layout.
    ASSERT_TRUE(game.Run("tap @LevelHolderSpriteClassic0\nwait 1\nscreenshot png-detail.png\n")) << game.error;
    EXPECT_TRUE(game.Shows("buttonClassicPlay"));
    EXPECT_FALSE(game.Shows("buttonSaveToGallery")) << "own pictures are not for the gallery";
    ASSERT_TRUE(game.Run("tap @buttonClassicPlay\nwait 3\ntap @buttonPlay\nwait 2.5\nscreenshot png-level.png\n"))
        << game.error;
    ASSERT_EQ(game.core()->gameState, S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_TRUE(game.core()->ownPictureInPlay);
    EXPECT_EQ(game.logic()->plan.layout, LayoutType::Square);
    EXPECT_EQ(game.logic()->PlayableCount(), 16);
    ASSERT_TRUE(game.SolveBoard()) << game.error;
    const GamePersistence before = game.SavedRecord();
    ASSERT_TRUE(game.Run("wait 1\ntap @buttonContinue\nwait 4\nscreenshot png-win.png\ntap @goButtonBackToMenu\nwait 1.5\n"))
        << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    EXPECT_TRUE(game.Shows("LevelHolderSpriteClassic0")) << "back to the pictures";
    GamePersistence record = game.SavedRecord();
    EXPECT_GT(record.totalCoins, before.totalCoins) << "the score is paid";
    EXPECT_EQ(record.levelsCompleted, 1) << "no level of the game was played";
    EXPECT_FALSE(record.levels[0].masteries[0].completed);
    EXPECT_TRUE(record.levelStatistics.empty()) << "no scene's figures";

    // The JPEG as a jigsaw: back to the first step, swap, the jigsaw, easy.
    ASSERT_TRUE(game.Run("tap @backButton\nwait 1\ntap @buttonModeSWAP\nwait 1\ntap @buttonShapeJigsaw\nwait 0.5\n"
                         "screenshot shapes.png\ntap @buttonSizeEasy\nwait 1.5\ntap @LevelHolderSpriteClassic1\nwait 1\n"
                         "screenshot jpeg-detail.png\ntap @buttonClassicPlay\nwait 3\ntap @buttonPlay\nwait 2.5\n"
                         "screenshot jigsaw-level.png\n"))
        << game.error;
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "puzzle-in-progress.json"))
        << "a picture of the player's own is not kept to resume";
    ASSERT_EQ(game.core()->gameState, S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_EQ(game.logic()->plan.layout, LayoutType::Jigsaw);
    EXPECT_EQ(game.logic()->puzzlePieces[0], nullptr) << "a jigsaw has no frame";
    const int pieces = game.logic()->PlayableCount();
    EXPECT_EQ(pieces % 4, 0) << "four columns at easy";
    EXPECT_GE(pieces, 16);
    ASSERT_TRUE(game.SolveBoard()) << game.error;
    ASSERT_TRUE(game.Run("wait 1\nscreenshot jigsaw-solved.png\ntap @buttonContinue\nwait 4\ntap @goButtonBackToMenu\n"
                         "wait 1.5\n"))
        << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    EXPECT_GT(game.SavedRecord().totalCoins, record.totalCoins);

    // The three files that cannot be played: a message each, naming it.
    const std::pair<int, std::string> refused[] = {
        {2, "\"c-huge.png\" cannot be played: it is 30000 x 30000 pixels, and a picture may be at most 8192 pixels a side."},
        {3, "\"d-cut.png\" cannot be played: the file ends before its picture does."},
        {4, "\"e-notes.png\" cannot be played: it is not a PNG or JPEG picture."},
    };
    for (const auto& [cell, message] : refused) {
        ASSERT_TRUE(game.Run("tap @LevelHolderSpriteClassic" + std::to_string(cell) + "\nwait 1\nscreenshot refused" +
                             std::to_string(cell) + ".png\n"))
            << game.error;
        EXPECT_TRUE(game.Shows("goClassicMessagePanel")) << cell;
        EXPECT_EQ(Message(game), message);
        EXPECT_FALSE(game.Shows("goClassicDetailPanel")) << cell;
        ASSERT_TRUE(game.Run("tap @buttonClassicMessageContinue\nwait 1\n")) << game.error;
        EXPECT_EQ(game.core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3) << "the grid, as it was";
    }

    // A picture dropped on the window joins them; a file that is no picture does not.
    const fs::path desk = game.dir / "desk";
    fs::create_directories(desk);
    Write(desk / "Harbour.PNG", Scene(500, 500, true));
    std::ofstream(desk / "todo.png") << "not a picture";
    ASSERT_TRUE(game.Run("drop " + (desk / "Harbour.PNG").string() + "\nwait 1\nscreenshot dropped.png\n")) << game.error;
    EXPECT_EQ(Message(game), "\"Harbour.PNG\" is now one of your pictures.");
    EXPECT_EQ(classic->ownPictureNames.front(), "Harbour.PNG");
    EXPECT_TRUE(fs::exists(game.dataDir() / "pictures" / "Harbour.PNG"));
    ASSERT_TRUE(game.Run("tap @buttonClassicMessageContinue\nwait 1\ndrop " + (desk / "todo.png").string() + "\nwait 1\n"))
        << game.error;
    EXPECT_EQ(Message(game), "\"todo.png\" cannot be played: it is not a PNG or JPEG picture.");
    EXPECT_EQ(classic->ownPictureNames.size(), 6u);
    // The same button, now "SCENES", brings the world's scenes back.
    EXPECT_EQ(classic->textOwnPicturesButton->text, "SCENES");
    ASSERT_TRUE(game.Run("tap @buttonClassicMessageContinue\nwait 1\ntap @buttonOwnPictures\nwait 1\nscreenshot scenes.png\n"))
        << game.error;
    EXPECT_FALSE(classic->ownPictures);
    EXPECT_TRUE(game.Shows("worldImage"));
    EXPECT_TRUE(game.Shows("LevelHolderSpriteClassic19"));
    EXPECT_EQ(classic->classicLevelHolders[0]->levelModel.levelIndex, 0);
}

// The pictures' screens at both reference sizes: the size step with its
// shapes, the grid, a picture's detail, a refusal, a jigsaw board, and the
// note of an empty folder.
class OwnPicturesScreens : public ScreensAtSize {};

TEST_P(OwnPicturesScreens, FitAtThisSize) {
    const WindowSize size = GetParam();
    Open(FolderWithPictures(1000));
    if (!game) return;
    ShootScreen(*game, size, std::string(kToPictures) + "tap @buttonModeSWAP\nwait 1\ntap @buttonShapeJigsaw\nwait 0.5\n",
                "own-size-step", keep);
    ShootScreen(*game, size, "tap @buttonSizeMedium\nwait 1.5\n", "own-grid", keep);
    ShootPanel(*game, size, "tap @LevelHolderSpriteClassic1\nwait 1\n", "own-detail", "goClassicDetailPanelBox", keep);
    ShootScreen(*game, size, "tap @buttonClassicPlay\nwait 3\ntap @buttonPlay\nwait 2.5\n", "own-jigsaw", keep);
    ASSERT_EQ(game->logic()->plan.layout, LayoutType::Jigsaw);
    ASSERT_TRUE(game->Run("tap @buttonPause\nwait 1\ntap @buttonEndGame\nwait 2\n")) << game->error;
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3) << "an early end goes back to the pictures";
    ShootPanel(*game, size, "tap @LevelHolderSpriteClassic2\nwait 1\n", "own-refused", "goClassicMessagePanelBox", keep);

    // Every picture taken away, the scenes and the pictures again: the note says where to put them.
    ASSERT_TRUE(game->Run("tap @buttonClassicMessageContinue\nwait 1\n")) << game->error;
    fs::remove_all(game->dataDir() / "pictures");
    ShootScreen(*game, size, "tap @buttonOwnPictures\nwait 1\ntap @buttonOwnPictures\nwait 1\n", "own-empty", keep);
    EXPECT_TRUE(game->Shows("textNoPictures"));
    EXPECT_FALSE(game->Shows("LevelHolderSpriteClassic0"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OwnPicturesScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
