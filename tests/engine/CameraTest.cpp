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

TEST(RenderTextures, ThoseThatFitTheScreenDrawNoMorePixelsThanCoverIt) {
    struct Case {
        int w, h;
        Vec2 screen;
        int pixelW, pixelH;
    } cases[] = {
        {1080, 1920, {540, 960}, 540, 960},     // the reference picture in a phone-sized window
        {1080, 1920, {1080, 1920}, 1080, 1920}, // at the reference size
        {1080, 1920, {2160, 3840}, 1080, 1920}, // never larger than it was made
        {1080, 1920, {800, 960}, 800, 1422},    // a wider window: the picture covers its width
        {600, 1500, {540, 960}, 540, 1350},
        {1080, 1920, {0, 0}, 1080, 1920},       // no screen yet: as made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(static_cast<int>(c.screen.x)));
        RenderTexture rt(c.w, c.h);
        const uint64_t made = rt.version();
        rt.FitTo(c.screen);
        EXPECT_EQ(rt.pixelWidth(), c.pixelW);
        EXPECT_EQ(rt.pixelHeight(), c.pixelH);
        EXPECT_EQ(rt.width(), c.w);  // what it was made for, as its camera's aspect and the layout read it
        EXPECT_EQ(rt.height(), c.h);
        // A new pixel size is a new version (the back end makes its target anew); the same size is none.
        EXPECT_EQ(rt.version() != made, c.pixelW != c.w || c.pixelH != c.h);
        const uint64_t fitted = rt.version();
        rt.FitTo(c.screen);
        EXPECT_EQ(rt.version(), fitted);
    }
}

TEST_F(Cameras, TheEngineFitsTheTexturesOfItsCamerasThatFitTheScreenEachFrame) {
    Make(true, {0, 0, -10});
    Camera* fitting = Make(true, {0, 0, -10});
    fitting->targetTexture = std::make_shared<RenderTexture>(2160, 3840);
    fitting->targetTexture->fitsScreen = true;
    Camera* fixed = Make(true, {0, 0, -10});
    fixed->targetTexture = std::make_shared<RenderTexture>(2160, 3840);
    engine.Step(1.0f / 60);
    // The headless screen is the 1080 x 1920 reference.
    EXPECT_EQ(fitting->targetTexture->pixelWidth(), 1080);
    EXPECT_EQ(fitting->targetTexture->pixelHeight(), 1920);
    EXPECT_FLOAT_EQ(fitting->aspect(), 2160.0f / 3840.0f);
    EXPECT_EQ(fixed->targetTexture->pixelWidth(), 2160);
    EXPECT_EQ(fixed->targetTexture->pixelHeight(), 3840);
}
