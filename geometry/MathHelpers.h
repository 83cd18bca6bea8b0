#pragma once
// Line intersection for the bevel inset and the layout debug drawing.

#include "engine/Math.h"

class MathHelpers {
public:
    // Where the infinite line through start1-end1 meets the one through
    // start2-end2; NaN in every component when they are parallel or a line
    // is degenerate. The 3D form works on x and y and keeps start1's z.
    static eng::Vec2 RayRayIntersection2d(eng::Vec2 start1, eng::Vec2 end1, eng::Vec2 start2, eng::Vec2 end2);
    static eng::Vec3 RayRayIntersection2d(eng::Vec3 start1, eng::Vec3 end1, eng::Vec3 start2, eng::Vec3 end2);
};
