/*
 * Drains SDL's event queue at each poll and turns the events it knows into calls on Input,
 * converting points from window units to the game's area on the way. The source reads the window's
 * sizes and hands them with each event to the translator. The translator keeps what must outlast
 * one event: whether the left button is held and which small id each finger has, so that a press,
 * its moves and its release reach Input under one id.
 */
#include "sdl/SdlInput.h"

#include "engine/GameArea.h"
#include "sdl/SdlWindow.h"

namespace eng {
namespace {

// A window point (SDL's points, origin top left) in the game's screen
// pixels (origin bottom left), through the drawable's pixels: the game may
// stand in the middle of a wide window (GameArea.h).
Vec2 WindowToScreen(float x, float y, Vec2 window, Vec2 drawable) {
    // A window side of 0 gives scale 1 instead of a division by zero. On a 540x960 window with a
    // 1080x1920 drawable both scales are 2, so point (100, 200) becomes (200, 1920 - 400 = 1520)
    // before WindowToGame.
    float sx = window.x > 0 ? drawable.x / window.x : 1, sy = window.y > 0 ? drawable.y / window.y : 1;
    return WindowToGame({x * sx, drawable.y - y * sy}, drawable);
}

// For a key the game does not use, returns false and leaves `out` unset, so callers must test the
// result before reading it.
bool KeyOf(SDL_Keycode k, KeyCode& out) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = KeyCode::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = KeyCode::Return; return true;
    case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
    case SDLK_SPACE: out = KeyCode::Space; return true;
    case SDLK_F1: out = KeyCode::F1; return true;
    case SDLK_F12: out = KeyCode::F12; return true;
    case SDLK_LEFT: out = KeyCode::Left; return true;
    case SDLK_RIGHT: out = KeyCode::Right; return true;
    case SDLK_UP: out = KeyCode::Up; return true;
    case SDLK_DOWN: out = KeyCode::Down; return true;
    default: return false;
    }
}

}  // namespace

int SdlEventTranslator::FingerId(SDL_FingerID f) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    // The lowest free id from 1 up; 0 belongs to the mouse.
    int id = 1;
    // The search starts over after each bump because the map is ordered by SDL's finger id, not by
    // ours. With ids 2 and 1 stored in that order, 1 is taken, then a fresh pass finds 2 taken and
    // settles on 3; reading on without a restart would hand out 2 twice.
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [k, v] : fingers_)
            if (v == id) { taken = true; ++id; break; }
    }
    fingers_[f] = id;
    return id;
}

bool SdlEventTranslator::Translate(const SDL_Event& e, Input& input, Vec2 window, Vec2 drawable) {
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under this id. The finger cases below handle
        // them, so taking them here would press touch 0 as well.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_RIGHT) {
            input.SecondaryButton(true, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window, drawable));
            break;
        }
        if (e.button.button != SDL_BUTTON_LEFT) break;
        mouseHeld_ = true;
        input.PointerDown(0, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window, drawable));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_RIGHT) {
            input.SecondaryButton(false, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window, drawable));
            break;
        }
        // A release counts only if its press is still held: after a focus loss has cancelled touch
        // 0, a late button-up must not end it a second time.
        if (e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
        mouseHeld_ = false;
        input.PointerUp(0, WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window, drawable));
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vec2 p = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), window, drawable);
        // With the button down a move is a drag of touch 0; otherwise it is only hovering.
        if (mouseHeld_) input.PointerMove(0, p);
        else input.MouseMove(p);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // preciseY carries fractions of a step; where it is 0 the whole-step count is used. A
        // flipped wheel reports the opposite sign, which the next line undoes.
        float y = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        // The wheel turns over the pointer, mapped into the game's area as a click is.
        input.Wheel(y, WindowToScreen(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY), window, drawable));
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Normalised 0..1 over the window, origin top left.
        Vec2 p = WindowToGame({e.tfinger.x * drawable.x, (1 - e.tfinger.y) * drawable.y}, drawable);
        // A finger seen for the first time gets its id here, and later events of the same finger
        // find it again.
        int id = FingerId(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) input.PointerDown(id, p);
        else if (e.type == SDL_FINGERMOTION) input.PointerMove(id, p);
        else {
            input.PointerUp(id, p);
            // Forgotten only after PointerUp has used the id; from then on the next finger down
            // may get the same number.
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN: {
        KeyCode k;
        // Auto-repeat is dropped, so a held key gives one KeyDown. The order of the test matters
        // too: k is read only once KeyOf has set it.
        if (!e.key.repeat && KeyOf(e.key.keysym.sym, k)) input.KeyDown(k);
        break;
    }
    case SDL_KEYUP: {
        KeyCode k;
        if (KeyOf(e.key.keysym.sym, k)) input.KeyUp(k);
        break;
    }
    case SDL_TEXTINPUT:
        input.TextTyped(e.text.text);
        break;
    case SDL_DROPFILE:
        if (e.drop.file) {
            input.FileDropped(e.drop.file);
            // SDL leaves the dropped file's name to the receiver of the event to free.
            SDL_free(e.drop.file);
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Presses the window will never see released.
            if (mouseHeld_) {
                mouseHeld_ = false;
                input.PointerCancel(0);
            }
            // Sent whether or not the right button was down. The event carries no point, so the
            // pointer's last known place is used.
            input.SecondaryButton(false, input.mousePosition());
        }
        break;
    default:
        break;
    }
    return true;
}

bool SdlInputSource::Poll(Input& input, float) {
    // Read once per poll, so the whole batch of events is mapped with the same sizes.
    Vec2 window = window_->WindowSize(), drawable = window_->DrawableSize();
    // A quit request is remembered while the rest of the queue is still delivered.
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!translator_.Translate(e, input, window, drawable)) keepGoing = false;
    // A desktop has no accelerometer.
    input.SetAcceleration({0, 0, 0});
    return keepGoing;
}

}  // namespace eng
