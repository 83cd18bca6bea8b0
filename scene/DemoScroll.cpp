/*
 * Builds a static canvas with a masked window onto a tall column of buttons, and a label that
 * shows which was tapped last. There is no driver component: the ScrollRect moves the content
 * object, and each button's callback writes to the label directly.
 */
#include "scene/DemoScroll.h"

#include "engine/Render.h"
#include "engine/UI.h"
#include "scene/Widgets.h"

using namespace eng;
using namespace widgets;

namespace {
constexpr float kRowHeight = 180;
constexpr float kRowGap = 30;
}  // namespace

std::unique_ptr<Scene> MakeDemoScrollScene(Engine& engine) {
    auto scene = std::make_unique<Scene>(engine, "DemoScroll");
    Scene& s = *scene;

    GameObject* cameraObj = s.CreateObject("Main Camera");
    cameraObj->transform().localPosition = {0, 0, -10};
    auto* camera = cameraObj->AddComponent<Camera>();
    camera->orthographic = true;
    camera->backgroundColor = Color::Hex(0x2B2118);

    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* titleRow = widgets::Rect(s, "textTitleRow", canvas, {0.5f, 1}, {0, -170}, {900, 140});
    Label(s, "textTitle", titleRow, "SCROLLING LIST", 96);

    // The panel, and inside it the window the list is seen through.
    GameObject* box = widgets::Rect(s, "goListBox", canvas, {0.5f, 0.5f}, {0, 40}, {860, 1340});
    box->AddComponent<Image>()->color = Color::Hex(0xFFF3DC);
    // The window is 1260 high, which is exactly six rows of 180 with their gaps.
    GameObject* view = widgets::Rect(s, "goViewPort", box, {0.5f, 0.5f}, {0, 0}, {780, 1260});
    view->AddComponent<Image>()->color = Color::Clear();  // takes presses between the buttons
    view->AddComponent<RectMask>();
    auto* list = view->AddComponent<ScrollRect>();

    // One gap goes above each button and one more below the last: 30 * 210 + 30 = 6330.
    const float height = kScrollDemoButtons * (kRowHeight + kRowGap) + kRowGap;
    GameObject* content = widgets::Rect(s, "goContent", view, {0.5f, 1}, {0, 0}, {780, height});
    // With its pivot at the top centre the content hangs from the window's top edge, so the list
    // starts at button 1.
    content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    list->content = content;

    GameObject* shownRow = widgets::Rect(s, "textClickedRow", canvas, {0.5f, 0}, {0, 170}, {900, 120});
    Text* shown = Label(s, "textClicked", shownRow, "Tap a button", 64);
    for (int i = 1; i <= kScrollDemoButtons; ++i) {
        std::string name = "Button " + std::to_string(i);
        // Centres count down from the top: button 1 is at -120 and button 30 at -6210, which
        // leaves one gap below it.
        float y = -(kRowGap + kRowHeight / 2 + static_cast<float>(i - 1) * (kRowHeight + kRowGap));
        MakeButton(s, {.name = name, .parent = content, .anchor = {0.5f, 1}, .position = {0, y},
                       .size = {680, kRowHeight}, .caption = "BUTTON " + std::to_string(i),
                       .onClick = [shown, i] { shown->text = "Clicked button " + std::to_string(i); }});
    }
    return scene;
}
