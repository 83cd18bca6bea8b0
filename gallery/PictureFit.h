#pragma once
// How a picture fills a space without being distorted: as large as fits
// inside the space, at the picture's own width-to-height ratio, and centred
// in it. A picture whose shape differs from the space's leaves bars on two
// opposite sides (a letterbox); nothing of the picture is cut off.

#include "engine/Math.h"

// The size the picture takes inside `space`, in the space's units; zero
// when either has no area.
inline eng::Vec2 FitPicture(eng::Vec2 picture, eng::Vec2 space) {
    if (picture.x <= 0 || picture.y <= 0 || space.x <= 0 || space.y <= 0) return {0, 0};
    const float scale = std::min(space.x / picture.x, space.y / picture.y);
    return {picture.x * scale, picture.y * scale};
}
