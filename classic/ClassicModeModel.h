#pragma once
// Classic mode: replay any unlocked scene with a free choice of mode and
// size, in three steps (mode, size, scene). This is the screen as the core
// drives it today: entered from the title with the current world's title
// picture and the gallery backdrop, left back to the title, its panels
// closed. The step panels and the scene grid are classic mode's own later work.

#include "core/GameSettings.h"
#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;

class ClassicModeModel : public eng::Component, public IClassicController, public eng::Wired {
public:
    const char* WiringName() const override { return "ClassicModeModel"; }
    std::vector<eng::Wire> Wires() const override;
    // Wired by the scene (see Wires()); the grid holder and the two panels
    // are optional: a later screen adds them.
    GameCore* gameCore = nullptr;
    eng::Image* worldTitle = nullptr;
    eng::GameObject* goClassicLevelHolder = nullptr;  // the scene grid's holder
    eng::GameObject* goDetailPanel = nullptr;
    eng::GameObject* goReviewRequestPanel = nullptr;

    int currentStep = 0;  // 0 choose mode, 1 choose size, 2 choose scene
    ModeType currentMode = ModeType::Swap;
    GameSize currentSize = GameSize::Small;

    void Initialize() override;
    void RefreshLevels();
    void ShowClassicLevelSelection(bool bShow) override;
    int CurrentStep() const override { return currentStep; }
    // The game state of the current step (19, 20 or 21).
    int StepState() const { return GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1 + currentStep; }

    void ClickBackToMenu() override;
    void CloseLevelDetail() override;
    void ClickCloseReviewRequestPanel() override;
    void ShopClosed() override;
};
