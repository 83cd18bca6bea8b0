#pragma once
// A cubic Bezier segment, or a straight line, evaluated by parameter: the
// sides and knobs of jigsaw pieces.

#include "engine/Math.h"

class CubicBezier {
public:
    CubicBezier() = default;
    // A curve from p1 to p2 pulled towards cp1 and cp2.
    CubicBezier(eng::Vec2 p1_, eng::Vec2 p2_, eng::Vec2 cp1_, eng::Vec2 cp2_)
        : p1(p1_), p2(p2_), cp1(cp1_), cp2(cp2_), isActuallyALine(false) {}
    // The straight line from p1 to p2.
    CubicBezier(eng::Vec2 p1_, eng::Vec2 p2_) : p1(p1_), p2(p2_), cp1(p1_), cp2(p2_), isActuallyALine(true) {}

    // The point at parameter distance: 0 at p1, 1 at p2.
    eng::Vec2 lerp(float distance) const;

    eng::Vec2 p1, p2, cp1, cp2;
    bool isActuallyALine = true;

    // Intermediate points of the last evaluation (de Casteljau), shared by
    // every curve: evaluation is for the main thread only.
    static float _tmpPntA1x, _tmpPntA1y, _tmpPntA2x, _tmpPntA2y, _tmpPntA3x, _tmpPntA3y;
    static float _tmpPntB1x, _tmpPntB1y, _tmpPntB2x, _tmpPntB2y, _tmpPntC1x, _tmpPntC1y;

private:
    eng::Vec2 lerpLine(float distance) const { return p1 + (p2 - p1) * distance; }
};
