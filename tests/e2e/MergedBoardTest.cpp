// The largest puzzle board (200 hexagons) on the GLES renderer over SDL's
// offscreen driver, drawn from one frame's draw list twice: with its opaque
// runs merged and with every mesh part on its own. The two pictures agree
// pixel for pixel within rounding, at rest and with pieces lifted, swapping
// and turning, whose side walls and backs show, the merged runs leaving out
// the triangles of resting pieces that turn away. The live picture filmed only
// where its particles moved looks as the one filmed whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Texture.h"
#include "headless/Headless.h"
#include "sdl/GlRenderer.h"
#include "sdl/SdlBackends.h"
#include "testkit/PanelShots.h"
#include "testkit/PuzzleHarness.h"

namespace {

struct Difference {
    long values = 0;     // colour values compared
    long beyond = 0;     // of those, the ones more than kNear apart
    int largest = 0;
    static constexpr int kNear = 8;
};

Difference Compare(const eng::Texture& a, const eng::Texture& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const eng::Pixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            for (int c : {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) {
                ++d.values;
                d.beyond += c > Difference::kNear;
                d.largest = std::max(d.largest, c);
            }
        }
    return d;
}

struct Pose {
    const char* name;
    ModeType mode;
    int pieces;  // the largest board of the mode
    // What happens on the board once it is shuffled, and the seconds it runs
    // before the frame is drawn.
    std::function<void(PuzzleHarness&)> act;
    float seconds;
};

// The game's content on SDL's offscreen GLES driver at that size; null,
// with the reason, where the driver is missing.
std::unique_ptr<eng::Engine> GlesEngine(WindowSize size, std::string& why) {
    eng::SdlOptions o;
    o.headless = true;
    o.audio = false;
    o.width = size.width;
    o.height = size.height;
    auto backends = eng::MakeSdlBackends(o);
    if (!backends) {
        why = backends.error();
        return nullptr;
    }
    return std::make_unique<eng::Engine>(eng::EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 3}, std::move(*backends));
}

// The frame last drawn, written as a PNG into dir (and copied into keep
// when the run keeps its screens), read back.
eng::TexturePtr Shoot(eng::GlRenderer& gl, const std::filesystem::path& dir, const std::filesystem::path& keep,
                      const std::string& file) {
    EXPECT_TRUE(gl.Screenshot((dir / file).string()));
    if (!keep.empty()) std::filesystem::copy_file(dir / file, keep / file, std::filesystem::copy_options::overwrite_existing);
    auto picture = eng::LoadImageFile(dir / file);
    EXPECT_TRUE(picture) << picture.error();
    return picture ? *picture : nullptr;
}

class MergedBoard : public ::testing::TestWithParam<WindowSize> {};

TEST_P(MergedBoard, LooksAsEveryPartDrawnOnItsOwn) {
    const WindowSize size = GetParam();
    const Pose poses[] = {
        {"at-rest", ModeType::Swap, 200, [](PuzzleHarness&) {}, 0},
        {"lifted", ModeType::Swap, 200, [](PuzzleHarness& h) { h.logic->PieceClicked(h.Piece(100)); }, 0.1f},
        {"swapping", ModeType::Swap, 200,
         [](PuzzleHarness& h) {
             h.logic->PieceClicked(h.Piece(37));
             h.logic->PieceClicked(h.Piece(150));
         },
         0.2f},
        // A double tap turns the piece face down: a quarter into the half turn its side faces the camera.
        {"flipping", ModeType::Flip, 32,
         [](PuzzleHarness& h) {
             h.logic->PieceClicked(h.Piece(20));
             h.logic->PieceClicked(h.Piece(20));
         },
         0.07f},
        {"turning", ModeType::Rotate, 36,
         [](PuzzleHarness& h) {
             h.logic->PieceClicked(h.Piece(20));
             h.logic->PieceClicked(h.Piece(20));
         },
         0.1f},
    };
    const std::filesystem::path keep = ScreensToKeep();
    const std::filesystem::path dir = eng::MakeTempDataDir();
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        std::string why;
        auto game = GlesEngine(size, why);
        if (!game) GTEST_SKIP() << "no offscreen GLES here: " << why;
        eng::Engine& engine = *game;
        auto* gl = dynamic_cast<eng::GlRenderer*>(&engine.renderer());
        ASSERT_NE(gl, nullptr);
        PuzzleHarness h(engine);
        h.StartLevel(5, pose.mode, GameSize::Insane);
        h.PressPlay();
        ASSERT_EQ(h.logic->PlayableCount(), pose.pieces);
        const int parts = 3 * h.logic->PlayableCount() + 2;  // faces, sides and bevels; the frame has no bevel
        pose.act(h);
        h.StepSeconds(pose.seconds);

        // The frame's list, drawn both ways: nothing moves in between.
        auto shoot = [&](bool merged) {
            gl->mergeMeshRuns = merged;
            gl->Render(engine.drawList());
            const std::string name = ShotName(std::string("board-") + pose.name + (merged ? "-merged" : "-parts"), size);
            return std::make_pair(Shoot(*gl, dir, keep, name), gl->lastFrame());
        };
        // Merged first: the runs the game's frames made, with the triangles
        // of resting pieces that turn away from the camera left out.
        auto [merged, mergedStats] = shoot(true);
        auto [separate, separateStats] = shoot(false);
        ASSERT_TRUE(separate && merged);
        long triangles = 0;
        for (const eng::CameraPass& pass : engine.drawList().cameras)
            if (!pass.camera->targetTexture)
                for (const eng::DrawItem& item : pass.opaque)
                    triangles += static_cast<long>(item.meshRenderer->mesh->GetTriangles(item.subMesh).size() / 3);
        // Their backs and the walls and bevels that face away: about half of them.
        EXPECT_LT(mergedStats.sentTriangles, triangles * 2 / 3);

        // The pieces' parts are two runs, the faces and the sides with the
        // bevels; merged, the whole frame costs a few draws.
        EXPECT_GT(separateStats.drawCalls, parts);
        EXPECT_LE(mergedStats.drawCalls, 20);
        EXPECT_GE(mergedStats.mergedParts, parts - 1);
        EXPECT_EQ(mergedStats.drawCalls, engine.drawList().DrawCalls());

        const Difference d = Compare(*separate, *merged);
        std::printf("%s at %dx%d: %ld of %ld colour values differ by more than %d, the most by %d; %d draw calls merged, %d on their own; %d of %ld triangles sent merged\n",
                    pose.name, size.width, size.height, d.beyond, d.values, Difference::kNear, d.largest,
                    mergedStats.drawCalls, separateStats.drawCalls, mergedStats.sentTriangles, triangles);
        // A merged vertex is placed in world space on the CPU, the parts' on
        // the GPU: the same numbers rounded in another order may move an edge
        // pixel's coverage, nothing more.
        EXPECT_LE(d.beyond, d.values / 100000) << d.beyond << " of " << d.values << " colour values differ by more than "
                                               << Difference::kNear << " (the most: " << d.largest << ")";
        // The board is on the picture: it is not a blank frame that agrees with itself.
        int warm = 0;
        for (int y = 0; y < merged->height(); y += 8)
            for (int x = 0; x < merged->width(); x += 8) {
                const eng::Pixel p = merged->GetPixel(x, y);
                warm += p.r + p.g + p.b > 120;
            }
        EXPECT_GT(warm, merged->width() * merged->height() / 64 / 3);
    }
    std::filesystem::remove_all(dir);
}

// The level's live picture films only where its particles were and are
// while the rest of it stands still (GlRenderer::keepStillFilms): frame after
// frame, with pieces swapping and lifted over it, the board looks as it does
// with the live picture filmed whole.
TEST_P(MergedBoard, LivePictureFilmedWhereParticlesMoveLooksAsFilmedWhole) {
    const WindowSize size = GetParam();
    std::string why;
    auto game = GlesEngine(size, why);
    if (!game) GTEST_SKIP() << "no offscreen GLES here: " << why;
    eng::Engine& engine = *game;
    auto* gl = dynamic_cast<eng::GlRenderer*>(&engine.renderer());
    ASSERT_NE(gl, nullptr);
    PuzzleHarness h(engine);
    h.StartLevel(5, ModeType::Swap, GameSize::Insane);
    h.PressPlay();
    const eng::Camera* film = nullptr;
    for (const eng::CameraPass& pass : engine.drawList().cameras)
        if (pass.camera->targetTexture) film = pass.camera;
    ASSERT_NE(film, nullptr) << "the level has no live picture";

    const std::filesystem::path keep = ScreensToKeep();
    const std::filesystem::path dir = eng::MakeTempDataDir();
    auto shoot = [&](const std::string& name) { return Shoot(*gl, dir, keep, ShotName(name, size)); };
    int restored = 0, compared = 0;
    for (int frame = 0; frame < 48; ++frame) {
        h.PlayAlong(frame);
        h.Step();  // drawn as the game draws it
        if (!gl->lastFrame().stillRestores) continue;
        ++restored;
        if (frame % 6 != 1) continue;  // a few of them compared, across a swap and a lift
        SCOPED_TRACE("frame " + std::to_string(frame));
        auto kept = shoot("board-live-kept");
        // The same list, the live picture filmed whole.
        gl->keepStillFilms = false;
        gl->Render(engine.drawList());
        gl->keepStillFilms = true;
        EXPECT_EQ(gl->lastFrame().stillRestores, 0);
        auto whole = shoot("board-live-whole");
        ASSERT_TRUE(kept && whole);
        const Difference d = Compare(*whole, *kept);
        EXPECT_EQ(d.beyond, 0) << d.beyond << " of " << d.values << " colour values differ by more than "
                               << Difference::kNear << " (the most: " << d.largest << ")";
        EXPECT_LE(d.largest, 1);
        ++compared;
    }
    std::printf("%dx%d: %d of 48 frames filmed the live picture where its particles moved; %d compared\n", size.width,
                size.height, restored, compared);
    // Filmed every other frame, and all but the first of them where the particles moved.
    EXPECT_GE(restored, 20);
    EXPECT_GE(compared, 3);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MergedBoard, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
