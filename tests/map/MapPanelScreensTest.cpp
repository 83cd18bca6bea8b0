// The map's panels as a player sees them: the GLES renderer on SDL's
// offscreen driver at the two reference sizes, one picture per panel state
// (written to $AMBERTILES_SCREENS_DIR when set, so a person can look at
// them; otherwise to a folder removed afterwards). Each picture must show the
// panel's cream box where the panel's layout puts it.

#include <cstdlib>

#include "MapPanelsFixture.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"

namespace {

namespace fs = std::filesystem;

// The offscreen window, made before the game that draws into it.
struct OffscreenWindow {
    std::string sdlError;
    eng::Backends backends;
    explicit OffscreenWindow(WindowSize size) {
        auto made = GlesGame::OffscreenBackends(size.width, size.height);
        if (made)
            backends = std::move(*made);
        else
            sdlError = made.error();
    }
};

class MapPanelScreens : protected OffscreenWindow,
                        public MapPanelsFixture,
                        public ::testing::WithParamInterface<WindowSize> {
protected:
    MapPanelScreens() : OffscreenWindow(GetParam()), MapPanelsFixture(std::move(backends)) {}

    void SetUp() override {
        if (!sdlError.empty()) GTEST_SKIP() << sdlError;
        MapPanelsFixture::SetUp();
        if (const char* dir = std::getenv("AMBERTILES_SCREENS_DIR")) shots = dir;
        fs::create_directories(shots);
    }

    // Draws a frame, writes it as "<name>-<w>x<h>.png", and checks that the
    // panel box `box` shows its cream face.
    void Shot(const std::string& name, const std::string& box) {
        Step();
        fs::path file = shots / ShotName(name, GetParam());
        ASSERT_TRUE(game.engine->renderer().Screenshot(file.string())) << file;
        EXPECT_TRUE(ShowsCreamBox(file, game.Find(box)->GetComponent<eng::RectTransform>()->ScreenRect()));
    }

    fs::path shots = dir.path / "screens";
};

TEST_P(MapPanelScreens, EveryPanelState) {
    // Locked, with both offers (the coins cover the video's half only).
    record().totalCoins = 8000;
    OpenDetail(1);
    Shot("detail-offers", "goDetailPanelBox");
    record().totalCoins = 0;
    OpenDetail(1);
    Shot("detail-no-coins", "goDetailPanelBox");

    // Unlocked, two masteries done, the gallery offer and then the note.
    record().totalCoins = 7000;
    record().levels[0].masteries[0].completed = true;
    record().levels[0].masteries[1].completed = true;
    OpenDetail(0);
    Shot("detail-play", "goDetailPanelBox");
    record().levels[0].savedToGallery = true;
    detail->InitLevelDetail(0);
    Shot("detail-play-in-gallery", "goDetailPanelBox");
    Tap("buttonPlaySwap");
    Shot("detail-sizes", "goDetailPanelBox");
    detail->ClickBackToGame();
    Wait(0.6f);

    map->ClickPause();
    Wait(0.6f);
    Shot("pause", "goPausePanelBox");
    map->ClosePauseMenu();
    Wait(0.6f);

    map->ShowMessage(
        "You have finished the first world!  There are many more worlds to explore, tap the 'lock' button at the top "
        "of the map!");
    Wait(0.6f);
    Shot("message", "goMessagePanelBox");
    map->CloseMessagePanel();
    Wait(0.6f);

    map->ShowReviewRequest();
    Wait(0.6f);
    Shot("review", "goReviewRequestPanelBox");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapPanelScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
