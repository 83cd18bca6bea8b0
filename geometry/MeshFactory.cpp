#include "geometry/MeshFactory.h"

#include <cmath>
#include <stdexcept>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry/MathHelpers.h"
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

namespace {

// The mesh's extremes, grown by the vertices that carry them. A loop
// works on its own copy, which stays in registers: the vertex stores
// could otherwise be writing to it, as far as the compiler knows.
struct Extremes {
    Vec3 lo{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}, hi{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    void Grow(Vec3 p) {
        lo = {p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y, p.z < lo.z ? p.z : lo.z};
        hi = {hi.x < p.x ? p.x : hi.x, hi.y < p.y ? p.y : hi.y, hi.z < p.z ? p.z : hi.z};
    }
};

// Where one mesh's vertices go and how picture-space points land there:
// positions centred on the inset's box in world units, UVs in the picture's
// crop, normals written once per vertex.
struct Blocks {
    Vec3* pos;
    Vec2* uv;
    Vec3* normal;
    float W, H, cx, cy;
    eng::Rect crop;

    Vec2 Place(Vec2 p) const { return {(p.x - cx) * W, (p.y - cy) * H}; }
    Vec2 Texel(Vec2 p) const { return {crop.x + p.x * crop.width, crop.y + p.y * crop.height}; }

    // Records triangle (a, b, c) with its points pa, pb, pc, which owns its
    // vertices: they all take its normal, as the general recalculation gives
    // it to them. The triangle lies at one depth, so its normal runs along z,
    // towards the side its turn says (none for a triangle with no area): the
    // z of the cross product is all there is to work out.
    int* FlatTriangle(int* out, int a, int b, int c, Vec2 pa, Vec2 pb, Vec2 pc) const {
        out[0] = a, out[1] = b, out[2] = c;
        const Vec2 ab = pb - pa, ac = pc - pa;
        const float turn = ab.x * ac.y - ab.y * ac.x;
        normal[a] = normal[b] = normal[c] = {0, 0, turn > 1e-12f ? 1.0f : turn < -1e-12f ? -1.0f : 0.0f};
        return out + 3;
    }
};

// Scales normals to unit length (zero stays zero), four at a time where
// the processor has the instructions: square roots and divisions are most
// of the cost of a normal, and four take the time of one.
void Normalize(Vec3* n, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 one = _mm_set1_ps(1.0f), tiny = _mm_set1_ps(1e-12f);
    for (; i + 4 <= count; i += 4) {
        alignas(16) float scale[4];
        for (size_t k = 0; k < 4; ++k) scale[k] = n[i + k].SqrLength();
        const __m128 length = _mm_sqrt_ps(_mm_load_ps(scale));
        _mm_store_ps(scale, _mm_and_ps(_mm_div_ps(one, length), _mm_cmpgt_ps(length, tiny)));
        for (size_t k = 0; k < 4; ++k) n[i + k] *= scale[k];
    }
#endif
    for (; i < count; ++i) {
        const float length = std::sqrt(n[i].SqrLength());
        n[i] *= length > 1e-12f ? 1.0f / length : 0.0f;
    }
}

// A strip of quads between two closed loops of equal length, lifted to
// their depths, written at vertex `o` onwards. Pair i of the strip is
// (a[i], b[i]); pair n repeats pair 0 so the last quad closes the loop.
// Each quad k..k+1 gets (a[k+1], b[k], a[k]) and (b[k], a[k+1], b[k+1]);
// the last one reuses pair 0's b, so the repeated b[0] is in no triangle.
// With `grow`, every vertex is counted in the mesh's extremes, otherwise
// only the first pair (for its depths).
int* Bridge(const Boundary& a, const Boundary& b, float aDepth, float bDepth, int o, bool grow, const Blocks& out,
            Extremes& extremes, int* indices) {
    if (a.size() != b.size()) throw std::invalid_argument("Indice count must match");
    const int n = static_cast<int>(a.size());
    Extremes ex = extremes;
    for (int i = 0; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i < n ? i : 0);
        const Vec3 p{out.Place(a[k]), aDepth}, q{out.Place(b[k]), bDepth};
        out.pos[o + 2 * i] = p, out.uv[o + 2 * i] = out.Texel(a[k]);
        out.pos[o + 2 * i + 1] = q, out.uv[o + 2 * i + 1] = out.Texel(b[k]);
        if (grow || i == 0) ex.Grow(p), ex.Grow(q);
    }
    extremes = ex;
    // Strip position i (1 to n) lists T(i) = (a_i, b_i-1, a_i-1) and
    // U(i) = (b_i-2, a_i-1, b_i-1), with b_n-1 standing in for b_-1. A
    // vertex's normal sums the triangles that use it, in that order:
    // a_0 = T1 + U1, a_j = T_j + T_j+1 + U_j+1, a_n = T_n;
    // b_j = T_j+1 + U_j+1 + U_j+2, b_n-1 = U1 + T_n + U_n, b_n none.
    // Each sum is written once, when its last triangle is known, and scaled
    // to unit length later with the rest (Normalize).
    auto at = [&](int k) { return out.pos[o + k]; };
    Vec3 tBefore, uBefore, uFirst;
    for (int i = 1; i <= n; ++i) {
        const int u0 = i == 1 ? 2 * n - 1 : 2 * i - 3;
        indices[0] = o + 2 * i, indices[1] = o + 2 * i - 1, indices[2] = o + 2 * i - 2;
        indices[3] = o + u0, indices[4] = o + 2 * i - 2, indices[5] = o + 2 * i - 1;
        indices += 6;
        const Vec3 t = Vec3::Cross(at(2 * i - 1) - at(2 * i), at(2 * i - 2) - at(2 * i));
        const Vec3 u = Vec3::Cross(at(2 * i - 2) - at(u0), at(2 * i - 1) - at(u0));
        if (i == 1) {
            uFirst = u;
            out.normal[o] = t + u;
        } else {
            out.normal[o + 2 * i - 2] = (tBefore + t) + u;
            out.normal[o + 2 * i - 3] = (tBefore + uBefore) + u;
        }
        tBefore = t, uBefore = u;
    }
    out.normal[o + 2 * n] = tBefore;
    out.normal[o + 2 * n - 1] = (uFirst + tBefore) + uBefore;
    out.normal[o + 2 * n + 1] = Vec3{};
    return indices;
}

}  // namespace

// Every vertex, UV, normal and index is written once into buffers of the
// mesh's final size; nothing is searched or grown per vertex. The normals
// are what a general recalculation over the finished mesh gives, summed
// per block in its order.
eng::MeshPtr MeshFactory::CreateMeshFromBoundary(const Boundary& boundary, Vec2& centerOffset) {
    if (includeBevel) ExpandInto(boundary, -bevelSize, inner_);
    const Boundary& inner = includeBevel ? inner_ : boundary;

    Vec2 mn{3.4028235e38f, 3.4028235e38f}, mx{-3.4028235e38f, -3.4028235e38f};
    for (Vec2 p : inner) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    const float cx = mn.x + (mx.x - mn.x) / 2, cy = mn.y + (mx.y - mn.y) / 2;

    zFightCorrection -= 0.00001f;
    const float zf = zFightCorrection;

    contour_.resize(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) contour_[i] = {inner[i].x, inner[i].y, 0};
    eng::TessellateContour(contour_, tessellation_);
    const eng::Tessellation& tess = tessellation_;
    const int* element = tess.elements.data();
    size_t triangles = 0;
    for (int k = 0; k < tess.elementCount; ++k) {
        if (element[3 * k] == -1 || element[3 * k + 1] == -1 || element[3 * k + 2] == -1)
            eng::Debug::Log("Bad triangulation?");
        else
            ++triangles;
    }

    const float half = depth / 2;
    const size_t n = boundary.size();
    const bool wall = depth > 0;
    const size_t perTriangle = includeBackfaces ? 6 : 3;
    const size_t wallAt = triangles * perTriangle;
    const size_t bevelAt = wallAt + (wall ? 2 * (n + 1) : 0);
    const size_t total = bevelAt + (includeBevel ? 4 * (n + 1) : 0);

    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices.resize(total);
    mesh->uv.resize(total);
    mesh->normals.resize(total);
    std::vector<int> faces(triangles * perTriangle), sides(wall ? 6 * n : 0), bevels(includeBevel ? 12 * n : 0);
    const Blocks out{mesh->vertices.data(), mesh->uv.data(), mesh->normals.data(), imageWidth, imageHeight, cx, cy,
                     pictureRect};

    // Faces: each triangle owns its vertices, so their normal is its own.
    // A point is in several triangles: it is placed and textured once.
    placed_.resize(tess.vertices.size());
    texels_.resize(tess.vertices.size());
    for (size_t i = 0; i < tess.vertices.size(); ++i) {
        placed_[i] = out.Place(tess.vertices[i].xy());
        texels_[i] = out.Texel(tess.vertices[i].xy());
    }
    const float front = zf - half, back = zf + half;
    Extremes extremes;
    Extremes ex = extremes;
    int m = 0;
    int* face = faces.data();
    for (int k = 0; k < tess.elementCount; ++k) {
        const int* e = element + 3 * k;
        if (e[0] == -1 || e[1] == -1 || e[2] == -1) continue;
        const Vec2 p[3] = {placed_[static_cast<size_t>(e[0])], placed_[static_cast<size_t>(e[1])],
                           placed_[static_cast<size_t>(e[2])]};
        for (int j = 0; j < 3; ++j) {
            out.pos[m + j] = {p[j], front};
            out.uv[m + j] = texels_[static_cast<size_t>(e[j])];
            ex.Grow({p[j], front});
        }
        face = out.FlatTriangle(face, m, m + 1, m + 2, p[0], p[1], p[2]);
        if (includeBackfaces) {
            for (int j = 0; j < 3; ++j) {
                out.pos[m + 3 + j] = {p[j], back};
                out.uv[m + 3 + j] = out.uv[m + j];
            }
            ex.Grow({p[0], back});
            face = out.FlatTriangle(face, m + 5, m + 4, m + 3, p[2], p[1], p[0]);
        }
        m += static_cast<int>(perTriangle);
    }
    extremes = ex;

    // Side wall: pairs (front rim, back rim) along the full outline, the
    // first point again at the end; quad k joins pairs k and k + 1 with the
    // triangles (front k, back k, front k+1) and (back k+1, front k+1, back
    // k). Rims of one pair share x and y, so both triangles of a quad have
    // the very same normal, and a pair's normals are sums of its two quads'.
    if (wall) {
        const float frontRim = zf + bevelSize - half, backRim = zf + half - bevelSize;
        ex = extremes;
        for (size_t l = 0; l <= n; ++l) {
            const Vec2 q = out.Place(boundary[l < n ? l : 0]);
            const float u = 0.5f * static_cast<float>(l);
            out.pos[wallAt + 2 * l] = {q, frontRim}, out.uv[wallAt + 2 * l] = {u, 0};
            out.pos[wallAt + 2 * l + 1] = {q, backRim}, out.uv[wallAt + 2 * l + 1] = {u, 1};
            if (l == 0 || !includeBevel) ex.Grow({q, frontRim});
        }
        ex.Grow(out.pos[wallAt + 1]);
        extremes = ex;
        int* side = sides.data();
        Vec3 before;  // the previous quad's normal
        for (size_t l = 0; l <= n; ++l) {
            const int f = static_cast<int>(wallAt + 2 * l);
            Vec3 after;
            if (l < n) {
                side[0] = f, side[1] = f + 1, side[2] = f + 2, side[3] = f + 3, side[4] = f + 2, side[5] = f + 1;
                side += 6;
                after = Vec3::Cross(out.pos[f + 1] - out.pos[f], out.pos[f + 2] - out.pos[f]);
            }
            out.normal[f] = l == 0 ? after : l == n ? before + before : (before + before) + after;
            out.normal[f + 1] = l == 0 ? after + after : l == n ? before : (before + after) + after;
            before = after;
        }
    }

    if (includeBevel) {
        const int o = static_cast<int>(bevelAt);
        int* bevel = Bridge(boundary, inner, zf + bevelSize - half, front, o, true, out, extremes, bevels.data());
        Bridge(inner, boundary, back, zf + half - bevelSize, o + 2 * static_cast<int>(n + 1), false, out, extremes, bevel);
    }

    // The wall's and the bevels' normals were left as sums.
    Normalize(out.normal + wallAt, total - wallAt);

    mesh->SetSubMeshCount(includeBevel ? 3 : 2);
    mesh->SetTriangles(std::move(faces), 0);
    mesh->SetTriangles(std::move(sides), 1);
    if (includeBevel) mesh->SetTriangles(std::move(bevels), 2);
    mesh->SetBounds(total ? eng::Bounds::FromMinMax(extremes.lo, extremes.hi) : eng::Bounds{});

    centerOffset = {cx * imageWidth, cy * imageHeight};
    return mesh;
}

Boundary MeshFactory::ExpandBoundary(const Boundary& boundary, float e) const {
    Boundary result;
    ExpandInto(boundary, e, result);
    return result;
}

// Edge i runs from point i - 1 to point i (edge 0 and edge n both close the
// loop from the last point to the first); point m of the result is where
// edges m and m + 1, moved along their normals, meet.
void MeshFactory::ExpandInto(const Boundary& boundary, float e, Boundary& result) const {
    const size_t n = boundary.size();
    const Vec2 S{imageWidth, imageHeight};
    auto scaled = [&](Vec2 p) { return Vec2{p.x * S.x, p.y * S.y}; };
    struct Edge {
        Vec2 from, to;
    };
    auto edge = [&](size_t i) {
        const Vec2 P = scaled(boundary[i == 0 ? n - 1 : i - 1]);
        const Vec2 Q = scaled(boundary[i == n ? 0 : i]);
        const Vec2 d = Q - P;
        const Vec2 N = Vec2{-d.y, d.x}.Normalized() * e;
        return Edge{P + N, Q + N};
    };
    // Two edges that are nearly in line meet, in float arithmetic, at a point
    // that is mostly rounding noise and can land anywhere along them. A true
    // mitre lies within |e| / cos(half the turn) of the corner; past 8 |e|
    // (a turn of over 165 degrees) the edges count as parallel.
    const float mitreLimit = 8 * std::fabs(e);
    result.resize(n);
    Edge current = edge(0);
    for (size_t m = 0; m < n; ++m) {
        const Edge next = edge(m + 1);
        Vec2 X = MathHelpers::RayRayIntersection2d(current.from, current.to, next.from, next.to);
        // Parallel edges have no corner to mitre: take the next edge's end.
        if (X.x != X.x || Vec2::Distance(X, scaled(boundary[m])) > mitreLimit) X = next.to;
        result[m] = {X.x / S.x, X.y / S.y};
        current = next;
    }
}
