#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "headless/Headless.h"
#include "engine/Input.h"
#include "engine/UI.h"

using namespace eng;

namespace {

void ExpectRect(Rect r, Rect e, float tol = 1e-3f) {
    EXPECT_NEAR(r.x, e.x, tol);
    EXPECT_NEAR(r.y, e.y, tol);
    EXPECT_NEAR(r.width, e.width, tol);
    EXPECT_NEAR(r.height, e.height, tol);
}

Backends ScreenOf(Vec2 size) {
    Backends b;
    b.renderer = std::make_unique<HeadlessRenderer>(size);
    return b;
}

// A 540 x 960 screen (half the reference) with one canvas.
struct Canvases : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}, ScreenOf({540, 960})};
    Scene& scene = engine.scene();
    GameObject* canvas = MakeCanvas("Canvas", 0);

    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* c = scene.CreateObject(name);
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // A rect at the given canvas position (bottom left) and size, anchored bottom left.
    GameObject* Box(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = scene.CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    }
    GameObject* ButtonAt(const std::string& name, GameObject* parent, Rect r, int* clicks) {
        GameObject* go = Box(name, parent, r);
        go->AddComponent<Image>();
        go->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
        return go;
    }
    // Canvas units to this screen's pixels.
    static Vec2 Px(Vec2 canvasPoint) { return canvasPoint * 0.5f; }
    void Press(Vec2 canvasPoint) {
        engine.input().PointerDown(0, Px(canvasPoint));
        engine.Step(1.0f / 60);
    }
    void MoveTo(Vec2 canvasPoint) {
        engine.input().PointerMove(0, Px(canvasPoint));
        engine.Step(1.0f / 60);
    }
    void Release(Vec2 canvasPoint) {
        engine.input().PointerUp(0, Px(canvasPoint));
        engine.Step(1.0f / 60);
    }
    void Tap(Vec2 canvasPoint) {
        Press(canvasPoint);
        Release(canvasPoint);
    }
};

}  // namespace

TEST(RectLayout, AnchorsPivotsAndSizesPlaceTheRectInItsParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    const Rect parent{0, 0, 1000, 2000};
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 975, 100, 50}},
        {"centred and moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {460, 955, 100, 50}},
        {"top right corner, pivot at its own top right", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {200, 100},
         {770, 1860, 200, 100}},
        {"bottom left corner, pivot bottom left", {0, 0}, {0, 0}, {0, 0}, {5, 6}, {10, 20}, {5, 6, 10, 20}},
        {"stretched with a negative size delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200},
         {50, 100, 900, 1800}},
        {"stretched across the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 70}, {-120, 560}, {60, 70, 880, 560}},
        {"anchors spanning the middle half", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0}, {0, 0},
         {250, 500, 500, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        ExpectRect(rt.LocalRect(parent), c.expected);
    }
}

TEST(RectLayout, StretchLeavesTheInsets) {
    RectTransform rt;
    rt.pivot = {0.3f, 0.8f};
    rt.Stretch(10, 20, 30, 40);
    ExpectRect(rt.LocalRect({0, 0, 1000, 500}), {10, 20, 960, 440});
}

TEST(CanvasScale, TheWholeReferenceStaysVisible) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {{1080, 1920}, 1, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1920, 1920}, 1, {1920, 1920}},       // wider: the canvas grows sideways
        {{540, 1200}, 0.5f, {1080, 2400}},     // taller: it grows upwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        Engine engine{EngineDesc{.randomSeed = 1}, ScreenOf(c.screen)};
        auto* canvas = engine.scene().CreateObject("Canvas")->AddComponent<Canvas>();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(canvas->CanvasSize().x, c.canvasSize.x);
        EXPECT_FLOAT_EQ(canvas->CanvasSize().y, c.canvasSize.y);
    }
}

TEST_F(Canvases, NestedRectsScaleAboutTheirPivotAndMapToScreenPixels) {
    GameObject* panel = Box("panel", canvas, {100, 200, 400, 300});
    panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    panel->GetComponent<RectTransform>()->anchoredPosition = {300, 350};  // same rect, centre pivot
    GameObject* child = Box("child", panel, {0, 0, 100, 100});
    ExpectRect(panel->GetComponent<RectTransform>()->CanvasRect(), {100, 200, 400, 300});
    ExpectRect(child->GetComponent<RectTransform>()->CanvasRect(), {100, 200, 100, 100});
    ExpectRect(child->GetComponent<RectTransform>()->ScreenRect(), {50, 100, 50, 50});

    // Half scale about the panel's centre (300, 350) shrinks its children with it.
    panel->transform().localScale = {0.5f, 0.5f, 1};
    ExpectRect(panel->GetComponent<RectTransform>()->CanvasRect(), {200, 275, 200, 150});
    ExpectRect(child->GetComponent<RectTransform>()->CanvasRect(), {200, 275, 50, 50});
    // An object without a rect passes its parent's rect on.
    GameObject* holder = scene.CreateObject("holder", canvas);
    GameObject* inner = Box("inner", holder, {10, 10, 20, 20});
    ExpectRect(inner->GetComponent<RectTransform>()->CanvasRect(), {10, 10, 20, 20});
    EXPECT_EQ(inner->GetComponent<RectTransform>()->ScreenCenter(), (Vec2{10, 10}));
}

TEST_F(Canvases, GroupAlphaMultipliesDownTheTree) {
    GameObject* outer = Box("outer", canvas, {0, 0, 10, 10});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Box("inner", outer, {0, 0, 10, 10});
    inner->AddComponent<CanvasGroup>()->alpha = 0.4f;
    auto* img = inner->AddComponent<Image>();
    img->color = Color(1, 1, 1, 0.5f);
    EXPECT_FLOAT_EQ(img->EffectiveAlpha(), 0.1f);
    auto laid = UISystem::LayOut(*canvas->GetComponent<Canvas>());
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_FLOAT_EQ(laid[0].groupAlpha, 0.2f);
}

TEST_F(Canvases, PointerRaycastFindsTheTopmostTargetOrNothing) {
    int clicks = 0;
    GameObject* button = ButtonAt("buttonPlay", canvas, {100, 100, 300, 200}, &clicks);
    GameObject* label = Box("label", button, {0, 0, 300, 200});
    label->AddComponent<Text>()->text = "Play";  // labels are no raycast targets by default

    auto hits = engine.ui().RaycastAll(scene, Px({200, 200}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], button);
    EXPECT_TRUE(engine.ui().IsPointerOverUIObject(scene, Px({200, 200})));
    EXPECT_FALSE(engine.ui().IsPointerOverUIObject(scene, Px({600, 600})));

    // A later sibling and a higher canvas both lie on top.
    GameObject* cover = Box("cover", canvas, {150, 150, 100, 100});
    cover->AddComponent<Image>();
    GameObject* top = MakeCanvas("Top", 5);
    GameObject* popup = Box("popup", top, {180, 180, 50, 50});
    popup->AddComponent<Image>();
    hits = engine.ui().RaycastAll(scene, Px({200, 200}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], popup);
    EXPECT_EQ(hits[1], cover);
    EXPECT_EQ(hits[2], button);

    // Groups that let rays through, inactive canvases and non-targets are skipped.
    popup->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    cover->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(engine.ui().RaycastAll(scene, Px({200, 200})), std::vector<GameObject*>{button});
    canvas->SetActive(false);
    EXPECT_FALSE(engine.ui().IsPointerOverUIObject(scene, Px({200, 200})));
}

TEST_F(Canvases, ButtonClicksOnReleaseInsideAndShowsItsPress) {
    int clicks = 0;
    GameObject* go = ButtonAt("button", canvas, {100, 100, 300, 200}, &clicks);
    auto* button = go->GetComponent<Button>();

    Press({200, 200});
    EXPECT_TRUE(button->pressed());
    EXPECT_FLOAT_EQ(go->transform().localScale.x, button->pressedScale);
    EXPECT_EQ(clicks, 0);
    Release({210, 190});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.0f);

    // Dragged off before the release: no click.
    Press({200, 200});
    MoveTo({800, 800});
    Release({800, 800});
    EXPECT_EQ(clicks, 1);
    // A press that starts outside and ends on the button is no click either.
    Press({800, 800});
    Release({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Canvases, NonInteractableButtonsIgnoreTaps) {
    int clicks = 0;
    GameObject* go = ButtonAt("button", canvas, {100, 100, 300, 200}, &clicks);
    go->GetComponent<Button>()->interactable = false;
    Tap({200, 200});
    EXPECT_EQ(clicks, 0);
    go->GetComponent<Button>()->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(go->GetComponent<Button>()->IsInteractable());
    Tap({200, 200});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Canvases, ButtonHiddenWhileHeldLetsGoAndKeepsItsScale) {
    int clicks = 0;
    GameObject* go = ButtonAt("button", canvas, {100, 100, 300, 200}, &clicks);
    Press({200, 200});
    go->SetActive(false);
    EXPECT_EQ(engine.ui().pressedSelectable(), nullptr);
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.0f);
    Release({200, 200});
    EXPECT_EQ(clicks, 0);
}

TEST_F(Canvases, SliderFollowsTheDragAndMovesItsFill) {
    GameObject* go = Box("slider", canvas, {100, 100, 400, 50});
    go->AddComponent<Image>();
    GameObject* fill = Box("fill", go, {0, 0, 0, 0});
    fill->GetComponent<RectTransform>()->anchorMax = {0, 1};
    auto* slider = go->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->fillRect = fill;
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });

    Press({200, 120});  // a quarter of the way
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    MoveTo({1000, 120});  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 20);
    Release({1000, 120});
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 20}));
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);
    slider->SetValueWithoutNotify(15);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.5f);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Canvases, TextFieldTakesTypedTextWhileFocused) {
    GameObject* go = Box("field", canvas, {100, 100, 400, 80});
    go->AddComponent<Image>();
    GameObject* label = Box("text", go, {0, 0, 400, 80});
    auto* shown = label->AddComponent<Text>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    engine.input().TextTyped("ignored");  // not focused yet
    engine.Step(1.0f / 60);
    EXPECT_EQ(field->text, "");

    Tap({200, 120});
    EXPECT_TRUE(field->focused);
    engine.input().TextTyped("h\xC3\xA9llo");  // five characters, one of them two bytes
    engine.Step(1.0f / 60);
    EXPECT_EQ(field->text, "h\xC3\xA9ll");
    EXPECT_EQ(shown->text, field->text);
    engine.input().KeyDown(KeyCode::Backspace);
    engine.Step(1.0f / 60);
    engine.input().KeyUp(KeyCode::Backspace);
    EXPECT_EQ(field->text, "h\xC3\xA9l");

    // A tap elsewhere ends the edit.
    Tap({900, 1500});
    EXPECT_FALSE(field->focused);
    EXPECT_EQ(ended, std::vector<std::string>{"h\xC3\xA9l"});
    engine.input().TextTyped("x");
    engine.Step(1.0f / 60);
    EXPECT_EQ(field->text, "h\xC3\xA9l");
}

// A click that rebuilds its own screen removes and adds listeners while the
// click is being delivered: the click still reaches exactly the listeners it
// started with, and the next click reaches the new ones.
TEST(Events, ListenersChangedDuringACallWaitForTheNextCall) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Add([&](int n) {
        calls.push_back("first " + std::to_string(n));
        event.RemoveAll();
        event.Add([&](int m) { calls.push_back("replacement " + std::to_string(m)); });
    });
    event.Add([&](int n) { calls.push_back("second " + std::to_string(n)); });
    event.Add(nullptr);  // not a listener
    EXPECT_EQ(event.size(), 2u);

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "replacement 2"}));
}
