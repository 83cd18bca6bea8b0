// The gallery in the whole game, headless on the stepped clock: opened from
// the map by its button, stepped with its buttons, bought with coins or sent
// to the coin store, its grid scrolled and tapped by the touch handler, left
// towards the map or the classic screen. And the picture's fit: never
// stretched, at either reference window size, for the pictures the built
// packs hold and for pictures of other shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "core/TouchHandler.h"
#include "engine/Input.h"
#include "engine/Pack.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "gallery/GalleryItemHolder.h"
#include "gallery/GalleryModel.h"
#include "gallery/PictureFit.h"
#include "headless/Headless.h"
#include "map/GameMapModel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameFixture.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

namespace {

using S = GameSettings;

TEST(PictureFit, TakesTheLargestSizeOfThePicturesShapeThatFits) {
    struct Case {
        eng::Vec2 picture, space, expected;
    };
    const Case cases[] = {
        {{768, 1024}, {1080, 1440}, {1080, 1440}},  // the same shape: fills the space
        {{768, 1024}, {1080, 1920}, {1080, 1440}},  // taller space: bars above and below
        {{1024, 768}, {1080, 1440}, {1080, 810}},   // a landscape picture
        {{1000, 1000}, {540, 720}, {540, 540}},
        {{600, 1500}, {1080, 1440}, {576, 1440}},  // narrower than the space: bars at the sides
        {{100, 50}, {1000, 1000}, {1000, 500}},     // small pictures grow
        {{0, 1024}, {1080, 1440}, {0, 0}},          // nothing to show
        {{768, 1024}, {1080, 0}, {0, 0}},           // nowhere to show it
    };
    for (const Case& c : cases) {
        const eng::Vec2 got = FitPicture(c.picture, c.space);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.picture.x << "x" << c.picture.y;
        EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.picture.x << "x" << c.picture.y;
    }
}

eng::Backends ScreenOf(eng::Vec2 size) {
    eng::Backends b;
    b.renderer = std::make_unique<eng::HeadlessRenderer>(size);
    return b;
}

// A returning player on the first world's map: levels 1 to 5 open, the
// pictures of levels 1 and 2 bought, 12,000 coins, the gallery button shown.
class Gallery : public GameFixture {
protected:
    explicit Gallery(eng::Vec2 screen = {1080, 1920}) : GameFixture(ScreenOf(screen)) {}

    void SetUp() override {
        ASSERT_TRUE(game.ReachMainScene());
        Step();
        map = game.engine->scene().FindObjectOfType<GameMapModel>(true);
        gallery = game.engine->scene().FindObjectOfType<GalleryModel>(true);
        ASSERT_TRUE(map && gallery);
        for (int k = 0; k < 5; ++k) record().levels[static_cast<size_t>(k)].locked = false;
        record().levels[0].savedToGallery = record().levels[1].savedToGallery = true;
        record().totalCoins = 12000;
        record().buttonGalleryRevealed = true;
        core().goTitleCanvas->GetComponent<BasicCanvasFader>()->FadePanel(false);
        core().goMapCanvas->GetComponent<BasicCanvasFader>()->FadePanel(true);
        map->Initialize();
        map->ShowMap();
        core().RemoveLiveCameras();  // the title's, as the map's first showing does
        core().gameState = S::GAME_STATE_LEVEL_SELECT;
        Wait(0.6f);
    }

    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Step();
    }

    // A finger's tap on a button (or anything on a canvas), found by its object.
    void Tap(const eng::GameObject* go) {
        ASSERT_TRUE(Shown(go)) << (go ? go->name : "(none)") << " is not on screen";
        const eng::Vec2 at = go->GetComponent<eng::RectTransform>()->ScreenCenter();
        game.engine->input().MouseMove(at);
        game.TapAt(at);
    }
    void Tap(const eng::Component* c) { Tap(&c->gameObject()); }
    void Tap(const std::string& name) { Tap(game.Find(name)); }
    // A finger's tap on a world object, where the menu camera shows it.
    void TapWorld(const eng::GameObject& go) {
        const eng::Vec3 at = core().cameraMenu->WorldToScreenPoint(go.transform().position());
        game.engine->input().MouseMove(at.xy());
        game.TapAt(at.xy());
    }
    // A finger pressed, moved in `steps` frames and lifted (screen pixels).
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps) {
        eng::Input& input = game.engine->input();
        input.MouseMove(from);
        input.PointerDown(0, from);
        Step();
        for (int k = 1; k <= steps; ++k) {
            const eng::Vec2 at = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
            input.MouseMove(at);
            input.PointerMove(0, at);
            Step();
        }
        input.PointerUp(0, to);
        Step();
    }

    void OpenFromMap() {
        Tap("buttonGallery");
        ASSERT_EQ(core().gameState, S::GAME_STATE_GALLERY);
    }
    float CoverAlpha() { return gallery->fadePanel->GetComponent<eng::CanvasGroup>()->alpha; }
    // The live rigs standing now, by name.
    std::vector<std::string> LiveRigs() {
        std::vector<std::string> names;
        game.engine->scene().ForEach(
            [&](eng::GameObject& g) {
                if (g.tag == "LivePIM" && !g.destroyed()) names.push_back(g.name);
            },
            true);
        return names;
    }
    std::vector<std::string> OnlyRig(int scene) { return {"Live Camera (Scene " + std::to_string(scene) + ")"}; }
    eng::Rect ScreenRectOf(const eng::GameObject* go) { return go->GetComponent<eng::RectTransform>()->ScreenRect(); }

    GameMapModel* map = nullptr;
    GalleryModel* gallery = nullptr;
};

TEST_F(Gallery, OpensFromTheMapOnItsFirstPictureAtOnceWithItsLiveEffect) {
    OpenFromMap();
    // No fade: the picture is up in the frame the button was tapped.
    EXPECT_FALSE(Shown(gallery->fadePanel));
    EXPECT_TRUE(gallery->ClicksActive());
    EXPECT_EQ(gallery->textCurrentImage->text, "1 of 20");
    EXPECT_FALSE(Shown(gallery->buttonLeft));
    EXPECT_TRUE(Shown(gallery->buttonRight));
    EXPECT_TRUE(gallery->FromLevelMap());
    ASSERT_TRUE(Shown(gallery->background));
    // The live effect is filmed into a texture of the picture's size.
    auto material = gallery->background->GetComponent<eng::MeshRenderer>()->material();
    ASSERT_TRUE(material);
    EXPECT_TRUE(std::dynamic_pointer_cast<eng::RenderTexture>(material->mainTexture()));
    EXPECT_EQ(LiveRigs(), OnlyRig(0));
    EXPECT_FALSE(Shown(map->goMapHolder));

    // Opened again after stepping on, it starts from the first picture again.
    Tap(gallery->buttonRight);
    Wait(1.1f);
    Tap("buttonGalleryBack");
    Wait(0.6f);
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_TRUE(LiveRigs().empty());
    OpenFromMap();
    EXPECT_EQ(gallery->CurrentImage(), 0);
    EXPECT_EQ(LiveRigs(), OnlyRig(0));
}

TEST_F(Gallery, EachPictureShowsItselfOrTheCoverItsLevelCalls) {
    record().levels[3].savedToGallery = true;
    record().levels[2].masteries[0].completed = true;  // solved or not makes no difference
    OpenFromMap();
    enum class Shows { Picture, NotSaved, Locked };
    struct Case {
        int image;
        Shows shows;
    };
    const Case cases[] = {{0, Shows::Picture}, {1, Shows::Picture},  {2, Shows::NotSaved},
                          {3, Shows::Picture}, {4, Shows::NotSaved}, {5, Shows::Locked}, {19, Shows::Locked}};
    for (const Case& c : cases) {
        SCOPED_TRACE("picture " + std::to_string(c.image + 1));
        gallery->ShowLevel(c.image, true);
        EXPECT_EQ(gallery->textCurrentImage->text, std::to_string(c.image + 1) + " of 20");
        EXPECT_EQ(Shown(gallery->buttonLeft), c.image > 0);
        EXPECT_EQ(Shown(gallery->buttonRight), c.image < 19);
        EXPECT_EQ(Shown(gallery->fadePanel), c.shows != Shows::Picture);
        EXPECT_EQ(Shown(gallery->goNotSavedPanel), c.shows == Shows::NotSaved);
        EXPECT_EQ(Shown(gallery->goLockedPanel), c.shows == Shows::Locked);
        EXPECT_EQ(Shown(gallery->background), c.shows == Shows::Picture);
        // A cover takes the picture and its live rig down.
        EXPECT_EQ(LiveRigs(), c.shows == Shows::Picture ? OnlyRig(c.image) : std::vector<std::string>{});
        if (c.shows == Shows::Picture) continue;
        EXPECT_FLOAT_EQ(CoverAlpha(), 1);
        EXPECT_TRUE(gallery->ClicksActive());
        if (c.shows == Shows::Locked) {
            EXPECT_EQ(gallery->textLocked->text,
                      "Unlock level " + std::to_string(c.image + 1) + " to add its picture to your gallery.");
            EXPECT_EQ(core().characterAnimating, gallery->characterImage);
        } else {
            ASSERT_TRUE(gallery->goLevelImageSmall->sprite);
            EXPECT_EQ(gallery->goLevelImageSmall->sprite->texture->width(), 768);
            EXPECT_EQ(gallery->textSaveToGallery->text, "5,000");
            EXPECT_EQ(gallery->textCoinsNeeded->text, "You have 12,000 coins");
            EXPECT_TRUE(gallery->buttonSaveToGallery->interactable);
            EXPECT_EQ(core().characterAnimating, gallery->characterImage2);
        }
    }
}

TEST_F(Gallery, SteppingDipsThroughTheCoverAndIgnoresClicksUntilTheDipEnds) {
    OpenFromMap();
    const int taps = Sounds(GameCore::SOUND_TAP1);
    Tap(gallery->buttonRight);
    EXPECT_EQ(gallery->CurrentImage(), 1);
    EXPECT_FALSE(gallery->ClicksActive());
    Wait(0.25f);
    EXPECT_GT(CoverAlpha(), 0.3f);
    EXPECT_LT(CoverAlpha(), 0.7f);
    EXPECT_EQ(LiveRigs(), OnlyRig(0)) << "the old picture stays under the rising cover";
    // Mid-dip, both buttons do nothing.
    Tap(gallery->buttonRight);
    Tap(gallery->buttonLeft);
    EXPECT_EQ(gallery->CurrentImage(), 1);
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 1);
    Wait(0.35f);
    EXPECT_EQ(LiveRigs(), OnlyRig(1)) << "the new picture goes up at the dip's bottom";
    EXPECT_GT(CoverAlpha(), 0.5f);
    Wait(0.5f);
    EXPECT_FALSE(Shown(gallery->fadePanel));
    EXPECT_TRUE(gallery->ClicksActive());
    Tap(gallery->buttonLeft);
    EXPECT_EQ(gallery->CurrentImage(), 0);
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 2);

    // From a cover to a picture, the cover fades straight out over the new picture.
    Wait(1.1f);
    gallery->ShowLevel(2, true);
    Tap(gallery->buttonLeft);
    EXPECT_EQ(LiveRigs(), OnlyRig(1));
    EXPECT_TRUE(Shown(gallery->fadePanel));
    Wait(0.55f);
    EXPECT_FALSE(Shown(gallery->fadePanel));
    EXPECT_TRUE(gallery->ClicksActive());
}

TEST_F(Gallery, BuyingTakesExactlyThePriceSavesAndFadesThePictureIn) {
    OpenFromMap();
    gallery->ShowLevel(2, true);
    const int spends = Sounds(GameCore::SOUND_SPEND);
    Tap(gallery->buttonSaveToGallery);
    EXPECT_EQ(record().totalCoins, 7000);
    EXPECT_TRUE(record().levels[2].savedToGallery);
    const GamePersistence stored = Stored();
    EXPECT_EQ(stored.totalCoins, 7000);
    EXPECT_TRUE(stored.levels[2].savedToGallery);
    EXPECT_EQ(Sounds(GameCore::SOUND_SPEND), spends + 1);
    EXPECT_EQ(game.EventCount("GalleryImageSaved"), 1);
    EXPECT_FALSE(Shown(gallery->goNotSavedPanel));
    EXPECT_EQ(LiveRigs(), OnlyRig(2));
    Wait(0.25f);
    EXPECT_LT(CoverAlpha(), 0.75f);
    Wait(0.35f);
    EXPECT_FALSE(Shown(gallery->fadePanel));

    // The map's counter shows what is left once the gallery closes.
    Tap("buttonGalleryBack");
    Wait(1);
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(map->textCoins->text, GameCore::ConvertIntToPaddedString(7000, 10));
}

TEST_F(Gallery, TooFewCoinsOpenTheStoreWhichComesBackToThePicture) {
    record().totalCoins = 3200;
    OpenFromMap();
    gallery->ShowLevel(2, true);
    EXPECT_EQ(gallery->textCoinsNeeded->text, "You need 1,800 more coins");
    Tap(gallery->buttonSaveToGallery);
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_SHOP);
    EXPECT_EQ(record().totalCoins, 3200);
    EXPECT_FALSE(record().levels[2].savedToGallery);
    Wait(0.6f);

    // Closed without buying: back on the same cover.
    game.PressBack();
    EXPECT_EQ(core().gameState, S::GAME_STATE_GALLERY);
    EXPECT_EQ(gallery->CurrentImage(), 2);
    EXPECT_TRUE(Shown(gallery->goNotSavedPanel));
    Wait(1.1f);

    // Coins bought there: the result closes onto the cover, which now offers them.
    Tap(gallery->buttonSaveToGallery);
    Wait(0.6f);
    Tap("buttonPurchase1");
    Wait(0.6f);
    ASSERT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT);
    Tap("buttonSuccessContinue");
    EXPECT_EQ(core().gameState, S::GAME_STATE_GALLERY);
    EXPECT_EQ(gallery->textCoinsNeeded->text, "You have 403,200 coins");
    Wait(1.1f);
    Tap(gallery->buttonSaveToGallery);
    EXPECT_TRUE(record().levels[2].savedToGallery);
    EXPECT_EQ(record().totalCoins, 398200);
}

TEST_F(Gallery, OffScreenItBuildsNoLiveRigUntilItOpens) {
    // The core initialises the gallery on every return to the map.
    core().modelGallery->Init(true);
    Step();
    EXPECT_TRUE(LiveRigs().empty());
    EXPECT_FALSE(Shown(gallery->goStage));
    OpenFromMap();
    EXPECT_EQ(LiveRigs(), OnlyRig(0));
}

TEST_F(Gallery, TheGridFollowsTheCurrentWorldAndATapPicksAPicture) {
    record().levels[20].locked = record().levels[21].locked = false;
    // Switching worlds lays the cells out and binds them, before the grid is ever opened.
    core().UpdateCurrentMap(1);
    ASSERT_TRUE(gallery->GridInitialized());
    for (int k = 0; k < 20; ++k) EXPECT_EQ(gallery->galleryLevelHolders[static_cast<size_t>(k)]->levelModel.levelIndex, 20 + k);
    Wait(1.2f);  // the music's cross-fade

    OpenFromMap();
    EXPECT_EQ(gallery->CurrentLevelIndex(), 20);
    Tap("buttonGalleryGrid");
    EXPECT_EQ(core().gameState, S::GAME_STATE_GALLERY_SELECT);
    EXPECT_TRUE(Shown(gallery->goGalleryLevelHolder));
    EXPECT_TRUE(Shown(core().goGalleryBackground));
    EXPECT_FALSE(Shown(core().background));
    EXPECT_FALSE(Shown(gallery->topPanel) || Shown(gallery->bottomPanel) || Shown(gallery->fadePanel));
    EXPECT_TRUE(LiveRigs().empty());
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE("cell " + std::to_string(k));
        const GalleryItemHolder* cell = gallery->galleryLevelHolders[static_cast<size_t>(k)];
        EXPECT_EQ(cell->gameObject().name, "LevelHolderSpriteGallery" + std::to_string(k));
        EXPECT_EQ(cell->levelHolderIndex, k);
        const bool locked = k >= 2;
        EXPECT_EQ(Shown(cell->lockPanel), locked);
        EXPECT_EQ(Shown(cell->levelImage), !locked);
        if (!locked) {
            EXPECT_TRUE(cell->levelImage->sprite);
        }
    }
    // Four columns centred on the screen, rows going down.
    const auto x = [&](int k) { return gallery->galleryLevelHolders[static_cast<size_t>(k)]->transform().position().x; };
    const auto y = [&](int k) { return gallery->galleryLevelHolders[static_cast<size_t>(k)]->transform().position().y; };
    EXPECT_NEAR(x(0) + x(3), 0, 1e-4f);
    EXPECT_NEAR(x(1) + x(2), 0, 1e-4f);
    EXPECT_FLOAT_EQ(y(0), y(3));
    EXPECT_LT(y(4), y(0));

    // A locked level's cell opens its cover, in the single view.
    Wait(0.6f);
    TapWorld(gallery->galleryLevelHolders[6]->gameObject());
    EXPECT_EQ(core().gameState, S::GAME_STATE_GALLERY);
    EXPECT_EQ(gallery->CurrentImage(), 6);
    EXPECT_TRUE(Shown(gallery->goLockedPanel));
    EXPECT_FALSE(Shown(gallery->goGalleryLevelHolder));
    EXPECT_FALSE(Shown(core().goGalleryBackground));
    EXPECT_TRUE(Shown(gallery->topPanel) && Shown(gallery->bottomPanel));

    // The back key closes the grid onto the picture shown before it.
    Wait(0.6f);  // the grid's panel fades away over the top bar
    Tap("buttonGalleryGrid");
    Wait(0.6f);
    game.PressBack();
    EXPECT_EQ(core().gameState, S::GAME_STATE_GALLERY);
    EXPECT_EQ(gallery->CurrentImage(), 6);
}

TEST_F(Gallery, TheGridScrollsWithInertiaInsideItsLimits) {
    OpenFromMap();
    Tap("buttonGalleryGrid");
    Wait(0.6f);
    eng::Transform& holder = gallery->goGalleryLevelHolder->transform();
    const float minY = gallery->galleryMapMinY, maxY = gallery->galleryMapMaxY;
    ASSERT_LT(minY, maxY);
    EXPECT_FLOAT_EQ(holder.localPosition.y, minY);
    // At its lower limit the first row's top edge stands just under the title bar.
    const eng::Rect bar = ScreenRectOf(gallery->goGridTopBar);
    const GalleryItemHolder& first = *gallery->galleryLevelHolders[0];
    const float edge =
        core().cameraMenu->WorldToScreenPoint(first.transform().TransformPoint({0, first.FrameSize().y / 2, 0})).y;
    const float pixelsPerUnit = game.engine->renderer().ScreenSize().y / core().worldUnitsInCamera.y;
    EXPECT_LT(edge, bar.y);
    EXPECT_GT(edge, bar.y - 0.5f * pixelsPerUnit);

    // A short drag up moves the grid with the finger, and it coasts on after the lift.
    const eng::Vec2 screen = game.engine->renderer().ScreenSize();
    Drag({screen.x / 2, screen.y * 0.3f}, {screen.x / 2, screen.y * 0.4f}, 6);
    const float lifted = holder.localPosition.y;
    EXPECT_GT(lifted, minY + 0.5f);
    Wait(0.2f);
    const float coasting = holder.localPosition.y;
    EXPECT_GT(coasting, lifted);
    Wait(1.5f);
    const float stopped = holder.localPosition.y;
    Wait(0.5f);
    EXPECT_FLOAT_EQ(holder.localPosition.y, stopped) << "the glide ends";
    EXPECT_LE(stopped, maxY);

    // A long fast drag stops exactly at the upper limit, one the other way at the lower.
    Drag({screen.x / 2, screen.y * 0.2f}, {screen.x / 2, screen.y * 0.95f}, 4);
    Wait(1);
    EXPECT_FLOAT_EQ(holder.localPosition.y, maxY);
    Drag({screen.x / 2, screen.y * 0.95f}, {screen.x / 2, screen.y * 0.05f}, 4);
    Wait(1);
    EXPECT_FLOAT_EQ(holder.localPosition.y, minY);

    // The drag was no tap: the grid is still up.
    EXPECT_EQ(core().gameState, S::GAME_STATE_GALLERY_SELECT);
}

TEST_F(Gallery, LeavingGoesBackWhereItWasOpened) {
    OpenFromMap();
    Wait(0.6f);
    game.PressBack();
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_FALSE(Shown(gallery->goStage));
    Wait(0.6f);
    EXPECT_FALSE(Shown(core().goGalleryCanvas));
    EXPECT_TRUE(Shown(core().goMapCanvas) && Shown(map->goMapHolder));

    // From the classic screen's first step, back to it.
    game.PressBack();  // the map's back key: the title
    Wait(0.6f);
    core().ClickClassicMode();
    Wait(0.6f);
    core().CloseWorldChooser();
    Wait(0.6f);
    ASSERT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_1);
    core().OpenGalleryFromClassic();
    EXPECT_EQ(core().gameState, S::GAME_STATE_GALLERY);
    EXPECT_FALSE(gallery->FromLevelMap());
    EXPECT_FALSE(Shown(core().goGalleryBackground));
    EXPECT_TRUE(Shown(gallery->background));
    Wait(0.6f);
    EXPECT_FALSE(Shown(core().goClassicCanvas));
    Tap("buttonGalleryBack");
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_1);
    EXPECT_TRUE(Shown(core().goClassicCanvas) && Shown(core().goGalleryBackground));
    EXPECT_TRUE(LiveRigs().empty());
}

// --- no picture is stretched ---------------------------------------------------

struct WindowCase {
    int width, height;
};

class GalleryFit : public Gallery, public ::testing::WithParamInterface<WindowCase> {
protected:
    GalleryFit() : Gallery({static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}) {}

    // The picture's quad as the menu camera puts it on the screen (pixels).
    eng::Rect ShownRect() {
        const eng::Transform& t = gallery->background->transform();
        const eng::Camera& camera = *core().cameraMenu;
        const eng::Vec3 a = camera.WorldToScreenPoint(t.TransformPoint({-0.5f, -0.5f, 0}));
        const eng::Vec3 b = camera.WorldToScreenPoint(t.TransformPoint({0.5f, 0.5f, 0}));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // Shown at its own shape, as large as the space between the bars allows, centred there.
    void ExpectFitted(int width, int height) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " picture");
        const eng::Rect shown = ShownRect();
        const float top = ScreenRectOf(gallery->topPanel).y;
        const eng::Rect bottomBar = ScreenRectOf(gallery->bottomPanel);
        const float bottom = bottomBar.y + bottomBar.height;
        const float screenWidth = game.engine->renderer().ScreenSize().x;
        ASSERT_GT(shown.height, 0);
        EXPECT_NEAR(shown.width / shown.height, static_cast<float>(width) / static_cast<float>(height), 0.002f);
        EXPECT_GE(shown.x, -0.5f);
        EXPECT_LE(shown.x + shown.width, screenWidth + 0.5f);
        EXPECT_GE(shown.y, bottom - 0.5f);
        EXPECT_LE(shown.y + shown.height, top + 0.5f);
        const bool fillsWidth = std::fabs(shown.width - screenWidth) < 1;
        const bool fillsHeight = std::fabs(shown.height - (top - bottom)) < 1;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        EXPECT_NEAR(shown.x + shown.width / 2, screenWidth / 2, 0.5f);
        EXPECT_NEAR(shown.y + shown.height / 2, (top + bottom) / 2, 0.5f);
    }
};

// The sizes of the pictures in every set pack the build makes (the first
// world's in the data folder, the others beside the downloadable packs).
std::set<std::pair<int, int>> PackedPictureSizes() {
    std::vector<std::filesystem::path> packs = {std::filesystem::path(AMBERTILES_DATA_DIR) / "glimmerdellset1"};
    for (const auto& entry : std::filesystem::directory_iterator(AMBERTILES_ZIPS_DIR))
        if (entry.path().filename().string().find("set") != std::string::npos) packs.push_back(entry.path());
    std::set<std::pair<int, int>> sizes;
    for (const auto& file : packs) {
        auto pack = eng::OpenPackFile(file);
        EXPECT_TRUE(pack) << file << ": " << (pack ? "" : pack.error());
        if (!pack) continue;
        for (const std::string& name : (*pack)->EntryNames()) {
            auto picture = (*pack)->LoadTexture(name);
            EXPECT_TRUE(picture) << name;
            if (picture) sizes.insert({(*picture)->width(), (*picture)->height()});
        }
    }
    return sizes;
}

TEST_P(GalleryFit, NoPictureIsStretched) {
    OpenFromMap();
    // The picture on show, with its live material.
    const auto material = gallery->background->GetComponent<eng::MeshRenderer>()->material();
    ASSERT_TRUE(material && material->mainTexture());
    ExpectFitted(material->mainTexture()->width(), material->mainTexture()->height());

    std::set<std::pair<int, int>> sizes = PackedPictureSizes();
    EXPECT_FALSE(sizes.empty());
    // Pictures a maker packs may have any shape.
    for (std::pair<int, int> other : {std::pair{1024, 768}, {1000, 1000}, {600, 1500}, {2048, 512}, {640, 1136}})
        sizes.insert(other);
    for (auto [w, h] : sizes) {
        eng::Texture picture(w, h);
        gallery->FitBackground(picture);
        ExpectFitted(w, h);
    }
}

INSTANTIATE_TEST_SUITE_P(ReferenceWindows, GalleryFit, ::testing::Values(WindowCase{540, 960}, WindowCase{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
