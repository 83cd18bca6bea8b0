#pragma once
// Jigsaw cut lines drawn two ways: into a texture's pixels (darkening every
// pixel a line crosses by a multiplier) and as short-lived debug lines in the
// scene. Both walk a piece side by side; a knobbed side is drawn up to its
// knob, through the knob's four curves, then on to its end. The drawing state
// is class-wide: one drawing at a time, on the main thread.

#include "geometry/Jigsaw.h"
#include "engine/Texture.h"

namespace eng { class Engine; }

class JigsawDrawing {
public:
    // Sides in the order left, right, top, bottom, each curve in ten segments.
    static void DrawPiece(eng::Texture* target, const JigsawPiece& p, float multiplier, int offsetX, int offsetY);
    // The outline as one chain of straight segments from bottomLeft round to
    // bottomLeft, knobs in 14 steps.
    static void DrawClippedPiece(eng::Texture* target, const JigsawPiece& p, float multiplier, int offsetX,
                                 int offsetY);
    static void DrawBezier(const CubicBezier& b);
    static void DrawBezierSection(const CubicBezier& b, float start, float end);
    static void DrawVecLine(eng::Vec2 p1, eng::Vec2 p2);

    static eng::Texture* target;
    static float multiplier;
    static int offsetX, offsetY;
    static float scaleX;  // pixels per image unit
    static float scaleY;

private:
    // Bresenham: every pixel from the first end point to the last, both
    // included, scaled exactly once. Callers truncate float end points.
    static void DrawLine(int x0, int y0, int x1, int y1);
    static void ScalePixel(int x, int y);
};

class JigsawDebugHelpers {
public:
    // A fully transparent black c picks a random light colour.
    static void DrawPiece(eng::Engine& engine, const JigsawPiece& p, eng::Color c);
    static void DrawBezier(eng::Engine& engine, const CubicBezier& b);
    static void DrawBezierSection(eng::Engine& engine, const CubicBezier& b, float start, float end);

    static eng::Color color;
};
