#pragma once
// Pictures of the game's panels at a window size, and the check every such
// picture passes: the panel's box shows the panels' warm cream face just
// inside its top left corner, where the layout puts the box.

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

// `box` is the panel box's rect in screen pixels (origin bottom left), as
// RectTransform::ScreenRect gives it.
inline ::testing::AssertionResult ShowsCreamBox(const std::filesystem::path& shot, const eng::Rect& box) {
    auto picture = eng::LoadImageFile(shot);
    if (!picture) return ::testing::AssertionFailure() << shot << ": " << picture.error();
    const float inset = 0.08f * box.width;
    const eng::Pixel p = (*picture)->GetPixel(static_cast<int>(box.x + inset),
                                              (*picture)->height() - 1 - static_cast<int>(box.y + box.height - inset));
    if (p.r > 220 && p.g > 200 && p.r > p.b + 10) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shot.filename() << ": the box's corner is (" << int(p.r) << ", "
                                         << int(p.g) << ", " << int(p.b) << "), not the panels' warm cream";
}
