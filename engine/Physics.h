#pragma once
// Physics queries: rays against mesh colliders in 3D and points against
// sprite colliders in 2D. There is no simulation; colliders are shapes that
// queries can hit.

#include <optional>

#include "engine/GameObject.h"
#include "engine/Mesh.h"

namespace eng {

// Hit by rays with the triangles of a mesh (convex or not), in the object's
// transform. Uses the object's MeshRenderer mesh when `mesh` is empty.
class MeshCollider : public Cloneable<MeshCollider> {
public:
    MeshPtr mesh;
};

// Hit by 2D point queries: a box in the object's local xy plane.
class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    Vec2 size{1, 1};
    Vec2 offset;
};

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Vec3 point;
    float distance = 0;
    int triangleIndex = -1;
};

class Physics {
public:
    // Nearest collider of an active object (on a layer in layerMask) the ray hits.
    std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray, float maxDistance = 1e9f,
                                      uint32_t layerMask = 0xFFFFFFFFu) const;
    // Topmost 2D collider containing a world point (highest z-order: nearest the camera).
    GameObject* OverlapPoint(const Scene& scene, Vec2 worldPoint, uint32_t layerMask = 0xFFFFFFFFu) const;
};

// Ray against one triangle (both sides); distance along the ray or nothing.
std::optional<float> RayTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c);

}  // namespace eng
