#pragma once
// Pictures of the game's panels at a window size, and the check every such
// picture passes: the panel's box shows the panels' warm cream face just
// inside its top left corner, where the layout puts the box (or at another
// point of the box, for a box whose corner holds a picture).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Math.h"
#include "engine/Texture.h"

struct WindowSize {
    int width, height;
};

// "<name>-<width>x<height>.png".
inline std::string ShotName(const std::string& name, WindowSize size) {
    return name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
}

// Whether the picture shows the panels' warm cream at `point` (screen
// pixels, origin bottom left).
inline ::testing::AssertionResult ShowsCreamAt(const std::filesystem::path& shot, eng::Vec2 point) {
    auto picture = eng::LoadImageFile(shot);
    if (!picture) return ::testing::AssertionFailure() << shot << ": " << picture.error();
    // A picture's row 0 is its bottom row, as the screen's.
    const eng::Pixel p = (*picture)->GetPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    if (p.r > 220 && p.g > 200 && p.r > p.b + 10) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shot.filename() << ": (" << point.x << ", " << point.y << ") is ("
                                         << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
                                         << "), not the panels' warm cream";
}

// `box` is the panel box's rect in screen pixels (origin bottom left), as
// RectTransform::ScreenRect gives it.
inline ::testing::AssertionResult ShowsCreamBox(const std::filesystem::path& shot, const eng::Rect& box) {
    const float inset = 0.08f * box.width;
    return ShowsCreamAt(shot, {box.x + inset, box.y + box.height - inset});
}
