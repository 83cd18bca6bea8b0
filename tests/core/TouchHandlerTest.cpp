// The touch handler on a scrolling map and on the puzzle: drag, inertia,
// limits, the line between a tap and a drag, and taps that a user-interface
// element takes before the world sees them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/TouchHandler.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kMapMin = -20, kMapMax = 0;

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene& scene = engine.scene();
        // The core is made with its touch handler, but not started: its
        // start-up would bring up the whole game. The test steps the handler.
        eng::GameObject* coreObject = scene.CreateObject("GameCore");
        core = coreObject->AddComponent<GameCore>();
        core->SetEnabled(false);
        touch = core->touchHandler.get();

        // The menu camera sees 19.2 world units over the 1920-pixel screen: 100 pixels a unit.
        eng::GameObject* cam = scene.CreateObject("cameraMenu");
        cam->transform().localPosition = {0, 0, -10};
        core->cameraMenu = cam->AddComponent<eng::Camera>();
        core->cameraMenu->orthographic = true;
        core->cameraMenu->orthographicSize = 9.6f;

        map = scene.CreateObject("MapHolder");
        clouds = scene.CreateObject("Clouds");
        touch->SetScrollArea(TouchHandler::ScrollScreen::Map,
                             {map, clouds, [] { return kMapMin; }, [] { return kMapMax; }});
        map->transform().localPosition = {0, -10, 0};

        // A level holder at the middle of the screen, on the map.
        holder = scene.CreateObject("LevelHolderSprite3", map);
        holder->transform().localPosition = {0, 10, 0};
        holder->AddComponent<eng::BoxCollider2D>()->size = {2, 2};
        touch->AddTapRoute(GameSettings::GAME_STATE_LEVEL_SELECT, "LevelHolderSprite",
                           [this](eng::GameObject& go) { taps.push_back(go.name); });
        core->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
        Frame();
    }

    void Frame() {
        engine.Step(kFrame);
        touch->HandleTouches();
    }
    // Screen pixels (origin bottom left) of the 1080 x 1920 headless screen.
    void Down(eng::Vec2 p) { engine.input().PointerDown(0, p); Frame(); }
    void Move(eng::Vec2 p) { engine.input().PointerMove(0, p); Frame(); }
    void Up(eng::Vec2 p) { engine.input().PointerUp(0, p); Frame(); Frame(); }
    // A drag up by `pixels` in `frames` equal moves, then a lift.
    void Drag(eng::Vec2 from, float pixels, int frames) {
        Down(from);
        for (int i = 1; i <= frames; ++i) Move({from.x, from.y + pixels * static_cast<float>(i) / frames});
        Up({from.x, from.y + pixels});
    }
    float MapY() const { return map->transform().localPosition.y; }
    float CloudY() const { return clouds->transform().localPosition.y; }

    eng::Engine engine;
    GameCore* core = nullptr;
    TouchHandler* touch = nullptr;
    eng::GameObject* map = nullptr;
    eng::GameObject* clouds = nullptr;
    eng::GameObject* holder = nullptr;
    std::vector<std::string> taps;
    const eng::Vec2 centre{540, 960};
};

TEST_F(TouchTest, DragMovesTheMapWithTheFingerAndTheCloudsHalfAsFastAgain) {
    Down(centre);
    for (int i = 1; i <= 10; ++i) Move({540, 960 + 20.0f * i});
    EXPECT_NEAR(MapY(), -10 + 2, 1e-3);
    EXPECT_NEAR(CloudY(), 3, 1e-3);
    EXPECT_TRUE(touch->scrolling);
}

TEST_F(TouchTest, InertiaCoastsAndStopsAfterTheDurationSquared) {
    // 2 units in 4 frames: a lift speed near 30 units a second.
    Drag({540, 600}, 200, 4);
    float lifted = MapY();
    Frame();
    EXPECT_GT(MapY(), lifted) << "the map keeps going after the finger lifts";
    for (int i = 0; i < 60; ++i) Frame();  // 0.95 x 0.95 s is about 54 frames
    float stopped = MapY();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(MapY(), stopped);
    EXPECT_TRUE(taps.empty()) << "a drag is never a tap";
}

TEST_F(TouchTest, TouchingAgainStopsTheCoastAtOnce) {
    Drag({540, 600}, 200, 4);
    Frame();
    Down({100, 100});
    float held = MapY();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(MapY(), held);
}

TEST_F(TouchTest, LimitsStopTheMapExactlyAndFreezeTheClouds) {
    struct Case {
        float pixels;
        float limit;
    } cases[] = {{3000, kMapMax}, {-3000, kMapMin}};
    for (const Case& c : cases) {
        map->transform().localPosition = {0, -10, 0};
        clouds->transform().localPosition = {};
        Down({540, 960});
        float cloudsAtLimit = 0;
        bool reached = false;
        for (int i = 1; i <= 30; ++i) {
            Move({540, 960 + c.pixels * i / 30});
            if (!reached && MapY() == c.limit) {
                reached = true;
                cloudsAtLimit = CloudY();
            }
        }
        Up({540, 960 + c.pixels});
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_FLOAT_EQ(MapY(), c.limit);
        ASSERT_TRUE(reached);
        EXPECT_FLOAT_EQ(CloudY(), cloudsAtLimit) << "the clouds stop with the map";
    }
}

TEST_F(TouchTest, MouseWheelScrollsWithinTheLimits) {
    engine.input().Wheel(1.5f);
    Frame();
    EXPECT_NEAR(MapY(), -11.5f, 1e-4);
    EXPECT_NEAR(CloudY(), -2.25f, 1e-4);
    engine.input().Wheel(-50);
    Frame();
    EXPECT_FLOAT_EQ(MapY(), kMapMax);
}

struct TapCase {
    const char* name;
    std::vector<float> moves;  // pixels up per move before the lift
    bool tap;
};

class TapOrDrag : public TouchTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapOrDrag, OnlyTheLastMoveDecides) {
    const TapCase& c = GetParam();
    eng::Vec2 p = centre;
    Down(p);
    for (float m : c.moves) {
        p.y += m;
        Move(p);
    }
    Up(p);
    EXPECT_EQ(taps.size(), c.tap ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, TapOrDrag,
    ::testing::Values(TapCase{"Still", {}, true}, TapCase{"Trembling", {0.5f, -0.5f, 0.9f}, true},
                      TapCase{"Dragged", {5}, false}, TapCase{"DraggedAndStillMoving", {50, 50, 2}, false},
                      TapCase{"DraggedThenRestedAtTheEnd", {30, 0.2f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, ButtonOverTheMapTakesTheTap) {
    eng::GameObject* canvas = engine.scene().CreateObject("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* button = engine.scene().CreateObject("Button", canvas);
    auto* rt = button->AddComponent<eng::RectTransform>();
    rt->sizeDelta = {300, 300};
    button->AddComponent<eng::Image>();
    int clicks = 0;
    button->AddComponent<eng::Button>()->AddListener([&] { ++clicks; });
    Frame();
    Down(centre);
    Up(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(taps.empty());
    // With the button gone, the same tap reaches the holder.
    button->SetActive(false);
    Down(centre);
    Up(centre);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(TouchTest, TouchStartedUnderAPanelIsNoTapWhenThePanelCloses) {
    core->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL;
    Down(centre);
    Frame();
    core->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
    Up(centre);
    EXPECT_TRUE(taps.empty());
    Down(centre);
    Up(centre);
    EXPECT_EQ(taps.size(), 1u) << "the next touch is a tap again";
}

TEST_F(TouchTest, NothingMovesWhileAPanelIsUp) {
    core->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_DAILY_CHEST;
    Drag(centre, 300, 5);
    engine.input().Wheel(3);
    Frame();
    EXPECT_FLOAT_EQ(MapY(), -10);
    EXPECT_TRUE(taps.empty());
}

TEST_F(TouchTest, ResetScrollPutsTheMapAtItsTop) {
    map->transform().localPosition = {0, -7, 0};
    clouds->transform().localPosition = {0, 4, 0};
    touch->ResetScroll();
    EXPECT_FLOAT_EQ(MapY(), kMapMax);
    EXPECT_FLOAT_EQ(CloudY(), 0);
}

// In the puzzle a tap is cast from the engine camera into the pieces and
// routed even when a user-interface element lies under the finger.
TEST_F(TouchTest, PuzzleTapsReachPiecesThroughTheInterface) {
    eng::GameObject* cam = engine.scene().CreateObject("cameraEngine");
    cam->transform().localPosition = {0, 0, -10};
    core->cameraEngine = cam->AddComponent<eng::Camera>();
    core->cameraEngine->orthographic = false;
    auto quad = std::make_shared<eng::Mesh>();
    quad->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    quad->SetSubMeshCount(1);
    quad->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    eng::GameObject* piece = engine.scene().CreateObject("Piece 4");
    piece->AddComponent<eng::MeshCollider>()->mesh = quad;
    std::vector<std::string> pieceTaps;
    touch->AddTapRoute(GameSettings::GAME_STATE_PLAYING_ENGINE, "Piece",
                       [&](eng::GameObject& go) { pieceTaps.push_back(go.name); });
    eng::GameObject* canvas = engine.scene().CreateObject("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* label = engine.scene().CreateObject("Label", canvas);
    label->AddComponent<eng::RectTransform>()->sizeDelta = {400, 400};
    label->AddComponent<eng::Image>();

    core->gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
    Down(centre);
    Up(centre);
    ASSERT_EQ(pieceTaps.size(), 1u);
    EXPECT_EQ(pieceTaps[0], "Piece 4");
    // Off the piece: nothing is hit. In a tutorial state with no route: ignored.
    Down({100, 100});
    Up({100, 100});
    core->gameState = GameSettings::GAME_STATE_PLAYING_TUTORIAL;
    Down(centre);
    Up(centre);
    EXPECT_EQ(pieceTaps.size(), 1u);
    EXPECT_FLOAT_EQ(MapY(), -10) << "the puzzle scrolls nothing";
}

}  // namespace
