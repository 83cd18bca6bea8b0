/*
 * Builds flat ring meshes that follow a piece's convex hull and hangs them in the scene as a
 * hidden child of the piece. MakeOutline measures the piece, turns the shares below into world
 * sizes and asks OutlineRing for a wide dark ring and a narrower bright one, on the front and
 * again on the back. OutlineRing flattens the vertices to x and y, takes their Hull, moves it by
 * two distances with Grow and joins the two loops with triangles. Nothing is kept between calls;
 * whoever asked for the outline activates the returned root to show it.
 */
#include "play/SelectionOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Width of the ring, and how far its edge lies outside the silhouette, as
// shares of the piece's smaller side: thick enough to see on a 200-piece board.
constexpr float kBandShare = 0.11f;
constexpr float kGrowShare = 0.05f;
// Width of the mark as a share of the piece's smaller side.
constexpr float kMarkShare = 0.42f;
const eng::Color kEdge = eng::Color::Hex(0x1A120B);

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line:
// (0,0), (1,0), (0,1) gives 1.
float Cross(eng::Vec2 o, eng::Vec2 a, eng::Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of the points, counter-clockwise (monotone chain).
std::vector<eng::Vec2> Hull(std::vector<eng::Vec2> p) {
    // The chain needs this order, and it also brings equal corners together for unique, which
    // compares neighbours only.
    std::sort(p.begin(), p.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end(), [](eng::Vec2 a, eng::Vec2 b) { return (a - b).SqrLength() < 1e-12f; }),
            p.end());
    if (p.size() < 3) return {};
    std::vector<eng::Vec2> h(2 * p.size());
    size_t k = 0;
    // The lower chain, left to right. A point that makes no strict left turn is dropped, so
    // corners in the middle of a straight side go too.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain, back from right to left. The bound t keeps its pops from eating into the
    // finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The walk ends on the point it began with, so the repeat is cut off. Points on one line leave
    // two here and give an empty hull.
    h.resize(k - 1);
    return h.size() >= 3 ? h : std::vector<eng::Vec2>{};
}

// The hull grown outwards by d: each corner moves along its mitre.
std::vector<eng::Vec2> Grow(const std::vector<eng::Vec2>& hull, float d) {
    const size_t n = hull.size();
    std::vector<eng::Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        eng::Vec2 prev = hull[(i + n - 1) % n], here = hull[i], next = hull[(i + 1) % n];
        eng::Vec2 e1 = (here - prev).Normalized(), e2 = (next - here).Normalized();
        eng::Vec2 n1{e1.y, -e1.x}, n2{e2.y, -e2.x};  // outward, for a counter-clockwise hull
        // One plus the cosine of the turn. At a square corner c is 1 and the corner moves by d
        // along both normals; at c = 0.5 the mitre is exactly 2d long, so the cap joins without a
        // jump. A negative d moves the corner inwards.
        float c = 1 + n1.x * n2.x + n1.y * n2.y;
        // A sharp corner's mitre is capped at twice the distance.
        eng::Vec2 m = c > 0.5f ? (n1 + n2) * (d / c) : (n1 + n2).Normalized() * (2 * d);
        out[i] = here + m;
    }
    return out;
}

// Returns both sides of the bounding box, of which the caller takes the smaller; faceZ gets the
// lowest z, the side towards the camera.
eng::Vec2 SmallerSide(const eng::Mesh& piece, float& faceZ, eng::Vec2& topRight) {
    eng::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    faceZ = 1e30f;
    for (const eng::Vec3& v : piece.vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
        faceZ = std::min(faceZ, v.z);
    }
    topRight = hi;
    return hi - lo;
}

}  // namespace

eng::MeshPtr OutlineRing(const eng::Mesh& piece, float width, float grow, bool back) {
    std::vector<eng::Vec2> points;
    points.reserve(piece.vertices.size());
    float front = 1e30f, rear = -1e30f;
    for (const eng::Vec3& v : piece.vertices) {
        points.push_back(v.xy());
        front = std::min(front, v.z);
        rear = std::max(rear, v.z);
    }
    const float faceZ = back ? rear : front;
    std::vector<eng::Vec2> hull = Hull(std::move(points));
    if (hull.empty()) return nullptr;
    // Grow keeps the number and order of corners, so inner[i] and outer[i] belong together. The
    // inner loop lies inside the silhouette whenever width exceeds grow.
    const std::vector<eng::Vec2> outer = Grow(hull, grow), inner = Grow(hull, grow - width);
    const size_t n = hull.size();
    auto mesh = std::make_shared<eng::Mesh>();
    for (size_t i = 0; i < n; ++i) {
        mesh->vertices.push_back({inner[i].x, inner[i].y, faceZ});
        mesh->vertices.push_back({outer[i].x, outer[i].y, faceZ});
    }
    mesh->uv.assign(mesh->vertices.size(), {0.5f, 0.5f});
    mesh->normals.assign(mesh->vertices.size(), {0, 0, back ? 1.0f : -1.0f});
    std::vector<int> tris;
    for (size_t i = 0; i < n; ++i) {
        // Even indices are inner corners, odd ones outer. The modulo closes the ring: with four
        // corners, i = 3 joins 6 and 7 to 0 and 1.
        const int a = static_cast<int>(2 * i), b = a + 1;
        const int c = static_cast<int>(2 * ((i + 1) % n)), d = c + 1;
        // Clockwise seen from the side the ring faces.
        if (back)
            tris.insert(tris.end(), {a, b, d, a, d, c});
        else
            tris.insert(tris.end(), {a, d, b, a, c, d});
    }
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(std::move(tris), 0);
    mesh->RecalculateBounds();
    return mesh;
}

eng::GameObject* MakeOutline(eng::Scene& scene, eng::GameObject& parent, const eng::Mesh& piece, const OutlineLook& look) {
    float faceZ = 0;
    eng::Vec2 topRight;
    const eng::Vec2 size = SmallerSide(piece, faceZ, topRight);
    const float side = std::min(size.x, size.y);
    const float band = kBandShare * side, grow = kGrowShare * side;
    // For a side of 1 the bright band runs from 0.06 inside the silhouette to 0.05 outside, and
    // the edge from 0.093 inside to 0.083 outside, so 0.033 of dark shows on both sides of the
    // band.
    eng::MeshPtr edge = OutlineRing(piece, band * 1.6f, grow + band * 0.3f);
    eng::MeshPtr bright = OutlineRing(piece, band, grow);
    if (!edge || !bright) return nullptr;
    // The same ring on the slab's back, for a piece turned face down.
    eng::MeshPtr edgeBack = OutlineRing(piece, band * 1.6f, grow + band * 0.3f, true);
    // These need no null check: the hull ignores z, so it is the one that has just passed.
    eng::MeshPtr brightBack = OutlineRing(piece, band, grow, true);

    eng::GameObject* root = scene.CreateObject(look.name, &parent);
    auto ring = [&](const char* name, eng::MeshPtr mesh, eng::Color color, float z) {
        eng::GameObject* go = scene.CreateObject(name, root);
        go->transform().localPosition = {0, 0, z};
        auto* renderer = go->AddComponent<eng::MeshRenderer>();
        renderer->mesh = std::move(mesh);
        auto material = std::make_shared<eng::Material>("Shaders/Unlit");
        material->name = name;
        material->color = color;
        renderer->SetMaterial(std::move(material));
    };
    // The bright band lies a little nearer the camera than its dark edge.
    ring("OutlineEdge", edge, kEdge, -0.01f);
    ring("OutlineBand", bright, look.band, -0.02f);
    ring("OutlineEdgeBack", edgeBack, kEdge, 0.01f);
    ring("OutlineBandBack", brightBack, look.band, 0.02f);
    if (look.mark && look.mark->size().x > 0) {
        eng::GameObject* mark = scene.CreateObject("OutlineMark", root);
        // Scales the sprite to the wanted width and keeps its proportions; the test above rules
        // out a division by zero.
        const float s = kMarkShare * side / look.mark->size().x;
        // A tenth of the side in from the bounding box's corner, and in front of the bright band,
        // which lies 0.02 before the face.
        mark->transform().localPosition = {topRight.x - 0.1f * side, topRight.y - 0.1f * side, faceZ - 0.03f};
        mark->transform().localScale = {s, s, s};
        mark->AddComponent<eng::SpriteRenderer>()->sprite = look.mark;
    }
    root->SetActive(false);
    return root;
}
