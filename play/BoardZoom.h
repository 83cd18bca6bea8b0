#pragma once
// The view of a dense board (144 pieces and more): zoomed in up to three
// times about the point under the pointer and dragged about, never past the
// edges of the whole-board view, with the camera easing towards where it was
// asked to be. The puzzle camera sees the board in perspective, so a zoom
// narrows its field of view (an orthographic camera gets a smaller size);
// panning moves it across the picture plane. Picking goes through the same
// camera (its ScreenPointToRay), so taps land on the piece drawn under them
// at every zoom.

#include "engine/Math.h"

namespace eng {
class Camera;
}

class BoardZoom {
public:
    static constexpr float kMaxZoom = 3;
    // Boards with fewer pieces than this are always seen whole.
    static constexpr int kMinPieces = 144;
    // How fast the camera closes on its target: the share left after a second is e^-kEase.
    static constexpr float kEase = 14;

    // Takes the camera's present pose as the whole-board view (its picture
    // plane at z = 0) and puts the view there; `enabled` false keeps it there.
    void Attach(eng::Camera* camera, bool enabled);
    // Back to the whole board at once, the camera as Attach found it.
    void Reset();
    bool enabled() const { return enabled_ && camera_; }

    // Zooms by `factor` keeping the board point under `screen` (pixels,
    // origin bottom left) where it is; the zoom stays within 1 to kMaxZoom.
    void ZoomAt(eng::Vec2 screen, float factor);
    // The board point under `from` moves to `to`.
    void Pan(eng::Vec2 from, eng::Vec2 to);
    // Pans, as little as needed, so a point of the picture plane is in view
    // (the keyboard cursor).
    void Show(eng::Vec3 world);

    // Moves the camera part of the way to its target; Settle all the way.
    void Step(float dt);
    void Settle();

    float zoom() const { return zoom_; }
    float targetZoom() const { return targetZoom_; }
    // The view's centre on the picture plane, from the whole board's.
    eng::Vec2 offset() const { return offset_; }

private:
    // Half the height of the whole-board view on the picture plane.
    float HalfHeight() const;
    float WorldPerPixel(float zoom) const;
    eng::Vec2 ScreenCentre() const;
    void ClampTarget();
    void Apply();

    eng::Camera* camera_ = nullptr;
    bool enabled_ = false;
    eng::Vec3 home_;
    float homeFieldOfView_ = 60;
    float homeOrthographicSize_ = 5;
    float zoom_ = 1, targetZoom_ = 1;
    eng::Vec2 offset_, targetOffset_;
};
