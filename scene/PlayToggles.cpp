/*
 * Builds a column of tappable rows, one for each setting, and keeps their check marks in step with
 * the stored values. A row holds no on or off state of its own: both the check and the tap handler
 * ask PlaySettingOn, so rows in different panels can't disagree for long.
 */
#include "scene/PlayToggles.h"

#include "scene/Widgets.h"

using widgets::Rect;

// The check stays null until the builder assigns it, so a refresh from OnEnable before then does
// nothing.
void PlayToggle::Refresh() {
    if (check) check->SetActive(PlaySettingOn(setting));
}

void BuildPlayToggles(eng::Scene& scene, GameCore& core, eng::GameObject* box, eng::Vec2 anchor, float top,
                      const SceneArt& art, std::function<void()> changed) {
    struct Row {
        const char* name;
        const char* caption;
        PlaySetting setting;
    };
    const Row rows[] = {{"toggleOutline", "OUTLINE SELECTION", PlaySetting::Outline},
                        {"toggleLargeText", "LARGER TEXT", PlaySetting::LargeText},
                        {"toggleReducedMotion", "REDUCED MOTION", PlaySetting::ReducedMotion}};
    // Rows step down by the pitch: from a top of -30 their centres fall at -30, -146 and -262,
    // with 16 units between rows 100 tall.
    float y = top;
    for (const Row& row : rows) {
        eng::GameObject* go = Rect(scene, row.name, box, anchor, {0, y}, kToggleRowSize);
        auto* face = go->AddComponent<eng::Image>();
        face->color = eng::Color::Hex(0xF6E6C4);
        auto* toggle = go->AddComponent<PlayToggle>();
        toggle->setting = row.setting;
        // The box: a dark square with a cream well, the check in it while on.
        eng::GameObject* square = Rect(scene, std::string(row.name) + "Box", go, {0, 0.5f}, {56, 0}, {76, 76});
        auto* squareImage = square->AddComponent<eng::Image>();
        squareImage->color = widgets::kPanelInk;
        // The square, well and check ignore raycasts so that a tap on them reaches the row's
        // button.
        squareImage->raycastTarget = false;
        eng::GameObject* well = Rect(scene, std::string(row.name) + "Well", square, {0.5f, 0.5f}, {0, 0}, {58, 58});
        auto* wellImage = well->AddComponent<eng::Image>();
        wellImage->color = widgets::kCream;
        wellImage->raycastTarget = false;
        eng::Image* check = widgets::Picture(scene, std::string(row.name) + "Check", square, {0.5f, 0.5f}, {0, 4},
                                             {84, 84}, art.Sprite("ui/check.png"));
        check->raycastTarget = false;
        toggle->check = &check->gameObject();
        // Centred at 376 and 540 wide, the words run from 106 to 646, clear of the square that
        // ends at 94.
        eng::GameObject* words = Rect(scene, std::string(row.name) + "Row", go, {0, 0.5f}, {376, 0}, {540, 84});
        eng::Text* label = widgets::PanelLabel(scene, std::string(row.name) + "Label", words, row.caption, 48);
        label->alignment = eng::TextAnchor::MiddleLeft;
        label->bestFit = true;
        auto* button = go->AddComponent<eng::Button>();
        // Captures the toggle, not the loop's row, which is gone by the time of a tap; the core
        // must outlive the button. The change comes before Refresh, which reads the new value
        // back.
        button->AddListener(toggle, [&core, toggle, changed] {
            core.ChangePlaySetting(toggle->setting, !PlaySettingOn(toggle->setting));
            toggle->Refresh();
            if (changed) changed();
        });
        // Sets the first state now that both setting and check are assigned.
        toggle->Refresh();
        y -= kToggleRowPitch;
    }
}
