#pragma once
// The layout check every screen passes, run on a scene as it stands: every
// label that shows fits the box its rect allots it (measured by the renderer
// at the size it draws it), no two controls a player can reach at the same
// moment share screen pixels, and every reachable button does something when
// tapped. It owns none of the screens it checks; it reads the same layout the
// renderer draws and the pointer hits.
//
// A control is reachable when it is active, enabled and interactable (here
// and in every canvas group above), and a tap on some point of its rect on
// the screen lands on it: a control covered whole by a panel, scrolled off
// the screen or cut off by its list's window is not. Scroll lists are the
// ground their items stand on, not controls beside them, and are left out.
// Things in the world that a tap finds through their 2D box (the map's
// levels, gate and chest) count by what shows of them: the canvases are
// drawn over the world and take a tap first. A thing under a band of the
// canvas (a header the map scrolls under) is neither seen nor tapped there;
// two things must not share the pixels that show of them, and no control may
// stand over a part of a thing that would show and take taps but for the
// control (a button floating over a level; one on the band is not).

#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Engine;
class Scene;

struct LayoutFaults {
    // "textName: 412x60 drawn in a 300x60 box" (pixels).
    std::vector<std::string> overflows;
    // "buttonA overlaps buttonB by 40x20" (pixels).
    std::vector<std::string> overlaps;
    // Names of reachable buttons with no click listener.
    std::vector<std::string> deadButtons;

    bool empty() const { return overflows.empty() && overlaps.empty() && deadButtons.empty(); }
    // Every fault, one a line.
    std::string ToString() const;
};

// A rounding pixel on either side is allowed in both checks; more is text
// cut off or controls that steal each other's taps.
constexpr float kLayoutSlackPixels = 1;

// The faults of the scene's canvases on the engine's screen, as the next frame
// would draw them. Text is measured by the engine's renderer; a renderer that
// measures nothing (no fonts, no pixels) finds no overflow.
LayoutFaults CheckLayout(Engine& engine, Scene& scene);

}  // namespace eng
