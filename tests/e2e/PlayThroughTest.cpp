// Whole levels played by scripted touches only, on the real game: the launch
// scene, the title, the first-play path into level 0, its walkthrough and
// its fixed 3 x 3 arrangement, a pause, swaps until every piece is home,
// Continue and the win panel's reveal. The game runs
// on the GLES renderer over SDL's offscreen driver, so the screenshots show
// what a player would see. The same drive then plays Flip and Rotate boards
// with double taps, and hexagonal and diamond boards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "geometry/PictureCrop.h"
#include "save/GamePersistence.h"
#include "testkit/GlesGame.h"

namespace {

// Rows of the picture sampled (texture v, from the bottom): by default the
// band kept clear of the Continue button and the floating texts.
struct Band {
    float from = 0.22f, height = 0.30f;
};
// The band above the walkthrough's cards, which sit at the bottom.
constexpr Band kAboveTheCards{0.45f, 0.45f};

// Share of sample points of the picture area that show the scene picture
// (each channel within 40 of it). Pieces cover the full width and the lower
// 90% of the screen, the picture cropped to cover them at its own shape; u
// and v run over the board.
double PictureMatch(const eng::Texture& shot, const eng::Texture& picture, Band band = {}) {
    const eng::Rect crop = CoverCrop({static_cast<float>(picture.width()), static_cast<float>(picture.height())},
                                     {static_cast<float>(shot.width()), 0.9f * static_cast<float>(shot.height())});
    int hits = 0, samples = 0;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 16; ++i) {
            float u = 0.08f + 0.84f * (i + 0.5f) / 16;
            float v = band.from + band.height * (j + 0.5f) / 24;
            eng::Color want = picture.GetPixelBilinear(crop.x + u * crop.width, crop.y + v * crop.height);
            eng::Pixel got = shot.GetPixel(static_cast<int>(u * shot.width()),
                                           static_cast<int>(v * 0.9f * shot.height()));
            auto near = [](float a, uint8_t b) { return std::abs(a * 255 - b) <= 40; };
            hits += near(want.r, got.r) && near(want.g, got.g) && near(want.b, got.b);
            ++samples;
        }
    return static_cast<double>(hits) / samples;
}

// Share of sample points of the top third of the picture where two
// screenshots differ (some channel by more than 40).
double TopRowChange(const eng::Texture& a, const eng::Texture& b) {
    int changed = 0, samples = 0;
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 16; ++i) {
            int x = static_cast<int>((0.05f + 0.9f * (i + 0.5f) / 16) * a.width());
            int y = static_cast<int>((0.70f + 0.28f * (j + 0.5f) / 12) * 0.9f * a.height());
            eng::Pixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            changed += std::abs(p.r - q.r) > 40 || std::abs(p.g - q.g) > 40 || std::abs(p.b - q.b) > 40;
            ++samples;
        }
    return static_cast<double>(changed) / samples;
}

// The first level: piece 1 and 2 hold each other's homes, 5 and 7 too, and
// 3 -> 8 -> 6 -> 9 -> 4 -> 3 is one loop that four swaps close. It opens on
// its walkthrough over the whole picture; the walkthrough's start and next
// buttons sit in one place, tapped at once as a hurried player would, and
// its pages ask for the first swap (the piece in slot 1, piece 2, then the
// one in slot 2, piece 1). Pause is up once the walkthrough has ended,
// quick enough that the next swap still counts towards a quick match.
const std::string kLevelZero = R"(
wait 4
tap @goButtonPlay
wait 2.5
screenshot level-ready.png
tap @buttonTutorialStart
tap @buttonTutorialNext
wait 2.5
tap @Piece 2
wait 0.3
screenshot piece-selected.png
tap @Piece 1
wait 0.15
screenshot mid-swap.png
wait 0.3
tap @buttonTutorialPlay
wait 0.55
tap @buttonPause
wait 0.6
screenshot paused.png
key back
wait 0.2
)" + std::string(GlesGame::kLevelZeroLastSwaps) + R"(
screenshot all-matched.png
tap @buttonContinue
wait 1.8
screenshot win-reveal.png
wait 3.2
screenshot win-panel.png
)";

TEST(PlayThrough, FirstLaunchToLevelZeroAndContinue) {
    GlesGame game;
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    ASSERT_TRUE(game.Run(kLevelZero)) << game.error;
    PuzzleLogic* logic = game.logic();
    ASSERT_NE(logic, nullptr);
    std::printf("screenshots in %s\n", game.dir.c_str());

    // Every swap placed a piece: a perfect game. 9 x 50, three quick-match
    // bonuses of 200 and the streak from 4 to 9 in a row make the base; the
    // win panel adds the small board's perfect-game bonus, at mastery 1x.
    const int base = 9 * 50 + 3 * 200 + (4 + 5 + 6 + 7 + 8 + 9) * 100;
    EXPECT_TRUE(logic->board.score.perfect);
    EXPECT_EQ(logic->board.score.points, base + 1000);
    EXPECT_EQ(logic->coinsText->text, "00005950");
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_WIN_PANEL);
    auto text = [&](const char* name) { return game.engine->scene().FindIncludingInactive(name)->GetComponent<eng::Text>()->text; };
    EXPECT_EQ(text("goBaseValue"), "4,950");
    EXPECT_EQ(text("goPerfectGameBonusValue"), "1000");
    EXPECT_EQ(text("goStarBonusValue"), "1x");
    EXPECT_EQ(text("goTotalValue"), "5,950");
    for (const char* button : {"goButtonDouble", "goButtonBackToMenu"})
        EXPECT_TRUE(game.engine->scene().FindIncludingInactive(button)->activeInHierarchy()) << button;
    for (int id = 1; id <= 9; ++id) EXPECT_FALSE(logic->PieceAt(id)->gameObject().activeSelf()) << id;

    EXPECT_EQ(game.Sounds(GameCore::SOUND_LONG_WOOSH), 1) << "the walkthrough's two quick taps shuffle once";
    EXPECT_EQ(game.Sounds(GameCore::SOUND_TAP1), 5)
        << "the title's play, the walkthrough's end, the pause opened and closed, Continue";
    EXPECT_EQ(game.Sounds(GameCore::SOUND_TAP4), 6 + 6) << "six moves, and a tap per line of the win panel";
    EXPECT_EQ(game.Sounds(GameCore::SOUND_WOOD1), 6);
    EXPECT_EQ(game.Sounds(GameCore::SOUND_TREASURE2), 9);
    EXPECT_EQ(game.Sounds(GameCore::SOUND_TREASURE3), 3 + 6);
    EXPECT_EQ(game.Sounds(GameCore::SOUND_WIN_BIG), 1);
    EXPECT_EQ(game.Sounds(GameCore::SOUND_WIN), 0);
    EXPECT_EQ(game.Sounds(GameCore::SOUND_FIREWORK), 4);

    for (const char* e : {"FirstPlayFunnel:Init", "FirstPlayFunnel:ClickPlay", "FirstPlayFunnel:Tutorial",
                          "FirstPlayFunnel:TutorialFinal", "FirstPlayFunnel:FirstPieceSelect",
                          "FirstPlayFunnel:FirstPieceSwap", "FirstPlayFunnel:FirstPieceCorrect",
                          "FirstPlayFunnel:SecondPieceCorrect", "FirstPlayFunnel:LastPieceCorrect",
                          "FirstPlayFunnel:ContinueClick"})
        EXPECT_EQ(game.Events(e), 1) << e;

    eng::TexturePtr picture = game.core()->GetSceneTexture(0);
    ASSERT_TRUE(picture);
    auto load = [&](const char* name) -> eng::TexturePtr {
        auto t = eng::LoadImageFile(game.dir / name);
        EXPECT_TRUE(t) << name << ": " << t.error();
        return t ? *t : nullptr;
    };
    eng::TexturePtr ready = load("level-ready.png"), selected = load("piece-selected.png"),
                    mid = load("mid-swap.png"), done = load("all-matched.png");
    ASSERT_TRUE(ready && selected && mid && done);
    // Before the shuffle and after the last match the whole picture is
    // there; in between it is scrambled.
    double before = PictureMatch(*ready, *picture, kAboveTheCards), scrambled = PictureMatch(*selected, *picture),
           after = PictureMatch(*done, *picture);
    std::printf("picture match: ready %.2f, scrambled %.2f, all matched %.2f\n", before, scrambled, after);
    EXPECT_GT(after, 0.85);
    EXPECT_GT(before, 0.6);  // under the walkthrough's first page
    EXPECT_LT(scrambled, after - 0.25);
    // Half-way through the first swap the two top pieces are in flight.
    EXPECT_GT(TopRowChange(*mid, *selected), 0.1);
}

// After the first level: solves any board through taps on named pieces,
// double-tapping a piece that lies home but face down or turned.
struct BoardRun {
    const char* name;
    int scene;
    ModeType mode;
    GameSize size;
    LayoutType layout;
    int pieces;
};

class Boards : public ::testing::TestWithParam<BoardRun> {};

TEST_P(Boards, SolvedByScriptedTaps) {
    const BoardRun& c = GetParam();
    GlesGame game({.width = 270, .height = 480});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    // Straight to the level: the title's first-play path, then the board
    // asked for, as a player past the first-time pages and the hint's page.
    ASSERT_TRUE(game.Run("wait 4\ntap @goButtonPlay\nwait 2\n")) << game.error;
    GamePersistence& record = *GamePersistence::current;
    record.levelsCompleted = 1;
    record.tutorialsShown.assign(record.tutorialsShown.size(), true);
    record.tutorialPowerupHintShown = record.powerupHintUnlocked = true;
    PuzzleLogic* logic = game.logic();
    logic->CleanUp();
    game.core()->PlayLevel(c.scene, c.mode, c.size, false);
    ASSERT_TRUE(game.Run("wait 1.5\ntap @buttonPlay\nwait 2.5\n")) << game.error;
    ASSERT_EQ(logic->plan.layout, c.layout);
    ASSERT_EQ(logic->PlayableCount(), c.pieces);

    ASSERT_TRUE(game.SolveBoard(4 * c.pieces)) << game.error;
    ASSERT_TRUE(game.Run("wait 3\nscreenshot " + std::string(c.name) + ".png\n")) << game.error;
    EXPECT_TRUE(logic->goContinuePanel->activeSelf());
    for (int id = 1; id <= c.pieces; ++id) EXPECT_TRUE(PuzzleLogic::IsMatchedReady(*logic->PieceAt(id))) << id;
    auto shot = eng::LoadImageFile(game.dir / (std::string(c.name) + ".png"));
    ASSERT_TRUE(shot) << shot.error();
    eng::TexturePtr done = *shot;
    eng::TexturePtr picture = game.core()->GetSceneTexture(c.scene);
    ASSERT_TRUE(picture);
    double match = PictureMatch(*done, *picture);
    std::printf("%s: picture match %.2f (%s)\n", c.name, match, game.dir.c_str());
    EXPECT_GT(match, 0.85);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Boards,
    ::testing::Values(BoardRun{"flip-square-36", 3, ModeType::Flip, GameSize::Small, LayoutType::Square, 36},
                      BoardRun{"rotate-diamond-36", 1, ModeType::Rotate, GameSize::Small, LayoutType::Diamond, 36},
                      BoardRun{"swap-hexagons-18", 2, ModeType::Swap, GameSize::Small, LayoutType::Hexagonal, 18},
                      BoardRun{"swap-diamond-16", 4, ModeType::Swap, GameSize::Small, LayoutType::Diamond, 16}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

}  // namespace
