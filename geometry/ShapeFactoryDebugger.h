#pragma once
// Development outline of a layout: every piece's outline in one of six
// colours, an inset outline in blue and a short cyan post at each inset
// corner, as debug lines that live for 10 seconds. No effect on play.

#include <array>

#include "geometry/IShapeFactory.h"

namespace eng { class Engine; }

class ShapeFactoryDebugger {
public:
    static const std::array<eng::Color, 6> DebugColors;  // red, cyan, yellow, blue, magenta, green

    // Outlines scaled by (width, height) and moved to origin.
    static void DebugDrawShapeFactory(eng::Engine& engine, IShapeFactory& factory, float width = 1, float height = 1,
                                      eng::Vec3 origin = {});
};
