#pragma once
// Measurements shared by the geometry tests: signed areas, even-odd point
// tests and the picture-space triangles of a built piece mesh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/IShapeFactory.h"
#include "engine/Mesh.h"

namespace checks {

// Shoelace area: negative for a clockwise outline (y up).
inline double SignedArea(const Boundary& b) {
    double s = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const eng::Vec2 p = b[i], q = b[(i + 1) % b.size()];
        s += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return s / 2;
}

inline double SignedArea(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    return ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
            (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y)) / 2;
}

// Even-odd inside test (ray to +x).
inline bool InsideEvenOdd(const Boundary& b, eng::Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = b.size() - 1; i < b.size(); j = i++) {
        const eng::Vec2 a = b[i], c = b[j];
        if ((a.y > p.y) != (c.y > p.y) && p.x < (c.x - a.x) * (p.y - a.y) / (c.y - a.y) + a.x) in = !in;
    }
    return in;
}

struct Tri {
    eng::Vec2 a, b, c;
};

// The front-face triangles of a piece mesh in picture space (UVs are the
// picture-space points). Front faces are the triangles whose vertices lie
// nearest the camera.
inline std::vector<Tri> FrontTriangles(const eng::Mesh& mesh) {
    const auto& idx = mesh.GetTriangles(0);
    float nearest = 1e30f;
    for (int i : idx) nearest = std::min(nearest, mesh.vertices[static_cast<size_t>(i)].z);
    std::vector<Tri> out;
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        auto v = [&](size_t o) { return static_cast<size_t>(idx[k + o]); };
        if (mesh.vertices[v(0)].z != nearest) continue;
        out.push_back({mesh.uv[v(0)], mesh.uv[v(1)], mesh.uv[v(2)]});
    }
    return out;
}

}  // namespace checks
