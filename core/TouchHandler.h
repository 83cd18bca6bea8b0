#pragma once
// Turns the first touch (and the mouse wheel) into two things: vertical
// scrolling, with finger-following drag, inertia and hard limits, of the one
// scrollable world holder the current screen has (the map with its cloud
// layer, the gallery grid, the classic grid); and taps, which are cast into
// the world and routed by the name of the object hit. Buttons are the UI
// system's business; this only keeps a tap meant for a button from also
// hitting the world behind it.
//
// The screens that scroll or take world taps register themselves here (their
// holder and limits, and the name prefixes they answer), so the handler does
// not need to know the screens' classes.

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

    explicit TouchHandler(GameCore* core);

    GameCore* gameCore;
    bool scrolling = false;

    void HandleTouches();
    void ResetScroll();

    void SetScrollArea(ScrollScreen screen, ScrollArea area);
    // A tap on an active world object in `state` whose name begins with
    // `prefix` calls `action`. Several routes of one state are tried in the
    // order they were added, all on the same name.
    void AddTapRoute(int state, std::string prefix, std::function<void(eng::GameObject&)> action);

    static constexpr float CLOUD_FACTOR = 1.5f;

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

    float inertiaDuration = 0.95f;
    eng::Vec3 scrollPosition;
    eng::Vec3 scrollPositionClouds;
    float scrollVelocity = 0;
    float timeTouchPhaseEnded = 0;
    eng::Vec3 previousTouchPosition;
    bool touchBeganOverUI = false;

    ScrollArea areas_[3];
    std::vector<Route> routes_;
};
