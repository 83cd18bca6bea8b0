// The polygon tessellator seam: even-odd filling, orientation, crossings.
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryChecks.h"
#include "engine/Tessellator.h"

using eng::Vec2;
using eng::Vec3;

namespace {

struct Filled {
    double signedArea = 0;  // sum over the triangles
    int clockwise = 0, counterClockwise = 0, missing = 0;
};

Filled Fill(const Boundary& contour) {
    std::vector<Vec3> pts;
    for (Vec2 p : contour) pts.push_back({p, 0});
    eng::Tessellation t;
    eng::TessellateContour(pts, t);
    Filled f;
    EXPECT_EQ(t.elements.size(), static_cast<size_t>(3 * t.elementCount));
    for (int k = 0; k < t.elementCount; ++k) {
        int i[3] = {t.elements[3 * k], t.elements[3 * k + 1], t.elements[3 * k + 2]};
        if (i[0] < 0 || i[1] < 0 || i[2] < 0) {
            ++f.missing;
            continue;
        }
        double a = checks::SignedArea(t.vertices[i[0]].xy(), t.vertices[i[1]].xy(), t.vertices[i[2]].xy());
        f.signedArea += a;
        if (a < 0) ++f.clockwise;
        if (a > 0) ++f.counterClockwise;
    }
    return f;
}

Boundary Reversed(Boundary b) { return {b.rbegin(), b.rend()}; }

}  // namespace

TEST(Tessellator, FillsByEvenOddAndKeepsTheContoursOrientation) {
    const Boundary square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The frame shape with its hole traced against and along the outer square.
    const Boundary holeCcw{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.75f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.25f},
                           {0.75f, 0.25f}, {0.75f, 0.75f}, {1, 0}};
    const Boundary holeCw{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.75f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f},
                          {0.25f, 0.75f}, {0.75f, 0.75f}, {1, 0}};
    struct Case {
        const char* name;
        Boundary contour;
        double area;  // negative: clockwise
    } cases[] = {
        {"clockwise square", square, -1},
        {"counter-clockwise square", Reversed(square), 1},
        {"concave L", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, -3},
        {"frame, hole against", holeCcw, -0.75},
        {"frame, hole along", holeCw, -0.75},
        {"frame reversed", Reversed(holeCcw), 0.75},
    };
    for (auto& c : cases) {
        Filled f = Fill(c.contour);
        EXPECT_NEAR(f.signedArea, c.area, 1e-6) << c.name;
        EXPECT_EQ(f.missing, 0) << c.name;
        EXPECT_EQ(c.area < 0 ? f.counterClockwise : f.clockwise, 0) << c.name;
    }
}

TEST(Tessellator, CrossingsBecomeNewVertices) {
    // A bow tie: the two lobes meet where the edges cross.
    const Boundary bowTie{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    std::vector<Vec3> pts;
    for (Vec2 p : bowTie) pts.push_back({p, 0});
    eng::Tessellation t;
    eng::TessellateContour(pts, t);
    ASSERT_EQ(t.vertices.size(), 5u);
    EXPECT_EQ(t.vertices[4], Vec3(0.5f, 0.5f, 0));
    Filled f = Fill(bowTie);
    EXPECT_EQ(f.missing, 0);
    EXPECT_NEAR(std::fabs(f.signedArea), 0.5, 1e-6);

    // A frame whose bridge runs across the hole's outline: the doubled
    // bridge cancels, and the triangles either side meet at the crossings.
    const Boundary crossed{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f},
                           {0.25f, 0.25f}, {0.25f, 0.75f}, {1, 0}};
    Filled g = Fill(crossed);
    EXPECT_EQ(g.missing, 0);
    EXPECT_EQ(g.counterClockwise, 0);
    EXPECT_NEAR(g.signedArea, -0.75, 1e-6);
}

// Twin points a last bit apart (two shapes sharing a corner) are one corner,
// not a crossing.
TEST(Tessellator, NearTwinsMergeWithoutNewVertices) {
    const float nudge = 0.564285696f, twin = 0.564285636f;
    const Boundary b{{0, 0}, {0, 1}, {nudge, 1}, {twin, 1}, {1, 1}, {1, 0}, {twin, 0}, {nudge, 0}};
    std::vector<Vec3> pts;
    for (Vec2 p : b) pts.push_back({p, 0});
    eng::Tessellation t;
    eng::TessellateContour(pts, t);
    EXPECT_EQ(t.vertices.size(), b.size());
    EXPECT_NEAR(Fill(b).signedArea, -1, 1e-6);
}

// Which contours go the fast way, and which are left to GLU: a contour whose
// even-odd region the fast way cannot vouch for (edges that cross or touch,
// a hole in a hole, two pieces side by side) is refused, and the call still
// fills it through GLU.
TEST(Tessellator, TheFastWayTakesSimpleOutlinesWithHolesAndRefusesTheRest) {
    const Boundary square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    auto framed = [](Boundary hole) {
        Boundary b{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        b.insert(b.end(), hole.begin(), hole.end());
        b.push_back(hole.front());
        b.push_back({1, 0});
        return b;
    };
    const Boundary hole{{0.75f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}};
    const Boundary inner{{0.6f, 0.6f}, {0.4f, 0.6f}, {0.4f, 0.4f}, {0.6f, 0.4f}};
    Boundary nested = framed(hole);
    nested.insert(nested.end() - 1, inner.begin(), inner.end());
    nested.insert(nested.end() - 1, inner.front());
    nested.insert(nested.end() - 1, hole.front());
    struct Case {
        const char* name;
        Boundary contour;
        bool fast;
        double area;  // of the even-odd region, signed by the contour's orientation
    } cases[] = {
        {"convex square (a fan)", square, true, -1},
        {"counter-clockwise square", Reversed(square), true, 1},
        {"concave L", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, true, -3},
        {"straight corners on an edge", {{0, 0}, {0, 0.5f}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 0}}, true, -1},
        {"a repeated corner", {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}}, true, -1},
        {"frame", framed(hole), true, -0.75},
        {"frame, hole traced along", framed(Reversed(hole)), true, -0.75},
        {"frame reversed", Reversed(framed(hole)), true, 0.75},
        {"bow tie (edges cross)", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, false, 0},
        {"hole touching the outer edge", framed({{1, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}}), false, -0.6875},
        {"a hole in the hole", nested, false, -0.79},
        {"two squares side by side",
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 0}, {2, 0}, {1, 0}}, false, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> pts;
        for (Vec2 p : c.contour) pts.push_back({p, 0});
        eng::Tessellation fast;
        EXPECT_EQ(eng::TessellateFast(pts, fast), c.fast);
        Filled f = Fill(c.contour);
        EXPECT_EQ(f.missing, 0);
        if (c.area != 0) {
            EXPECT_NEAR(f.signedArea, c.area, 1e-6);
            EXPECT_EQ(c.area < 0 ? f.counterClockwise : f.clockwise, 0);
        }
    }
}
