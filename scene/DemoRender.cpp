/*
 * Builds a small lit scene with a canvas over it, and supplies the box mesh and painted picture it
 * shows; the picture also serves the layouts demo. Mesh and textures are computed in code, so no
 * image file is loaded for them here. The scene builder creates the objects first and then gives
 * the driver component pointers to the box, panel, counter and slider. Each frame the driver reads
 * the slider and the clock to move the box and fade the panel, while a button tap goes through a
 * listener to the counter.
 */
#include "scene/DemoRender.h"

#include <cmath>
#include <string>

#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/UI.h"

using namespace eng;

namespace {

// Appends a quad whose corners go round its edge, turned so that it faces
// `outward` (clockwise seen from there).
void AddQuad(Mesh& m, std::vector<int>& tris, const Vec3 (&p)[4], const Vec2 (&uv)[4], Vec3 outward) {
    // Indices count from the vertices already in the mesh, so quads can be added one after another
    // in any number.
    int base = static_cast<int>(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(p[i]);
        m.uv.push_back(uv[i]);
    }
    // The cross product of two edges tells which way the given corner order faces, and if it
    // points away from `outward` the triangles are wound the other way. Only the sign counts, so
    // `outward` may be a rough direction of any length. For the back of the box the edges (w, 0,
    // 0) and (w, h, 0) give (0, 0, w * h), which agrees with (0, 0, 1), so the order stays.
    bool facing = Vec3::Dot(Vec3::Cross(p[1] - p[0], p[2] - p[0]), outward) > 0;
    if (facing) tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

Pixel ToPixel(Color c) {
    // The clamp comes before the conversion because a value outside 0 to 255 would not fit the
    // byte. 0.5 becomes 127.5 and rounds to 128.
    auto q = [](float f) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(f) * 255)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// White with rounded corners: a sliced sprite for panels and buttons.
SpritePtr RoundedSprite() {
    // Corners of 24 pixels on each side leave a middle of 16 pixels for the slicing to stretch.
    constexpr int n = 64, r = 24;
    auto tex = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The pixel's centre is clamped to the inner square from 24 to 40, so d is the
            // distance to the nearest point of that square. Inside the square d is 0; along a
            // straight edge it is measured across one axis, and only in the corners across both.
            float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(r), static_cast<float>(n - r));
            float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(r), static_cast<float>(n - r));
            float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // The half makes the curve fade over one pixel instead of ending in steps. Pixel (0,
            // 32) has d = 23.5 and alpha 1, so straight edges stay solid, while the corner pixel
            // (0, 0) has d of about 33.2 and alpha 0.
            tex->SetPixel(x, y, Color(1, 1, 1, mathf::Clamp01(static_cast<float>(r) - d + 0.5f)));
        }
    tex->name = "Rounded";
    auto s = Sprite::Create(tex);
    // The border equals the corner radius, so the curves lie wholly in the corner slices and keep
    // their shape at any panel size.
    s->border = {r, r, r, r};
    return s;
}

// The RectTransform is added here, so callers can fetch it and use it without a null check.
GameObject* UiObject(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject* go = scene.CreateObject(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

// Turns the box, fades the panel and keeps the tap count on screen.
class DemoRenderDriver : public Component {
public:
    // The scene builder sets these four, and Update and CountTap use them unchecked.
    GameObject* box = nullptr;
    CanvasGroup* panelGroup = nullptr;
    Text* textCount = nullptr;
    Slider* sliderSpeed = nullptr;
    int taps = 0;

    void CountTap() {
        // The count is raised before it is shown, so the first tap reads "Taps: 1"; the wording
        // must match the "Taps: 0" the scene starts with.
        ++taps;
        textCount->text = "Taps: " + std::to_string(taps);
        Debug::Log("demo render: button tapped " + std::to_string(taps));
    }

protected:
    void Update() override {
        float t = engine().time().time;
        // The phase is summed up frame by frame instead of being time multiplied by speed, so
        // moving the slider changes the pace without making the box jump. At 40 degrees per second
        // one swing there and back takes 9 seconds, at 120 it takes 3, and at 0 the turn stops.
        angle_ += engine().time().deltaTime * sliderSpeed->value();
        // The phase is in degrees and std::sin wants radians, hence kDeg2Rad. The turn stays
        // within 25 degrees either way, so the picture keeps facing the camera. The nod of up to 8
        // degrees runs on the clock alone and goes on when the slider is at 0.
        box->transform().localRotation = Quat::Euler(8 * std::sin(t * 0.7f), 25 * std::sin(angle_ * kDeg2Rad), 0);
        // Between a third and nine tenths: always see-through, never gone.
        panelGroup->alpha = 0.62f + 0.28f * std::sin(t * 1.3f);
    }

private:
    float angle_ = 0;
};

}  // namespace

MeshPtr MakeBevelledBox(float w, float h, float d, float b) {
    auto m = std::make_shared<Mesh>();
    std::vector<int> front, sides, back;
    float x0 = -w / 2, x1 = w / 2, y0 = -h / 2, y1 = h / 2;
    // The front is inset by the bevel on each side: w = 2.3 and b = 0.14 put its edges at -1.01
    // and 1.01. Both w and h must be more than 2 * b, and d more than b, or the faces would cross.
    // The box is centred on x = 0, so that is also the middle column.
    float ix0 = x0 + b, ix1 = x1 - b, iy0 = y0 + b, iy1 = y1 - b, xm = 0;

    // Front: two quads side by side sharing the middle column (6 vertices).
    const Vec3 fp[6] = {{ix0, iy0, 0}, {xm, iy0, 0}, {ix1, iy0, 0}, {ix0, iy1, 0}, {xm, iy1, 0}, {ix1, iy1, 0}};
    // The whole picture is fitted to the inset front, so none of it runs over the bevel.
    const Vec2 fuv[6] = {{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}, {0.5f, 1}, {1, 1}};
    // These six must be the first vertices in the mesh, because the front's index list below names
    // them as 0 to 5. The nine quads that follow add four each, which makes 42.
    for (int i = 0; i < 6; ++i) {
        m->vertices.push_back(fp[i]);
        m->uv.push_back(fuv[i]);
    }
    // Clockwise seen from the front (-z): bottom left, top left, top right.
    front = {0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2};

    // The bevel, sides and back all share this plain unit square; the scene below gives them a
    // material with a colour and no texture.
    const Vec2 none[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Bevel: from the front's edge out to the full size, one step back.
    AddQuad(*m, sides, {{ix0, iy0, 0}, {ix1, iy0, 0}, {x1, y0, b}, {x0, y0, b}}, none, {0, -1, -1});
    AddQuad(*m, sides, {{ix1, iy0, 0}, {ix1, iy1, 0}, {x1, y1, b}, {x1, y0, b}}, none, {1, 0, -1});
    AddQuad(*m, sides, {{ix1, iy1, 0}, {ix0, iy1, 0}, {x0, y1, b}, {x1, y1, b}}, none, {0, 1, -1});
    AddQuad(*m, sides, {{ix0, iy1, 0}, {ix0, iy0, 0}, {x0, y0, b}, {x0, y1, b}}, none, {-1, 0, -1});
    // Sides.
    AddQuad(*m, sides, {{x0, y0, b}, {x1, y0, b}, {x1, y0, d}, {x0, y0, d}}, none, {0, -1, 0});
    AddQuad(*m, sides, {{x1, y0, b}, {x1, y1, b}, {x1, y1, d}, {x1, y0, d}}, none, {1, 0, 0});
    AddQuad(*m, sides, {{x1, y1, b}, {x0, y1, b}, {x0, y1, d}, {x1, y1, d}}, none, {0, 1, 0});
    AddQuad(*m, sides, {{x0, y1, b}, {x0, y0, b}, {x0, y0, d}, {x0, y1, d}}, none, {-1, 0, 0});
    // Back.
    AddQuad(*m, back, {{x0, y0, d}, {x1, y0, d}, {x1, y1, d}, {x0, y1, d}}, none, {0, 0, 1});

    // The sub-mesh numbers must match the order of the material list on the renderer: picture,
    // side, side.
    m->SetTriangles(front, 0);
    m->SetTriangles(sides, 1);
    m->SetTriangles(back, 2);
    // Normals and bounds are worked out from the finished vertices and triangles, so these calls
    // come last.
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

TexturePtr MakeTestPicture(int n) {
    auto tex = std::make_shared<Texture>(n, n);
    const Color skyTop = Color::Hex(0x4A8FE0), skyLow = Color::Hex(0xF4C98A), sun = Color::Hex(0xFFE45C),
                hill = Color::Hex(0x3E9A46), hillDark = Color::Hex(0x1F5E2C), frame = Color::Hex(0x5A3418);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1 and the picture
            // even on both sides.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
            // The layers are painted from back to front, each overwriting the one before: sky,
            // sun, hills, frame. The sky blend is 0 at v = 0.4, a half at 0.7 and 1 at the top.
            Color c = Color::Lerp(skyLow, skyTop, (v - 0.4f) / 0.6f);
            if (std::hypot(u - 0.7f, v - 0.75f) < 0.12f) c = sun;
            // The two waves keep the ridge between 0.32 and 0.52, so the division by it below
            // cannot be by zero, and the hills stay clear of the sun, whose lowest point is at v =
            // 0.63.
            float ridge = 0.42f + 0.07f * std::sin(u * 9.0f) + 0.03f * std::sin(u * 23.0f);
            if (v < ridge) c = Color::Lerp(hillDark, hill, v / ridge);
            // At 256 pixels the frame is 10 pixels wide on each side. It comes last so that it
            // covers sky and hills alike.
            if (u < 0.04f || u > 0.96f || v < 0.04f || v > 0.96f) c = frame;
            tex->SetPixel(x, y, ToPixel(c));
        }
    tex->name = "TestPicture";
    tex->Apply();
    return tex;
}

std::unique_ptr<Scene> MakeDemoRenderScene(Engine& engine) {
    auto scene = std::make_unique<Scene>(engine, "DemoRender");
    Scene& s = *scene;

    CreateCamera(s, "Main Camera",
                 {.position = {0, 0, -7},
                  .settings = {.orthographic = false, .fieldOfView = 40, .backgroundColor = Color::Hex(0x2A3A5C)}});

    GameObject* box = s.CreateObject("goBox");
    box->transform().localPosition = {0, 0.35f, 0};
    auto* mr = box->AddComponent<MeshRenderer>();
    mr->mesh = MakeBevelledBox(2.3f, 2.3f, 0.5f, 0.14f);
    auto picture = std::make_shared<Material>("Shaders/Diffuse");
    picture->name = "Picture";
    picture->SetTexture("_MainTex", MakeTestPicture(256));
    auto side = std::make_shared<Material>("Shaders/Diffuse");
    side->name = "Side";
    side->color = Color::Hex(0xE0A040);
    // One material for each sub-mesh of the box, in the same order.
    mr->sharedMaterials = {picture, side, side};

    // Sparkles drifting up over the picture (kept clear of the panel below it).
    GameObject* sparkles = s.CreateObject("goSparkles");
    // The camera is at z = -7, so a negative z puts the sparkles between it and the picture.
    sparkles->transform().localPosition = {0, 0.5f, -0.6f};
    auto* ps = sparkles->AddComponent<ParticleSystem>();
    // At 25 a second and about 1.8 seconds of life, some 45 sparkles are on screen once the flow
    // is steady.
    ps->desc.emissionRate = 25;
    ps->desc.startLifetime = 1.8f;
    ps->desc.lifetimeVariance = 0.4f;
    ps->desc.startSpeed = 0.35f;
    ps->desc.speedVariance = 0.1f;
    ps->desc.startSize = 0.2f;
    ps->desc.endSize = 0.04f;
    ps->desc.startColor = Color::Hex(0xFFE08A);
    // The end colour has alpha 0, so a sparkle fades out instead of vanishing at once.
    ps->desc.endColor = Color::Hex(0xFF9A3C, 0);
    ps->desc.shapeSize = {2.4f, 1.6f, 0.2f};
    ps->desc.spreadDegrees = 60;
    ps->desc.swayAmplitude = 0.08f;
    ps->desc.additive = true;
    ps->desc.bursts = {{0, 20}};

    // The canvas: a title at the top, a fading panel at the bottom with the
    // tap counter, a button and the speed slider.
    GameObject* canvasObj = s.CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>();
    // One white sprite serves the panel, button and slider; each Image tints it with its own
    // colour.
    SpritePtr rounded = RoundedSprite();

    GameObject* title = UiObject(s, "textTitle", canvasObj);
    auto* titleRt = title->GetComponent<RectTransform>();
    titleRt->anchorMin = titleRt->anchorMax = {0.5f, 1};
    titleRt->pivot = {0.5f, 1};
    titleRt->anchoredPosition = {0, -110};
    titleRt->sizeDelta = {960, 180};
    auto* titleText = title->AddComponent<Text>();
    titleText->text = "Ambertiles";
    titleText->font = "Title";
    titleText->fontSize = 120;
    titleText->color = Color::White();

    GameObject* panel = UiObject(s, "goPanel", canvasObj);
    auto* panelRt = panel->GetComponent<RectTransform>();
    panelRt->anchorMin = {0, 0};
    panelRt->anchorMax = {1, 0};
    panelRt->pivot = {0.5f, 0};
    panelRt->anchoredPosition = {0, 70};
    // The anchors stretch the panel across the canvas, so -120 means 60 units of margin on each
    // side, while 560 is its real height.
    panelRt->sizeDelta = {-120, 560};
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->sprite = rounded;
    panelImage->type = Image::Type::Sliced;
    panelImage->color = Color::Hex(0x101522);
    // The driver fades this group, which takes in the counter, button and slider as well, since
    // they are children of the panel.
    auto* group = panel->AddComponent<CanvasGroup>();

    GameObject* count = UiObject(s, "textCount", panel);
    auto* countRt = count->GetComponent<RectTransform>();
    countRt->anchorMin = countRt->anchorMax = {0.5f, 1};
    countRt->pivot = {0.5f, 1};
    countRt->anchoredPosition = {0, -30};
    countRt->sizeDelta = {800, 90};
    auto* countText = count->AddComponent<Text>();
    countText->text = "Taps: 0";
    countText->fontSize = 60;

    GameObject* buttonObj = UiObject(s, "buttonPlay", panel);
    auto* buttonRt = buttonObj->GetComponent<RectTransform>();
    buttonRt->anchorMin = buttonRt->anchorMax = {0.5f, 0.5f};
    buttonRt->anchoredPosition = {0, 20};
    buttonRt->sizeDelta = {520, 150};
    auto* buttonImage = buttonObj->AddComponent<Image>();
    buttonImage->sprite = rounded;
    buttonImage->type = Image::Type::Sliced;
    buttonImage->color = Color::Hex(0xF2B233);
    auto* button = buttonObj->AddComponent<Button>();
    GameObject* buttonLabel = UiObject(s, "textButton", buttonObj);
    buttonLabel->GetComponent<RectTransform>()->Stretch();
    auto* buttonText = buttonLabel->AddComponent<Text>();
    buttonText->text = "Tap me";
    buttonText->font = "Title";
    buttonText->fontSize = 64;
    buttonText->color = Color::Hex(0x3A2208);

    GameObject* sliderObj = UiObject(s, "sliderSpeed", panel);
    auto* sliderRt = sliderObj->GetComponent<RectTransform>();
    sliderRt->anchorMin = sliderRt->anchorMax = {0.5f, 0};
    sliderRt->pivot = {0.5f, 0};
    sliderRt->anchoredPosition = {0, 60};
    sliderRt->sizeDelta = {760, 60};
    auto* track = sliderObj->AddComponent<Image>();
    track->sprite = rounded;
    track->type = Image::Type::Sliced;
    track->color = Color::Hex(0x3B4560);
    GameObject* fill = UiObject(s, "Fill", sliderObj);
    auto* fillRt = fill->GetComponent<RectTransform>();
    fillRt->anchorMin = {0, 0};
    fillRt->anchorMax = {0.5f, 1};
    fillRt->sizeDelta = {0, 0};
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->sprite = rounded;
    fillImage->type = Image::Type::Sliced;
    fillImage->color = Color::Hex(0x6FC3FF);
    // The fill and the handle let presses through to the track, which is the object that carries
    // the Slider.
    fillImage->raycastTarget = false;
    GameObject* handle = UiObject(s, "Handle", sliderObj);
    auto* handleRt = handle->GetComponent<RectTransform>();
    handleRt->anchorMin = {0.5f, 0};
    handleRt->anchorMax = {0.5f, 1};
    handleRt->sizeDelta = {70, 30};
    auto* handleImage = handle->AddComponent<Image>();
    handleImage->sprite = rounded;
    handleImage->type = Image::Type::Sliced;
    handleImage->raycastTarget = false;
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0;
    slider->maxValue = 120;  // degrees of swing phase per second
    // The range is set before the value, so that 40 is placed within 0 to 120.
    slider->SetValueWithoutNotify(40);

    GameObject* driverObj = s.CreateObject("DemoRender");
    auto* driver = driverObj->AddComponent<DemoRenderDriver>();
    driver->box = box;
    driver->panelGroup = group;
    driver->textCount = countText;
    driver->sliderSpeed = slider;
    // The listener keeps a bare pointer, so the driver must live as long as the button can be
    // tapped; both belong to this scene.
    button->AddListener(driver, [driver] { driver->CountTap(); });
    return scene;
}
