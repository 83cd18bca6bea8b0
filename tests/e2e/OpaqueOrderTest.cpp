// The opaque pass in the order the draw list gives it (by look, then near to
// far): a render texture that no camera has drawn into yet, first met as a
// material's texture in the middle of the pass, must not take the rest of
// the pass with it. The parts drawn after it still reach the screen.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/Texture.h"
#include "headless/Headless.h"
#include "sdl/SdlBackends.h"

using namespace eng;

namespace {

MeshPtr Square() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->SetTriangles({0, 3, 2, 0, 2, 1}, 0);  // clockwise seen from -z
    m->RecalculateNormals();
    return m;
}

TEST(OpaqueOrder, ATargetFirstMetAsATextureLeavesThePassOnTheScreen) {
    SdlOptions o;
    o.headless = true;
    o.audio = false;
    auto b = MakeSdlBackends(o);
    if (!b) GTEST_SKIP() << "no offscreen GLES here: " << b.error();
    Engine engine(EngineDesc{.randomSeed = 1}, std::move(*b));
    Scene& scene = engine.scene();
    GameObject* camera = scene.CreateObject("Camera");
    camera->transform().localPosition = {0, 0, -5};
    auto* cam = camera->AddComponent<Camera>();
    cam->orthographicSize = 1;
    cam->backgroundColor = Color(0, 0, 0);
    auto quad = [&](const std::string& name, Vec3 position, float scale, MaterialPtr material) {
        GameObject* go = scene.CreateObject(name);
        go->transform().localPosition = position;
        go->transform().localScale = {scale, scale, 1};
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = Square();
        mr->SetMaterial(std::move(material));
    };
    // Far behind, a quad showing a texture nobody films (a live picture
    // whose camera is gone); its look comes first in the scene, so it draws first.
    auto unfilmed = std::make_shared<Material>("Shaders/Unlit");
    unfilmed->SetTexture("_MainTex", std::make_shared<RenderTexture>(16, 16));
    quad("unfilmed", {0, 0, 2}, 1, unfilmed);
    // Nearer, a red square of another look: drawn after it.
    auto red = std::make_shared<Material>("Shaders/Unlit");
    red->color = Color(1, 0, 0);
    quad("red", {0, 0, 0}, 0.5f, red);

    engine.Step(1.0f / 60);
    const auto path = MakeTempDataDir() / "frame.png";
    ASSERT_TRUE(engine.renderer().Screenshot(path.string()));
    auto frame = LoadImageFile(path);
    ASSERT_TRUE(frame) << frame.error();
    const Pixel centre = (*frame)->GetPixel((*frame)->width() / 2, (*frame)->height() / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    std::filesystem::remove_all(path.parent_path());
}

}  // namespace
