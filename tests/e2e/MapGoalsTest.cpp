// The gate to the next world and the super chest as a player sees them:
// the game on the GLES renderer over SDL's offscreen driver at the two
// reference sizes, from a returning player's record. The gate is shot ready
// (20 stars, the map scrolled to its top, under the world's title banner)
// and open after its shake; the chest (60 stars) ready and with its reward
// floating up. Each picture passes the labels check (no text past its box),
// and the gate and the chest stand inside the screen, clear of the banner,
// the header and the footer. The pictures go to $AMBERTILES_SCREENS_DIR when it is set.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Render.h"
#include "engine/Particles.h"
#include "engine/UI.h"
#include "map/GameMapModel.h"
#include "map/MapLock.h"
#include "map/SuperChest.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

namespace fs = std::filesystem;

// A returning player with the first `levels` levels unlocked and solved in
// `modes` modes each.
fs::path FolderWithStars(int levels, int modes) {
    return FolderWithReturningPlayer([=](GamePersistence& record) {
        record.levelsCompleted = levels * modes;
        record.totalCoins = 12345;
        for (int i = 0; i < levels; ++i) {
            Level& level = record.levels[static_cast<size_t>(i)];
            level.locked = false;
            for (int m = 0; m < modes; ++m) level.masteries[static_cast<size_t>(m)].completed = true;
        }
    });
}

// From the title to the map, and the map dragged down to its top edge.
// A returning player's Play passes through the world chooser.
constexpr const char* kToTheMap = "wait 8\ntap @goButtonPlay\nwait 3\ntap @worldTab1\nwait 1\n";
constexpr const char* kToTheTop = "drag 540 300 540 1700 0.4\nwait 1.5\ndrag 540 300 540 1700 0.4\nwait 1.5\n"
                                  "drag 540 300 540 1700 0.4\nwait 1.5\n";
// The chest stands in the map's first view, at its bottom edge.
constexpr const char* kToTheChest = "wait 1\n";

class MapGoalScreens : public ScreensAtSize {
protected:
    // The picture is the second of two frames drawn in a row: on the
    // offscreen renderer, the first frame drawn after frames that were not
    // can come out without the map's world sprites while a goal's sparkle
    // is on screen.
    fs::path Shot(const std::string& script, const std::string& name) {
        return ShootScreen(*game, GetParam(), script + "screenshot frame-before.png\n", name, keep);
    }
    GameMapModel& Map() { return *dynamic_cast<GameMapModel*>(game->core()->modelMap); }

    // The object's picture lies inside the screen, below the title banner and the header, above the footer.
    void ExpectInPlainView(const eng::SpriteRenderer& picture, const std::string& what) {
        ASSERT_TRUE(picture.sprite) << what;
        const eng::Vec2 half = picture.sprite->size() * 0.5f;  // the pictures are centred on their objects
        const eng::Transform& t = picture.transform();
        eng::Camera& camera = *game->core()->cameraMenu;
        const eng::Vec3 low = camera.WorldToScreenPoint(t.TransformPoint({-half.x, -half.y, 0}));
        const eng::Vec3 high = camera.WorldToScreenPoint(t.TransformPoint({half.x, half.y, 0}));
        const eng::Vec2 screen = game->engine->renderer().ScreenSize();
        EXPECT_GE(low.x, 0) << what;
        EXPECT_LE(high.x, screen.x) << what;
        const eng::GameObject* footer = game->Find("goMapFooter");
        EXPECT_GE(low.y, footer && footer->activeInHierarchy()
                             ? footer->GetComponent<eng::RectTransform>()->ScreenRect().height
                             : 0)
            << what;
        for (const char* cover : {"worldTitle", "goMapHeader"}) {
            const eng::Rect r = game->Find(cover)->GetComponent<eng::RectTransform>()->ScreenRect();
            EXPECT_LT(high.y, r.y) << what << " reaches under " << cover;
        }
    }
};

TEST_P(MapGoalScreens, TheGateReadyAtTheTopOfTheMapThenOpen) {
    Open(FolderWithStars(10, 2));
    ASSERT_TRUE(game->Run(std::string(kToTheMap) + kToTheTop)) << game->error;
    ASSERT_NEAR(Map().goMapHolder->transform().position().y, Map().mapMinY, 1e-3f) << "the map at its top edge";
    MapLock& gate = *Map().mapLock;
    Shot("", "gate-ready");
    ExpectInPlainView(*gate.lockImage, "the ready gate");
    EXPECT_TRUE(game->Shows("lockText"));
    EXPECT_EQ(gate.lockText->text, "20 / 20");
    EXPECT_TRUE(gate.starParticles->isPlaying());

    Shot("tap @MapLockSprite\nwait 3.5\n", "gate-open");
    EXPECT_EQ(gate.lockImage->sprite, gate.lockOpened);
    EXPECT_TRUE(game->Shows("nextWorldPanel"));
    EXPECT_TRUE(game->Shows("textNextWorld"));
    EXPECT_FALSE(game->Shows("lockText"));
    ExpectInPlainView(*gate.lockImage, "the open gate");
    ExpectInPlainView(*gate.nextWorldPanel->GetComponent<eng::SpriteRenderer>(), "the next world's sign");
    EXPECT_TRUE(game->SavedRecord().mapsUnlocked.at(1));
    std::printf("screens in %s\n", (keep.empty() ? game->dir : keep).c_str());
}

TEST_P(MapGoalScreens, TheChestReadyThenItsRewardFloatingUp) {
    Open(FolderWithStars(20, 3));
    ASSERT_TRUE(game->Run(std::string(kToTheMap) + kToTheChest)) << game->error;
    SuperChest& chest = *Map().superChest;
    Shot("", "chest-ready");
    ExpectInPlainView(*chest.chestImage, "the ready chest");
    EXPECT_EQ(chest.chestText->text, "60 / 60");

    Shot("tap @SuperChestSprite\nwait 2.6\n", "chest-reward");
    EXPECT_TRUE(game->Shows("coinsText"));
    EXPECT_EQ(chest.coinsText->text.front(), '+');
    const GamePersistence saved = game->SavedRecord();
    EXPECT_TRUE(saved.superChestsUnlocked.at(0));
    const int base = SuperChest::RewardBase(saved);
    EXPECT_GE(saved.totalCoins, 12345 + 3 * base);
    EXPECT_LT(saved.totalCoins, 12345 + 5 * base);

    Shot("wait 4.5\n", "chest-opened");
    EXPECT_FALSE(game->Shows("resultsPanel"));
    EXPECT_TRUE(chest.chestImage->DrawsGrey());
    std::printf("screens in %s\n", (keep.empty() ? game->dir : keep).c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapGoalScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
