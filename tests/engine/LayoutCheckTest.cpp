// The layout check on deliberately broken layouts: a label too big for its
// box, controls on each other's pixels, a button with nothing behind it, a
// button floating over a thing on the map; and the layouts it must let pass
// (a control under a panel, off the screen, switched off, or cut off by its
// list's window; a thing on the map under a band the map scrolls under).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LayoutCheck.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "headless/Headless.h"
#include "testkit/CanvasScreen.h"

using namespace eng;

namespace {

// Type with a fixed advance: half the pixel size a character, a line the
// pixel size high, wrapped (anywhere, as a too-long word is) at the box's
// width. Enough to put a label past its box or inside it.
class FixedAdvanceType : public HeadlessRenderer {
public:
    using HeadlessRenderer::HeadlessRenderer;
    std::optional<Vec2> MeasureText(const Text& text, int pixelSize, Vec2 box) override {
        const float width = static_cast<float>(text.text.size()) * pixelSize * 0.5f;
        if (!text.wrap || width <= box.x) return Vec2{width, static_cast<float>(pixelSize)};
        return Vec2{box.x, std::ceil(width / box.x) * pixelSize};
    }
};

// A 540 x 960 screen (half the reference: a canvas unit is half a pixel) with one canvas.
struct ScreenWithCanvas : CanvasScreen {
    ScreenWithCanvas() : CanvasScreen(std::make_unique<FixedAdvanceType>(Vec2{540, 960})) {}

    Button* ButtonAt(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = Box(name, parent, r);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->AddListener([] {});
        return b;
    }
    Text* Label(const std::string& name, GameObject* parent, Rect r, const std::string& text) {
        auto* t = Box(name, parent, r)->AddComponent<Text>();
        t->text = text;
        t->fontSize = 40;  // 20 pixels on this screen: 10 a character
        return t;
    }
    LayoutFaults Check() { return CheckLayout(engine, scene); }
};

struct LayoutCheck : ::testing::Test, ScreenWithCanvas {};

TEST_F(LayoutCheck, ALabelPastItsBoxIsNamedWithItsSizes) {
    GameObject* panel = Box("goPanel", canvas, {0, 0, 1080, 1920});
    Label("textFits", panel, {100, 100, 400, 60}, "0123456789");                 // 100 x 20 px in 200 x 30
    Label("textTooLong", panel, {100, 300, 200, 60}, "SWITCH WORLD NOW")->wrap = false;  // 160 px in 100
    Label("textTooTall", panel, {100, 500, 400, 30}, "short");                   // 20 px high in 15
    Label("textWrapped", panel, {100, 900, 180, 100}, "MORE GAMES");            // two lines in 90 x 50 px
    Label("textBrokenWord", panel, {100, 1100, 120, 100}, "CONTINUE");          // 80 px as "CONTIN" and "UE"
    Text* shrinks = Label("textShrinks", panel, {100, 1300, 120, 100}, "CONTINUE");
    shrinks->bestFit = true;  // its shrinking is the renderer's: this type does not shrink
    Text* faded = Label("textFaded", panel, {100, 700, 100, 60}, "NOT DRAWN AT ALL");
    faded->color.a = 0;
    EXPECT_EQ(Check().overflows,
              (std::vector<std::string>{"goPanel/textTooLong: 160x20 drawn in a 100x30 box",
                                        "goPanel/textTooTall: 50x20 drawn in a 200x15 box",
                                        "goPanel/textBrokenWord: \"CONTINUE\" is 80 wide, broken in a box 60 wide"}));
}

TEST_F(LayoutCheck, ReachableControlsOnEachOthersPixelsAreNamedInPairs) {
    ButtonAt("buttonA", canvas, {100, 100, 300, 200});
    ButtonAt("buttonB", canvas, {300, 200, 300, 200});   // 100 x 100 units of A: 50 x 50 px
    ButtonAt("buttonC", canvas, {600, 100, 300, 200});   // edge to edge with B: no pixel shared
    auto* slider = Box("sliderVolume", canvas, {100, 250, 200, 40});
    slider->AddComponent<Image>();
    slider->AddComponent<Slider>();                      // across A's top
    EXPECT_EQ(Check().overlaps, (std::vector<std::string>{"Canvas/buttonA overlaps Canvas/buttonB by 50x50",
                                                          "Canvas/buttonA overlaps Canvas/sliderVolume by 100x20"}));
}

// Layouts where two buttons share pixels but a player can reach one of them only.
TEST_F(LayoutCheck, ControlsAPlayerCannotReachDoNotCount) {
    struct Case {
        const char* what;
        // Puts buttonUnder at (100, 100, 200, 200) and a button over it.
        std::function<void(ScreenWithCanvas&)> build;
    };
    const Rect under{100, 100, 200, 200}, over{150, 150, 200, 200};
    const std::vector<Case> cases = {
        {"under a panel's backdrop on a higher canvas",
         [&](ScreenWithCanvas& t) {
             t.ButtonAt("buttonUnder", t.canvas, under);
             GameObject* top = t.MakeCanvas("TopCanvas", 5);
             t.Box("goBackdrop", top, {0, 0, 1080, 1920})->AddComponent<Image>();
             t.ButtonAt("buttonClose", top, over);
         }},
        {"not interactable",
         [&](ScreenWithCanvas& t) {
             t.ButtonAt("buttonUnder", t.canvas, under)->interactable = false;
             t.ButtonAt("buttonOver", t.canvas, over);
         }},
        {"in a canvas group that takes no input",
         [&](ScreenWithCanvas& t) {
             t.ButtonAt("buttonUnder", t.canvas, under)->gameObject().AddComponent<CanvasGroup>()->interactable = false;
             t.ButtonAt("buttonOver", t.canvas, over);
         }},
        {"off the screen",
         [&](ScreenWithCanvas& t) {
             t.ButtonAt("buttonUnder", t.canvas, {-2000, 100, 200, 200});
             t.ButtonAt("buttonOver", t.canvas, {-1950, 150, 200, 200});
         }},
        {"scrolled out of its list's window",
         [&](ScreenWithCanvas& t) {
             GameObject* view = t.Box("goListView", t.canvas, {0, 600, 1080, 600});
             view->AddComponent<RectMask>();
             t.ButtonAt("buttonUnder", view, {100, 650, 200, 200});  // 1250..1450 on the canvas, above the window
             t.ButtonAt("buttonOver", t.canvas, {150, 1300, 200, 200});
         }},
    };
    for (const Case& c : cases) {
        ScreenWithCanvas t;
        c.build(t);
        EXPECT_EQ(t.Check().ToString(), "") << c.what;
    }
}

// Things on the map (2D boxes seen through a camera: 100 pixels a unit, the
// screen's centre at the origin) under a header band along the top that
// takes the taps it has no button for, with a button on it, and a button
// floating over the map below.
TEST_F(LayoutCheck, AThingOnTheMapCountsByWhatShowsOfIt) {
    struct Case {
        const char* what;
        Vec2 at, size;  // the thing's box, world units
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"under the band whole, under its button", {0.05f, 4.25f}, {0.5f, 0.5f}, ""},
        // Its box reaches under the button on the band, where the band hides it anyway.
        {"half under the band", {0.0f, 3.8f}, {1, 1}, ""},
        {"clear of both", {0, 0}, {1, 1}, ""},
        {"a side under the floating button", {-1.1f, -3.3f}, {0.5f, 0.5f},
         "controls overlap: Canvas/buttonSpin overlaps LevelHolderSprite3 by 15x50\n"},
        {"a corner under the floating button", {-1.2f, -2.8f}, {0.5f, 0.5f},
         "controls overlap: Canvas/buttonSpin overlaps LevelHolderSprite3 by 25x25\n"},
        {"under the floating button whole", {-1.7f, -3.3f}, {0.5f, 0.5f}, ""},
    };
    for (const Case& c : cases) {
        ScreenWithCanvas t;
        GameObject* cam = t.scene.CreateObject("cameraMenu");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->orthographicSize = 4.8f;
        // The band: canvas 1720..1920 (pixels 860..960, world 3.8..4.8), its button at pixels 250..300 x 880..930.
        t.Box("goHeader", t.canvas, {0, 1720, 1080, 200})->AddComponent<Image>()->color = Color::Clear();
        t.ButtonAt("buttonShop", t.canvas, {500, 1760, 100, 100});
        // Floating: pixels 50..150 x 100..200 (world -2.2..-1.2 x -3.8..-2.8).
        t.ButtonAt("buttonSpin", t.canvas, {100, 200, 200, 200});
        GameObject* thing = t.scene.CreateObject("LevelHolderSprite3");
        thing->transform().localPosition = {c.at.x, c.at.y, 0};
        thing->AddComponent<BoxCollider2D>()->size = c.size;
        EXPECT_EQ(t.Check().ToString(), c.fault) << c.what;
    }
}

TEST_F(LayoutCheck, AReachableButtonWithNoListenerIsDead) {
    ButtonAt("buttonWorks", canvas, {100, 100, 200, 100});
    Box("buttonNothing", canvas, {400, 100, 200, 100})->AddComponent<Image>();
    scene.Find("buttonNothing")->AddComponent<Button>();
    GameObject* hidden = Box("buttonHidden", canvas, {700, 100, 200, 100});
    hidden->AddComponent<Image>();
    hidden->AddComponent<Button>();
    hidden->SetActive(false);
    const LayoutFaults faults = Check();
    EXPECT_EQ(faults.deadButtons, std::vector<std::string>{"Canvas/buttonNothing"});
    EXPECT_EQ(faults.ToString(), "button does nothing: Canvas/buttonNothing\n");
}

}  // namespace
