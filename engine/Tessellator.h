#pragma once
// Polygon tessellation: one closed contour in, triangles out. Regions are
// filled by the even-odd rule, so a contour that walks round an outer edge and
// then round a hole leaves the hole empty whichever way the hole is traced.
// Triangles keep the contour's own orientation (a clockwise contour gives
// clockwise triangles). Backed by GLU's tessellator.

#include <span>
#include <vector>

#include "engine/Math.h"

namespace eng {

struct Tessellation {
    // Positions the elements refer to: the contour's points in input order
    // (of coincident points, the triangles use one), then any points where
    // the contour crosses itself.
    std::vector<Vec3> vertices;
    // Three entries per triangle, indices into `vertices`; -1 would mark a
    // corner the tessellator could not place (callers skip such triangles).
    std::vector<int> elements;
    int elementCount = 0;  // triangles
};

// Tessellates a single contour (x, y used, z carried along). The contour is
// closed implicitly: the last point joins the first.
Tessellation TessellateContour(std::span<const Vec3> contour);

}  // namespace eng
