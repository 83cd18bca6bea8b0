/*
 * Intersects two infinite lines with determinants, signalling parallel ones by NaN.
 */
#include "geometry/MathHelpers.h"

#include <limits>

using eng::Vec2;
using eng::Vec3;

Vec2 MathHelpers::RayRayIntersection2d(Vec2 start1, Vec2 end1, Vec2 start2, Vec2 end2) {
    float x1 = start1.x, y1 = start1.y, x2 = end1.x, y2 = end1.y;
    float x3 = start2.x, y3 = start2.y, x4 = end2.x, y4 = end2.y;
    float d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    // Only an exact zero counts as parallel; nearly parallel lines can meet very far away, so
    // MeshFactory::ExpandInto limits the distance itself.
    if (d == 0) {
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    float a = x1 * y2 - y1 * x2;
    float b = x3 * y4 - y3 * x4;
    // Lines (0,0)-(2,2) and (0,2)-(2,0) give d = -8, a = 0, b = -4, hence (1, 1).
    return {(a * (x3 - x4) - (x1 - x2) * b) / d, (a * (y3 - y4) - (y1 - y2) * b) / d};
}

Vec3 MathHelpers::RayRayIntersection2d(Vec3 start1, Vec3 end1, Vec3 start2, Vec3 end2) {
    Vec2 p = RayRayIntersection2d(start1.xy(), end1.xy(), start2.xy(), end2.xy());
    if (p.x != p.x) return {p.x, p.x, p.x};
    return {p.x, p.y, start1.z};
}
