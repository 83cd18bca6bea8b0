/*
 * Both queries walk the scene's enabled colliders, filter them by layer and keep the one nearest
 * so far, so their cost grows with the number of colliders. Raycast moves the ray into each
 * object's space and runs RayTriangle on its triangles, which spares transforming the mesh.
 * OverlapPoint does the same with a point and a box.
 */
#include "engine/Physics.h"

#include <limits>

#include "engine/Render.h"

namespace eng {

std::optional<float> RayTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c) {
    // Moller-Trumbore, both faces.
    constexpr float eps = 1e-9f;
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = Vec3::Cross(ray.direction, e2);
    float det = Vec3::Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle's plane or the triangle
    // has no area. Its sign tells the face, and testing only the size lets both faces count.
    if (std::fabs(det) < eps) return std::nullopt;
    float inv = 1.0f / det;
    Vec3 s = ray.origin - a;
    float u = Vec3::Dot(s, p) * inv;
    if (u < 0 || u > 1) return std::nullopt;
    Vec3 q = Vec3::Cross(s, e1);
    float v = Vec3::Dot(ray.direction, q) * inv;
    if (v < 0 || u + v > 1) return std::nullopt;
    // t counts in lengths of ray.direction, which need not be a unit vector. For a (0,0,0), b
    // (1,0,0), c (0,1,0) and a ray from (0.25,0.25,-2) along +z, det is -1, u and v are 0.25 and t
    // is 2.
    float t = Vec3::Dot(e2, q) * inv;
    if (t < 0) return std::nullopt;
    return t;
}

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                           uint32_t layerMask) const {
    std::optional<RaycastHit> best;
    for (MeshCollider* col : scene.FindObjectsOfType<MeshCollider>()) {
        if (!col->enabled()) continue;
        GameObject& go = col->gameObject();
        // The mask keeps the shift below 32, where it is defined; layer 33 therefore counts as
        // layer 1.
        if (!(layerMask & (1u << (go.layer & 31)))) continue;
        MeshPtr mesh = col->mesh;
        if (!mesh)
            if (auto* mr = go.GetComponent<MeshRenderer>()) mesh = mr->mesh;
        if (!mesh) continue;
        // Test in the object's space, then measure the distance in the world.
        Mat4 toLocal = go.transform().worldToLocalMatrix();
        Mat4 toWorld = go.transform().localToWorldMatrix();
        Vec3 lo = toLocal.MultiplyPoint(ray.origin);
        Vec3 ld = toLocal.MultiplyVector(ray.direction);
        Ray local{lo, ld};
        auto tris = mesh->triangles();
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            auto t = RayTriangle(local, mesh->vertices[static_cast<size_t>(tris[i])],
                                 mesh->vertices[static_cast<size_t>(tris[i + 1])],
                                 mesh->vertices[static_cast<size_t>(tris[i + 2])]);
            if (!t) continue;
            // Under scale the local t is no world distance, so hits on different objects compare
            // only after going back to the world.
            Vec3 wp = toWorld.MultiplyPoint(local.GetPoint(*t));
            float d = Vec3::Distance(wp, ray.origin);
            if (d > maxDistance || (best && d >= best->distance)) continue;
            best = RaycastHit{&go, wp, d, static_cast<int>(i / 3)};
        }
    }
    return best;
}

GameObject* Physics::OverlapPoint(const Scene& scene, Vec2 p, uint32_t layerMask) const {
    GameObject* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    for (BoxCollider2D* col : scene.FindObjectsOfType<BoxCollider2D>()) {
        if (!col->enabled()) continue;
        GameObject& go = col->gameObject();
        if (!(layerMask & (1u << (go.layer & 31)))) continue;
        // The point takes the object's own z, since a 2D query has no depth to offer.
        Vec3 local = go.transform().InverseTransformPoint({p.x, p.y, go.transform().position().z});
        Vec2 d = local.xy() - col->offset;
        // Edges count as inside: size 2 with offset 0.5 accepts local x from -0.5 to 1.5.
        if (std::fabs(d.x) > col->size.x * 0.5f || std::fabs(d.y) > col->size.y * 0.5f) continue;
        float z = go.transform().position().z;
        // At equal z the collider found first stays.
        if (z < bestZ) {
            bestZ = z;
            best = &go;
        }
    }
    return best;
}

}  // namespace eng
