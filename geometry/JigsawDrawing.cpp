/*
 * Breaks a piece's side curves into short straight lines, then either multiplies the texture
 * pixels under them or passes them to the engine's debug lines. The texture drawers first store
 * target, multiplier and offsets in static members that the line and pixel steps read, so a curve
 * drawn directly uses whatever was stored last. The debug path shares the side walk and the curve
 * splitting but keeps only a colour.
 */
#include "geometry/JigsawDrawing.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Render.h"

using eng::Vec2;

eng::Texture* JigsawDrawing::target = nullptr;
float JigsawDrawing::multiplier = 1;
int JigsawDrawing::offsetX = 0;
int JigsawDrawing::offsetY = 0;
float JigsawDrawing::scaleX = 102.25f;
float JigsawDrawing::scaleY = 127.9f;

eng::Color JigsawDebugHelpers::color{0, 1, 0, 1};

namespace {

// Walks a piece's sides in the order left, right, top, bottom.
template <class Whole, class Section>
void WalkSides(const JigsawPiece& p, Whole whole, Section section) {
    for (const JigsawSidePtr& s : {p.left, p.right, p.top, p.bottom}) {
        if (s->plug) {
            section(s->side, 0.0f, s->plugStart);
            for (const CubicBezier* c : {&s->plug->c1, &s->plug->c2, &s->plug->c3, &s->plug->c4}) whole(*c);
            section(s->side, s->plugEnd, 1.0f);
        } else {
            whole(s->side);
        }
    }
}

// Ten segments from t = 0 (the step is a float, as the section below).
template <class Line>
void Segments(const CubicBezier& b, float start, float end, Line line) {
    while (start < end) {
        // The clamp makes the last segment stop exactly at end: 0.25 to 0.4 gives 0.25-0.35 and
        // 0.35-0.4. An empty range draws nothing.
        line(b.lerp(start), b.lerp(std::min(start + 0.1f, end)));
        start += 0.1f;
    }
}

}  // namespace

void JigsawDrawing::DrawPiece(eng::Texture* t, const JigsawPiece& p, float m, int ox, int oy) {
    target = t;
    multiplier = m;
    offsetX = ox;
    offsetY = oy;
    WalkSides(p, [](const CubicBezier& b) { DrawBezier(b); },
              [](const CubicBezier& b, float s, float e) { DrawBezierSection(b, s, e); });
}

void JigsawDrawing::DrawClippedPiece(eng::Texture* t, const JigsawPiece& p, float m, int ox, int oy) {
    target = t;
    multiplier = m;
    offsetX = ox;
    offsetY = oy;
    constexpr int steps = 14;
    Vec2 at = p.bottom->side.lerp(1);
    auto to = [&](Vec2 next) {
        DrawVecLine(at, next);
        at = next;
    };
    // Sides whose curve runs against the walk (bottom, right) are taken from
    // t = 1 to 0, the others from 0 to 1.
    auto side = [&](const JigsawSide& s, bool reversed) {
        // One curve sample is taken before the knob and one after it; a side without a knob
        // becomes a single straight line.
        const float first = reversed ? 0.75f : 0.25f, last = reversed ? 0.25f : 0.75f;
        if (s.plug) {
            to(s.side.lerp(first));
            for (int k = 0; k <= steps; ++k) {
                // A reversed side also needs its knob backwards, from position 14/14 down to 0, or
                // the chain would jump across the neck.
                int mth = reversed ? steps - k : k;
                to(s.plug->lerp(static_cast<float>(mth) / steps));
            }
            to(s.side.lerp(last));
        }
        to(s.side.lerp(reversed ? 0.0f : 1.0f));
    };
    // This order keeps the chain connected, as each side begins at the corner where the previous
    // one ended.
    side(*p.bottom, true);
    side(*p.right, true);
    side(*p.top, false);
    side(*p.left, false);
}

void JigsawDrawing::DrawBezier(const CubicBezier& b) { DrawBezierSection(b, 0, 1); }

void JigsawDrawing::DrawBezierSection(const CubicBezier& b, float start, float end) {
    Segments(b, start, end, [](Vec2 a, Vec2 c) { DrawVecLine(a, c); });
}

void JigsawDrawing::DrawVecLine(Vec2 p1, Vec2 p2) {
    // Scaling comes before truncation, and DrawLine adds the offsets afterwards: (1.5, 2) at the
    // default scales becomes pixel (153, 255).
    DrawLine(static_cast<int>(p1.x * scaleX), static_cast<int>(p1.y * scaleY), static_cast<int>(p2.x * scaleX),
             static_cast<int>(p2.y * scaleY));
}

void JigsawDrawing::ScalePixel(int x, int y) {
    // Lines may run over the texture's border; the pixels outside are skipped one by one.
    if (!target || x < 0 || y < 0 || x >= target->width() || y >= target->height()) return;
    eng::Color c = target->GetPixelColor(x, y);
    target->SetPixel(x, y, eng::Color{c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a});
}

void JigsawDrawing::DrawLine(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    x0 += offsetX;
    x1 += offsetX;
    y0 += offsetY;
    y1 += offsetY;
    // On a vertical line sx is -1 but unused: dx = 0 keeps e2 at -2 dy, which is not above -dy.
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // From (0,0) to (3,1) err starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
    int err = dx - dy;
    for (;;) {
        ScalePixel(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x0 += sx;
            if (x0 == x1 && y0 == y1) {
                // Returning here bypasses the draw at the top of the loop, so the end pixel is
                // scaled now.
                ScalePixel(x0, y0);
                return;
            }
        }
        if (e2 < dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void JigsawDebugHelpers::DrawPiece(eng::Engine& engine, const JigsawPiece& p, eng::Color c) {
    if (c == eng::Color::Clear()) {
        // Picking a colour takes three draws from the engine's shared generator, which shifts its
        // later results.
        eng::Random& r = engine.random();
        c = {r.Range(0.5f, 1.0f), r.Range(0.5f, 1.0f), r.Range(0.5f, 1.0f), 1};
    }
    color = c;
    WalkSides(p, [&](const CubicBezier& b) { DrawBezier(engine, b); },
              [&](const CubicBezier& b, float s, float e) { DrawBezierSection(engine, b, s, e); });
}

void JigsawDebugHelpers::DrawBezier(eng::Engine& engine, const CubicBezier& b) { DrawBezierSection(engine, b, 0, 1); }

void JigsawDebugHelpers::DrawBezierSection(eng::Engine& engine, const CubicBezier& b, float start, float end) {
    // Points stay in image units at z = 0, without the texture path's scale or offsets.
    Segments(b, start, end, [&](Vec2 a, Vec2 c) { eng::DebugLines::Draw(engine, {a, 0}, {c, 0}, color, 20); });
}
