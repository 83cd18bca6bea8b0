/*
 * Drives a fade on a panel and its canvas group frame by frame with a fixed step, so each expected
 * alpha follows from the number of frames run. FadePanel puts alpha at its starting end at once,
 * later frames move it, and a finished fade-out also deactivates the panel. A second request
 * during a fade starts from its own end and decides the outcome. The tests also cover changed,
 * zero and shortened durations, and a panel that starts without a group.
 */
#include <gtest/gtest.h>

#include "core/BasicCanvasFader.h"
#include "engine/Engine.h"

using namespace eng;

namespace {
constexpr float kDt = 1.0f / 64;  // exact in binary: 32 frames make one default fade

// A panel with per-frame work of its own, running the fade at the end of it.
class CountingPanel : public BasicCanvasFader {
public:
    int ownSteps = 0;
    void UseFadeSeconds(float s) { SetFadeSeconds(s); }

protected:
    // The base Update must be called here, because it is what advances the fade; an override that
    // left it out would count its steps while alpha stood still.
    void Update() override {
        ++ownSteps;
        BasicCanvasFader::Update();
    }
};

struct Fader : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    GameObject* panel = engine.scene().CreateObject("panel");
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    CountingPanel* fader = panel->AddComponent<CountingPanel>();
    Fader() {
        group->alpha = 0;
        panel->SetActive(false);  // idle panels are inactive and transparent
    }
};
}  // namespace

TEST_F(Fader, FadeInShowsThePanelAndEndsAtExactlyOne) {
    fader->FadePanel(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(group->alpha, 0.0f);
    float last = 0;
    // 16 frames of 1/64 s are 0.25 s, half of the 0.5 s default, hence the 0.5 checked below. The
    // tolerance of 0.04 leaves room for one frame, which moves alpha by 1/32.
    for (int i = 0; i < 16; ++i) {
        engine.Step(kDt);
        EXPECT_GE(group->alpha, last);
        last = group->alpha;
    }
    EXPECT_NEAR(group->alpha, 0.5f, 0.04f);
    engine.StepSeconds(1, kDt);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_GT(fader->ownSteps, 0);  // the subclass's own step ran and the fade still happened
}

TEST_F(Fader, FadeOutEndsInactiveAtZero) {
    panel->SetActive(true);
    fader->FadePanel(false);
    EXPECT_EQ(group->alpha, 1.0f);
    engine.StepSeconds(0.25f, kDt);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_TRUE(panel->activeSelf());
    engine.StepSeconds(0.5f, kDt);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Fader, FadeOutDuringFadeInWinsAndEndsInactive) {
    fader->FadePanel(true);
    engine.StepSeconds(0.25f, kDt);
    ASSERT_GT(group->alpha, 0.0f);
    ASSERT_LT(group->alpha, 1.0f);
    fader->FadePanel(false);
    // The new request jumps alpha to 1 from wherever the fade-in had brought it, so the fade-out
    // runs its full length.
    EXPECT_EQ(group->alpha, 1.0f);
    engine.Step(kDt);
    // Both fades run; the fade-out writes last.
    EXPECT_LT(group->alpha, 1.0f);
    // One frame of a 0.5 s fade-out takes off 1/32, leaving about 0.97.
    EXPECT_GT(group->alpha, 0.9f);
    engine.StepSeconds(1, kDt);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Fader, FadeInDuringFadeOutWinsAndEndsShown) {
    panel->SetActive(true);
    group->alpha = 1;
    fader->FadePanel(false);
    engine.StepSeconds(0.2f, kDt);
    ASSERT_LT(group->alpha, 1.0f);
    fader->FadePanel(true);  // asked back while it fades away
    EXPECT_EQ(group->alpha, 0.0f);
    engine.StepSeconds(1, kDt);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(panel->activeSelf()) << "the latest request wins";
}

TEST_F(Fader, SubclassDurationIsUsed) {
    fader->UseFadeSeconds(2);
    fader->FadePanel(true);
    engine.StepSeconds(1, kDt);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    // Together with the first second this makes 2.1 s, just past the 2 s duration.
    engine.StepSeconds(1.1f, kDt);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(Fader, ZeroDurationFadesAtOnce) {
    fader->UseFadeSeconds(0);
    fader->FadePanel(true);
    engine.Step(kDt);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST(FaderWithoutGroup, PanelGetsAGroupToFade) {
    Engine engine{EngineDesc{.randomSeed = 1}};
    GameObject* panel = engine.scene().CreateObject("panel");
    auto* fader = panel->AddComponent<BasicCanvasFader>();
    fader->FadePanel(true);
    engine.StepSeconds(1);
    ASSERT_NE(panel->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 1.0f);
}

// Reduced motion: every fade takes its share of the time, in and out.
TEST_F(Fader, QuickFadesTakeTheirShareOfTheTime) {
    // The switch is static and shared by all faders, so it has to be turned off again before the
    // test ends or later tests would run with short fades.
    BasicCanvasFader::SetQuickFades(true);
    fader->FadePanel(true);
    // 0.5 s at 0.4: 0.2 s, 13 frames of 1/64 s.
    for (int i = 0; i < 12; ++i) engine.Step(kDt);
    // 12 frames are 0.1875 s, still short of 0.2 s; the 13th brings 0.203 s and ends the fade.
    EXPECT_LT(group->alpha, 1.0f);
    engine.Step(kDt);
    EXPECT_EQ(group->alpha, 1.0f);
    fader->FadePanel(false);
    for (int i = 0; i < 13; ++i) engine.Step(kDt);
    EXPECT_FALSE(panel->activeSelf());
    BasicCanvasFader::SetQuickFades(false);
    fader->FadePanel(true);
    // The same 13 frames now cover only about 41% of the 0.5 s fade.
    for (int i = 0; i < 13; ++i) engine.Step(kDt);
    EXPECT_LT(group->alpha, 1.0f) << "back to the panel's own time";
}
