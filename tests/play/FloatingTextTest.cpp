// The bonus texts over the puzzle: the stacking rule on its own, the turns
// texts wait, then the texts of a burst of bonuses on the puzzle screen,
// which never cover each other and stay under where the win banner stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/play/PuzzleFixture.h"

namespace {

TEST(FloatingTextStack, OlderTextsStandAtLeastALineAboveTheNextNewer) {
    const struct {
        std::vector<float> bottoms;  // newest first
        std::vector<float> stacked;
    } cases[] = {
        {{}, {}},
        {{0}, {0}},
        {{0, 50}, {0, 160}},                // a text half-way up is pushed clear
        {{0, 200}, {0, 200}},               // one already clear stays put
        {{0, 40, 90}, {0, 160, 320}},       // a push passes up the stack
        {{0, 40, 400}, {0, 160, 400}},      // ... as far as it must
        {{-30, -20}, {-30, 130}},
    };
    for (const auto& c : cases) EXPECT_EQ(GameTextObject::StackedBottoms(c.bottoms, 160), c.stacked);
}

// When each text comes up, in seconds after the first request.
std::vector<float> ShownAfter(const std::vector<float>& requests) {
    eng::Engine engine{eng::EngineDesc{.randomSeed = 1}};
    engine.StepSeconds(1);  // a quiet second
    float lastTextSent = 0;
    const float start = engine.time().time;
    std::vector<GameTextObject*> texts;
    std::vector<float> shown;
    for (int frame = 0; frame < 400; ++frame) {
        const float t = engine.time().time - start;
        while (texts.size() < requests.size() && requests[texts.size()] <= t + 1e-4f) {
            eng::GameObject* go = engine.scene().CreateObject("text");
            auto* fader = go->AddComponent<GameTextObject>();
            fader->actionText = go->AddComponent<eng::Text>();
            fader->ShowMessageAndFade(lastTextSent, "5 in a row!");
            texts.push_back(fader);
            shown.push_back(-1);
        }
        for (size_t i = 0; i < texts.size(); ++i)
            if (shown[i] < 0 && texts[i]->fading()) shown[i] = t;
        engine.Step(0.01f);
    }
    return shown;
}

// The spacing clock alone would let a text through half a second after a
// waiting text's turn, which is when that text comes up: the two would show
// together. It waits its own turn instead.
TEST(FloatingTextQueue, NoTwoTextsComeUpWithinHalfASecond) {
    const struct {
        std::vector<float> requests;
        std::vector<float> shown;
    } cases[] = {
        {{0, 0, 0}, {0, 1.0f, 1.5f}},        // one burst: the first at once, then its queue
        {{0, 0.3f, 1.0f}, {0, 1.0f, 1.5f}},  // the third as the second comes up
        {{0, 0.3f, 1.2f}, {0, 1.0f, 1.5f}},  // ... and just after it
        {{0, 0.3f, 1.6f}, {0, 1.0f, 1.6f}},  // half a second after it: at once
        {{0, 0.6f}, {0, 0.6f}},
    };
    for (const auto& c : cases) {
        const std::vector<float> shown = ShownAfter(c.requests);
        ASSERT_EQ(shown.size(), c.shown.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], c.shown[i], 0.011f) << "text " << i << " of the case requested from " << c.requests.back();
    }
}

class BonusTexts : public PuzzleFixture {};

// Bonuses in bursts, as fast matches bring them: three at once, then one
// every 0.3 s. At every frame no two shown texts overlap, none moves down,
// and all stay below the banner's place.
TEST_F(BonusTexts, ABurstStacksWithoutOverlap) {
    StartLevel(0, ModeType::Swap, GameSize::Small);
    PressPlay();
    Step(1);
    const eng::Rect banner = logic->goCongratsPanel->gameObject().GetComponent<eng::RectTransform>()->CanvasRect();
    logic->AddGameText(PuzzleLogic::GameTextType::Fast, 0);
    logic->AddGameText(PuzzleLogic::GameTextType::Streak, 4);
    logic->AddGameText(PuzzleLogic::GameTextType::Streak, 5);
    std::map<GameTextObject*, float> lastY;  // the texts shown last frame
    int shownTogether = 0, requested = 3, appeared = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        if (frame % 18 == 0 && requested < 8) {
            logic->AddGameText(PuzzleLogic::GameTextType::Streak, ++requested + 2);
        }
        Step(kFrame);
        std::vector<std::pair<GameTextObject*, eng::Rect>> shown;
        for (GameTextObject* t : engine.scene().FindObjectsOfType<GameTextObject>())
            if (t->fading()) shown.emplace_back(t, t->GetComponent<eng::RectTransform>()->CanvasRect());
        shownTogether = std::max(shownTogether, static_cast<int>(shown.size()));
        std::map<GameTextObject*, float> nowY;
        for (size_t i = 0; i < shown.size(); ++i) {
            const eng::Rect& a = shown[i].second;
            EXPECT_LT(a.y + a.height, banner.y) << "frame " << frame << ": a text reaches the banner's place";
            if (auto it = lastY.find(shown[i].first); it != lastY.end()) {
                EXPECT_GE(a.y, it->second - 1e-3f) << "frame " << frame << ": a text moved down";
            } else {
                ++appeared;
            }
            nowY[shown[i].first] = a.y;
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const eng::Rect& b = shown[j].second;
                EXPECT_TRUE(a.y + a.height <= b.y + 0.5f || b.y + b.height <= a.y + 0.5f)
                    << "frame " << frame << ": two texts overlap";
            }
        }
        lastY = std::move(nowY);
    }
    EXPECT_EQ(shownTogether, 2) << "the burst stood two lines high";
    EXPECT_EQ(appeared, 8) << "every requested text was shown";
}

}  // namespace
