// The frame's draw list on the headless back end: which cameras draw in
// which order, what each camera's culling mask lets through, opaque before
// blended, the canvases last, and the draw calls the list costs.

#include <gtest/gtest.h>

#include <iterator>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/UI.h"
#include "headless/Headless.h"

using namespace eng;

namespace {

MeshPtr Square(int subMeshes = 1) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int s = 0; s < subMeshes; ++s) m->SetTriangles({0, 3, 2, 0, 2, 1}, s);
    return m;
}

MaterialPtr Queue(int queue, std::string name = {}) {
    auto m = std::make_shared<Material>("Shaders/Unlit");
    m->renderQueue = queue;
    m->name = std::move(name);
    return m;
}

using Names = std::vector<std::string>;

TexturePtr Picture() { return std::make_shared<Texture>(4, 4); }

struct DrawLists : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    Scene& scene = engine.scene();

    const HeadlessRenderer& renderer() { return static_cast<const HeadlessRenderer&>(engine.renderer()); }
    const DrawList& Frame() {
        engine.Step(1.0f / 60);
        return renderer().lastList();
    }
    Camera* MakeCamera(const std::string& name, float depth, bool toTexture = false, uint32_t mask = ~0u) {
        GameObject* go = scene.CreateObject(name);
        go->transform().localPosition = {0, 0, -10};
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        cam->cullingMask = mask;
        if (toTexture) cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
        return cam;
    }
    GameObject* Object(const std::string& name, float z = 0, int layer = 0) {
        GameObject* go = scene.CreateObject(name);
        go->layer = layer;
        go->transform().localPosition = {0, 0, z};
        return go;
    }
    MeshRenderer* MeshAt(const std::string& name, float z, std::vector<MaterialPtr> materials, int subMeshes = 1,
                         int layer = 0) {
        auto* mr = Object(name, z, layer)->AddComponent<MeshRenderer>();
        mr->mesh = Square(subMeshes);
        mr->sharedMaterials = std::move(materials);
        return mr;
    }
    SpriteRenderer* SpriteAt(const std::string& name, float z, TexturePtr tex, int order = 0) {
        auto* sr = Object(name, z)->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(std::move(tex));
        sr->sortingOrder = order;
        return sr;
    }
    GameObject* MakeCanvas(const std::string& name, int order, GameObject* parent = nullptr) {
        GameObject* c = scene.CreateObject(name, parent);
        if (parent) c->AddComponent<RectTransform>()->Stretch();
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    template <class G> G* Graphic(const std::string& name, GameObject* canvas, float x = 0) {
        GameObject* go = scene.CreateObject(name, canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {x, 0};
        rt->sizeDelta = {100, 100};
        return go->AddComponent<G>();
    }

    static Names Drawn(const std::vector<DrawItem>& items) {
        Names out;
        for (const DrawItem& i : items)
            out.push_back(i.object->name + (i.kind == DrawItem::Kind::MeshPart ? "/" + std::to_string(i.subMesh) : ""));
        return out;
    }
    static Names Cameras(const DrawList& list) {
        Names out;
        for (const CameraPass& p : list.cameras) out.push_back(p.camera->gameObject().name);
        return out;
    }
};

}  // namespace

TEST_F(DrawLists, CamerasOfRenderTexturesDrawFirstThenEveryCameraByDepth) {
    MakeCamera("screen 5", 5);
    MakeCamera("texture 9", 9, true);
    MakeCamera("screen -1", -1);
    MakeCamera("screen 5 later", 5);  // equal depths keep the scene's order
    MakeCamera("texture 0", 0, true);
    MakeCamera("disabled", 0)->SetEnabled(false);
    MakeCamera("inactive", 0)->gameObject().SetActive(false);
    EXPECT_EQ(Cameras(Frame()), (Names{"texture 0", "texture 9", "screen -1", "screen 5", "screen 5 later"}));
    // Input and scripts find cameras in the same order.
    std::vector<Camera*> all = Camera::AllCameras(scene);
    ASSERT_EQ(all.size(), renderer().lastList().cameras.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], renderer().lastList().cameras[i].camera);
}

TEST_F(DrawLists, EachCameraSeesTheLayersOfItsCullingMask) {
    MaterialPtr flat = Queue(2000);
    MeshAt("layer 0", 0, {flat}, 1, 0);
    MeshAt("layer 5", 1, {flat}, 1, 5);
    MeshAt("layer 31", 2, {flat}, 1, 31);
    MeshAt("layer 37 as 5", 3, {flat}, 1, 37);  // the layer's low five bits pick the mask bit
    struct Case {
        uint32_t mask;
        Names seen;
    };
    const Case cases[] = {
        {~0u, {"layer 0/0", "layer 5/0", "layer 31/0", "layer 37 as 5/0"}},
        {1u << 0, {"layer 0/0"}},
        {(1u << 5) | (1u << 31), {"layer 5/0", "layer 31/0", "layer 37 as 5/0"}},
        {~(1u << 5), {"layer 0/0", "layer 31/0"}},
        {0, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) MakeCamera("camera " + std::to_string(i), static_cast<float>(i))->cullingMask = cases[i].mask;
    const DrawList& list = Frame();
    ASSERT_EQ(list.cameras.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Drawn(list.cameras[i].opaque), cases[i].seen) << "mask " << std::hex << cases[i].mask;
        EXPECT_TRUE(list.cameras[i].transparent.empty());
    }
}

TEST_F(DrawLists, OpaqueNearToFarThenBlendedByQueueOrderAndFarToNear) {
    MakeCamera("camera", 0);  // at z = -10 looking along +z
    TexturePtr tex = Picture();
    MeshAt("far opaque", 5, {Queue(2000)});
    MeshAt("near opaque", -5, {Queue(2000)});
    MeshAt("late opaque", -8, {Queue(2450)});  // a later queue draws after, however near
    // Sub-mesh 0 is opaque, 1 and 2 (past the last material) are blended.
    MeshAt("piece", 0, {Queue(2000), Queue(3000)}, 3);
    MeshAt("overlay", 4, {Queue(3100)});
    SpriteAt("far sprite", 3, tex);
    SpriteAt("near sprite", -3, tex);
    SpriteAt("sprite on top", 6, tex, 1);
    SpriteAt("clear sprite", 0, tex)->color.a = 0;  // nothing to see
    MeshAt("no material", 0, {nullptr});
    MeshAt("no mesh", 0, {Queue(2000)})->mesh = nullptr;
    MeshAt("disabled", 0, {Queue(2000)})->SetEnabled(false);
    MeshAt("inactive", 0, {Queue(2000)})->gameObject().SetActive(false);
    auto* sparks = Object("sparks", 1)->AddComponent<ParticleSystem>();
    sparks->desc.emissionRate = 600;
    sparks->Play();

    const CameraPass& pass = Frame().cameras.at(0);
    EXPECT_EQ(Drawn(pass.opaque), (Names{"near opaque/0", "piece/0", "far opaque/0", "late opaque/0"}));
    EXPECT_EQ(Drawn(pass.transparent),
              (Names{"far sprite", "sparks", "piece/1", "piece/2", "near sprite", "sprite on top", "overlay/0"}));
    EXPECT_EQ(pass.transparent[2].material->renderQueue, 3000);
    EXPECT_EQ(pass.transparent[3].material, pass.transparent[2].material);
    EXPECT_FLOAT_EQ(pass.opaque[0].distance, 5);
}

// Opaque parts whose materials draw alike, in whichever material object,
// form one run that costs one draw call; any difference a shader can see
// starts a run of its own.
TEST_F(DrawLists, OpaquePartsDrawnAlikeFormOneRunNearToFar) {
    MakeCamera("camera", 0);
    TexturePtr picture = Picture();
    auto look = [&](auto change) {
        auto m = std::make_shared<Material>("Shaders/Diffuse");
        m->SetTexture("_MainTex", picture);
        m->SetFloat("_XOffset", 0.1f);
        change(*m);
        return m;
    };
    auto same = [](Material&) {};
    MeshAt("base", -2, {look(same)});
    MeshAt("red", 0, {look([](Material& m) { m.color = Color(1, 0, 0); })});
    MeshAt("twin far", 3, {look([](Material& m) { m.name = "a name draws nothing"; })});
    MeshAt("other picture", 0, {look([](Material& m) { m.SetTexture("_MainTex", Picture()); })});
    MeshAt("other offset", 0, {look([](Material& m) { m.SetFloat("_XOffset", 0.2f); })});
    MeshAt("unlit", 0, {look([](Material& m) { m.shader = "Shaders/Unlit"; })});
    MeshAt("later queue", -6, {look([](Material& m) { m.renderQueue = 2001; })});
    MeshAt("twin near", -4, {look(same), look(same)}, 2);

    const CameraPass& pass = Frame().cameras.at(0);
    EXPECT_EQ(Drawn(pass.opaque), (Names{"twin near/0", "twin near/1", "base/0", "twin far/0", "red/0", "other picture/0",
                                         "other offset/0", "unlit/0", "later queue/0"}));
    std::vector<int> runs;
    for (const MeshRun& r : pass.opaqueRuns) {
        for (int k = r.first; k < r.first + r.count; ++k) EXPECT_EQ(pass.opaque[k].look, pass.opaque[r.first].look);
        runs.push_back(r.count);
    }
    EXPECT_EQ(runs, (std::vector<int>{4, 1, 1, 1, 1, 1}));
    EXPECT_EQ(engine.renderer().DrawCalls(), 6);
}

TEST_F(DrawLists, CanvasesComeLastBySortingOrderWithTheirShowingGraphics) {
    GameObject* top = MakeCanvas("top", 5);
    GameObject* bottom = MakeCanvas("bottom", -1);
    GameObject* middle = MakeCanvas("middle", 0);
    MakeCanvas("inner", 99, middle);  // drawn as part of the canvas it sits in
    MakeCanvas("hidden", 1)->SetActive(false);
    Graphic<Image>("backdrop", bottom);
    Graphic<Text>("label", middle)->text = "Level 1";
    Graphic<Image>("invisible", middle)->color.a = 0;
    auto* faded = Graphic<Image>("faded", top, 200);
    faded->color.a = 0.8f;
    faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;

    const DrawList& list = Frame();
    Names order;
    for (const CanvasPass& c : list.canvases) order.push_back(c.canvas->gameObject().name);
    EXPECT_EQ(order, (Names{"bottom", "middle", "top"}));
    ASSERT_EQ(list.canvases[1].graphics.size(), 1u);
    EXPECT_EQ(list.canvases[1].graphics[0].kind, CanvasDraw::Kind::Text);
    EXPECT_EQ(list.canvases[1].graphics[0].text->text, "Level 1");
    ASSERT_EQ(list.canvases[2].graphics.size(), 1u);
    const CanvasDraw& f = list.canvases[2].graphics[0];
    EXPECT_EQ(f.kind, CanvasDraw::Kind::Image);
    EXPECT_EQ(f.image, faded);
    EXPECT_FLOAT_EQ(f.color.a, 0.4f);
    // The headless screen is the reference size: canvas units are pixels.
    EXPECT_FLOAT_EQ(list.canvases[2].scale, 1);
    EXPECT_FLOAT_EQ(f.screenRect.x, 200);
}

TEST_F(DrawLists, DrawCallsCountMeshPartsAndRunsOfOneTexture) {
    MakeCamera("camera", 0);
    TexturePtr a = Picture(), b = Picture();
    MeshAt("piece", 0, {Queue(2000), Queue(2000), Queue(2000)}, 3);  // drawn alike: 1
    SpriteAt("a far", 3, a);                                          // one run of a ...
    SpriteAt("a near", 2, a);                                         // ... with this one
    SpriteAt("b", 1, b);                                              // 1
    MeshAt("glass", 0.5f, {Queue(3000)});                             // 1, and ends the run
    SpriteAt("b again", 0, b);                                        // 1
    GameObject* canvas = MakeCanvas("canvas", 0);
    Graphic<Image>("panel", canvas);                                  // white ...
    Graphic<Image>("panel 2", canvas, 100);                           // ... one run
    Graphic<Text>("label", canvas)->text = "Coins";                   // 1
    Graphic<Text>("empty label", canvas);                             // nothing
    auto* bar = Graphic<Image>("empty bar", canvas);                  // nothing to fill
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    Graphic<Image>("panel 3", canvas, 200);                           // white again: 1
    Frame();
    EXPECT_EQ(engine.renderer().DrawCalls(), 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1);

    DebugLines::Draw(engine, {0, 0, 0}, {1, 1, 0}, Color::White());
    Frame();
    EXPECT_EQ(engine.renderer().DrawCalls(), 9) << "the lines are one more draw per camera";
}

TEST_F(DrawLists, DebugLinesLastTheirFrameAndAreDroppedOnceExpired) {
    MakeCamera("camera", 0);
    DebugLines::Draw(engine, {0, 0, 0}, {1, 0, 0}, Color::White());         // this frame only
    DebugLines::Draw(engine, {0, 0, 0}, {0, 1, 0}, Color::White(), 0.05f);  // three frames
    EXPECT_EQ(Frame().lines.size(), 2u);
    EXPECT_EQ(engine.debugLines.size(), 1u);
    EXPECT_EQ(Frame().lines.size(), 1u);
    Frame();
    Frame();
    EXPECT_TRUE(Frame().lines.empty());
    EXPECT_TRUE(engine.debugLines.empty());
}

// A window onto a list: what shows through it carries the window as its clip,
// what lies wholly outside is left out, and a run of quads of one texture
// breaks only where the clip changes.
TEST_F(DrawLists, GraphicsUnderAMaskCarryItsWindow) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    Graphic<Image>("backdrop", canvas);
    auto* window = Graphic<Image>("window", canvas, 300);
    window->color = Color::Clear();  // a raycast target only: not drawn
    window->gameObject().AddComponent<RectMask>();
    GameObject* list = &window->gameObject();
    Graphic<Image>("inside", list);
    Graphic<Text>("label across the edge", list, 50)->text = "Level 1";
    Graphic<Image>("across the edge", list, 50);
    Graphic<Image>("outside", list, 150);
    Graphic<Image>("after", canvas, 600);

    const CanvasPass& pass = Frame().canvases.at(0);
    Names drawn;
    for (const CanvasDraw& g : pass.graphics) drawn.push_back(g.kind == CanvasDraw::Kind::Text ? "text" : g.image->gameObject().name);
    EXPECT_EQ(drawn, (Names{"backdrop", "inside", "text", "across the edge", "after"}));
    const Rect windowRect{300, 0, 100, 100};  // the headless screen is the reference: canvas units are pixels
    for (const CanvasDraw& g : pass.graphics) {
        bool underMask = &g != &pass.graphics.front() && &g != &pass.graphics.back();
        EXPECT_EQ(g.clipped, underMask);
        if (underMask) {
            EXPECT_EQ(g.clip, windowRect);
            EXPECT_EQ(g.ClipPixels(), (CanvasDraw::PixelBox{300, 0, 100, 100}));
        }
    }
    // The backdrop; the image inside (its own run: the clip changed); the
    // label; the image across the edge; the image after the window.
    EXPECT_EQ(engine.renderer().DrawCalls(), 5);
    list->GetComponent<RectMask>()->SetEnabled(false);
    Frame();
    // Without the mask the images either side of the label share their runs
    // (and the one outside shows).
    EXPECT_EQ(engine.renderer().DrawCalls(), 3);
}
