// Every board the game builds, checked as a whole: the playable pieces fill
// the frame's hole exactly, no two pieces overlap, every outline runs
// clockwise, and every tessellated face covers exactly its outline.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "GameBoards.h"
#include "GeometryChecks.h"
#include "geometry/HexagonShapeFactory.h"
#include "geometry/MeshFactory.h"
#include "geometry/SquareShapeFactory.h"
#include "engine/Debug.h"

using eng::Vec2;
using boards::Board;

namespace {

struct Bbox {
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    explicit Bbox(const Boundary& b) {
        for (Vec2 p : b) {
            mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
            mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        }
    }
    bool Contains(Vec2 p) const { return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y; }
};

// The faces of one mesh cover `outline` exactly: their triangles all run
// clockwise, lie inside it and add up to its filled area.
void ExpectFacesCover(const eng::Mesh& mesh, const Boundary& outline, double filledArea, const std::string& what) {
    double area = 0;
    int anticlockwise = 0, outside = 0;
    for (auto& t : checks::FrontTriangles(mesh)) {
        double a = checks::SignedArea(t.a, t.b, t.c);
        area += a;
        if (a > 1e-12) ++anticlockwise;
        // Slivers below 1e-8 come from corners that two shapes repeat a
        // last bit apart; their centres sit on the outline itself.
        if (a < -1e-8) {
            Vec2 centre{(t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3};
            if (!checks::InsideEvenOdd(outline, centre)) ++outside;
        }
    }
    EXPECT_EQ(anticlockwise, 0) << what;
    EXPECT_EQ(outside, 0) << what;
    EXPECT_NEAR(-area, filledArea, 1e-5 + 1e-5 * filledArea) << what;
}

void CheckBoard(const Board& board) {
    SCOPED_TRACE(board.name);
    std::shared_ptr<IShapeFactory> f = board.make();
    const int count = f->GetPieceCount();
    const int first = board.framed ? 1 : 0;

    std::vector<Boundary> outlines;
    for (int id = 0; id < count; ++id) outlines.push_back(f->CreateBoundary(id));

    // The hole: the frame's inner contour (between the four corners and the closing corner).
    double holeArea = 1;
    if (board.framed) {
        const Boundary& frame = outlines[0];
        holeArea = std::fabs(checks::SignedArea(Boundary(frame.begin() + 4, frame.end() - 1)));
    }
    double pieceArea = 0;
    for (int id = first; id < count; ++id) {
        double a = checks::SignedArea(outlines[static_cast<size_t>(id)]);
        EXPECT_LT(a, 0) << "piece " << id << " runs clockwise";
        pieceArea += -a;
    }
    EXPECT_NEAR(pieceArea, holeArea, 1e-4);

    // Sample the picture off any grid line: every point lies in exactly one
    // piece (the frame counting as one).
    std::vector<Bbox> boxes;
    for (auto& o : outlines) boxes.emplace_back(o);
    int overlaps = 0, gaps = 0;
    constexpr int kSamples = 113;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            Vec2 p{(sx + 0.3719f + 0.0137f * static_cast<float>(sy % 7)) / kSamples,
                   (sy + 0.4183f + 0.0211f * static_cast<float>(sx % 5)) / kSamples};
            int inside = 0;
            for (size_t k = 0; k < outlines.size(); ++k)
                if (boxes[k].Contains(p) && checks::InsideEvenOdd(outlines[k], p)) ++inside;
            overlaps += inside > 1;
            gaps += inside == 0;
        }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(gaps, 0);

    // Meshes as the level builds them: with bevels (the playable pieces),
    // then the same generator without (the reference pieces).
    MeshFactory meshes;
    meshes.SetMeshScale(board.width, board.height);
    meshes.depth = 0.2f;
    eng::LogCapture log;
    for (bool bevelled : {true, false}) {
        if (!bevelled) {
            if (auto* s = dynamic_cast<FramedGridShapeFactory*>(f.get())) s->hideBevel = true;
            if (auto* h = dynamic_cast<HexagonShapeFactory*>(f.get())) h->hideBevel = true;
        }
        double borderlessTotal = 0;
        for (int id = 0; id < count; ++id) {
            Vec2 offset;
            eng::MeshPtr mesh = meshes.CreateMeshFromShapeFactory(*f, id, offset);
            const Boundary& outline = outlines[static_cast<size_t>(id)];
            const std::string what = (bevelled ? "bevelled piece " : "reference piece ") + std::to_string(id);
            if (board.framed && id == 0) {
                ExpectFacesCover(*mesh, outline, 1 - holeArea, what);
                borderlessTotal += 1 - holeArea;
                continue;
            }
            Boundary faceOutline = meshes.includeBevel ? meshes.ExpandBoundary(outline, -meshes.bevelSize) : outline;
            double a = -checks::SignedArea(faceOutline);
            EXPECT_GT(a, 0) << what << ": the inset keeps its orientation";
            ExpectFacesCover(*mesh, faceOutline, a, what);
            borderlessTotal += a;
        }
        if (!bevelled && f->GetBevelDistance(1) == 0) {
            EXPECT_NEAR(borderlessTotal, 1, 1e-4) << "reference pieces tile the picture";
        }
    }
    EXPECT_EQ(log.Count("Bad triangulation?"), 0);
}

}  // namespace

TEST(Boards, EveryGameBoardTilesItsPicture) {
    for (const Board& b : boards::GameBoards()) CheckBoard(b);
}

TEST(Boards, EveryJigsawSeedTilesItsPicture) {
    for (const Board& b : boards::JigsawBoards()) CheckBoard(b);
}
