#include "geometry/MeshFactory.h"

#include <cmath>
#include <stdexcept>

#include "geometry/MathHelpers.h"
#include "geometry/Triangle.h"
#include "engine/Debug.h"
#include "engine/Tessellator.h"

using eng::Vec2;
using eng::Vec3;

eng::MeshPtr MeshFactory::CreateMeshFromShapeFactory(IShapeFactory& factory, int pieceId, Vec2& centerOffset) {
    const float bevel = factory.GetBevelDistance(pieceId);
    return CreateMeshFromBoundary(factory.CreateBoundary(pieceId), bevel, centerOffset);
}

eng::MeshPtr MeshFactory::CreateMeshFromBoundary(const Boundary& boundary, float bevel, Vec2& centerOffset) {
    bevelSize = bevel;
    includeBevel = bevelSize != 0;
    return CreateMeshFromBoundary(boundary, centerOffset);
}

eng::MeshPtr MeshFactory::CreateMeshFromBoundary(const Boundary& boundary, Vec2& centerOffset) {
    const float W = imageWidth, H = imageHeight;
    const Boundary inner = includeBevel ? ExpandBoundary(boundary, -bevelSize) : boundary;

    Vec2 mn{3.4028235e38f, 3.4028235e38f}, mx{-3.4028235e38f, -3.4028235e38f};
    for (Vec2 p : inner) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    const float cx = mn.x + (mx.x - mn.x) / 2, cy = mn.y + (mx.y - mn.y) / 2;

    zFightCorrection -= 0.00001f;
    const float zf = zFightCorrection;

    contour_.clear();
    for (Vec2 p : inner) contour_.push_back({p.x, p.y, 0});
    eng::TessellateContour(contour_, tessellation_);
    const eng::Tessellation& tess = tessellation_;

    std::vector<Triangle> triangles;
    triangles.reserve(static_cast<size_t>(tess.elementCount));
    for (int k = 0; k < tess.elementCount; ++k) {
        int i0 = tess.elements[static_cast<size_t>(3 * k)], i1 = tess.elements[static_cast<size_t>(3 * k + 1)],
            i2 = tess.elements[static_cast<size_t>(3 * k + 2)];
        if (i0 == -1 || i1 == -1 || i2 == -1) {
            eng::Debug::Log("Bad triangulation?");
            continue;
        }
        auto at = [&](int i) { return tess.vertices[static_cast<size_t>(i)].xy(); };
        triangles.emplace_back(at(i0), at(i1), at(i2));
    }

    const float half = depth / 2;
    const size_t n = boundary.size();
    const size_t faceVerts = triangles.size() * (includeBackfaces ? 6 : 3);
    const size_t total = faceVerts + (depth > 0 ? 2 * (n + 1) : 0) + (includeBevel ? 4 * (n + 1) : 0);

    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    vertices.reserve(total);
    uv.reserve(total);
    std::vector<int> faces, sides, bevels;
    faces.reserve(faceVerts);

    auto world = [&](Vec2 p, float z) { return Vec3{(p.x - cx) * W, (p.y - cy) * H, z}; };
    const eng::Rect& crop = pictureRect;
    auto texel = [&](Vec2 p) { return Vec2{crop.x + p.x * crop.width, crop.y + p.y * crop.height}; };

    int m = 0;
    for (const Triangle& t : triangles) {
        for (Vec2 p : {t.p0, t.p1, t.p2}) {
            vertices.push_back(world(p, zf - half));
            uv.push_back(texel(p));
        }
        faces.insert(faces.end(), {m, m + 1, m + 2});
        if (includeBackfaces) {
            for (Vec2 p : {t.p0, t.p1, t.p2}) {
                vertices.push_back(world(p, zf + half));
                uv.push_back(texel(p));
            }
            faces.insert(faces.end(), {m + 5, m + 4, m + 3});
            m += 6;
        } else {
            m += 3;
        }
    }

    if (depth > 0) {
        sides.reserve(6 * n);
        for (size_t l = 1; l <= n + 1; ++l) {
            Vec2 q = boundary[(l - 1) % n];
            float u = 0.5f * static_cast<float>(l - 1);
            vertices.push_back(world(q, zf + bevelSize - half));
            uv.push_back({u, 0});
            vertices.push_back(world(q, zf + half - bevelSize));
            uv.push_back({u, 1});
            if (l >= 2) {
                sides.insert(sides.end(), {m, m + 1, m + 2, m + 3, m + 2, m + 1});
                m += 2;
            }
        }
    }

    if (includeBevel) {
        std::vector<Vec3> strip;
        bevels.reserve(12 * n);
        auto append = [&] {
            for (Vec3 v : strip) {
                vertices.push_back(world(v.xy(), v.z));
                uv.push_back(texel(v.xy()));
            }
        };
        Bridge(boundary, inner, zf + bevelSize - half, zf - half, static_cast<int>(vertices.size()), strip, bevels);
        append();
        Bridge(inner, boundary, zf + half, zf + half - bevelSize, static_cast<int>(vertices.size()), strip, bevels);
        append();
    }

    auto mesh = std::make_shared<eng::Mesh>();
    mesh->SetSubMeshCount(includeBevel ? 3 : 2);
    mesh->vertices = std::move(vertices);
    mesh->SetTriangles(std::move(faces), 0);
    mesh->SetTriangles(std::move(sides), 1);
    if (includeBevel) mesh->SetTriangles(std::move(bevels), 2);
    mesh->uv = std::move(uv);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();

    centerOffset = {cx * W, cy * H};
    return mesh;
}

Boundary MeshFactory::ExpandBoundary(const Boundary& boundary, float e) const {
    const size_t n = boundary.size();
    const Vec2 S{imageWidth, imageHeight};
    auto scaled = [&](Vec2 p) { return Vec2{p.x * S.x, p.y * S.y}; };
    struct Edge {
        Vec2 from, to;
    };
    std::vector<Edge> edges(n + 1);
    for (size_t i = 0; i <= n; ++i) {
        Vec2 P = scaled(boundary[i == 0 ? n - 1 : i - 1]);
        Vec2 Q = scaled(boundary[i == n ? 0 : i]);
        Vec2 d = Q - P;
        Vec2 N = Vec2{-d.y, d.x}.Normalized() * e;
        edges[i] = {P + N, Q + N};
    }
    // Two edges that are nearly in line meet, in float arithmetic, at a point
    // that is mostly rounding noise and can land anywhere along them. A true
    // mitre lies within |e| / cos(half the turn) of the corner; past 8 |e|
    // (a turn of over 165 degrees) the edges count as parallel.
    const float mitreLimit = 8 * std::fabs(e);
    Boundary result(n);
    for (size_t m = 0; m < n; ++m) {
        Vec2 X = MathHelpers::RayRayIntersection2d(edges[m].from, edges[m].to, edges[m + 1].from, edges[m + 1].to);
        // Parallel edges have no corner to mitre: take the next edge's end.
        if (X.x != X.x || Vec2::Distance(X, scaled(boundary[m])) > mitreLimit) X = edges[m + 1].to;
        result[m] = {X.x / S.x, X.y / S.y};
    }
    return result;
}

void MeshFactory::Bridge(const Boundary& a, const Boundary& b, float aDepth, float bDepth, int indiceOffset,
                         std::vector<Vec3>& vertices, std::vector<int>& indices) {
    std::vector<Vec3> a3, b3;
    a3.reserve(a.size());
    b3.reserve(b.size());
    for (Vec2 p : a) a3.push_back({p, aDepth});
    for (Vec2 p : b) b3.push_back({p, bDepth});
    Bridge(a3, b3, indiceOffset, vertices, indices);
}

// Pair i of the strip is (a[i], b[i]); pair n repeats pair 0 so the last
// quad closes the loop. Each quad k..k+1 gets (a[k+1], b[k], a[k]) and
// (b[k], a[k+1], b[k+1]); the last one reuses pair 0's b.
void MeshFactory::Bridge(const std::vector<Vec3>& a, const std::vector<Vec3>& b, int o, std::vector<Vec3>& vertices,
                         std::vector<int>& indices) {
    if (a.size() != b.size()) throw std::invalid_argument("Indice count must match");
    const int n = static_cast<int>(a.size());
    vertices.resize(static_cast<size_t>(2 * n + 2));
    for (int i = 0; i <= n; ++i) {
        vertices[static_cast<size_t>(2 * i)] = a[static_cast<size_t>(i % n)];
        vertices[static_cast<size_t>(2 * i + 1)] = b[static_cast<size_t>(i % n)];
    }
    for (int i = 1; i <= n; ++i) {
        indices.insert(indices.end(), {o + 2 * i, o + 2 * i - 1, o + 2 * i - 2, i == 1 ? o + 2 * n - 1 : o + 2 * i - 3,
                                       o + 2 * i - 2, o + 2 * i - 1});
    }
}
