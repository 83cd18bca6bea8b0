/*
 * Walks a generator's piece ids from 0 and turns each non-empty outline into debug lines. A local
 * mesh factory supplies the inset outline, which keeps the input's length and order, so one index
 * serves both loops. Every point passes through the same scaling and shift before it is drawn.
 */
#include "geometry/ShapeFactoryDebugger.h"

#include "geometry/MeshFactory.h"
#include "engine/Render.h"

using eng::Color;
using eng::Vec2;
using eng::Vec3;

const std::array<Color, 6> ShapeFactoryDebugger::DebugColors{
    Color{1, 0, 0}, Color{0, 1, 1}, Color{1, 0.92f, 0.016f}, Color{0, 0, 1}, Color{1, 0, 1}, Color{0, 1, 0}};

void ShapeFactoryDebugger::DebugDrawShapeFactory(eng::Engine& engine, IShapeFactory& factory, float width,
                                                 float height, Vec3 origin) {
    constexpr float lifetime = 10;
    constexpr float inset = 0.03f;
    const Color blue{0, 0, 1}, cyan{0, 1, 1};
    // The bevel inset already mitres an outline in world units.
    MeshFactory insetter;
    // Must match the scale used in place, so that the inset is measured in the world units being
    // drawn.
    insetter.SetMeshScale(width, height);
    auto place = [&](Vec2 p) { return Vec3{p.x * width, p.y * height, 0} + origin; };

    const int count = factory.GetPieceCount();
    for (int id = 0; id < count; ++id) {
        Boundary outline = factory.CreateBoundary(id);
        if (outline.empty()) continue;
        // Negative moves a clockwise outline inwards.
        Boundary inner = insetter.ExpandBoundary(outline, -inset);
        const Color colour = DebugColors[static_cast<size_t>(id % 6)];
        const size_t n = outline.size();
        for (size_t i = 0; i < n; ++i) {
            // Wraps to 0 at the last point, closing the loop.
            size_t j = (i + 1) % n;
            eng::DebugLines::Draw(engine, place(outline[i]), place(outline[j]), colour, lifetime);
            eng::DebugLines::Draw(engine, place(inner[i]), place(inner[j]), blue, lifetime);
            eng::DebugLines::Draw(engine, place(inner[i]), place(inner[i]) + Vec3{0, 0, 0.5f}, cyan, lifetime);
        }
    }
}
