#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Render.h"

using namespace eng;

namespace {

// A flat "U" in the z = 0 plane: two arms joined at the bottom, open at the
// top middle, so a ray through the gap misses a shape that is not convex.
MeshPtr UShape() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-3, -3, 0}, {-1, -3, 0}, {-1, 3, 0}, {-3, 3, 0},   // left arm
                   {1, -3, 0},  {3, -3, 0},  {3, 3, 0},  {1, 3, 0},    // right arm
                   {-1, -3, 0}, {1, -3, 0},  {1, -1, 0}, {-1, -1, 0}};  // bottom bar
    std::vector<int> tris;
    for (int q = 0; q < 3; ++q) {
        int b = q * 4;
        tris.insert(tris.end(), {b, b + 3, b + 2, b, b + 2, b + 1});
    }
    m->SetTriangles(tris, 0);
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

struct Queries : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    Scene& scene = engine.scene();
    GameObject* MeshObject(const std::string& name, Vec3 pos, MeshPtr mesh, bool viaRenderer = false) {
        GameObject* go = scene.CreateObject(name);
        go->transform().localPosition = pos;
        auto* col = go->AddComponent<MeshCollider>();
        if (viaRenderer) go->AddComponent<MeshRenderer>()->mesh = mesh;
        else col->mesh = mesh;
        return go;
    }
    GameObject* Box2D(const std::string& name, Vec3 pos, Vec2 size) {
        GameObject* go = scene.CreateObject(name);
        go->transform().localPosition = pos;
        go->AddComponent<BoxCollider2D>()->size = size;
        return go;
    }
};

}  // namespace

TEST_F(Queries, RayHitsTheNearestMeshAndReportsWhere) {
    GameObject* far = MeshObject("far", {0, 0, 10}, UShape());
    GameObject* near = MeshObject("near", {0, 0, 4}, UShape(), true);  // the renderer's mesh serves
    auto hit = engine.physics().Raycast(scene, {{-2, 0, -5}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, near);
    EXPECT_NEAR(hit->distance, 9, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4, 1e-4f);

    // Beyond the maximum distance, masked off, or inactive: the next one or nothing.
    EXPECT_FALSE(engine.physics().Raycast(scene, {{-2, 0, -5}, {0, 0, 1}}, 8));
    near->layer = 5;
    hit = engine.physics().Raycast(scene, {{-2, 0, -5}, {0, 0, 1}}, 1e9f, ~(1u << 5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, far);
    near->layer = 0;
    near->SetActive(false);
    EXPECT_EQ(engine.physics().Raycast(scene, {{-2, 0, -5}, {0, 0, 1}})->gameObject, far);
}

TEST_F(Queries, RayFollowsTheObjectsTransformAndMissesTheGapOfAConcaveMesh) {
    GameObject* u = MeshObject("u", {0, 0, 0}, UShape());
    EXPECT_FALSE(engine.physics().Raycast(scene, {{0, 2, -5}, {0, 0, 1}}));  // the gap
    EXPECT_TRUE(engine.physics().Raycast(scene, {{0, -2, -5}, {0, 0, 1}}));  // the bar
    // Turned half way round about z and scaled: the gap now opens downwards.
    u->transform().localRotation = Quat::AngleAxis(180, {0, 0, 1});
    u->transform().localScale = {2, 2, 2};
    EXPECT_FALSE(engine.physics().Raycast(scene, {{0, -4, -5}, {0, 0, 1}}));
    auto hit = engine.physics().Raycast(scene, {{5, 5, -5}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 5, 1e-4f);
    EXPECT_NEAR(hit->distance, 5, 1e-4f);
    // Hit from behind as well: colliders have two faces.
    EXPECT_TRUE(engine.physics().Raycast(scene, {{5, 5, 5}, {0, 0, -1}}));
}

TEST_F(Queries, PointQueryPicksTheColliderNearestTheCamera) {
    GameObject* back = Box2D("back", {0, 0, 2}, {4, 4});
    GameObject* front = Box2D("front", {1, 0, -1}, {2, 2});
    EXPECT_EQ(engine.physics().OverlapPoint(scene, {1.5f, 0.5f}), front);
    EXPECT_EQ(engine.physics().OverlapPoint(scene, {-1.5f, 0.5f}), back);
    EXPECT_EQ(engine.physics().OverlapPoint(scene, {5, 0}), nullptr);
    // Offsets, rotation and scale of the collider's object count.
    front->GetComponent<BoxCollider2D>()->offset = {3, 0};
    front->transform().localRotation = Quat::AngleAxis(90, {0, 0, 1});
    front->transform().localScale = {2, 1, 1};
    // local (3, 0) turned to (0, 3) and scaled by 2 in local x: centre at (1, 6).
    EXPECT_EQ(engine.physics().OverlapPoint(scene, {1.2f, 6.5f}), front);
    EXPECT_EQ(engine.physics().OverlapPoint(scene, {1.5f, 0.5f}), back);
    EXPECT_EQ(engine.physics().OverlapPoint(scene, {1.5f, 0.5f}, ~1u), nullptr);
}
