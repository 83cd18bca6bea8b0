// The GLES renderer on SDL's offscreen driver, checked by its pixels:
// render textures drawn before the screen, culling masks, back faces and
// the depth test.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "headless/Headless.h"
#include "engine/LayoutCheck.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "sdl/GlRenderer.h"
#include "sdl/SdlBackends.h"

#include <stb/stb_image_write.h>

using namespace eng;

namespace {

// A square of side 2 at z = 0 facing the camera (-z), or away from it.
MeshPtr Square(bool facingCamera = true) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (facingCamera) m->SetTriangles({0, 3, 2, 0, 2, 1}, 0);  // clockwise seen from -z
    else m->SetTriangles({0, 2, 3, 0, 1, 2}, 0);
    m->RecalculateNormals();
    return m;
}

MaterialPtr Flat(Color c) {
    auto m = std::make_shared<Material>("Shaders/Unlit");
    m->color = c;
    return m;
}

struct Gles : ::testing::Test {
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        SdlOptions o;
        o.headless = true;
        o.audio = false;
        auto b = MakeSdlBackends(o);
        if (!b) GTEST_SKIP() << b.error();
        engine = std::make_unique<Engine>(EngineDesc{.randomSeed = 1}, std::move(*b));
    }
    Camera* MakeCamera(Vec3 pos, Color bg) {
        GameObject* go = engine->scene().CreateObject("Camera");
        go->transform().localPosition = pos;
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = 1;
        cam->backgroundColor = bg;
        return cam;
    }
    GameObject* Quad(Vec3 pos, float scale, MaterialPtr mat, int layer = 0, bool facing = true) {
        GameObject* go = engine->scene().CreateObject("Quad");
        go->layer = layer;
        go->transform().localPosition = pos;
        go->transform().localScale = {scale, scale, scale};
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = Square(facing);
        mr->SetMaterial(std::move(mat));
        return go;
    }
    // The frame after one step, top row first.
    TexturePtr Frame() {
        engine->Step(1.0f / 60);
        auto path = MakeTempDataDir() / "frame.png";
        EXPECT_TRUE(engine->renderer().Screenshot(path.string()));
        auto frame = LoadImageFile(path);
        EXPECT_TRUE(frame) << frame.error();
        return frame ? *frame : nullptr;
    }
    static Pixel At(const TexturePtr& t, float fx, float fy) {
        return t->GetPixel(static_cast<int>(fx * static_cast<float>(t->width())),
                           static_cast<int>(fy * static_cast<float>(t->height())));
    }
};

}  // namespace

TEST_F(Gles, RenderTextureCamerasDrawBeforeTheScreenShowsThem) {
    // Far off to the side, a camera films a red square on a blue ground into a texture.
    auto rt = std::make_shared<RenderTexture>(128, 128);
    Camera* filming = MakeCamera({100, 0, -5}, Color(0, 0, 1));
    filming->targetTexture = rt;
    filming->depth = 10;  // higher than the screen camera, yet it must draw first
    Quad({100, 0, 0}, 0.5f, Flat(Color(1, 0, 0)));
    // The screen shows that texture on a square filling the view.
    MakeCamera({0, 0, -5}, Color(0, 0, 0));
    auto shown = std::make_shared<Material>("Shaders/Unlit");
    shown->SetTexture("_MainTex", rt);
    Quad({0, 0, 0}, 1, shown);

    TexturePtr f = Frame();
    ASSERT_TRUE(f);
    Pixel centre = At(f, 0.5f, 0.5f), edge = At(f, 0.5f, 0.9f);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 50);
    EXPECT_GT(edge.b, 200);
    EXPECT_LT(edge.r, 50);
}

TEST_F(Gles, ARenderTextureThatFitsTheScreenIsDrawnAtTheScreensSizeAndShowsTheSame) {
    // Made far larger than the screen: drawn at what covers the screen, the
    // texture made anew at that size, and the picture the same.
    auto rt = std::make_shared<RenderTexture>(2048, 2048);
    rt->fitsScreen = true;
    Camera* filming = MakeCamera({100, 0, -5}, Color(0, 0, 1));
    filming->targetTexture = rt;
    Quad({100, 0, 0}, 0.5f, Flat(Color(1, 0, 0)));
    MakeCamera({0, 0, -5}, Color(0, 0, 0));
    auto shown = std::make_shared<Material>("Shaders/Unlit");
    shown->SetTexture("_MainTex", rt);
    Quad({0, 0, 0}, 1, shown);

    TexturePtr f = Frame();
    ASSERT_TRUE(f);
    const Vec2 screen = engine->renderer().ScreenSize();
    const int side = static_cast<int>(std::max(screen.x, screen.y));
    EXPECT_EQ(rt->pixelWidth(), side);
    EXPECT_EQ(rt->pixelHeight(), side);
    EXPECT_EQ(rt->width(), 2048);
    Pixel centre = At(f, 0.5f, 0.5f), edge = At(f, 0.5f, 0.9f);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 50);
    EXPECT_GT(edge.b, 200);
    EXPECT_LT(edge.r, 50);
}

TEST_F(Gles, CullingMasksBackFacesAndDepthDecideWhatShows) {
    Camera* cam = MakeCamera({0, 0, -5}, Color(0, 0, 0));
    cam->cullingMask = ~(1u << 5);
    // Left: a green square in front of a red one, the far one listed last.
    Quad({-0.3f, 0.5f, -1}, 0.2f, Flat(Color(0, 1, 0)));
    Quad({-0.3f, 0.5f, 1}, 0.25f, Flat(Color(1, 0, 0)));
    // Right top: a square facing away is culled; right bottom: one on a masked layer.
    Quad({0.3f, 0.5f, 0}, 0.2f, Flat(Color(1, 1, 1)), 0, false);
    Quad({0.3f, -0.5f, 0}, 0.2f, Flat(Color(1, 1, 1)), 5);
    // Centre bottom: the same square facing the camera shows.
    Quad({-0.3f, -0.5f, 0}, 0.2f, Flat(Color(1, 1, 1)));

    TexturePtr f = Frame();
    ASSERT_TRUE(f);
    // Screen x of world x: 0.5 + x / (2 * aspect); y counts from the bottom.
    const float aspect = 540.0f / 960.0f;
    auto sx = [&](float x) { return 0.5f + x / (2 * aspect); };
    Pixel front = At(f, sx(-0.3f), 0.75f);
    EXPECT_GT(front.g, 200);
    EXPECT_LT(front.r, 50);
    EXPECT_EQ(At(f, sx(0.3f), 0.75f).r, 0);   // back face culled
    EXPECT_EQ(At(f, sx(0.3f), 0.25f).r, 0);   // layer 5 not drawn
    EXPECT_GT(At(f, sx(-0.3f), 0.25f).r, 200);
}

TEST_F(Gles, DebugLinesShowUntilTheyExpire) {
    MakeCamera({0, 0, -5}, Color(0, 0, 0));
    DebugLines::Draw(*engine, {-2, 0.5f, 0}, {2, 0.5f, 0}, Color(0, 1, 0), 0.05f);
    auto greenRow = [](const TexturePtr& f) {
        int best = 0;
        for (int y = 0; y < f->height(); ++y) best = std::max(best, static_cast<int>(f->GetPixel(f->width() / 2, y).g));
        return best;
    };
    TexturePtr f = Frame();
    ASSERT_TRUE(f);
    EXPECT_GT(greenRow(f), 200);
    for (int i = 0; i < 4; ++i) engine->Step(1.0f / 60);
    f = Frame();
    EXPECT_EQ(greenRow(f), 0);
    EXPECT_TRUE(engine->debugLines.empty());
}

TEST_F(Gles, CountsTheDrawCallsTheDrawListCosts) {
    MakeCamera({0, 0, -5}, Color(0, 0, 0));
    auto* piece = Quad({0, 0, 0}, 0.5f, Flat(Color(1, 0, 0)))->GetComponent<MeshRenderer>();
    std::vector<int> front = piece->mesh->GetTriangles(0);
    piece->mesh->SetTriangles(front, 1);
    piece->sharedMaterials = {Flat(Color(1, 0, 0)), Flat(Color(0, 1, 0))};
    auto glass = Flat(Color(0, 0, 1, 0.5f));
    glass->renderQueue = 3000;
    Quad({0, 0, -0.5f}, 0.3f, glass);
    auto tex = std::make_shared<Texture>(4, 4);
    for (float z : {1.0f, 0.8f, -1.0f}) {
        GameObject* go = engine->scene().CreateObject("Sprite");
        go->transform().localPosition = {0.5f, 0, z};
        go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(tex);
    }
    GameObject* canvas = engine->scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto box = [&](const std::string& name, GameObject* parent) {
        GameObject* go = engine->scene().CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {300, 100};
        return go;
    };
    for (const char* label : {"", "Coins", "Level 1"}) {
        GameObject* panel = box("Panel", canvas);
        panel->AddComponent<Image>();
        box("Label", panel)->AddComponent<Text>()->text = label;
    }
    DebugLines::Draw(*engine, {-1, 0, 0}, {1, 0, 0}, Color(0, 1, 0));
    engine->Step(1.0f / 60);
    // Two mesh parts; the two far sprites at once; the glass; the near
    // sprite; the lines. Then the first two panels at once, a label, the
    // last panel, its label (the empty label draws nothing).
    EXPECT_EQ(engine->drawList().DrawCalls(), 2 + 1 + 1 + 1 + 1 + 4);
    EXPECT_EQ(engine->renderer().DrawCalls(), engine->drawList().DrawCalls());
}

// The layout check measures labels with the renderer's own type.
TEST_F(Gles, MeasuresTheLabelsThatRunPastTheirBox) {
    MakeCamera({0, 0, -5}, Color::Black());
    GameObject* canvas = engine->scene().CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto label = [&](const std::string& name, const std::string& text, Vec2 size) {
        GameObject* go = engine->scene().CreateObject(name, canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        auto* t = go->AddComponent<Text>();
        t->text = text;
        t->fontSize = 60;
        t->wrap = false;
    };
    label("Fits", "OK", {400, 120});
    label("TooLong", "A LINE FAR TOO LONG FOR ITS BOX", {200, 120});
    engine->Step(1.0f / 60);
    const LayoutFaults faults = CheckLayout(*engine, engine->scene());
    ASSERT_EQ(faults.overflows.size(), 1u) << faults.ToString();
    EXPECT_EQ(faults.overflows[0].rfind("Canvas/TooLong: ", 0), 0u) << faults.overflows[0];
}

// A list seen through its mask: rows of filled and sliced images with labels
// taller than the rows, scrolled so that rows cross both edges of the window.
// Around the window only the backdrop shows; inside, the rows show up to
// the window's edge.
TEST_F(Gles, AMaskedListShowsOnlyThroughItsWindow) {
    MakeCamera({0, 0, -5}, Color::Black());
    GameObject* canvas = engine->scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto box = [&](const std::string& name, GameObject* parent, Rect r, Vec2 anchor = {0, 0}) {
        GameObject* go = engine->scene().CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    };
    box("backdrop", canvas, {0, 0, 1080, 1920})->AddComponent<Image>()->color = Color(1, 0, 0);
    // The window: canvas (240, 560) to (840, 1360), on the 540 x 960 screen (120, 280) to (420, 680).
    GameObject* view = box("view", canvas, {240, 560, 600, 800});
    view->AddComponent<Image>()->color = Color::Clear();
    view->AddComponent<RectMask>();
    auto* list = view->AddComponent<ScrollRect>();
    GameObject* content = box("content", view, {0, 0, 600, 3000}, {0, 1});
    list->content = content;
    auto white = std::make_shared<Texture>(8, 8);
    white->Fill({255, 255, 255, 255});
    SpritePtr rounded = Sprite::Create(white);
    rounded->border = {3, 3, 3, 3};
    for (int i = 0; i < 30; ++i) {
        GameObject* row = box("Row " + std::to_string(i), content, {-100, 3000 - 100.0f * (i + 1), 800, 100});
        auto* img = row->AddComponent<Image>();
        img->color = Color(0, 1, 0);
        if (i % 2) {
            img->type = Image::Type::Filled;
            img->fillMethod = Image::FillMethod::Vertical;
        } else {
            img->sprite = rounded;
            img->type = Image::Type::Sliced;
        }
        GameObject* label = box("Label", row, {0, -20, 800, 140});
        auto* t = label->AddComponent<Text>();
        t->text = "ROW " + std::to_string(i);
        t->fontSize = 110;
        t->color = Color(0, 0, 1);
    }
    engine->Step(1.0f / 60);
    list->SetNormalizedPosition(0.3f);  // 660 canvas units: rows cross the top and bottom edges

    TexturePtr f = Frame();
    ASSERT_TRUE(f);
    // Row 0 of the picture is its bottom row, as the screen's.
    auto isBackdrop = [&](int x, int y) {
        Pixel p = f->GetPixel(x, y);
        return p.r > 200 && p.g < 40 && p.b < 40;
    };
    const int left = 120, right = 420, bottom = 280, top = 680;
    int leaks = 0, shown = 0, spots = 0;
    for (int x = left - 60; x < right + 60; ++x)
        for (int y : {bottom - 2, bottom - 30, top + 1, top + 30}) leaks += !isBackdrop(x, y);
    for (int y = bottom - 60; y < top + 60; ++y)
        for (int x : {left - 2, left - 30, right + 1, right + 30}) leaks += !isBackdrop(x, y);
    EXPECT_EQ(leaks, 0) << "rows or labels drawn outside the window";
    for (int x = left + 1; x < right - 1; x += 3)
        for (int y : {bottom + 1, top - 2}) {
            ++spots;
            shown += !isBackdrop(x, y);
        }
    EXPECT_EQ(shown, spots) << "the rows reach the window's edges";
    // The labels show inside the window (blue glyphs over green rows).
    int glyphs = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) glyphs += f->GetPixel(x, y).b > 150;
    EXPECT_GT(glyphs, 1000);
}

// A decoded picture is kept once: on the GPU after its first draw, its CPU
// copy let go; written to and applied, it is drawn from its new pixels.
TEST_F(Gles, ADrawnPictureLetsItsCpuCopyGoAndShowsItsWritesAfterwards) {
    Texture made(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) made.SetPixel(x, y, x < 8 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255});
    const auto file = MakeTempDataDir() / "halves.png";
    ASSERT_TRUE(WritePng(made, file));
    auto picture = LoadImageFile(file);
    ASSERT_TRUE(picture) << picture.error();
    (*picture)->filterMode = FilterMode::Point;

    MakeCamera({0, 0, -5}, Color(0, 0, 0));
    auto shown = std::make_shared<Material>("Shaders/Unlit");
    shown->SetTexture("_MainTex", *picture);
    Quad({0, 0, 0}, 0.5f, shown);

    TexturePtr f = Frame();
    ASSERT_TRUE(f);
    EXPECT_FALSE((*picture)->pixelsInMemory());
    Pixel left = At(f, 0.35f, 0.5f), right = At(f, 0.65f, 0.5f);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);

    (*picture)->Fill({0, 255, 0, 255});
    (*picture)->Apply();
    f = Frame();
    ASSERT_TRUE(f);
    EXPECT_TRUE((*picture)->pixelsInMemory());
    EXPECT_GT(At(f, 0.35f, 0.5f).g, 200);
    EXPECT_GT(At(f, 0.65f, 0.5f).g, 200);
    EXPECT_EQ((*picture)->GetPixel(3, 3), (Pixel{0, 255, 0, 255}));
}

// A picture no screen has drawn for a while leaves the GPU and is made again
// from its bytes when it shows again, looking as it did; a texture the game
// wrote has no other copy and stays.
TEST_F(Gles, APictureNotDrawnForAWhileLeavesTheGpuAndComesBackAsItWas) {
    Texture made(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) made.SetPixel(x, y, x < 8 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255});
    const auto file = MakeTempDataDir() / "halves.png";
    ASSERT_TRUE(WritePng(made, file));
    auto picture = LoadImageFile(file), written = LoadImageFile(file);
    ASSERT_TRUE(picture && written);
    (*picture)->filterMode = FilterMode::Point;
    (*written)->Fill({0, 255, 0, 255});
    (*written)->Apply();

    MakeCamera({0, 0, -5}, Color(0, 0, 0));
    auto material = [](const TexturePtr& t) {
        auto m = std::make_shared<Material>("Shaders/Unlit");
        m->SetTexture("_MainTex", t);
        return m;
    };
    GameObject* shown = Quad({0, 0.5f, 0}, 0.4f, material(*picture));
    GameObject* green = Quad({0, -0.5f, 0}, 0.4f, material(*written));
    auto& gl = dynamic_cast<GlRenderer&>(engine->renderer());
    ASSERT_TRUE(Frame());
    const size_t held = gl.texturesHeld();

    shown->SetActive(false);
    green->SetActive(false);
    for (int i = 0; i < 200; ++i) engine->Step(1.0f / 60);
    EXPECT_EQ(gl.texturesHeld(), held - 1) << "the picture left, the written texture stayed";

    shown->SetActive(true);
    green->SetActive(true);
    TexturePtr f = Frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(gl.texturesHeld(), held);
    EXPECT_FALSE((*picture)->pixelsInMemory());
    Pixel left = At(f, 0.4f, 0.75f), right = At(f, 0.6f, 0.75f), writtenPixel = At(f, 0.5f, 0.25f);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 50);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 50);
    EXPECT_GT(writtenPixel.g, 200);
}

namespace {

// Every byte of a JPEG of w x h with upright stripes four pixels wide, dark
// and light, sharp enough that a picture drawn from too few pixels blurs them.
std::vector<uint8_t> StripedJpeg(int w, int h) {
    Texture stripes(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) stripes.SetPixel(x, y, (x / 4) % 2 ? Pixel{230, 200, 40, 255} : Pixel{20, 30, 120, 255});
    std::vector<uint8_t> rgb;
    for (const Pixel& p : stripes.pixels()) rgb.insert(rgb.end(), {p.r, p.g, p.b});
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(ctx);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 3, rgb.data(), 95);
    return out;
}

// The mean difference of the two w x h blocks of a frame centred on (x, y1) and (x, y2).
double MeanDifference(const Texture& frame, int x, int y1, int y2, int w, int h) {
    double sum = 0;
    for (int dy = -h / 2; dy < h / 2; ++dy)
        for (int dx = -w / 2; dx < w / 2; ++dx) {
            const Pixel a = frame.GetPixel(x + dx, y1 + dy), b = frame.GetPixel(x + dx, y2 + dy);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    return sum / (3.0 * w * h);
}

}  // namespace

// A JPEG the GPU gets straight from its bytes is decoded at the scale a sprite
// shows it, with no copy kept on the CPU, and looks as the same picture
// uploaded whole; shown larger later, it is made again at more pixels.
TEST_F(Gles, AJpegSpriteIsMadeAtTheScaleItShowsAndAgainWhenShownLarger) {
    const std::vector<uint8_t> bytes = StripedJpeg(256, 256);
    auto streamed = DecodeImageLater(bytes), whole = DecodeImage(bytes);
    ASSERT_TRUE(streamed && whole);
    MakeCamera({0, 0, -5}, Color(0, 0, 0));
    TexturePtr first = Frame();
    ASSERT_TRUE(first);
    const int screenH = first->height(), screenW = first->width();
    // At one picture pixel to the screen's height a unit, the sprites show at half size.
    std::vector<GameObject*> sprites;
    for (auto [picture, y] : {std::pair{*streamed, 0.4f}, std::pair{*whole, -0.4f}}) {
        GameObject* go = engine->scene().CreateObject("Sprite");
        go->transform().localPosition = {0, y, 0};
        go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(picture, static_cast<float>(screenH));
        sprites.push_back(go);
    }
    // Screen rows run from the top; the sprites stand a fifth of the height above and below the middle.
    const int x = screenW / 2, top = screenH / 2 - screenH / 5, bottom = screenH / 2 + screenH / 5;
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE("shown at " + std::to_string(scale / 2) + " of its size");
        for (GameObject* go : sprites) go->transform().localScale = {scale, scale, 1};
        TexturePtr f = Frame();
        ASSERT_TRUE(f);
        const int shown = static_cast<int>(128 * scale);
        EXPECT_LT(MeanDifference(*f, x, top, bottom, shown - 8, shown - 8), 3.0);
        EXPECT_FALSE((*streamed)->pixelsInMemory());
        // The stripes are still there: a dark and a light one side by side.
        const Pixel dark = f->GetPixel(x - shown / 2 + static_cast<int>(scale), top), light = f->GetPixel(x - shown / 2 + static_cast<int>(3 * scale), top);
        EXPECT_LT(dark.r, 80);
        EXPECT_GT(light.r, 170);
    }
}

// A render texture nothing films or shows for a while leaves the GPU; shown
// again, it is filmed before the screen shows it.
TEST_F(Gles, ARenderTextureUnusedForAWhileLeavesTheGpuAndIsFilmedAgainWhenShown) {
    auto rt = std::make_shared<RenderTexture>(128, 128);
    Camera* filming = MakeCamera({100, 0, -5}, Color(0, 0, 1));
    filming->targetTexture = rt;
    filming->drawEvery = 1000;  // a slow film: the next one is far off when it shows again
    Quad({100, 0, 0}, 0.5f, Flat(Color(1, 0, 0)));
    MakeCamera({0, 0, -5}, Color(0, 0, 0));
    auto material = std::make_shared<Material>("Shaders/Unlit");
    material->SetTexture("_MainTex", rt);
    GameObject* screen = Quad({0, 0, 0}, 1, material);
    auto& gl = dynamic_cast<GlRenderer&>(engine->renderer());
    ASSERT_TRUE(Frame());
    const size_t held = gl.texturesHeld();

    screen->SetActive(false);
    filming->gameObject().SetActive(false);
    for (int i = 0; i < 200; ++i) engine->Step(1.0f / 60);
    EXPECT_EQ(gl.texturesHeld(), held - 1);

    screen->SetActive(true);
    filming->gameObject().SetActive(true);
    TexturePtr f = Frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(gl.texturesHeld(), held);
    EXPECT_GT(At(f, 0.5f, 0.5f).r, 200);
    EXPECT_GT(At(f, 0.5f, 0.9f).b, 200);
}
