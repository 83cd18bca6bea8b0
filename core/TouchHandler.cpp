/*
 * Each call of HandleTouches reads the game state and takes one of two paths. On a scrolling
 * screen it copies the holder's position into working members, changes them by wheel, inertia or
 * finger, clamps them and writes them back. On a puzzle screen the board's zoom and pan see the
 * input first, and the first touch is handled only if no gesture holds it. A tap ends in a cast
 * into the world, and the object hit is matched by name against the registered routes. The members
 * scrolling and touchBeganOverUI carry a touch's history from one frame to the next.
 */
#include "core/TouchHandler.h"

#include <cmath>
#include <string_view>

#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace {
// World units covered by a single move, not by the touch as a whole.
constexpr float kDragThreshold = 0.01f;
// Wheel readings and speeds are floats, so anything this small counts as no motion.
constexpr float kStill = 0.00001f;

const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

TouchHandler::TouchHandler(GameCore* core) : gameCore(core) {}

eng::Engine& TouchHandler::engine() const { return gameCore->engine(); }
int TouchHandler::state() const { return gameCore->gameState; }

// The enum's value is the index, so areas_ must have a slot for each ScrollScreen. A second call
// for the same screen replaces the first.
void TouchHandler::SetScrollArea(ScrollScreen screen, ScrollArea area) {
    areas_[static_cast<int>(screen)] = std::move(area);
}

// Routes are only appended and duplicates are kept, so registering the same one twice runs its
// action twice.
void TouchHandler::AddTapRoute(int st, std::string prefix, std::function<void(eng::GameObject&)> action) {
    routes_.push_back({st, std::move(prefix), std::move(action)});
}

const TouchHandler::ScrollArea* TouchHandler::HolderArea() const {
    const ScrollArea* a = nullptr;
    switch (state()) {
        case GameSettings::GAME_STATE_LEVEL_SELECT: a = &areas_[static_cast<int>(ScrollScreen::Map)]; break;
        case GameSettings::GAME_STATE_GALLERY_SELECT: a = &areas_[static_cast<int>(ScrollScreen::Gallery)]; break;
        case GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3: a = &areas_[static_cast<int>(ScrollScreen::Classic)]; break;
        default: return nullptr;
    }
    // An area whose screen has not registered a holder counts as nothing to scroll, so callers may
    // use the holder of a non-null result without a test.
    return a->holder ? a : nullptr;
}

// Covers more states than HolderArea: the gallery itself and the earlier classic steps too. The
// range test relies on the classic step constants being numbered in order.
const TouchHandler::ScrollArea* TouchHandler::ClampArea() const {
    const ScrollArea* a = nullptr;
    int s = state();
    if (s == GameSettings::GAME_STATE_LEVEL_SELECT)
        a = &areas_[static_cast<int>(ScrollScreen::Map)];
    else if (s == GameSettings::GAME_STATE_GALLERY || s == GameSettings::GAME_STATE_GALLERY_SELECT)
        a = &areas_[static_cast<int>(ScrollScreen::Gallery)];
    else if (s >= GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1 && s <= GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3)
        a = &areas_[static_cast<int>(ScrollScreen::Classic)];
    // Both limits are required because ClampEdge calls both, and calling an empty std::function
    // throws.
    return a && a->minY && a->maxY ? a : nullptr;
}

// A user-interface element under the pointer (the mouse position; on a touch
// screen, the first touch), as the engine's UI ray-casts the core's scene.
bool TouchHandler::IsPointerOverUI() const {
    return engine().ui().IsPointerOverUIObject(gameCore->scene(), engine().input().mousePosition());
}

// The speed is cleared first so that inertia from an earlier visit cannot move the freshly placed
// holders. The map starts at its upper limit, the two grids at their lower one; a screen without
// that limit stays where it is.
void TouchHandler::ResetScroll() {
    scrollVelocity = 0;
    auto place = [](const ScrollArea& a, float y) {
        if (a.holder) a.holder->transform().localPosition = {0, y, 0};
    };
    const ScrollArea& map = areas_[static_cast<int>(ScrollScreen::Map)];
    if (map.maxY) place(map, map.maxY());
    if (map.clouds) map.clouds->transform().localPosition = {0, 0, 0};
    const ScrollArea& classic = areas_[static_cast<int>(ScrollScreen::Classic)];
    if (classic.minY) place(classic, classic.minY());
    const ScrollArea& gallery = areas_[static_cast<int>(ScrollScreen::Gallery)];
    if (gallery.minY) place(gallery, gallery.minY());
}

void TouchHandler::HandleTouches() {
    int st = state();
    bool puzzle = st == GameSettings::GAME_STATE_PLAYING_ENGINE || st == GameSettings::GAME_STATE_PLAYING_TUTORIAL;
    const ScrollArea* area = HolderArea();
    bool listed = puzzle || st == GameSettings::GAME_STATE_LEVEL_SELECT || st == GameSettings::GAME_STATE_GALLERY_SELECT ||
                  st == GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3;
    if (!listed || (!puzzle && !area)) {
        // A panel is up (or the screen has nothing to scroll): a touch that
        // starts or goes on now must not reach the world when it closes.
        touchBeganOverUI = true;
        return;
    }
    eng::Input& input = engine().input();
    const eng::Time& time = engine().time();

    if (area) {
        // Reloaded from the scene each frame, so a position set elsewhere, as by ResetScroll, is
        // where scrolling goes on from.
        scrollPosition = area->holder->transform().localPosition;
        if (area->clouds) scrollPositionClouds = area->clouds->transform().localPosition;
        float wheel = input.GetAxis("Mouse ScrollWheel");
        // The wheel takes precedence: in a frame with wheel motion neither inertia nor the touch
        // is handled.
        if (std::fabs(wheel) > kStill) {
            scrollPosition.y -= wheel;
            if (area->clouds) scrollPositionClouds.y -= CLOUD_FACTOR * wheel;
        } else if (input.touchCount() == 0) {
            // At rest nothing is clamped or written, which leaves the holder alone.
            if (std::fabs(scrollVelocity) <= kStill) return;
            // The speed falls linearly with the share of inertiaDuration gone by since the finger
            // lifted. Released at 2 units a second, after 0.475 of 0.95 seconds s is 0.5 and the
            // speed is 1.
            float s = eng::mathf::Clamp01((time.time - timeTouchPhaseEnded) / inertiaDuration);
            float speed = eng::mathf::Lerp(scrollVelocity, 0, s);
            scrollPosition.y += speed * time.deltaTime;
            if (area->clouds) scrollPositionClouds.y += CLOUD_FACTOR * speed * time.deltaTime;
            if (s >= inertiaDuration) scrollVelocity = 0;
        } else {
            HandleFirstTouch(area);
        }
        // Clamping comes before the write, so a position past the limits is never given to the
        // holder.
        ClampEdge();
        area->holder->transform().localPosition = scrollPosition;
        if (area->clouds) area->clouds->transform().localPosition = scrollPositionClouds;
        return;
    }
    // Order matters: a pinch has to claim its fingers before the first of them can be read as a
    // tap.
    if (puzzle && HandleBoardView()) return;
    if (input.touchCount() > 0) HandleFirstTouch(nullptr);
}

bool TouchHandler::HandleBoardView() {
    if (!zoomArea_.active || !zoomArea_.active()) {
        // Forgetting the gesture here keeps the next zooming board from panning from a point
        // recorded on this one.
        pinching_ = pinchUsedTouches_ = dragging_ = false;
        return false;
    }
    eng::Input& input = engine().input();
    float wheel = input.GetAxis("Mouse ScrollWheel");
    // A power makes notches multiply: a reading of 2 zooms by 1.44, and -1 by 1/1.2, which exactly
    // undoes one notch up.
    if (std::fabs(wheel) > kStill) zoomArea_.zoom(input.wheelPosition(), std::pow(WHEEL_ZOOM_STEP, wheel));

    if (input.GetMouseButton(1)) {
        eng::Vec2 at = input.mousePosition();
        // The first frame of a drag only records the pointer; panning needs a point from the frame
        // before.
        if (dragging_) zoomArea_.pan(dragFrom_, at);
        dragging_ = true;
        dragFrom_ = at;
    } else {
        dragging_ = false;
    }

    // The first two touches still down make the pinch.
    const eng::Touch* held[2] = {nullptr, nullptr};
    int count = 0;
    // Lifted touches can still be listed in the frame they end, so they are passed over by phase.
    for (const eng::Touch& t : input.touches())
        if (t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled && count < 2) held[count++] = &t;
    if (count == 2) {
        eng::Vec2 middle = (held[0]->position + held[1]->position) * 0.5f;
        float spread = (held[0]->position - held[1]->position).Length();
        if (pinching_) {
            // Fingers 100 apart that move to 150 zoom by 1.5. Spreads of a pixel or less are left
            // out, as dividing by them would give huge or undefined factors.
            if (pinchSpread_ > 1 && spread > 1) zoomArea_.zoom(middle, spread / pinchSpread_);
            zoomArea_.pan(pinchMiddle_, middle);
        }
        pinching_ = pinchUsedTouches_ = true;
        pinchMiddle_ = middle;
        pinchSpread_ = spread;
        // Otherwise a leftover scroll flag would turn the next tap into the end of a drag.
        scrolling = false;
        return true;
    }
    pinching_ = false;
    // The fingers of a pinch lift one by one and tap nothing; the next touch
    // after all have lifted is a tap again.
    if (pinchUsedTouches_) {
        // The frame that finds no touches still returns true; taps resume in the following one.
        if (input.touchCount() == 0) pinchUsedTouches_ = false;
        return true;
    }
    return false;
}

// Follows touch 0 through its phases. A null area means a puzzle screen, where moves are ignored
// and only the lift matters.
void TouchHandler::HandleFirstTouch(const ScrollArea* area) {
    eng::Engine& eng = engine();
    const eng::Touch& touch = eng.input().GetTouch(0);
    eng::Camera* mainCamera = gameCore->cameraMenu;
    switch (touch.phase) {
        case eng::TouchPhase::Began:
            if (area) {
                // Putting a finger down stops a gliding screen at once.
                scrollVelocity = 0;
                if (mainCamera) previousTouchPosition = mainCamera->ScreenToWorldPoint({touch.position, 0});
                // A touch that begins on the scrolling screen decides afresh: the
                // frames spent under a panel (or on the title) before it do not
                // make it a user-interface touch.
                touchBeganOverUI = IsPointerOverUI();
            } else {
                touchBeganOverUI = IsPointerOverUI();
            }
            break;
        case eng::TouchPhase::Moved: {
            if (!area || !mainCamera) break;
            eng::Vec3 world = mainCamera->ScreenToWorldPoint({touch.position, 0});
            // Measured in world units, so the content keeps up with the finger. The speed blends
            // in the newest move at 80 percent: 0.1 units in 0.02 seconds is 5 a second, and after
            // an earlier 3 it becomes 4.6.
            float d = world.y - previousTouchPosition.y;
            scrollPosition.y += d;
            if (area->clouds) scrollPositionClouds.y += CLOUD_FACTOR * d;
            // A move reported with no time step has no speed: the last one is kept.
            if (touch.deltaTime > 0) scrollVelocity = 0.8f * (d / touch.deltaTime) + 0.2f * scrollVelocity;
            // Judged afresh on each move, so the last move before the lift decides between drag
            // and tap.
            scrolling = std::fabs(d) >= kDragThreshold;
            previousTouchPosition = world;
            break;
        }
        case eng::TouchPhase::Ended: {
            int st = state();
            bool overUI = IsPointerOverUI();
            eng::Debug::Log(std::string("Touch Ended: UI? ") + BoolText(overUI) + " scrolling? " + BoolText(scrolling) +
                            " beganUI? " + BoolText(touchBeganOverUI) + " state: " + std::to_string(st));
            if (scrolling) {
                // Inertia is timed from here and uses the speed left by the last moves. The lift
                // of a drag casts nothing.
                timeTouchPhaseEnded = eng.time().time;
                scrolling = false;
            } else if (st == GameSettings::GAME_STATE_PLAYING_ENGINE || st == GameSettings::GAME_STATE_PLAYING_TUTORIAL) {
                if (eng::Camera* cam = gameCore->cameraEngine) {
                    // The board is seen by its own camera, so its taps are cast as a ray through
                    // that one rather than the menu camera.
                    eng::Ray ray = cam->ScreenPointToRay(touch.position);
                    if (auto hit = eng.physics().Raycast(eng.scene(), ray)) ProcessHit(hit->gameObject);
                }
            } else if (!overUI && !touchBeganOverUI && mainCamera) {
                // Reached only when the touch neither began nor ended over the interface, so
                // sliding off a button does not tap the world.
                eng::Vec3 world = mainCamera->ScreenToWorldPoint({touch.position, 0});
                if (eng::GameObject* hit = eng.physics().OverlapPoint(eng.scene(), world.xy())) ProcessHit(hit);
            }
            touchBeganOverUI = false;
            break;
        }
        default: break;
    }
}

// Stops the scroll dead at a limit. The limits are functions called on each use, so they may
// differ from frame to frame.
bool TouchHandler::ClampEdge() {
    const ScrollArea* a = ClampArea();
    if (!a) return false;
    float lo = a->minY(), hi = a->maxY();
    bool clamped = false;
    if (scrollPosition.y < lo) {
        scrollVelocity = 0;
        scrollPosition = {0, lo, 0};
        clamped = true;
    }
    if (scrollPosition.y > hi) {
        scrollVelocity = 0;
        scrollPosition = {0, hi, 0};
        clamped = true;
    }
    // The clouds stop where they are when the map meets its limit.
    if (clamped && a->clouds) scrollPositionClouds = a->clouds->transform().localPosition;
    return clamped;
}

// The state is read once, so an action that changes screens does not set off the new screen's
// routes with the same tap. Every matching route runs, not just the first, and the active test is
// repeated because an earlier action may have hidden the object.
void TouchHandler::ProcessHit(eng::GameObject* hitObject) {
    eng::Debug::Log("ProcessHit: " + hitObject->name);
    int st = state();
    for (const Route& r : routes_) {
        if (r.state != st) continue;
        if (!std::string_view(hitObject->name).starts_with(r.prefix)) continue;
        if (!hitObject->activeInHierarchy()) continue;
        r.action(*hitObject);
    }
}
