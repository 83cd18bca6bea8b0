// The GLES renderer leaves a frame that equals the last one it drew, and
// never shows a stale one: after an identical frame, changing any one thing
// a player could see (a label's text, a colour, a transform, a texture's
// pixels, what a render texture films) draws it on the next frame.

#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "headless/Headless.h"
#include "sdl/GlRenderer.h"
#include "sdl/SdlBackends.h"

using namespace eng;

namespace {

constexpr int kFilmLayer = 26;

MeshPtr Square() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->SetTriangles({0, 3, 2, 0, 2, 1}, 0);
    m->RecalculateNormals();
    return m;
}

TexturePtr Plain(Pixel p) {
    auto t = std::make_shared<Texture>(4, 4);
    t->Fill(p);
    t->Apply();
    return t;
}

// A small screen of everything the frame's list signs: a textured quad, a
// quad showing a render texture filmed at half rate, an image and a label.
struct Screen {
    std::unique_ptr<Engine> engine;
    GlRenderer* gl = nullptr;
    GameObject* quad = nullptr;
    MaterialPtr quadMaterial;
    TexturePtr picture, filmed;
    Image* image = nullptr;
    Text* label = nullptr;
    std::filesystem::path dir = MakeTempDataDir();
    int shots = 0;

    std::string Make() {
        SdlOptions o;
        o.headless = true;
        o.audio = false;
        auto b = MakeSdlBackends(o);
        if (!b) return b.error();
        engine = std::make_unique<Engine>(EngineDesc{.randomSeed = 1}, std::move(*b));
        gl = dynamic_cast<GlRenderer*>(&engine->renderer());
        Scene& s = engine->scene();
        CreateCamera(s, "Camera", {.position = {0, 0, -10}, .settings = {.orthographicSize = 3, .cullingMask = 1}});

        auto target = std::make_shared<RenderTexture>(64, 64);
        Camera* film = CreateCamera(s, "Film", {.layer = kFilmLayer, .position = {100, 0, -10},
                                                .settings = {.orthographicSize = 1, .cullingMask = 1u << kFilmLayer,
                                                             .targetTexture = target, .drawEvery = 2}});
        filmed = Plain({200, 40, 40, 255});
        Put(film->transform().position() + Vec3{0, 0, 10}, kFilmLayer, filmed);
        Put({1.5f, 0, 0}, 0, target);

        picture = Plain({40, 160, 40, 255});
        quad = Put({-1.5f, 0, 0}, 0, picture);
        quadMaterial = quad->GetComponent<MeshRenderer>()->material();

        GameObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* box = s.CreateObject("Image", canvas);
        auto* rt = box->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {40, 1500};
        rt->sizeDelta = {1000, 300};
        image = box->AddComponent<Image>();
        image->color = Color::Hex(0x203050);
        GameObject* words = s.CreateObject("Label", box);
        words->AddComponent<RectTransform>()->Stretch();
        label = words->AddComponent<Text>();
        label->text = "Level 1";
        label->fontSize = 80;
        return "";
    }

    GameObject* Put(Vec3 at, int layer, TextureBasePtr texture) {
        GameObject* go = engine->scene().CreateObject("Quad");
        go->layer = layer;
        go->transform().localPosition = at;
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = Square();
        auto m = std::make_shared<Material>("Shaders/Unlit");
        m->SetTexture("_MainTex", std::move(texture));
        mr->SetMaterial(m);
        return go;
    }

    TexturePtr Shot() {
        const auto path = dir / ("shot" + std::to_string(shots++) + ".png");
        if (!gl->Screenshot(path.string())) return nullptr;
        auto t = LoadImageFile(path);
        return t ? *t : nullptr;
    }
};

bool SamePixels(const Texture& a, const Texture& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin());
}

TEST(FrameSkip, AChangeAfterAnIdenticalFrameIsDrawn) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> change;
        int frames = 1;  // a render texture filmed at half rate may take two
    };
    const Case cases[] = {
        {"a label's text", [](Screen& s) { s.label->text = "Level 2"; }},
        {"a label's colour", [](Screen& s) { s.label->color = Color::Hex(0xF2B233); }},
        {"an image's colour", [](Screen& s) { s.image->color = Color::Hex(0x502030); }},
        {"an image's fill", [](Screen& s) {
             s.image->type = Image::Type::Filled;
             s.image->fillAmount = 0.5f;
         }},
        {"a material's colour", [](Screen& s) { s.quadMaterial->color = Color::Hex(0x8080FF); }},
        {"a transform", [](Screen& s) { s.quad->transform().localPosition += Vec3{0, 0.5f, 0}; }},
        {"a texture's pixels", [](Screen& s) {
             s.picture->SetPixel(1, 1, Pixel{250, 250, 0, 255});
             s.picture->Apply();
         }},
        {"what a render texture films", [](Screen& s) {
             s.filmed->Fill(Pixel{40, 40, 220, 255});
             s.filmed->Apply();
         }, 2},
        {"an object hidden", [](Screen& s) { s.quad->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        if (std::string error = s.Make(); !error.empty()) GTEST_SKIP() << "no offscreen GLES here: " << error;
        for (int i = 0; i < 4; ++i) s.engine->Step(1.0f / 60);  // uploads, the film's first frames
        // The film is due every other frame and redraws the screen then; a
        // frame between is left.
        for (int i = 0; i < 2 && !s.gl->lastFrame().skipped; ++i) s.engine->Step(1.0f / 60);
        ASSERT_TRUE(s.gl->lastFrame().skipped) << "nothing changed, yet every frame was drawn";
        TexturePtr before = s.Shot();
        s.engine->Step(1.0f / 60);
        ASSERT_FALSE(s.gl->lastFrame().skipped) << "the film is due";
        TexturePtr still = s.Shot();
        ASSERT_TRUE(before && still);
        EXPECT_TRUE(SamePixels(*before, *still)) << "a left frame shows what was drawn last";

        // Changed before a frame the film is not due in: only the change can draw it.
        c.change(s);
        bool drawn = false;
        for (int i = 0; i < c.frames; ++i) {
            s.engine->Step(1.0f / 60);
            drawn = drawn || !s.gl->lastFrame().skipped;
        }
        EXPECT_TRUE(drawn);
        TexturePtr after = s.Shot();
        ASSERT_TRUE(after);
        EXPECT_FALSE(SamePixels(*before, *after)) << "the change does not show";
    }
}

}  // namespace
