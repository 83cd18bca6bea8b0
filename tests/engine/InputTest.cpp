#include <gtest/gtest.h>

#include <cstring>

#include "engine/GameArea.h"
#include "sdl/SdlInput.h"

using namespace eng;

namespace {

// A 540 x 960 window drawn at twice the pixels (a high-density screen).
constexpr Vec2 kWindow{540, 960}, kDrawable{1080, 1920};

struct SdlEvents : ::testing::Test {
    Input input;
    SdlEventTranslator translator;
    float now = 0;

    bool Send(const SDL_Event& e) { return translator.Translate(e, input, kWindow, kDrawable); }
    void Frame() {
        now += 1.0f / 60;
        input.BeginFrame(now);
    }
    static SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
};

}  // namespace

TEST_F(SdlEvents, TheMouseIsTouchZeroThroughEveryPhase) {
    Send(Button(SDL_MOUSEBUTTONDOWN, 100, 200));
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Window units to drawable pixels, with the origin moved to the bottom left.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{200, 1920 - 400}));
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    Send(Motion(110, 190));
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{20, 20}));
    EXPECT_NEAR(input.GetTouch(0).deltaTime, 2.0f / 60, 1e-5f);

    Send(Button(SDL_MOUSEBUTTONUP, 110, 190));
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);

    // Moving with no button held only moves the pointer.
    Send(Motion(0, 0));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.mousePosition(), (Vec2{0, 1920}));
}

TEST_F(SdlEvents, FingersAreTouchesFromOneUpAndTheirMouseCopiesAreIgnored) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    Send(Button(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID));  // SDL's copy of the finger
    Send(Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{270, 480}));
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);

    Send(Finger(SDL_FINGERUP, 77, 0.25f, 0.75f));
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
    // A new finger takes the free id.
    Send(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(SdlEvents, WheelKeysTextAndQuit) {
    SDL_Event wheel;
    std::memset(&wheel, 0, sizeof wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    Send(wheel);
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9");
    Send(text);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -2);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(input.typedText(), "\xC3\xA9");

    Send(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));

    // A phone's back key is the same back key.
    Send(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));

    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Send(quit));
}

TEST_F(SdlEvents, LosingFocusWhileHeldCancelsTheTouch) {
    Send(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
    Frame();
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(e);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    // The release the window sees later is not a second ending.
    Send(Button(SDL_MOUSEBUTTONUP, 10, 10));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputQueue, TwoTapsWithinOneFrameAreTwoWholeTouches) {
    // A quick double tap: both presses and releases arrive before one frame.
    Input input;
    input.PointerDown(0, {10, 10});
    input.PointerUp(0, {10, 10});
    input.PointerDown(0, {50, 50});
    input.PointerUp(0, {50, 50});
    std::vector<std::pair<TouchPhase, Vec2>> seen;
    for (int f = 1; f <= 6; ++f) {
        input.BeginFrame(static_cast<float>(f) / 60);
        for (const Touch& t : input.touches()) seen.push_back({t.phase, t.position});
    }
    const std::vector<std::pair<TouchPhase, Vec2>> expected = {{TouchPhase::Began, {10, 10}},
                                                               {TouchPhase::Ended, {10, 10}},
                                                               {TouchPhase::Began, {50, 50}},
                                                               {TouchPhase::Ended, {50, 50}}};
    EXPECT_EQ(seen, expected);
}

// A 1280 x 720 window shows the game at 9:16 in its middle: 405 pixels wide
// from x = 437. Clicks and fingers land in the game's own pixels, so a click
// on the game's left edge is x = 0 and one on the backdrop is outside it.
TEST(SdlEventsInAWideWindow, TouchesLandInTheGamesArea) {
    constexpr Vec2 wide{1280, 720};
    const Rect area = GameAreaIn(wide);
    EXPECT_EQ(area, (Rect{437, 0, 405, 720}));

    struct Case {
        int x, y;
        Vec2 expected;
    } cases[] = {
        {437, 720, {0, 0}},        // the game's bottom-left corner
        {640, 360, {203, 360}},    // the window's centre is the game's centre
        {841, 0, {404, 720}},      // its top-right pixel
        {100, 360, {-337, 360}},   // on the backdrop, left of the game
        {1200, 360, {763, 360}},   // on the backdrop, right of it
    };
    for (const Case& c : cases) {
        Input input;
        SdlEventTranslator translator;
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = c.x;
        e.button.y = c.y;
        translator.Translate(e, input, wide, wide);
        input.BeginFrame(0.1f);
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).position, c.expected) << c.x << "," << c.y;
    }

    // A finger at the window's centre, and a high-density drawable of twice the pixels.
    Input input;
    SdlEventTranslator translator;
    SDL_Event f;
    std::memset(&f, 0, sizeof f);
    f.type = SDL_FINGERDOWN;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    translator.Translate(f, input, wide, wide * 2.0f);
    input.BeginFrame(0.1f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{1280 - 875, 720}));  // game area 810 wide from x = 875
}

// A board's view is zoomed by the wheel over the pointer and dragged with the
// right button: both land in the game's own pixels of a wide window, as a
// click does, and the arrow keys are keys of their own.
TEST(SdlEventsInAWideWindow, WheelRightButtonAndArrowsLandInTheGamesArea) {
    constexpr Vec2 wide{1280, 720};
    Input input;
    SdlEventTranslator translator;
    auto send = [&](SDL_Event e) { translator.Translate(e, input, wide, wide); };
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.mouseX = 640;
    e.wheel.mouseY = 360;
    send(e);
    input.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 1);
    EXPECT_EQ(input.wheelPosition(), (Vec2{203, 360}));

    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 437;
    e.button.y = 720;
    send(e);
    input.BeginFrame(0.2f);
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.touchCount(), 0) << "the right button is no touch";
    EXPECT_EQ(input.mousePosition(), (Vec2{0, 0}));
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 537;
    e.motion.y = 620;
    send(e);
    input.BeginFrame(0.3f);
    EXPECT_EQ(input.mousePosition(), (Vec2{100, 100}));
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 537;
    e.button.y = 620;
    send(e);
    input.BeginFrame(0.4f);
    EXPECT_FALSE(input.GetMouseButton(1));

    const std::pair<SDL_Keycode, KeyCode> arrows[] = {
        {SDLK_LEFT, KeyCode::Left}, {SDLK_RIGHT, KeyCode::Right}, {SDLK_UP, KeyCode::Up}, {SDLK_DOWN, KeyCode::Down}};
    for (auto [sdl, key] : arrows) {
        std::memset(&e, 0, sizeof e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sdl;
        send(e);
        input.BeginFrame(0.5f);
        EXPECT_TRUE(input.GetKeyDown(key));
        e.type = SDL_KEYUP;
        send(e);
        input.BeginFrame(0.6f);
        EXPECT_FALSE(input.GetKey(key));
    }
}

// Windows as narrow as the game or narrower are all game; wider ones centre
// a 9:16 game of their full height.
TEST(GameArea, IsTheWindowUpToNineBySixteenThenCentred) {
    struct Case {
        Vec2 window;
        Rect area;
    } cases[] = {
        {{540, 960}, {0, 0, 540, 960}},
        {{1080, 1920}, {0, 0, 1080, 1920}},
        {{540, 1200}, {0, 0, 540, 1200}},  // taller than a phone: all game
        {{720, 960}, {90, 0, 540, 960}},
        {{1280, 720}, {437, 0, 405, 720}},
        {{0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(GameAreaIn(c.window), c.area) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(WindowToGame({437, 10}, {1280, 720}), (Vec2{0, 10}));
}
