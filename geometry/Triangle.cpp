/*
 * Point test, centre and debug drawing for a triangle held as three corners.
 */
#include "geometry/Triangle.h"

#include "engine/Render.h"

using eng::Vec2;

bool Triangle::contains(Vec2 p) const {
    // Cross products taken round the edges in one direction, so an inside point gives three equal
    // signs. For (0,0), (1,0), (0,1) and point (0.25,0.25) they are -0.25, -0.5 and -0.25.
    float e0 = (p0.x - p1.x) * (p.y - p1.y) - (p.x - p1.x) * (p0.y - p1.y);
    float e1 = (p1.x - p2.x) * (p.y - p2.y) - (p.x - p2.x) * (p1.y - p2.y);
    float e2 = (p.y - p0.y) * (p2.x - p0.x) - (p.x - p0.x) * (p2.y - p0.y);
    return (e0 > 0 && e1 > 0 && e2 > 0) || (e0 < 0 && e1 < 0 && e2 < 0);
}

float Triangle::determinant(Vec2 a, Vec2 b, Vec2 c) { return (a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x); }

Vec2 Triangle::getCenter() const { return {(p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3}; }

void Triangle::debugDraw(eng::Engine& engine) const {
    const eng::Color green{0, 1, 0, 1};
    eng::DebugLines::Draw(engine, {p0, 0}, {p1, 0}, green);
    eng::DebugLines::Draw(engine, {p1, 0}, {p2, 0}, green);
    eng::DebugLines::Draw(engine, {p2, 0}, {p0, 0}, green);
}
