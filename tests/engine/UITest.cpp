/*
 * Checks screen layout, hit testing and the widgets built on them, first with bare rects and then
 * with a whole canvas driven through the engine's input. Positions are canvas units with y going
 * up. The widget tests use a screen of half the reference size, so they halve a point before it
 * goes in as a pointer event. An event is queued and takes effect in the following engine step,
 * which the press, move and release helpers run themselves. The scrolling tests share a fixture
 * with a long list of buttons behind a window, and the last test covers the event type.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "headless/Headless.h"
#include "engine/Input.h"
#include "engine/Script.h"
#include "engine/UI.h"
#include "testkit/CanvasScreen.h"

using namespace eng;

namespace {

// Works field by field with a tolerance. A failure is reported from in here, so callers with a
// table set a trace to tell which case it was.
void ExpectRect(Rect r, Rect e, float tol = 1e-3f) {
    EXPECT_NEAR(r.x, e.x, tol);
    EXPECT_NEAR(r.y, e.y, tol);
    EXPECT_NEAR(r.width, e.width, tol);
    EXPECT_NEAR(r.height, e.height, tol);
}

// Sets the renderer alone, whose size is what the canvas scale is worked out from.
Backends ScreenOf(Vec2 size) {
    Backends b;
    b.renderer = std::make_unique<HeadlessRenderer>(size);
    return b;
}

// A 540 x 960 screen (half the reference) with one canvas.
struct Canvases : ::testing::Test, CanvasScreen {
    Canvases() : CanvasScreen(std::make_unique<HeadlessRenderer>(Vec2{540, 960})) {}

    // The Image is what a pointer ray can hit; the Button reacts to it. The listener keeps the
    // bare `clicks` pointer, so the counter must live as long as the button may be clicked.
    GameObject* ButtonAt(const std::string& name, GameObject* parent, Rect r, int* clicks) {
        GameObject* go = Box(name, parent, r);
        go->AddComponent<Image>();
        go->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
        return go;
    }
    // Canvas units to this screen's pixels.
    static Vec2 Px(Vec2 canvasPoint) { return canvasPoint * 0.5f; }
    // Queues the event and runs one frame, so the UI has handled the press by the time this
    // returns. The move and release helpers work the same way.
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
    // Press and release fall in two separate frames, which lets the button go through its pressed
    // state.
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
    // The rect's pivot is set at the anchor point plus anchoredPosition. For the top right case
    // that is (1000 - 30, 2000 - 40) = (970, 1960); the pivot is the rect's own top right, so its
    // corner is (970 - 200, 1960 - 100) = (770, 1860). Where the anchors are apart, sizeDelta is
    // added to the span between them: 1000 - 120 = 880 wide.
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
        // Stands alone without a GameObject: LocalRect needs just its own fields and the parent
        // rect passed in.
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
    // An uneven pivot, as Stretch has to make up for it in anchoredPosition.
    rt.pivot = {0.3f, 0.8f};
    // The order is left, bottom, right, top: the width is 1000 - 10 - 30 = 960 and the height 500
    // - 20 - 40 = 440.
    rt.Stretch(10, 20, 30, 40);
    ExpectRect(rt.LocalRect({0, 0, 1000, 500}), {10, 20, 960, 440});
}

TEST(CanvasScale, TheWholeReferenceStaysVisible) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
    };
    // Canvas size times scale gives the pixels used. On the tall screen 1200 / 0.5 = 2400 units,
    // more than the reference; on the wide one the extra width is left out and the canvas keeps
    // its 1080 units.
    const Case cases[] = {
        {{1080, 1920}, 1, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1920, 1920}, 1, {1080, 1920}},       // wider: the game stands at 9:16 in its middle (GameArea.h)
        {{540, 1200}, 0.5f, {1080, 2400}},     // taller: it grows upwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        // Each case gets its own engine, because the screen size comes in with the renderer.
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
    // The rect must not move with its pivot: 100 + 400 / 2 = 300 and 200 + 300 / 2 = 350.
    panel->GetComponent<RectTransform>()->anchoredPosition = {300, 350};  // same rect, centre pivot
    GameObject* child = Box("child", panel, {0, 0, 100, 100});
    ExpectRect(panel->GetComponent<RectTransform>()->CanvasRect(), {100, 200, 400, 300});
    ExpectRect(child->GetComponent<RectTransform>()->CanvasRect(), {100, 200, 100, 100});
    ExpectRect(child->GetComponent<RectTransform>()->ScreenRect(), {50, 100, 50, 50});

    // Half scale about the panel's centre (300, 350) shrinks its children with it.
    panel->transform().localScale = {0.5f, 0.5f, 1};
    // The centre stays put and the half sizes shrink to 100 and 75, so the corner is (300 - 100,
    // 350 - 75) = (200, 275). The child sits in that corner and goes along with it, at half its
    // size.
    ExpectRect(panel->GetComponent<RectTransform>()->CanvasRect(), {200, 275, 200, 150});
    ExpectRect(child->GetComponent<RectTransform>()->CanvasRect(), {200, 275, 50, 50});
    // An object without a rect passes its parent's rect on.
    GameObject* holder = scene.CreateObject("holder", canvas);
    // The holder has no RectTransform, so inner is laid out straight in the canvas. Its centre is
    // (20, 20) in canvas units, or (10, 10) in pixels.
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
    // Both groups and the image's own colour count here: 0.5 * 0.4 * 0.5 = 0.1. The laid out entry
    // below keeps the groups apart from the colour, at 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(img->EffectiveAlpha(), 0.1f);
    auto laid = UISystem::LayOut(*canvas->GetComponent<Canvas>());
    // One entry, since the outer box has nothing to draw.
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_FLOAT_EQ(laid[0].groupAlpha, 0.2f);
}

TEST_F(Canvases, PointerRaycastFindsTheTopmostTargetOrNothing) {
    int clicks = 0;
    GameObject* button = ButtonAt("buttonPlay", canvas, {100, 100, 300, 200}, &clicks);
    GameObject* label = Box("label", button, {0, 0, 300, 200});
    label->AddComponent<Text>()->text = "Play";  // labels are no raycast targets by default

    // Hits come back topmost first, so the front one is what a press would go to.
    auto hits = engine.ui().RaycastAll(scene, Px({200, 200}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], button);
    EXPECT_TRUE(engine.ui().IsPointerOverUIObject(scene, Px({200, 200})));
    EXPECT_FALSE(engine.ui().IsPointerOverUIObject(scene, Px({600, 600})));

    // A later sibling and a higher canvas both lie on top.
    GameObject* cover = Box("cover", canvas, {150, 150, 100, 100});
    cover->AddComponent<Image>();
    // The 5 puts this canvas above the first one, whatever the order they were made in.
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
    // The press is shown through the object's own scale, so each way out of it has to put the
    // scale back.
    EXPECT_FLOAT_EQ(go->transform().localScale.x, button->pressedScale);
    EXPECT_EQ(clicks, 0);
    // A release may be away from the press point; it counts as a click because it is still on the
    // button.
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
    // The button's own flag is back on, so what stops the next tap is the group further up, which
    // IsInteractable also looks at.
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
    // The let-go must happen within SetActive itself: no frame runs before the checks. Otherwise
    // the button would come back still shrunk, and the release would reach a button nobody sees.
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
    // The slider shows its value by moving the fill's right anchor, so the fill starts with no
    // width and spans the full height.
    fill->GetComponent<RectTransform>()->anchorMax = {0, 1};
    auto* slider = go->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->fillRect = fill;
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });

    // The track runs from x 100 to 500, so 200 is a quarter along: 10 + 0.25 * (20 - 10) = 12.5.
    Press({200, 120});  // a quarter of the way
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    MoveTo({1000, 120});  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 20);
    Release({1000, 120});
    // Two calls for three events: the release at the same place changes no value and must not
    // notify.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 20}));
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);
    // The fill still follows, to (15 - 10) / 10 = 0.5, but the listeners are not told.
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
    // Counts characters, not bytes: the four kept below take five bytes, and a cut by bytes would
    // lose one letter too many.
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    // Text typed without focus is dropped. Were it held back, it would turn up after the tap
    // below.
    engine.input().TextTyped("ignored");  // not focused yet
    engine.Step(1.0f / 60);
    EXPECT_EQ(field->text, "");

    Tap({200, 120});
    EXPECT_TRUE(field->focused);
    engine.input().TextTyped("h\xC3\xA9llo");  // five characters, one of them two bytes
    engine.Step(1.0f / 60);
    EXPECT_EQ(field->text, "h\xC3\xA9ll");
    EXPECT_EQ(shown->text, field->text);
    // Takes off one whole character.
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

TEST_F(Canvases, TheEnterKeySubmitsAFieldAndATapElsewhereOnlyEndsItsEdit) {
    GameObject* go = Box("field", canvas, {100, 100, 400, 80});
    go->AddComponent<Image>();
    auto* field = go->AddComponent<InputField>();
    std::vector<std::string> ended, submitted;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
    field->onSubmit.Add([&](const std::string& s) { submitted.push_back(s); });
    // The key goes down and up in separate frames, so a second call is a new key press and not one
    // held down.
    auto enter = [&] {
        engine.input().KeyDown(KeyCode::Return);
        engine.Step(1.0f / 60);
        engine.input().KeyUp(KeyCode::Return);
        engine.Step(1.0f / 60);
    };

    enter();  // not focused: the key means nothing to the field
    EXPECT_TRUE(submitted.empty());

    Tap({200, 120});
    engine.input().TextTyped("rose");
    engine.Step(1.0f / 60);
    Tap({900, 1500});  // the focus taken away: the edit ends, nothing is submitted
    EXPECT_EQ(ended, std::vector<std::string>{"rose"});
    EXPECT_TRUE(submitted.empty());

    // Focusing again keeps the text, and what is typed goes on after it: "rose" becomes "rose
    // bed".
    Tap({200, 120});
    engine.input().TextTyped(" bed");
    engine.Step(1.0f / 60);
    enter();
    EXPECT_FALSE(field->focused);
    // Enter does both: it ends the edit, adding a second entry here, and submits for the first
    // time.
    EXPECT_EQ(ended, (std::vector<std::string>{"rose", "rose bed"}));
    EXPECT_EQ(submitted, std::vector<std::string>{"rose bed"});
}

TEST_F(Canvases, MasksClipWhatTheyHoldToTheWindowsTheyShare) {
    GameObject* outer = Box("outer", canvas, {100, 100, 600, 800});
    outer->AddComponent<RectMask>();
    outer->AddComponent<Image>();
    // On the canvas it covers x 300 to 1100 and y 500 to 1300. Together with the outer window, 100
    // to 700 by 100 to 900, that leaves 300 to 700 by 500 to 900.
    GameObject* inner = Box("inner", outer, {200, 400, 800, 800});  // reaches past the outer window
    inner->AddComponent<RectMask>();
    Box("in the inner window", inner, {0, 0, 100, 100})->AddComponent<Image>();
    Box("across the inner edge", inner, {350, 350, 100, 100})->AddComponent<Image>();
    Box("past the shared window", inner, {500, 0, 100, 100})->AddComponent<Image>();  // canvas x 800..900
    Box("in the outer window only", outer, {0, 0, 50, 50})->AddComponent<Image>();
    Box("outside every window", outer, {-300, 0, 100, 100})->AddComponent<Image>();
    GameObject* shut = Box("shut", outer, {0, 0, 0, 100});  // a window of no width
    shut->AddComponent<RectMask>();
    Box("behind a shut window", shut, {0, 0, 100, 100})->AddComponent<Image>();
    Box("unmasked", canvas, {900, 0, 100, 100})->AddComponent<Image>();

    struct Expected {
        const char* name;
        bool masked;
        Rect clip;  // screen pixels: canvas units halved
    };
    // The outer window halved is (50, 50, 300, 400), the shared part halved (150, 250, 200, 200).
    const Rect outerWindow{50, 50, 300, 400}, shared{150, 250, 200, 200};
    // Five of the eight images, in the order they are laid out: parents before children, siblings
    // as added. The other three lie wholly outside their window, or behind one of no width, and
    // get no entry. The outer image is clipped by the mask on its own object.
    const Expected expected[] = {
        {"outer", true, outerWindow},
        {"in the inner window", true, shared},
        {"across the inner edge", true, shared},
        {"in the outer window only", true, outerWindow},
        {"unmasked", false, {}},
    };
    auto laid = UISystem::LayOut(*canvas->GetComponent<Canvas>());
    // Asserted, not just expected, because the loop below uses the same index into both.
    ASSERT_EQ(laid.size(), std::size(expected));
    for (size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(laid[i].graphic->gameObject().name, expected[i].name);
        EXPECT_EQ(laid[i].masked, expected[i].masked);
        if (expected[i].masked) ExpectRect(laid[i].clip, expected[i].clip);
    }
}

namespace {

// A 600 x 1000 window at (100, 400) onto a list of 30 buttons, 100 tall,
// held from the window's top.
struct ScrollLists : Canvases {
    // These run in the order written, before the constructor body, and each needs the one before
    // it; the canvas is there already from the base class.
    GameObject* panel = Box("panel", canvas, {0, 0, 1080, 1920});
    GameObject* view = Box("view", panel, {100, 400, 600, 1000});
    ScrollRect* list = view->AddComponent<ScrollRect>();
    GameObject* content = scene.CreateObject("content", view);
    // The listeners keep pointers into this array, so it lives in the fixture next to the engine.
    int clicks[30] = {};

    ScrollLists() {
        // Draws nothing, but gives the window itself something for the pointer to hit where no
        // button is.
        view->AddComponent<Image>()->color = Color::Clear();
        view->AddComponent<RectMask>();
        auto* rt = content->AddComponent<RectTransform>();
        // Held by its top left corner, so a position of 0 is the start of the list, and scrolling
        // on moves the content up.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        // 3000 of content in a window of 1000 leaves 2000 units to scroll, the number many of the
        // expected values below come from.
        rt->sizeDelta = {600, 3000};
        list->content = content;
        // y goes up, so item 0 has the highest place: it starts at 2900 and item 29 at 0.
        for (int i = 0; i < 30; ++i)
            ButtonAt("Item " + std::to_string(i), content, {0, 3000 - 100.0f * (i + 1), 600, 100}, &clicks[i]);
    }
    Rect ViewRect() const { return view->GetComponent<RectTransform>()->CanvasRect(); }
    Rect ContentRect() const { return content->GetComponent<RectTransform>()->CanvasRect(); }
    // How far the content's top stands above the window's, canvas units.
    float Scrolled() const {
        // At the start both tops are at 1400, which gives 0; with the content 150 higher its top
        // is at 1550 and this gives 150.
        Rect v = ViewRect(), c = ContentRect();
        return c.y + c.height - (v.y + v.height);
    }
    // Worked out anew on each call, so it follows the scrolling and may lie outside the window.
    Vec2 ItemCentre(int i) const {
        return scene.Find("Item " + std::to_string(i))->GetComponent<RectTransform>()->CanvasRect().Center();
    }
    int TotalClicks() const {
        int n = 0;
        for (int c : clicks) n += c;
        return n;
    }
};

}  // namespace

TEST_F(ScrollLists, TheContentFollowsThePointerOneToOneAndHoldsAtBothEnds) {
    // The panel the list sits on may be scaled (as panels are when they pop
    // up): the content still moves with the pointer on the screen.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE("panel scale " + std::to_string(scale));
        panel->transform().localScale = {scale, scale, 1};
        list->SetNormalizedPosition(0);
        engine.Step(1.0f / 60);
        const Rect v = ViewRect();
        const Vec2 c = v.Center();
        Press(c);
        MoveTo(c + Vec2{80, 150});  // the list moves up only: it scrolls vertically
        EXPECT_NEAR(Scrolled(), 150, 1e-3f);
        EXPECT_NEAR(ContentRect().x, v.x, 1e-3f);
        // The distance left to scroll shrinks with the panel: at half scale it is 1000 on the
        // canvas, so the same 150 make 0.15 instead of 0.075.
        EXPECT_NEAR(list->NormalizedPosition(), 150 / (2000 * scale), 1e-4f);
        MoveTo(c + Vec2{0, 5000});  // past the end: the bottom stays at the window's bottom
        EXPECT_NEAR(ContentRect().y, v.y, 1e-3f);
        EXPECT_FLOAT_EQ(list->NormalizedPosition(), 1);
        // The drag is counted from the press point: 4900 above it is still past the end, so the
        // content must not move yet. Adding up the moves of single frames would have pulled it
        // back by 100.
        MoveTo(c + Vec2{0, 5000 - 100});  // back: it picks up again where the end was
        EXPECT_NEAR(ContentRect().y, v.y, 1e-3f);
        MoveTo(c + Vec2{0, -5000});  // past the start
        EXPECT_NEAR(Scrolled(), 0, 1e-3f);
        Release(c + Vec2{0, -5000});
        engine.StepSeconds(1, 1.0f / 60);
        EXPECT_NEAR(Scrolled(), 0, 1e-3f) << "a drag held at an end does not glide";
    }
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(ScrollLists, NormalizedPositionPlacesTheContentBetweenItsEnds) {
    struct Case {
        float t;
        float scrolled;
        float readBack;
    };
    // Of the 2000 units, 0.25 makes 500. Values outside 0 to 1 are held to the nearer end, and NAN
    // goes to the start so that it cannot get into the content's position.
    const Case cases[] = {{0, 0, 0}, {0.25f, 500, 0.25f}, {1, 2000, 1}, {2, 2000, 1}, {-1, 0, 0}, {NAN, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        list->SetNormalizedPosition(c.t);
        EXPECT_NEAR(Scrolled(), c.scrolled, 1e-3f);
        EXPECT_NEAR(list->NormalizedPosition(), c.readBack, 1e-5f);
    }
}

TEST_F(ScrollLists, ContentShorterThanTheWindowStaysAtItsStart) {
    auto* rt = content->GetComponent<RectTransform>();
    rt->sizeDelta.y = 500;
    rt->anchoredPosition.y = -200;  // placed away from the start
    // The misplaced content is pulled back to the start by an ordinary frame, without a press or a
    // call.
    engine.Step(1.0f / 60);
    EXPECT_NEAR(Scrolled(), 0, 1e-3f);
    Press(ViewRect().Center() + Vec2{0, 300});
    MoveTo(ViewRect().Center() + Vec2{0, 600});
    Release(ViewRect().Center() + Vec2{0, 600});
    EXPECT_NEAR(Scrolled(), 0, 1e-3f);
    // The content is 500 units shorter than its window, so there is no distance to scroll: the
    // position must stay, and reading it must give 0 and not a division by nothing.
    list->SetNormalizedPosition(1);
    EXPECT_NEAR(Scrolled(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 0);
}

// The same flick, sampled at three frame rates, comes to rest at the same
// place: the pointer's speed over the last moments, decaying by
// decelerationRate each second, carries the content v / -ln(rate) further.
TEST_F(ScrollLists, TheGlideAfterAFlickIsTheSameAtEveryFrameRate) {
    const float speed = 1500, flick = 1.0f / 6;  // canvas units a second, seconds
    // The flick itself carries the list 1500 / 6 = 250 units. The glide adds the sum of speed *
    // rate^t over all later time, which is speed / -ln(rate).
    const float expected = speed * flick + speed / -std::log(list->decelerationRate);
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        list->SetNormalizedPosition(0);
        const float dt = 1.0f / static_cast<float>(fps);
        // A whole number of frames at each rate, 5, 10 and 24, so the three flicks last equally
        // long.
        const int frames = static_cast<int>(std::lround(flick * static_cast<float>(fps)));
        // Pressed between the items, so that no button takes the press first.
        const Vec2 start = ItemCentre(4) + Vec2{0, 50};
        // The pointer's place depends on the time passed and not on the frame count, so the three
        // runs sample one and the same movement.
        auto at = [&](int frame) { return Px(start + Vec2{0, speed * dt * static_cast<float>(frame)}); };
        // Calls the input directly, as the press and move helpers would step by a fixed 1/60 s.
        engine.input().PointerDown(0, at(0));
        engine.Step(dt);
        for (int f = 1; f < frames; ++f) {
            engine.input().PointerMove(0, at(f));
            engine.Step(dt);
        }
        engine.input().PointerUp(0, at(frames));
        engine.Step(dt);
        EXPECT_NEAR(Scrolled(), speed * flick, 1e-2f) << "the list followed the flick";
        EXPECT_NEAR(list->velocity.y, speed, 1);
        EXPECT_EQ(list->velocity.x, 0);
        // One second later the speed has fallen to decelerationRate of itself.
        engine.StepSeconds(1, dt);
        EXPECT_NEAR(list->velocity.y, speed * list->decelerationRate, 2);
        engine.StepSeconds(8, dt);
        // Compared exactly: a decay alone would come ever closer to 0, so the list has to stop the
        // glide once it is slow enough.
        EXPECT_EQ(list->velocity.y, 0) << "the glide comes to rest";
        EXPECT_NEAR(Scrolled(), expected, 1);
    }
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(ScrollLists, AGlideStopsAtTheEndAndAtTheNextPress) {
    Vec2 c = ViewRect().Center();
    Press(c);
    MoveTo(c + Vec2{0, 400});
    Release(c + Vec2{0, 800});  // 24000 units a second: far past the end
    engine.StepSeconds(2, 1.0f / 60);
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 1);
    // Reaching the end must also clear the speed. Left in place, it would go on pushing against
    // the end.
    EXPECT_EQ(list->velocity.y, 0);

    list->SetNormalizedPosition(0);
    Press(c);
    MoveTo(c + Vec2{0, 100});
    Release(c + Vec2{0, 200});
    engine.Step(1.0f / 60);
    // Makes sure there is a glide to stop; without one the checks after the next press would prove
    // nothing.
    ASSERT_GT(list->velocity.y, 0);
    Press(c);  // a finger on the gliding list holds it, even on a button
    // Read after the press, so it is the place where the finger caught the list.
    float held = Scrolled();
    EXPECT_EQ(list->velocity.y, 0);
    engine.StepSeconds(0.5f, 1.0f / 60);
    EXPECT_NEAR(Scrolled(), held, 1e-3f);
    Release(c);

    list->inertia = false;  // a list without inertia stops at the release
    Press(c);
    MoveTo(c + Vec2{0, 100});
    Release(c + Vec2{0, 200});
    // The drag has moved the list by now; what is checked is that nothing is added to it after the
    // release.
    held = Scrolled();
    engine.StepSeconds(0.5f, 1.0f / 60);
    EXPECT_NEAR(Scrolled(), held, 1e-3f);
}

TEST_F(ScrollLists, APressOnAButtonThatMovesBecomesADragOfTheList) {
    struct Case {
        const char* what;
        Vec2 move;  // canvas units from the press before the release
        int clicks;
        float scrolled;
    };
    // The wobble is about 14 canvas units long and still a click, while 30 and 40 are drags. The
    // drag up scrolls by its full 30, so the distance spent on telling the two apart is not lost.
    // The sideways drag takes the click away although the list cannot move that way.
    const Case cases[] = {
        {"a tap", {0, 0}, 1, 0},
        {"a small wobble stays a tap", {8, -12}, 1, 0},
        {"a drag up", {0, 30}, 0, 30},
        {"a drag sideways", {-40, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->SetNormalizedPosition(0);
        const int before = clicks[2];
        GameObject* item = scene.Find("Item 2");
        auto* button = item->GetComponent<Button>();
        Vec2 p = ItemCentre(2);
        Press(p);
        EXPECT_TRUE(button->pressed());
        EXPECT_FLOAT_EQ(item->transform().localScale.x, button->pressedScale);
        if (c.move.x != 0 || c.move.y != 0) MoveTo(p + c.move);
        // The press belongs to either the button or the list. Once the list takes it, the button
        // must let go and return to full scale while the finger is still down.
        bool tookOver = c.clicks == 0;
        EXPECT_EQ(button->pressed(), !tookOver);
        EXPECT_EQ(list->dragging(), tookOver);
        EXPECT_FLOAT_EQ(item->transform().localScale.x, tookOver ? 1.0f : button->pressedScale);
        Release(p + c.move);
        EXPECT_FLOAT_EQ(item->transform().localScale.x, 1.0f);
        EXPECT_EQ(clicks[2] - before, c.clicks);
        EXPECT_NEAR(Scrolled(), c.scrolled, 1e-3f);
        EXPECT_FALSE(list->dragging());
    }
    // The tap and the wobble, and no click on another item from the two drags.
    EXPECT_EQ(TotalClicks(), 2);
}

TEST_F(ScrollLists, ADisabledButtonInTheListStillDragsIt) {
    // It takes no clicks, but it still lies over the list, and a press on it must reach the list
    // behind.
    scene.Find("Item 3")->GetComponent<Button>()->interactable = false;
    Vec2 p = ItemCentre(3);
    Press(p);
    MoveTo(p + Vec2{0, 200});
    Release(p + Vec2{0, 200});
    // At least the 200 of the drag, since the release frame may already add some glide.
    EXPECT_GE(Scrolled(), 200);
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(ScrollLists, TheWindowHidesTheButtonsScrolledOutOfIt) {
    // Item 9 is the last one in the window (canvas y 400..500); item 12 lies below it.
    EXPECT_TRUE(engine.ui().RaycastAll(scene, Px(ItemCentre(12))).empty());
    // Its centre is at canvas y 150, below the window's lower edge at 400. The button is laid out
    // there, but the mask must keep the tap off it.
    Tap(ItemCentre(12));
    Tap(ItemCentre(9));
    EXPECT_EQ(clicks[12], 0);
    EXPECT_EQ(clicks[9], 1);
    // Half of item 10 in the window: only that half takes taps.
    list->SetNormalizedPosition(50.0f / 2000);
    // Scrolled by 50, item 10 covers y 350 to 450 with its centre right on the window's edge at
    // 400. The two points lie 30 to either side, at 430 and 370.
    Vec2 shown = ItemCentre(10) + Vec2{0, 30}, hidden = ItemCentre(10) - Vec2{0, 30};
    EXPECT_EQ(engine.ui().RaycastAll(scene, Px(hidden)), std::vector<GameObject*>{});
    EXPECT_EQ(engine.ui().RaycastAll(scene, Px(shown)).front(), scene.Find("Item 10"));
    Tap(hidden);
    EXPECT_EQ(clicks[10], 0);
    Tap(shown);
    EXPECT_EQ(clicks[10], 1);
}

TEST_F(ScrollLists, TheWheelOverTheListScrollsIt) {
    struct Case {
        float notches;
        float scrolled;  // after the turn
    };
    // One notch is 120 units and a turn towards minus goes down the list. Each turn goes on from
    // the last: 240, back to 120, held at 2000 at the end, and 20 notches back are 2400, more than
    // enough for the start.
    const Case turns[] = {{-2, 2 * 120}, {1, 120}, {-100, 2000}, {-1, 2000}, {20, 0}};
    // The wheel goes to what is under the mouse, so the mouse has to be put over the window; no
    // button is pressed.
    engine.input().MouseMove(Px(ViewRect().Center()));
    for (const Case& c : turns) {
        SCOPED_TRACE(c.notches);
        engine.input().Wheel(c.notches);
        engine.Step(1.0f / 60);
        EXPECT_NEAR(Scrolled(), c.scrolled, 1e-3f);
    }
    // Beside the list the wheel does nothing to it.
    engine.input().MouseMove(Px({900, 900}));
    // The window ends at x 700, so the mouse is beside it. The list stands at its start, and two
    // notches down would have moved it by 240.
    engine.input().Wheel(-2);
    engine.Step(1.0f / 60);
    EXPECT_NEAR(Scrolled(), 0, 1e-3f);
}

TEST_F(ScrollLists, ScriptedTapsReachTheItemsInTheWindow) {
    // Plays a script to its end in the order the player needs: its input before the step, its look
    // at the result after. The 600 frames keep a script that does not finish from hanging the
    // test.
    auto run = [&](const std::string& text) {
        auto script = Script::Parse(text);
        ASSERT_TRUE(script) << script.error();
        ScriptPlayer player(std::move(*script), {});
        for (int frames = 0; frames < 600 && !player.finished(); ++frames) {
            player.BeforeFrame(engine);
            engine.Step(1.0f / 60);
            player.AfterFrame(engine);
        }
        EXPECT_TRUE(player.error().empty()) << player.error();
    };
    // The tap on the hidden item is not an error for the script; it just reaches no button.
    run("tap @Item 3\ntap @Item 20\n");  // item 20 is out of the window
    EXPECT_EQ(clicks[3], 1);
    EXPECT_EQ(clicks[20], 0);
    // A scripted drag up the window (reference y counts down from the top) scrolls it.
    run("drag 400 800 400 500 0.5\nwait 3\n");
    // The pointer goes up by 800 - 500 = 300, and the glide after the release carries the list
    // further.
    EXPECT_GT(Scrolled(), 300);
    list->SetNormalizedPosition(1);
    // With the list at its end item 20 is centred at y 1350, inside the window, so the same line
    // now clicks it.
    run("tap @Item 20\n");
    EXPECT_EQ(clicks[20], 1);
    // One for each item tapped in the window; the drag started on the list without clicking what
    // was under it.
    EXPECT_EQ(TotalClicks(), 2);
}

// A click that rebuilds its own screen removes and adds listeners while the
// click is being delivered: the click still reaches exactly the listeners it
// started with, and the next click reaches the new ones.
TEST(Events, ListenersChangedDuringACallWaitForTheNextCall) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Add([&](int n) {
        calls.push_back("first " + std::to_string(n));
        // Removes the listener that is running right now. The next line still uses what it
        // captured, so Invoke must keep it alive until it returns.
        event.RemoveAll();
        event.Add([&](int m) { calls.push_back("replacement " + std::to_string(m)); });
    });
    event.Add([&](int n) { calls.push_back("second " + std::to_string(n)); });
    event.Add(nullptr);  // not a listener
    // The null one is left out when it is added, so Invoke does not come across an empty function.
    EXPECT_EQ(event.size(), 2u);

    event.Invoke(1);
    // The second listener is still called although the first has just removed it, and the
    // replacement has to wait.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    // The replacement is alone in the event by now, so one new entry is added.
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "replacement 2"}));
}
