#pragma once
// How a picture covers a board of another shape without being distorted: at
// its own width-to-height ratio, as small as still covers the board, centred
// on it. What overhangs is cut off equally on two opposite sides. The board
// keeps its size and its pieces their outlines; only the part of the
// picture they show changes.

#include <algorithm>

#include "engine/Math.h"

// The part of the picture (normalised: x right, y up, the whole picture is
// (0, 0, 1, 1)) that covers a board of size `board`; the whole picture when
// either has no area.
inline eng::Rect CoverCrop(eng::Vec2 picture, eng::Vec2 board) {
    if (picture.x <= 0 || picture.y <= 0 || board.x <= 0 || board.y <= 0) return {0, 0, 1, 1};
    const float pictureAspect = picture.x / picture.y, boardAspect = board.x / board.y;
    if (boardAspect < pictureAspect) {
        // A narrower board: the picture's full height, its sides cut.
        const float width = boardAspect / pictureAspect;
        return {(1 - width) / 2, 0, width, 1};
    }
    // A wider board: the picture's full width, its top and bottom cut.
    const float height = std::min(1.0f, pictureAspect / boardAspect);
    return {0, (1 - height) / 2, 1, height};
}
