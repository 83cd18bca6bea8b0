#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Render.h"

using namespace eng;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The headless screen is 1080 x 1920.
struct Cameras : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    Camera* Make(bool ortho, Vec3 pos, Quat rot = {}) {
        GameObject* go = engine.scene().CreateObject("Camera");
        go->transform().localPosition = pos;
        go->transform().localRotation = rot;
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        cam->orthographicSize = 8;
        cam->fieldOfView = 50;
        return cam;
    }
};

}  // namespace

TEST_F(Cameras, OrthographicMapsItsViewToTheScreen) {
    Camera* cam = Make(true, {2, 3, -10});
    const float halfW = 8 * 1080.0f / 1920.0f;
    ExpectNear(cam->WorldToScreenPoint({2, 3, 0}), {540, 960, 10}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({2 + halfW, 3 + 8, 5}), {1080, 1920, 15}, 1e-2f);
    ExpectNear(cam->WorldToScreenPoint({2 - halfW, 3 - 8, 0}), {0, 0, 10}, 1e-2f);
    ExpectNear(cam->ScreenToWorldPoint({0, 1920, 4}), {2 - halfW, 11, -6}, 1e-3f);
    Ray r = cam->ScreenPointToRay({1080, 0});
    ExpectNear(r.direction, {0, 0, 1}, 1e-5f);
    EXPECT_NEAR(r.origin.x, 2 + halfW, 1e-3f);
    EXPECT_NEAR(r.origin.y, -5, 1e-3f);
}

TEST_F(Cameras, PerspectivePutsTheFieldOfViewAtTheScreenEdges) {
    Camera* cam = Make(false, {0, 0, -10});
    float top = 10 * std::tan(25 * kDeg2Rad);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({0, top, 0}), {540, 1920, 10}, 1e-2f);
    // Twice as far, the same point of the screen covers twice the height.
    ExpectNear(cam->ScreenToWorldPoint({540, 1920, 20}), {0, 2 * top, 10}, 1e-3f);
    Ray r = cam->ScreenPointToRay({540, 960});
    ExpectNear(r.direction, {0, 0, 1}, 1e-5f);
}

TEST_F(Cameras, ScreenAndWorldConversionsRoundTripForBothKinds) {
    const Quat turned = Quat::Euler(20, -35, 10);
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = Make(ortho, {1, -2, -12}, turned);
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, -0.5f, 2}, Vec3{-3, 2, -4}}) {
            Vec3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
            // The ray through the point's screen position passes through the point.
            Ray ray = cam->ScreenPointToRay({s.x, s.y});
            Vec3 toP = p - ray.origin;
            Vec3 off = toP - ray.direction * Vec3::Dot(toP, ray.direction);
            EXPECT_LT(off.Length(), 2e-3f);
            EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
        }
        engine.scene().Destroy(&cam->gameObject());
    }
}

TEST_F(Cameras, RenderTextureCamerasUseTheirTargetAndDrawFirst) {
    Camera* screen = Make(true, {0, 0, -10});
    screen->depth = -5;
    Camera* offscreen = Make(true, {0, 0, -10});
    offscreen->targetTexture = std::make_shared<RenderTexture>(200, 100);
    EXPECT_EQ(offscreen->PixelSize(), (Vec2{200, 100}));
    EXPECT_FLOAT_EQ(offscreen->aspect(), 2);
    ExpectNear(offscreen->WorldToScreenPoint({16, 8, 0}), {200, 100, 10}, 1e-3f);
    auto all = Camera::AllCameras(engine.scene());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], offscreen);
    EXPECT_EQ(all[1], screen);
}
