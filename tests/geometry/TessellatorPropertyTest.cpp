// The tessellator's fast way against GLU's, on every outline the meshes are
// cut from: each piece of every game board and of 5 x 5 and 12 x 12 jigsaws
// of seeds 0 to 99, as its bevelled inset and as its full outline (the
// reference pieces). Where the fast way takes an outline, its triangles must
// have the same area as GLU's, keep the outline's orientation, never overlap
// and cover the same points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GameBoards.h"
#include "GeometryChecks.h"
#include "geometry/MeshFactory.h"
#include "engine/Tessellator.h"

using eng::Vec2;
using eng::Vec3;

namespace {

struct Triangles {
    std::vector<checks::Tri> list;
    double area = 0;  // signed, negative for clockwise
};

Triangles Read(const eng::Tessellation& t) {
    Triangles out;
    EXPECT_EQ(t.elements.size(), static_cast<size_t>(3 * t.elementCount));
    for (size_t k = 0; k + 2 < t.elements.size(); k += 3) {
        const int a = t.elements[k], b = t.elements[k + 1], c = t.elements[k + 2];
        EXPECT_TRUE(a >= 0 && b >= 0 && c >= 0);
        if (a < 0 || b < 0 || c < 0) continue;
        checks::Tri tri{t.vertices[static_cast<size_t>(a)].xy(), t.vertices[static_cast<size_t>(b)].xy(),
                        t.vertices[static_cast<size_t>(c)].xy()};
        out.area += checks::SignedArea(tri.a, tri.b, tri.c);
        out.list.push_back(tri);
    }
    return out;
}

// Strictly inside: a sample on a shared edge would count twice.
bool StrictlyInside(const checks::Tri& t, Vec2 p) {
    const double a = checks::SignedArea(t.a, t.b, p), b = checks::SignedArea(t.b, t.c, p), c = checks::SignedArea(t.c, t.a, p);
    return (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
}

int Covering(const Triangles& t, Vec2 p) {
    int n = 0;
    for (const checks::Tri& tri : t.list) n += StrictlyInside(tri, p);
    return n;
}

double DistanceToOutline(const Boundary& b, Vec2 p) {
    double best = 1e30;
    for (size_t i = 0; i < b.size(); ++i) {
        const Vec2 a = b[i], c = b[(i + 1) % b.size()];
        const double dx = c.x - a.x, dy = c.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

struct Tally {
    int outlines = 0, refused = 0;
};

void Compare(const Boundary& outline, const std::string& what, Tally& tally) {
    std::vector<Vec3> contour;
    for (Vec2 p : outline) contour.push_back({p, 0});
    ++tally.outlines;
    eng::Tessellation fast, glu;
    if (!eng::TessellateFast(contour, fast)) {
        ++tally.refused;
        return;
    }
    eng::TessellateWithGlu(contour, glu);
    EXPECT_EQ(fast.vertices.size(), contour.size()) << what;
    const Triangles f = Read(fast), g = Read(glu);
    // The fast way takes out corners within a millionth of a straight line:
    // its outline keeps that near the input, and its area within that much
    // times the perimeter.
    double perimeter = 0;
    for (size_t i = 0; i < outline.size(); ++i) perimeter += Vec2::Distance(outline[i], outline[(i + 1) % outline.size()]);
    EXPECT_NEAR(f.area, g.area, 1e-6 * perimeter) << what;
    const double sign = g.area < 0 ? -1 : 1;
    int turned = 0;
    for (const checks::Tri& t : f.list) turned += sign * checks::SignedArea(t.a, t.b, t.c) < -1e-12;
    EXPECT_EQ(turned, 0) << what << ": triangles against the outline's orientation";

    // Samples off any grid line over the outline's box.
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 p : outline) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    constexpr int kSamples = 16;
    int overlaps = 0, differ = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            const Vec2 p{mn.x + (mx.x - mn.x) * (sx + 0.3719f + 0.0137f * static_cast<float>(sy % 7)) / kSamples,
                         mn.y + (mx.y - mn.y) * (sy + 0.4183f + 0.0211f * static_cast<float>(sx % 5)) / kSamples};
            const int inFast = Covering(f, p), inGlu = Covering(g, p);
            overlaps += inFast > 1;
            // A point a hair from the outline may fall either side of a
            // corner the fast way takes out as straight.
            if ((inFast > 0) != (inGlu > 0) && DistanceToOutline(outline, p) > 1e-5) ++differ;
        }
    EXPECT_EQ(overlaps, 0) << what;
    EXPECT_EQ(differ, 0) << what << ": points covered by one tessellation and not the other";
}

// The outlines a level's meshes are cut from: every piece inset by its
// bevel (the playable pieces), and again whole (the reference pieces).
void CompareBoard(const boards::Board& board, Tally& tally) {
    std::shared_ptr<IShapeFactory> shapes = board.make();
    MeshFactory meshes;
    meshes.SetMeshScale(board.width, board.height);
    for (int id = 0; id < shapes->GetPieceCount(); ++id) {
        const Boundary outline = shapes->CreateBoundary(id);
        const float bevel = shapes->GetBevelDistance(id);
        const std::string what = board.name + ", piece " + std::to_string(id);
        Compare(outline, what, tally);
        if (bevel != 0) Compare(meshes.ExpandBoundary(outline, -bevel), what + " inset", tally);
    }
}

}  // namespace

// Every game board goes the fast way, frames included.
TEST(TessellatorProperty, EveryGameBoardIsCutAsGluCutsIt) {
    Tally tally;
    for (const boards::Board& b : boards::GameBoards()) CompareBoard(b, tally);
    EXPECT_EQ(tally.refused, 0) << "of " << tally.outlines;
}

// A jigsaw inset whose knob necks cross themselves is left to GLU; nearly
// every other outline goes the fast way.
TEST(TessellatorProperty, EveryJigsawSeedIsCutAsGluCutsIt) {
    for (int w : {5, 12}) {
        Tally tally;
        for (const boards::Board& b : boards::JigsawBoards(w)) CompareBoard(b, tally);
        EXPECT_LE(tally.refused * 50, tally.outlines) << w << " x " << w << ": " << tally.refused << " of " << tally.outlines
                                                      << " refused";
        std::printf("%d x %d jigsaws: %d of %d outlines left to GLU\n", w, w, tally.refused, tally.outlines);
    }
}
