// A button made by the widgets greys out while it cannot be pressed, without
// fighting a fade that drives the same group.

#include <gtest/gtest.h>

#include <optional>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "scene/Widgets.h"

using namespace eng;

namespace {

// Writes the button's group alpha in its Update while `alpha` holds a value,
// as a fade or a panel's reveal does.
struct AlphaWriter : Cloneable<AlphaWriter> {
    std::optional<float> alpha;

protected:
    void Update() override {
        if (alpha) GetComponent<CanvasGroup>()->alpha = *alpha;
    }
};

struct DisabledButton : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    GameObject* canvas = engine.scene().CreateObject("Canvas");
    Button* button = nullptr;
    CanvasGroup* group = nullptr;
    AlphaWriter* writer = nullptr;

    DisabledButton() {
        canvas->AddComponent<Canvas>();
        button = widgets::MakeButton(engine.scene(), {.name = "button", .parent = canvas, .caption = "GO"});
        group = button->gameObject().GetComponent<CanvasGroup>();
        writer = button->gameObject().AddComponent<AlphaWriter>();
    }
    void Frame() { engine.Step(1.0f / 60); }
};

}  // namespace

TEST_F(DisabledButton, GreysOutAndComesBackWithWhatItHad) {
    ASSERT_NE(group, nullptr) << "every button has a group to grey and to fade";
    struct Case {
        float before;  // the group's alpha when the button is disabled
        float grey;    // while disabled
    };
    for (Case c : {Case{1, widgets::kDisabledAlpha}, Case{0.7f, widgets::kDisabledAlpha}, Case{0.3f, 0.3f}}) {
        group->alpha = c.before;
        button->interactable = false;
        Frame();
        EXPECT_FLOAT_EQ(group->alpha, c.grey) << c.before;
        Frame();
        EXPECT_FLOAT_EQ(group->alpha, c.grey) << c.before << ": holds steady";
        button->interactable = true;
        Frame();
        EXPECT_FLOAT_EQ(group->alpha, c.before) << c.before << ": given back";
    }
}

TEST_F(DisabledButton, AFadeKeepsItsValueUnderTheCap) {
    button->interactable = false;
    writer->alpha = 0.2f;  // fading in while disabled: below the cap, as it writes
    Frame();
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    writer->alpha = 0.9f;  // past the cap: held grey
    Frame();
    EXPECT_FLOAT_EQ(group->alpha, widgets::kDisabledAlpha);
    writer->alpha = 0.6f;  // the fade's last word once the button answers again
    button->interactable = true;
    Frame();
    EXPECT_FLOAT_EQ(group->alpha, 0.6f);
}

TEST_F(DisabledButton, DisabledWhileHiddenIsGreyOnItsFirstFrameShown) {
    button->gameObject().SetActive(false);
    button->interactable = false;
    Frame();
    button->gameObject().SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(group->alpha, widgets::kDisabledAlpha);
    GameObject* copy = engine.scene().Instantiate(button->gameObject(), canvas);
    Frame();
    EXPECT_FLOAT_EQ(copy->GetComponent<CanvasGroup>()->alpha, widgets::kDisabledAlpha) << "a copy greys itself";
}
