/*
 * Stores index lists per sub-mesh and derives normals and bounds from them and the vertices;
 * neither is refreshed by SetTriangles, so both must be recalculated after the geometry changes.
 */
#include "engine/Mesh.h"

#include <limits>

namespace eng {

void Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    // Index 3 on a mesh with one sub-mesh grows it to four, leaving 1 and 2 empty.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    Touch();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::RecalculateNormals() {
    // Zeroed first, because the loop below adds to these and a second call would otherwise pile
    // onto old sums.
    normals.assign(vertices.size(), Vec3{});
    for (auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            Vec3 a = vertices[static_cast<size_t>(s[i])], b = vertices[static_cast<size_t>(s[i + 1])],
                 c = vertices[static_cast<size_t>(s[i + 2])];
            // Clockwise seen from the front in a left-handed world: this cross
            // product points towards the viewer.
            Vec3 n = Vec3::Cross(b - a, c - a);
            // The cross product is added unnormalized, so larger triangles weigh more in a shared
            // vertex's normal.
            for (int k = 0; k < 3; ++k) normals[static_cast<size_t>(s[i + static_cast<size_t>(k)])] += n;
        }
    for (auto& n : normals) n = n.Normalized();
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Inverted extremes, so the first vertex replaces both.
    Vec3 mn{inf, inf, inf}, mx{-inf, -inf, -inf};
    for (auto& v : vertices) {
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

}  // namespace eng
