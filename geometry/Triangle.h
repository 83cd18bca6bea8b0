#pragma once
// One triangle of a tessellated piece face, in picture space.

#include "engine/Math.h"

namespace eng { class Engine; }

class Triangle {
public:
    Triangle(eng::Vec2 p0_, eng::Vec2 p1_, eng::Vec2 p2_) : p0(p0_), p1(p1_), p2(p2_) {}

    // Strictly inside, whichever way the triangle is wound; edges and
    // corners are outside.
    bool contains(eng::Vec2 p) const;
    // (a - b) x (c - b) of the three arguments.
    static float determinant(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c);
    eng::Vec2 getCenter() const;
    // The three edges as green debug lines at z = 0.
    void debugDraw(eng::Engine& engine) const;

    eng::Vec2 p0, p1, p2;
};
