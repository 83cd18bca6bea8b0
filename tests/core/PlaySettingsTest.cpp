// The play-for-everyone settings outside the puzzle: larger text scales
// every text from its own size (never compounding, back exactly when turned
// off, copies of a scaled template carrying their own size), and reduced
// motion stills shakes and shortens fades.

#include <gtest/gtest.h>

#include "core/BasicCanvasFader.h"
#include "core/PlaySettings.h"
#include "engine/Engine.h"
#include "engine/Shake.h"
#include "engine/UI.h"
#include "save/GamePersistence.h"

namespace {

struct PlaySettings : ::testing::Test {
    eng::Engine engine{eng::EngineDesc{.randomSeed = 1}};
    eng::Text* Make(const char* name, int size, bool fit, bool active = true) {
        eng::GameObject* go = engine.scene().CreateObject(name);
        auto* t = go->AddComponent<eng::Text>();
        t->fontSize = size;
        t->bestFit = fit;
        go->SetActive(active);
        return t;
    }
    void SetUp() override { GamePersistence::current = std::make_shared<GamePersistence>(); }
    void TearDown() override {
        GamePersistence::current.reset();
        eng::SetShakesStill(false);
        BasicCanvasFader::SetQuickFades(false);
    }
};

TEST_F(PlaySettings, LargerTextScalesFromTheOwnSizeAndComesBack) {
    eng::Text* plain = Make("plain", 48, false);
    eng::Text* fitted = Make("fitted", 60, true);
    eng::Text* hidden = Make("hidden", 40, false, false);
    SetPlaySetting(PlaySetting::LargeText, true);
    ApplyPlaySettings(engine.scene());
    ApplyPlaySettings(engine.scene());  // applied twice: no compounding
    EXPECT_EQ(plain->fontSize, 60);
    EXPECT_TRUE(plain->bestFit) << "a larger text shrinks back to fit its box";
    EXPECT_EQ(fitted->fontSize, 75);
    EXPECT_EQ(hidden->fontSize, 50) << "inactive panels too";

    // A copy of a scaled template is scaled once, and comes back with the rest.
    eng::GameObject* copy = engine.scene().Instantiate(plain->gameObject());
    auto* copyText = copy->GetComponent<eng::Text>();
    EXPECT_EQ(copyText->fontSize, 60);

    SetPlaySetting(PlaySetting::LargeText, false);
    ApplyPlaySettings(engine.scene());
    for (auto [t, size, fit] : {std::tuple{plain, 48, false}, {fitted, 60, true}, {hidden, 40, false}, {copyText, 48, false}}) {
        EXPECT_EQ(t->fontSize, size) << t->gameObject().name;
        EXPECT_EQ(t->bestFit, fit) << t->gameObject().name;
    }
}

TEST_F(PlaySettings, ReducedMotionStillsShakesAndQuickensFadesAndNoRecordMeansOff) {
    SetPlaySetting(PlaySetting::ReducedMotion, true);
    ApplyPlaySettings(engine.scene());
    EXPECT_TRUE(eng::ShakesStill());
    EXPECT_TRUE(BasicCanvasFader::quickFades());
    EXPECT_TRUE(GamePersistence::current->reducedMotion);
    SetPlaySetting(PlaySetting::ReducedMotion, false);
    ApplyPlaySettings(engine.scene());
    EXPECT_FALSE(eng::ShakesStill());
    EXPECT_FALSE(BasicCanvasFader::quickFades());

    GamePersistence::current.reset();
    SetPlaySetting(PlaySetting::Outline, true);  // nothing to set: no crash
    EXPECT_FALSE(PlaySettingOn(PlaySetting::Outline));
}

}  // namespace
