// Play for everyone as a player sees it: the game on the GLES renderer over
// SDL's offscreen driver at the two reference sizes. The pause panel's three
// toggles are shot off and on (with larger text every label must still fit
// its box), the selected piece shows its thick gold outline and check mark,
// the record keeps the settings, and with reduced motion a chest picked after
// a level stays still where it used to shake, its prize still coming. The
// pictures go to $AMBERTILES_SCREENS_DIR when it is set.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/PlaySettings.h"
#include "engine/Shake.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Texture.h"
#include "engine/UI.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

namespace fs = std::filesystem;

// A returning player's record: past every first-time page, the powerups unlocked.
fs::path ReturningPlayer(bool reducedMotion, bool largeText = false) {
    return FolderWithReturningPlayer([reducedMotion, largeText](GamePersistence& record) {
        record.levelsCompleted = 5;
        record.totalCoins = 12345;
        record.powerupHintUnlocked = record.powerupSwapUnlocked = record.powerupSuperSwapUnlocked = true;
        record.reducedMotion = reducedMotion;
        record.largeText = largeText;
    });
}

// Level 0 of the first world from the map, Swap, small, shuffled and in play.
constexpr const char* kIntoLevelZero =
    "wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\ntap @LevelHolderSprite0\nwait 1\ntap @buttonPlaySwap\n"
    "wait 0.5\ntap @buttonSizeSmall\nwait 2.5\ntap @buttonPlay\nwait 2.5\n";

// Pixels of the picture within `tolerance` of `color` in each channel.
int PixelsNear(const fs::path& shot, eng::Color color, int tolerance = 24) {
    auto picture = eng::LoadImageFile(shot);
    if (!picture) return -1;
    const int r = static_cast<int>(color.r * 255), g = static_cast<int>(color.g * 255), b = static_cast<int>(color.b * 255);
    int n = 0;
    for (int y = 0; y < (*picture)->height(); ++y)
        for (int x = 0; x < (*picture)->width(); ++x) {
            eng::Pixel p = (*picture)->GetPixel(x, y);
            if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance) ++n;
        }
    return n;
}

class Accessibility : public ::testing::TestWithParam<WindowSize> {
protected:
    void Open(bool reducedMotion, bool largeText = false) {
        game = std::make_unique<GlesGame>(GlesGame::Options{.width = GetParam().width,
                                                            .height = GetParam().height,
                                                            .dir = ReturningPlayer(reducedMotion, largeText),
                                                            .frameSeconds = 1.0f / 30});
        if (!game->engine) GTEST_SKIP() << "no offscreen GLES here: " << game->error;
        keep = ScreensToKeep();
    }
    void Shot(const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(*game, GetParam(), script, name, box, keep);
    }
    eng::Text* TextOf(const std::string& name) { return game->Find(name)->GetComponent<eng::Text>(); }

    std::unique_ptr<GlesGame> game;
    fs::path keep;
};

TEST_P(Accessibility, TogglesLargerTextAndTheSelectionOutline) {
    Open(false);
    ASSERT_TRUE(game->Run(kIntoLevelZero)) << game->error;
    Shot("tap @buttonPause\nwait 0.8\n", "access-pause", "goGamePausePanelBox");
    for (const char* name : {"toggleOutline", "toggleLargeText", "toggleReducedMotion"}) {
        EXPECT_TRUE(game->Shows(name)) << name;
        EXPECT_FALSE(game->Shows(std::string(name) + "Check")) << name << " starts off";
    }
    const int ownSize = TextOf("buttonPauseContinueGameLabel")->fontSize;

    // Larger text at once over the open panel: every label still inside its box.
    Shot("tap @toggleOutline\nwait 0.2\ntap @toggleLargeText\nwait 0.3\n", "access-pause-large", "goGamePausePanelBox");
    EXPECT_TRUE(game->Shows("toggleOutlineCheck"));
    EXPECT_TRUE(game->Shows("toggleLargeTextCheck"));
    EXPECT_FALSE(game->Shows("toggleReducedMotionCheck"));
    EXPECT_EQ(TextOf("buttonPauseContinueGameLabel")->fontSize, static_cast<int>(std::lround(ownSize * kLargeTextScale)));
    GamePersistence saved = game->SavedRecord();
    EXPECT_TRUE(saved.outlineSelection);
    EXPECT_TRUE(saved.largeText);
    EXPECT_FALSE(saved.reducedMotion);

    // Back to play by the back key: a tapped piece shows its outline band
    // and its check mark.
    ASSERT_TRUE(game->Run("key back\nwait 0.8\n")) << game->error;
    const fs::path before = ShootScreen(*game, GetParam(), "", "access-board", keep);
    // A piece still away from home (one at home is matched, and takes no tap).
    PuzzlePiece* piece = nullptr;
    for (int id = 1; id <= game->logic()->PlayableCount() && !piece; ++id)
        if (PuzzlePiece* p = game->logic()->PieceAt(id); p->pieceSlot() != id && p->gameObject().activeSelf()) piece = p;
    ASSERT_NE(piece, nullptr);
    const fs::path selected = ShootScreen(
        *game, GetParam(), "tap @Piece " + std::to_string(piece->pieceId) + "\nwait 0.6\n", "access-outline", keep);
    ASSERT_FALSE(selected.empty());
    ASSERT_EQ(game->logic()->selectedPuzzlePiece, piece);
    ASSERT_NE(piece->outline(), nullptr);
    EXPECT_TRUE(piece->outline()->activeInHierarchy());
    EXPECT_TRUE(piece->outline()->transform().Find("OutlineMark"));
    const int goldBefore = PixelsNear(before, PuzzlePiece::kSelectionBand, 16);
    const int goldAfter = PixelsNear(selected, PuzzlePiece::kSelectionBand, 16);
    const float area = static_cast<float>(GetParam().width * GetParam().height);
    EXPECT_GT(static_cast<float>(goldAfter - goldBefore), 0.002f * area)
        << "the band is drawn: " << goldBefore << " gold pixels before, " << goldAfter << " after";
    ExpectLayoutFits(*game, "the board with larger text");
    std::printf("screens in %s\n", (keep.empty() ? game->dir : keep).c_str());
}

TEST_P(Accessibility, ReducedMotionHoldsAChestStillAndStillGivesItsPrize) {
    Open(true);
    ASSERT_TRUE(game->Run(kIntoLevelZero)) << game->error;
    EXPECT_TRUE(eng::ShakesStill()) << "the stored setting applies at start";
    ASSERT_TRUE(game->SolveBoard()) << game->error;
    ASSERT_TRUE(game->Run("wait 1.2\ntap @buttonContinue\nwait 4.5\n")) << game->error;
    Shot("tap @goButtonBackToMenu\nwait 0.8\n", "access-still-chests", "goPickPanelBox");
    eng::GameObject* chest = game->Find("chest1");
    ASSERT_NE(chest, nullptr);
    const eng::Vec2 rest = chest->GetComponent<eng::RectTransform>()->anchoredPosition;
    const eng::Quat restTurn = chest->transform().localRotation;
    // Mid-way through what used to be the shake: the chest has not moved.
    ASSERT_TRUE(game->Run("tap @chest1\n")) << game->error;
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(game->Run("wait 0.033\n")) << game->error;
        EXPECT_EQ(chest->GetComponent<eng::RectTransform>()->anchoredPosition, rest) << "frame " << frame;
        EXPECT_EQ(chest->transform().localRotation, restTurn) << "frame " << frame;
    }
    ShootScreen(*game, GetParam(), "", "access-still-chest", keep);
    Shot("wait 2\n", "access-still-prize", "goPickPanelBox");
    EXPECT_TRUE(game->Shows("panelReward")) << "the prize still comes";
    ASSERT_TRUE(game->Run("tap @buttonBackToMap\nwait 1.5\n")) << game->error;
    EXPECT_TRUE(game->SavedRecord().reducedMotion);
    eng::SetShakesStill(false);
    std::printf("screens in %s\n", (keep.empty() ? game->dir : keep).c_str());
}

// A record stored with larger text: the map, its pause panel (the toggle
// shown on) and a level's detail, every label inside its box.
TEST_P(Accessibility, LargerTextFromTheRecordOnTheMapAndItsPanels) {
    Open(false, true);
    ASSERT_TRUE(game->Run("wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\n")) << game->error;
    Shot("tap @buttonMapPause\nwait 0.8\n", "access-large-map-pause", "goPausePanelBox");
    EXPECT_TRUE(game->Shows("toggleLargeTextCheck"));
    EXPECT_FALSE(game->Shows("toggleOutlineCheck"));
    ASSERT_FALSE(ShootScreen(*game, GetParam(), "tap @buttonPauseContinue\nwait 0.8\n", "access-large-map", keep).empty());
    ExpectLayoutFits(*game, "the map with larger text");
    Shot("tap @LevelHolderSprite0\nwait 1\n", "access-large-detail", "goDetailPanelBox");
    std::printf("screens in %s\n", (keep.empty() ? game->dir : keep).c_str());
}

// The 200-odd-piece board of level 0 at its insane size: whole, zoomed in
// by the wheel about a point, dragged with the right button, the keyboard's
// cursor moved onto a piece and that piece selected with space, and a tap
// on the zoomed board selecting the piece drawn under it.
TEST_P(Accessibility, ADenseBoardZoomedWithTheKeyboardCursor) {
    Open(false);
    ASSERT_TRUE(game->Run("wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\ntap @LevelHolderSprite0\nwait 1\n"
                          "tap @buttonPlaySwap\nwait 0.5\ntap @buttonSizeInsane\nwait 2.5\ntap @buttonPlay\nwait 2.5\n"))
        << game->error;
    PuzzleLogic* logic = game->logic();
    ASSERT_GE(logic->PlayableCount(), BoardZoom::kMinPieces);
    ASSERT_TRUE(logic->boardZoom().enabled());
    ASSERT_FALSE(ShootScreen(*game, GetParam(), "", "access-dense-whole", keep).empty());

    const eng::Vec2 px{static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    eng::Input& in = game->engine->input();
    in.Wheel(5, {px.x * 0.3f, px.y * 0.6f});
    ASSERT_TRUE(game->Run("wait 1\n")) << game->error;
    EXPECT_GT(logic->boardZoom().zoom(), 2.4f);
    in.SecondaryButton(true, px * 0.5f);
    ASSERT_TRUE(game->Run("wait 0.1\n")) << game->error;
    in.MouseMove(px * 0.5f + eng::Vec2{px.x * 0.1f, 0});
    ASSERT_TRUE(game->Run("wait 0.1\n")) << game->error;
    in.SecondaryButton(false, px * 0.5f + eng::Vec2{px.x * 0.1f, 0});
    ASSERT_TRUE(game->Run("wait 0.8\n")) << game->error;
    for (eng::KeyCode k : {eng::KeyCode::Left, eng::KeyCode::Up, eng::KeyCode::Space}) {
        in.KeyDown(k);
        ASSERT_TRUE(game->Run("wait 0.1\n")) << game->error;
        in.KeyUp(k);
        ASSERT_TRUE(game->Run("wait 0.2\n")) << game->error;
    }
    ASSERT_FALSE(ShootScreen(*game, GetParam(), "wait 0.6\n", "access-dense-zoomed-cursor", keep).empty());
    ASSERT_GT(logic->cursorSlot(), 0);
    ASSERT_NE(logic->cursorObject(), nullptr);
    EXPECT_EQ(logic->selectedPuzzlePiece, logic->FindPieceBySlotId(logic->cursorSlot()));
    // The cursor's piece is in view.
    eng::Vec3 s = game->core()->cameraEngine->WorldToScreenPoint(logic->cursorObject()->transform().position());
    EXPECT_TRUE(s.x > 0 && s.x < px.x && s.y > 0 && s.y < px.y) << s.x << ", " << s.y;

    // Put down with space, then a tap in the zoomed view takes the piece drawn there.
    in.KeyDown(eng::KeyCode::Space);
    ASSERT_TRUE(game->Run("wait 0.1\n")) << game->error;
    in.KeyUp(eng::KeyCode::Space);
    ASSERT_TRUE(game->Run("wait 0.3\n")) << game->error;
    ASSERT_EQ(logic->selectedPuzzlePiece, nullptr);
    const eng::Vec2 tap{px.x * 0.55f, px.y * 0.45f};
    eng::Ray ray = game->core()->cameraEngine->ScreenPointToRay(tap);
    auto hit = game->engine->physics().Raycast(game->engine->scene(), ray);
    ASSERT_TRUE(hit.has_value());
    in.PointerDown(0, tap);
    ASSERT_TRUE(game->Run("wait 0.1\n")) << game->error;
    in.PointerUp(0, tap);
    ASSERT_TRUE(game->Run("wait 0.4\n")) << game->error;
    ASSERT_NE(logic->selectedPuzzlePiece, nullptr);
    EXPECT_EQ(&logic->selectedPuzzlePiece->gameObject(), hit->gameObject);
    ShootScreen(*game, GetParam(), "", "access-dense-zoomed-tap", keep);
    std::printf("screens in %s\n", (keep.empty() ? game->dir : keep).c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, Accessibility, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
