#pragma once
// Turns the first touch (and the mouse wheel) into two things: vertical
// scrolling, with finger-following drag, inertia and hard limits, of the one
// scrollable world holder the current screen has (the map with its cloud
// layer, the gallery grid, the classic grid); and taps, which are cast into
// the world and routed by the name of the object hit. Buttons are the UI
// system's business; this only keeps a tap meant for a button from also
// hitting the world behind it.
//
// On the puzzle screen a dense board's view can zoom and pan: the wheel
// zooms about the pointer, two fingers pinch to zoom and drag to pan, and the
// right mouse button drags. Fingers that took part in a pinch tap nothing
// when they lift.
//
// The screens that scroll, zoom or take world taps register themselves here
// (their holder and limits, their view, and the name prefixes they answer),
// so the handler does not need to know the screens' classes.

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {
class Camera;
class Engine;
class GameObject;
}  // namespace eng

class GameCore;

class TouchHandler {
public:
    // The three screens that scroll.
    enum class ScrollScreen { Map, Gallery, Classic };

    struct ScrollArea {
        eng::GameObject* holder = nullptr;
        // The map's cloud layer, moving 1.5 times as far as the map; null elsewhere.
        eng::GameObject* clouds = nullptr;
        // The screen's limits, read every frame (they change with the world shown).
        std::function<float()> minY;
        std::function<float()> maxY;
    };

    // The puzzle's view of its board, for the puzzle states.
    struct ZoomArea {
        // The board on screen zooms (a dense one, in play).
        std::function<bool()> active;
        // Zoom by `factor` about a screen point; the board point under `from` moves to `to`.
        std::function<void(eng::Vec2 at, float factor)> zoom;
        std::function<void(eng::Vec2 from, eng::Vec2 to)> pan;
    };

    explicit TouchHandler(GameCore* core);

    GameCore* gameCore;
    bool scrolling = false;

    void HandleTouches();
    void ResetScroll();

    void SetScrollArea(ScrollScreen screen, ScrollArea area);
    void SetZoomArea(ZoomArea area) { zoomArea_ = std::move(area); }
    // A tap on an active world object in `state` whose name begins with
    // `prefix` calls `action`. Several routes of one state are tried in the
    // order they were added, all on the same name.
    void AddTapRoute(int state, std::string prefix, std::function<void(eng::GameObject&)> action);

    static constexpr float CLOUD_FACTOR = 1.5f;
    // One wheel notch zooms by this factor.
    static constexpr float WHEEL_ZOOM_STEP = 1.2f;

private:
    struct Route {
        int state;
        std::string prefix;
        std::function<void(eng::GameObject&)> action;
    };

    eng::Engine& engine() const;
    int state() const;
    // The holder scrolled in the current state, or null.
    const ScrollArea* HolderArea() const;
    // The limits that apply in the current state, or null.
    const ScrollArea* ClampArea() const;
    bool IsPointerOverUI() const;
    void HandleFirstTouch(const ScrollArea* area);
    bool ClampEdge();
    void ProcessHit(eng::GameObject* hitObject);
    // Wheel, pinch and right-button drags on a zooming board; true while a
    // gesture holds the touches (they then tap nothing).
    bool HandleBoardView();

    float inertiaDuration = 0.95f;
    eng::Vec3 scrollPosition;
    eng::Vec3 scrollPositionClouds;
    float scrollVelocity = 0;
    float timeTouchPhaseEnded = 0;
    eng::Vec3 previousTouchPosition;
    bool touchBeganOverUI = false;

    ScrollArea areas_[3];
    ZoomArea zoomArea_;
    // The gesture under way on the board's view.
    bool pinching_ = false, pinchUsedTouches_ = false, dragging_ = false;
    eng::Vec2 pinchMiddle_, dragFrom_;
    float pinchSpread_ = 0;
    std::vector<Route> routes_;
};
