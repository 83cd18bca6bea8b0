// The polygon tessellator seam: even-odd filling, orientation, crossings.
#include <gtest/gtest.h>

#include "GeometryChecks.h"
#include "geometry/MeshFactory.h"
#include "platform/Debug.h"
#include "platform/Tessellator.h"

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
    eng::Tessellation t = eng::TessellateContour(pts);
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

TEST(Tessellator, ACrossingHasNoContourPointAndTheMeshSkipsIt) {
    // A bow tie: the two lobes meet where the edges cross.
    const Boundary bowTie{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    Filled f = Fill(bowTie);
    EXPECT_GT(f.missing, 0);

    MeshFactory mf;
    mf.SetMeshScale(1, 1);
    mf.includeBevel = false;
    mf.bevelSize = 0;
    eng::LogCapture log;
    Vec2 offset;
    eng::MeshPtr mesh = mf.CreateMeshFromBoundary(bowTie, offset);
    EXPECT_EQ(log.Count("Bad triangulation?"), f.missing);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 0u);  // both lobes touch the crossing
}
