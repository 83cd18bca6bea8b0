#pragma once
// Input from SDL events: the left mouse button is touch 0, the right one
// the secondary button, touch screens give their fingers as touches 1 and
// up, the wheel is the "Mouse ScrollWheel" axis (with the pointer's place),
// Escape (and a phone's back key) is KeyCode::Escape, the arrow keys are
// theirs, and typed text goes to the focused text field. Every point is
// mapped into the game's area of the window.

#include <SDL2/SDL.h>

#include <map>
#include <memory>

#include "engine/Input.h"

namespace eng {

class SdlWindow;

// Turns SDL events into Input calls. Window coordinates (origin top left,
// in window units) become screen pixels of the drawable (origin bottom left).
class SdlEventTranslator {
public:
    // Returns false for a request to close the game.
    bool Translate(const SDL_Event& e, Input& input, Vec2 windowSize, Vec2 drawableSize);

private:
    int FingerId(SDL_FingerID f);
    std::map<SDL_FingerID, int> fingers_;
    bool mouseHeld_ = false;
};

class SdlInputSource : public IInputSource {
public:
    explicit SdlInputSource(std::shared_ptr<SdlWindow> window) : window_(std::move(window)) {}
    bool Poll(Input& input, float now) override;

private:
    std::shared_ptr<SdlWindow> window_;
    SdlEventTranslator translator_;
};

}  // namespace eng
