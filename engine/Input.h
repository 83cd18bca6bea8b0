#pragma once
// Input state for one frame: touches with phases, the mouse (which is touch 0
// on a desktop; its right button is held apart, for dragging a view), the
// wheel as the "Mouse ScrollWheel" axis with the point it turned over, held
// keys (Escape is the back key; arrows move a cursor), typed text, files
// dropped on the window and the
// accelerometer. An
// IInputSource fills it once per frame: SDL events, or a script.

#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom left
    Vec2 deltaPosition;  // since the last frame
    float deltaTime = 0; // seconds since the last change of this touch
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape, Return, Backspace, Space, F1, F12, Left, Right, Up, Down };

class Input {
public:
    // Frame boundary: ended touches leave, held ones become Stationary.
    void BeginFrame(float now);

    // Events from the back end or a script, in screen pixels (origin bottom left).
    void PointerDown(int id, Vec2 pos);
    void PointerMove(int id, Vec2 pos);
    void PointerUp(int id, Vec2 pos);
    void PointerCancel(int id);
    void MouseMove(Vec2 pos) { mousePosition_ = pos; }
    // A wheel turn over `pos` (screen pixels, as the pointer's).
    void Wheel(float amount, Vec2 pos) {
        wheel_ += amount;
        wheelAt_ = pos;
    }
    void Wheel(float amount) { Wheel(amount, mousePosition_); }
    // The right mouse button, pressed and released at `pos`; moves while it is
    // held come as MouseMove.
    void SecondaryButton(bool down, Vec2 pos);
    void KeyDown(KeyCode k);
    void KeyUp(KeyCode k);
    void TextTyped(const std::string& utf8) { typed_ += utf8; }
    // A file dropped on the window (its path as the desktop gives it).
    void FileDropped(const std::string& path) { dropped_.push_back(path); }
    void SetAcceleration(Vec3 a) { acceleration_ = a; }

    // What the game reads.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }
    Vec2 mousePosition() const { return mousePosition_; }
    // Button 0 is the left (touch 0), 1 the right.
    bool GetMouseButton(int button) const { return button == 0 ? mouseDown_ : button == 1 && secondaryDown_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && mousePressedThisFrame_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseReleasedThisFrame_; }
    // "Mouse ScrollWheel": wheel notches this frame.
    float GetAxis(const std::string& name) const { return name == "Mouse ScrollWheel" ? wheelThisFrame_ : 0.0f; }
    // Where the pointer stood at the last wheel turn of this frame.
    Vec2 wheelPosition() const { return wheelAtThisFrame_; }
    bool GetKey(KeyCode k) const;
    bool GetKeyDown(KeyCode k) const;
    const std::string& typedText() const { return typedThisFrame_; }
    // The files dropped on the window this frame, in the order they came.
    const std::vector<std::string>& droppedFiles() const { return droppedThisFrame_; }
    Vec3 acceleration() const { return acceleration_; }
    // Forgets held keys, axes and touches until they are pressed again.
    void ResetInputAxes();

private:
    struct PendingEvent {
        enum Kind { Down, Move, Up, Cancel } kind;
        int id;
        Vec2 pos;
    };
    std::vector<PendingEvent> pending_;
    std::vector<Touch> touches_;
    std::vector<float> touchChangedAt_;
    Vec2 mousePosition_;
    bool mouseDown_ = false, mousePressedThisFrame_ = false, mouseReleasedThisFrame_ = false;
    float wheel_ = 0, wheelThisFrame_ = 0;
    Vec2 wheelAt_, wheelAtThisFrame_;
    bool secondaryDown_ = false, secondaryPending_ = false;
    std::vector<KeyCode> held_, pressedThisFrame_, pendingDown_, pendingUp_;
    std::string typed_, typedThisFrame_;
    std::vector<std::string> dropped_, droppedThisFrame_;
    Vec3 acceleration_;
    float now_ = 0;
};

// Fills Input once per frame. Returns false when the user closed the game.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual bool Poll(Input& input, float now) = 0;
};

}  // namespace eng
