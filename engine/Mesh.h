#pragma once
// A triangle mesh on the CPU: vertices, one UV set, normals and several
// sub-meshes (each a list of triangle indices drawn with its own material).
// The GPU back end uploads it when `version` changes.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Mesh {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Vec3> normals;

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int n) { subMeshes_.resize(static_cast<size_t>(n)); Touch(); }
    // Indices into `vertices`, three per triangle, clockwise seen from the front.
    void SetTriangles(std::vector<int> indices, int subMesh);
    const std::vector<int>& GetTriangles(int subMesh) const { return subMeshes_.at(static_cast<size_t>(subMesh)); }
    // All sub-meshes' triangles, in order.
    std::vector<int> triangles() const;

    // Flat-shaded normals per vertex, averaged over the triangles that use it.
    void RecalculateNormals();
    void RecalculateBounds();
    // For a builder that knows its mesh's extremes without visiting every vertex.
    void SetBounds(const Bounds& b) { bounds_ = b; }
    const Bounds& bounds() const { return bounds_; }

    void Touch() { ++version_; }
    uint64_t version() const { return version_; }

private:
    std::vector<std::vector<int>> subMeshes_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace eng
