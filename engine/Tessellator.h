#pragma once
// Polygon tessellation: one closed contour in, triangles out. Regions are
// filled by the even-odd rule, so a contour that walks round an outer edge and
// then round a hole leaves the hole empty whichever way the hole is traced.
// Triangles keep the contour's own orientation (a clockwise contour gives
// clockwise triangles).
//
// Two ways in one call. The outlines pieces are made of go the fast way: a
// convex outline is fanned from its first point, and any other outline that
// is a simple polygon, or a simple polygon with simple holes reached by
// bridges walked there and back (a frame), is cut by ear clipping, with
// buffers kept from one call to the next. An outline the fast way refuses
// (edges that cross or touch, a hole in a hole) goes to GLU's tessellator,
// which takes anything.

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
// closed implicitly: the last point joins the first. `out` is overwritten;
// its buffers are reused.
void TessellateContour(std::span<const Vec3> contour, Tessellation& out);

// The two ways on their own (tests compare them). The fast way returns
// false for a contour it does not take, and `out` is then to be ignored.
bool TessellateFast(std::span<const Vec3> contour, Tessellation& out);
void TessellateWithGlu(std::span<const Vec3> contour, Tessellation& out);

}  // namespace eng
