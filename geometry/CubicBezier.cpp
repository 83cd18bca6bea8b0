/*
 * Evaluates the curve by repeated blending: four control points give three, three give two, and
 * two give the result.
 */
#include "geometry/CubicBezier.h"

float CubicBezier::_tmpPntA1x, CubicBezier::_tmpPntA1y, CubicBezier::_tmpPntA2x, CubicBezier::_tmpPntA2y;
float CubicBezier::_tmpPntA3x, CubicBezier::_tmpPntA3y, CubicBezier::_tmpPntB1x, CubicBezier::_tmpPntB1y;
float CubicBezier::_tmpPntB2x, CubicBezier::_tmpPntB2y, CubicBezier::_tmpPntC1x, CubicBezier::_tmpPntC1y;

eng::Vec2 CubicBezier::lerp(float t) const {
    // A line must leave here: its control points sit on its ends, so the cubic would trace the
    // same line unevenly, reaching only 0.156 of the way at t = 0.25.
    if (isActuallyALine) return lerpLine(t);
    _tmpPntA1x = p1.x + (cp1.x - p1.x) * t;
    _tmpPntA1y = p1.y + (cp1.y - p1.y) * t;
    _tmpPntA2x = cp1.x + (cp2.x - cp1.x) * t;
    _tmpPntA2y = cp1.y + (cp2.y - cp1.y) * t;
    _tmpPntA3x = cp2.x + (p2.x - cp2.x) * t;
    _tmpPntA3y = cp2.y + (p2.y - cp2.y) * t;
    _tmpPntB1x = _tmpPntA1x + (_tmpPntA2x - _tmpPntA1x) * t;
    _tmpPntB1y = _tmpPntA1y + (_tmpPntA2y - _tmpPntA1y) * t;
    _tmpPntB2x = _tmpPntA2x + (_tmpPntA3x - _tmpPntA2x) * t;
    _tmpPntB2y = _tmpPntA2y + (_tmpPntA3y - _tmpPntA2y) * t;
    _tmpPntC1x = _tmpPntB1x + (_tmpPntB2x - _tmpPntB1x) * t;
    _tmpPntC1y = _tmpPntB1y + (_tmpPntB2y - _tmpPntB1y) * t;
    return {_tmpPntC1x, _tmpPntC1y};
}
