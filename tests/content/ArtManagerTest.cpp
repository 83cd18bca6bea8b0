/*
 * Drives ArtManager against a small art set written to a temporary folder, checking which texture,
 * shader and live camera rig come back for good, absent and malformed art. The fixture writes the
 * files, then builds the engine on that folder and the manager on the engine. Pictures are told
 * apart by their red channel, so a test can tell which file a texture came from. Live rigs are
 * found through the engine's scene by tag and name. The SceneLookup tests need no engine and call
 * static lookups on entry lists and pack files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/ArtManager.h"
#include "engine/Debug.h"
#include "headless/Headless.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;
using eng::Vec3;

namespace {

// The red channel is the same over the whole picture and serves as its identity, so reading pixel
// (0, 0) is enough to tell which file was loaded. Green and blue vary with x and y.
eng::TexturePtr Picture(int w, int h, uint8_t r) {
    auto t = std::make_shared<eng::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, eng::Pixel{r, static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), 255});
    return t;
}

void WriteText(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// An engine whose built-in resources are a small art set written by the test:
// scene 0 with a displacement map, scene 5 without, a menu picture, one real
// live effect and one malformed one.
struct ArtManagerTest : ::testing::Test {
    // Declared first because resources is initialised from it. Members are destroyed in reverse
    // order, so the manager goes before the engine it was built on, and the folder goes last.
    TempDir folder;
    const fs::path resources = folder.path;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<ArtManager> art;

    void SetUp() override {
        fs::create_directories(resources / "set");
        eng::WritePng(*Picture(8, 12, 10), resources / "set" / "0.png");
        eng::WritePng(*Picture(8, 12, 20), resources / "set" / "0map.png");
        eng::WritePng(*Picture(8, 12, 30), resources / "set" / "5.png");
        eng::WritePng(*Picture(6, 4, 40), resources / "set" / "menu.png");
        WriteText(resources / "set" / "definition", "# built-in set\nTitle: Meadow\nScenes:\n    Count: 20\n");
        fs::create_directories(resources / "Live");
        fs::copy_file(fs::path(AMBERTILES_CONTENT_RESOURCES) / "Live" / "LiveSnow.txt", resources / "Live" / "LiveSnow.txt");
        WriteText(resources / "Live" / "Broken.txt", "Emitter1:\n    rate: lots\n");
        engine = std::make_unique<eng::Engine>(eng::EngineDesc{.resourceDir = resources, .randomSeed = 7});
        art = std::make_unique<ArtManager>(*engine);
    }
    int Rigs() { return static_cast<int>(engine->scene().FindGameObjectsWithTag("LivePIM").size()); }
};

TEST_F(ArtManagerTest, BuiltInArtSet) {
    EXPECT_EQ(art->ArtSetTitle(), "Meadow");
    EXPECT_EQ(art->definitionFile().GetValue("scenes.count"), "20");
    ASSERT_TRUE(art->MenuTexture());
    EXPECT_EQ(art->MenuTexture()->width(), 6);
    ASSERT_TRUE(art->GetTexture(0));
    EXPECT_EQ(art->GetTexture(0)->GetPixel(0, 0).r, 10);
    EXPECT_EQ(art->GetTexture(0), art->GetTexture(0));  // read once
    EXPECT_FALSE(art->GetTexture(3));
    EXPECT_TRUE(art->GetDisplacementSceneTexture(0));
    EXPECT_FALSE(art->GetDisplacementSceneTexture(5));
    EXPECT_TRUE(art->HasDisplacement());
    auto menu = art->GetMenuMaterial(MaterialType::Live);
    EXPECT_EQ(menu->shader, "Shaders/Unlit");
    EXPECT_EQ(menu->mainTexture(), art->MenuTexture());
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two lambdas have different types and the braced list has no single element type to deduce.
    for (auto call : {+[](ArtManager& a) { a.GetTexture(-1); }, +[](ArtManager& a) { a.GetDisplacementSceneTexture(-3); }}) {
        try {
            call(*art);
            ADD_FAILURE() << "no error for a negative scene id";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "The scene id must be between 0");
        }
    }
}

TEST_F(ArtManagerTest, MalformedDefinitionIsReportedAndLeavesNoTitle) {
    WriteText(resources / "set" / "definition", "Title: Meadow\nbroken line\n");
    ArtManager fresh(*engine);
    // The capture begins after the manager is built, so the message has to come from the title
    // lookup and not from the constructor.
    eng::LogCapture log;
    EXPECT_EQ(fresh.ArtSetTitle(), "");
    EXPECT_TRUE(log.Contains("Error parsing on line 2 (Malformed line, colon expected)"));
}

TEST_F(ArtManagerTest, SceneMaterialFallbacks) {
    auto base = Picture(8, 12, 99);
    // Each row states what a requested type falls back to. Live without a usable effect behaves as
    // Displaced, and Displaced without a map for the scene becomes Unlit: scene 0 has 0map.png, so
    // an unknown effect there ends at Parallax, while scene 5 ends at Unlit. Scene 1000 has no
    // files in the set and still gets a rig, since the base picture is passed in.
    struct Case {
        MaterialType type;
        int scene;
        const char* effect;
        const char* shader;
        bool live, parallaxMap;
    } cases[] = {
        {MaterialType::Diffuse, 0, "LiveSnow", "Shaders/Diffuse", false, false},
        {MaterialType::Unlit, 0, "LiveSnow", "Shaders/Unlit", false, false},
        {MaterialType::Displaced, 0, "", "Shaders/Parallax", false, true},
        {MaterialType::Displaced, 5, "", "Shaders/Unlit", false, false},
        {MaterialType::Live, 0, "LiveSnow", "Shaders/Unlit", true, false},
        {MaterialType::Live, 0, "", "Shaders/Parallax", false, true},
        {MaterialType::Live, 0, "LiveNoSuchEffect", "Shaders/Parallax", false, true},
        {MaterialType::Live, 5, "LiveNoSuchEffect", "Shaders/Unlit", false, false},
        {MaterialType::Live, 5, "Broken", "Shaders/Unlit", false, false},
        {MaterialType::Live, 5, "../set/definition", "Shaders/Unlit", false, false},
        {MaterialType::Live, 1000, "LiveSnow", "Shaders/Unlit", true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.effect) + " scene " + std::to_string(c.scene) + " type " +
                     std::to_string(static_cast<int>(c.type)));
        // Rigs from earlier rows can still be in the scene, so only the increase is compared.
        int before = Rigs();
        auto m = art->GetSceneMaterial(base, c.scene, c.effect, c.type);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->shader, c.shader);
        EXPECT_EQ(Rigs() - before, c.live ? 1 : 0);
        EXPECT_EQ(m->isWatchingForNull, c.live);
        if (c.live) {
            auto rt = std::dynamic_pointer_cast<eng::RenderTexture>(m->mainTexture());
            ASSERT_TRUE(rt);
            EXPECT_EQ(rt->width(), 8);
            EXPECT_EQ(rt->height(), 12);
        } else {
            EXPECT_EQ(m->mainTexture(), base);
        }
        EXPECT_EQ(m->GetTexture("_ParallaxMap") != nullptr, c.parallaxMap);
        if (c.parallaxMap) {
            EXPECT_TRUE(m->HasProperty("_XOffset"));
            EXPECT_TRUE(m->HasProperty("_YOffset"));
        }
    }
}

TEST_F(ArtManagerTest, LiveRigIsBuiltAsDescribedAndTornDown) {
    auto base = Picture(8, 12, 50);
    auto m7 = art->GetSceneMaterial(base, 7, "LiveSnow", MaterialType::Live);
    auto title = art->GetSceneMaterial(base, 1000, "LiveSnow", MaterialType::Live);
    eng::Scene& scene = engine->scene();

    eng::GameObject* rig = scene.Find("Live Camera (Scene 7)");
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->tag, "LivePIM");
    // Both heights fit 50 * (scene + 2): 9 * 50 = 450 for scene 7 and 1002 * 50 = 50100 for scene
    // 1000. Different scene numbers therefore put their rigs at different heights.
    EXPECT_EQ(rig->transform().position(), (Vec3{-400, 450, -400}));
    EXPECT_EQ(scene.Find("Live Camera (Scene 1000)")->transform().position(), (Vec3{-400, 50100, -400}));
    auto* cam = rig->GetComponent<eng::Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FALSE(cam->orthographic);
    EXPECT_EQ(cam->fieldOfView, 90);
    EXPECT_EQ(cam->cullingMask, 1u << 26);
    EXPECT_TRUE(cam->clearColor);
    EXPECT_EQ(cam->targetTexture, m7->mainTexture());
    EXPECT_TRUE(cam->targetTexture->hasDepth);
    EXPECT_EQ(m7->nullWatcher.get(), rig);

    eng::Transform* quad = rig->transform().Find("Live Render Target (Scene 7)");
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->gameObject().layer, 26);
    EXPECT_EQ(quad->localPosition, (Vec3{0, 0, 10}));
    EXPECT_EQ(quad->gameObject().GetComponent<eng::MeshRenderer>()->material()->mainTexture(), base);
    // The quad fills exactly what the camera sees at its distance.
    Vec3 top = cam->WorldToScreenPoint(quad->TransformPoint({0.5f, 0.5f, 0}));
    EXPECT_NEAR(top.x, 8, 0.01);
    EXPECT_NEAR(top.y, 12, 0.01);

    // Every part of the rig is on the live layer; the effect is already flowing.
    auto systems = rig->GetComponentsInChildren<eng::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    for (auto* ps : systems) {
        EXPECT_EQ(ps->gameObject().layer, 26);
        EXPECT_FALSE(ps->particles().empty());
    }
    Vec3 before = systems[0]->particles()[0].position;
    engine->Step(0.1f);
    EXPECT_NE(systems[0]->particles()[0].position, before);

    EXPECT_FALSE(m7->IsDestroyed());
    // The materials must count as destroyed at once, before any frame has run, while the rig
    // objects are looked for only after the next step.
    ArtManager::RemoveLiveCameras(scene);
    EXPECT_TRUE(m7->IsDestroyed());
    EXPECT_TRUE(title->IsDestroyed());
    engine->Step(0.1f);  // the rigs are freed after the frame
    EXPECT_TRUE(m7->IsDestroyed());
    EXPECT_EQ(Rigs(), 0);
    EXPECT_FALSE(scene.FindIncludingInactive("Live Render Target (Scene 7)"));
}

TEST_F(ArtManagerTest, AccelerometerDrivesDisplacement) {
    auto m = art->GetSceneMaterial(Picture(8, 12, 1), 0, "", MaterialType::Displaced);
    ASSERT_EQ(m->shader, "Shaders/Parallax");
    m->LinkToAccelerometer(engine->scene());
    eng::GameObject* link = m->accelerometerLinkController.get();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->name, "_pimMaterialAccelerometerController");
    m->LinkToAccelerometer(engine->scene());
    EXPECT_EQ(m->accelerometerLinkController.get(), link);  // once only

    // The expected values fit a gain of 1.5 with a limit of 0.75 either way: 0.2 gives 0.3, while
    // 0.6 would give 0.9 and is held at 0.75.
    struct Case {
        float accelX;
        float expectX;
    } cases[] = {{0.2f, 0.3f}, {0.6f, 0.75f}, {-0.6f, -0.75f}};
    for (auto& c : cases) {
        // A new controller per row keeps one row's state out of the next. The engine is not
        // stepped in this loop, so the displacement comes from these Track calls; 200 of them
        // leave time for a gradual approach to settle.
        ArtMaterial::ArtMaterialAccelerometerController fresh;
        fresh.Material = m;
        for (int i = 0; i < 200; ++i) fresh.Track({c.accelX, 0, 0});
        EXPECT_NEAR(m->DisplacementX(), c.expectX, 1e-4) << c.accelX;
        EXPECT_NEAR(m->DisplacementY(), 0, 1e-6);
    }
    // Through the frame loop, from the device's accelerometer.
    engine->input().SetAcceleration({0, 0.2f, 0});
    for (int i = 0; i < 200; ++i) engine->Step(1.0f / 60);
    EXPECT_NEAR(m->DisplacementY(), 0.3f, 1e-3);
    m->SetDisplacement({0.1f, -0.2f});
    EXPECT_EQ(m->GetFloat("_XOffset"), 0.1f);
    EXPECT_EQ(m->GetFloat("_YOffset"), -0.2f);

    m->UnlinkFromAccelerometer();
    EXPECT_FALSE(m->accelerometerLinkController);
    engine->Step(1.0f / 60);
    EXPECT_FALSE(engine->scene().FindIncludingInactive("_pimMaterialAccelerometerController"));
    m->UnlinkFromAccelerometer();  // nothing to do
}

// The passes go from the exact number, to the number within a set of 20, to the first entry.
// Nothing is named 43, and 43 % 20 = 3 picks b/3.png, even though 23.png stands earlier and also
// leaves 3. Level 44 leaves 4, which matches nothing, so the first entry is used. An empty list
// yields nullopt.
TEST(SceneLookup, ThreePasses) {
    struct Case {
        std::vector<std::string> entries;
        int level;
        std::optional<std::string> expected;
    } cases[] = {
        {{"icons/a/23.png", "b/3.png", "x/40.jpg"}, 23, "icons/a/23.png"},
        {{"icons/a/23.png", "b/3.png", "x/40.jpg"}, 43, "b/3.png"},   // by scene within the set
        {{"icons/a/23.png", "b/3.png", "x/40.jpg"}, 44, "icons/a/23.png"},  // none: the first
        {{"icons/a/23.png", "b/3.png", "x/40.jpg"}, 40, "x/40.jpg"},
        {{"set/123.png", "set/23.jpg"}, 23, "set/23.jpg"},  // whole file names only
        {{"set/3.jpg", "set/23.jpg"}, 23, "set/23.jpg"},    // the exact number wins over the list order
        {{"set/3.bmp", "set/3.jpg"}, 3, "set/3.jpg"},
        {{"3.png"}, 3, "3.png"},
        {{}, 3, std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(ArtManager::FindSceneEntry(c.entries, c.level), c.expected) << c.level;
}

TEST(SceneLookup, LoadsFromPacks) {
    TempDir folder;
    const fs::path& dir = folder.path;
    // Encodes a picture by way of a scratch file, which each call overwrites, and returns the
    // file's bytes. PNG is lossless, so the red value read back from the pack is exact.
    auto png = [&](int r) {
        eng::WritePng(*Picture(4, 4, static_cast<uint8_t>(r)), dir / "p.png");
        std::ifstream in(dir / "p.png", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(eng::WritePackFile(dir / "set", {{"world/23.png", png(23)}, {"world/3.png", png(3)}}));
    auto opened = eng::OpenPackFile(dir / "set");
    ASSERT_TRUE(opened) << opened.error();
    eng::ContentPackPtr pack = *opened;
    struct Case {
        int level;
        int red;
    } cases[] = {{23, 23}, {43, 3}, {44, 23}};
    for (auto& c : cases) {
        auto t = ArtManager::GetSceneTexture(pack.get(), c.level);
        ASSERT_TRUE(t) << t.error();
        EXPECT_EQ((*t)->GetPixel(0, 0).r, c.red) << c.level;
        EXPECT_TRUE(ArtManager::GetIconTexture(pack.get(), c.level));
    }
    // Without a pack both lookups return an error value, each with its own text, so a caller may
    // pass a null pointer when a pack is not open.
    auto noSet = ArtManager::GetSceneTexture(nullptr, 3);
    EXPECT_FALSE(noSet);
    EXPECT_EQ(noSet.error(), "no set pack is open");
    auto noIcons = ArtManager::GetIconTexture(nullptr, 3);
    EXPECT_FALSE(noIcons);
    EXPECT_EQ(noIcons.error(), "no icons pack is open");
}

}  // namespace
