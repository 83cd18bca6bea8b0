#pragma once
// Pictures of the game's panels at a window size, and the checks every such
// picture passes: the screen passes the layout check (every label inside its
// box, no two reachable controls on the same pixels, no button that does
// nothing; engine/LayoutCheck.h), and the panel's
// box shows the panels' warm cream face just inside its top left corner,
// where the layout puts the box (or at another point of the box, for a box
// whose corner holds a picture).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/LayoutCheck.h"
#include "engine/Math.h"
#include "engine/Texture.h"
#include "engine/UI.h"
#include "testkit/GlesGame.h"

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

// Where a person asked to see the pictures: $AMBERTILES_SCREENS_DIR, made
// when missing; empty when it is not set.
inline std::filesystem::path ScreensToKeep() {
    const char* dir = std::getenv("AMBERTILES_SCREENS_DIR");
    if (!dir) return {};
    std::filesystem::create_directories(dir);
    return dir;
}

// A screens test at each window size of its parameter: Open runs the game
// on `folder` at that size, 30 frames a second, under the offscreen GLES
// renderer (the test is skipped where there is none); `keep` is where a
// person asked to see the pictures.
class ScreensAtSize : public ::testing::TestWithParam<WindowSize> {
protected:
    void Open(const std::filesystem::path& folder) {
        const WindowSize size = GetParam();
        game = std::make_unique<GlesGame>(
            GlesGame::Options{.width = size.width, .height = size.height, .dir = folder, .frameSeconds = 1.0f / 30});
        if (!game->engine) GTEST_SKIP() << "no offscreen GLES here: " << game->error;
        keep = ScreensToKeep();
    }

    std::unique_ptr<GlesGame> game;
    std::filesystem::path keep;
};

// The screen as it stands passes the layout check.
inline ::testing::AssertionResult LayoutFits(GlesGame& game) {
    const eng::LayoutFaults faults = eng::CheckLayout(*game.engine, game.engine->scene());
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.ToString();
}
inline void ExpectLayoutFits(GlesGame& game, const std::string& what) { EXPECT_TRUE(LayoutFits(game)) << what; }

// Runs `script`, then takes ShotName(name, size) in the game's folder (with a
// copy in `keep` when that is set) and checks its layout. The
// picture's path, or an empty one when the script failed.
inline std::filesystem::path ShootScreen(GlesGame& game, WindowSize size, const std::string& script,
                                         const std::string& name, const std::filesystem::path& keep = {}) {
    const std::string shot = ShotName(name, size);
    if (!game.Run(script + "screenshot " + shot + "\n")) {
        ADD_FAILURE() << name << ": " << game.error;
        return {};
    }
    const std::filesystem::path file = game.dir / shot;
    if (!keep.empty()) std::filesystem::copy_file(file, keep / shot, std::filesystem::copy_options::overwrite_existing);
    ExpectLayoutFits(game, name);
    return file;
}

// ShootScreen, then the panel box named `box` shows its cream face.
inline void ShootPanel(GlesGame& game, WindowSize size, const std::string& script, const std::string& name,
                       const std::string& box, const std::filesystem::path& keep = {}) {
    const std::filesystem::path file = ShootScreen(game, size, script, name, keep);
    if (file.empty()) return;
    EXPECT_TRUE(ShowsCreamBox(file, game.Find(box)->GetComponent<eng::RectTransform>()->ScreenRect()));
}
