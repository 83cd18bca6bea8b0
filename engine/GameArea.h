#pragma once
// Where the game stands in its window. The game is laid out for a portrait
// phone: a window wider than 9:16 shows it at 9:16, the window's full height,
// centred, with a soft backdrop filling the sides (nothing is stretched); a
// window as narrow as that or narrower is all game. The renderers draw the
// game into this area and the input back ends map touches into it, so the
// window and the game's screen (IRenderer::ScreenSize) always agree.

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace eng {

// Width over height of the widest screen the game is laid out for.
inline constexpr float kWidestGameAspect = 9.0f / 16.0f;
// What fills a wide window beside the game: a quiet dusk blue that sits
// with every world's colours.
inline constexpr Color kGameBackdrop = Color::Hex(0x283248);

// The game's area in a window of `window` pixels, in whole pixels with the
// origin at the bottom left; the whole window when it has no area.
inline Rect GameAreaIn(Vec2 window) {
    if (window.x <= 0 || window.y <= 0) return {0, 0, std::max(window.x, 0.0f), std::max(window.y, 0.0f)};
    const float width = std::min(window.x, std::round(window.y * kWidestGameAspect));
    return {std::floor((window.x - width) / 2), 0, width, window.y};
}

// A window point (pixels, origin bottom left) in the game's screen pixels.
// Points beside the game come out left of 0 or right of its width, where
// nothing of the game can be hit.
inline Vec2 WindowToGame(Vec2 point, Vec2 window) {
    const Rect area = GameAreaIn(window);
    return {point.x - area.x, point.y - area.y};
}

}  // namespace eng
