#include "classic/ClassicModeModel.h"

#include "content/BaseGameConfig.h"
#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"

void ClassicModeModel::Initialize() {
    const auto& titles = gameCore->gameConfig->worldTitles;
    int m = gameCore->currentMap;
    worldTitle->sprite = m >= 0 && m < static_cast<int>(titles.size()) ? titles[static_cast<size_t>(m)] : nullptr;
    RefreshLevels();
    currentStep = 0;
    ShowClassicLevelSelection(false);
}

void ClassicModeModel::RefreshLevels() {
    gameCore->goGalleryBackground->SetActive(true);
    ShowClassicLevelSelection(currentStep == 2);
}

void ClassicModeModel::ShowClassicLevelSelection(bool bShow) {
    if (goClassicLevelHolder) goClassicLevelHolder->SetActive(bShow);
}

void ClassicModeModel::ClickBackToMenu() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->BackToTitleScreen(true);
    ShowClassicLevelSelection(false);
    gameCore->goGalleryBackground->SetActive(false);
}

namespace {
void FadeOut(eng::GameObject* panel) {
    if (panel)
        if (auto* fader = panel->GetComponent<BasicCanvasFader>()) fader->FadePanel(false);
}
}  // namespace

void ClassicModeModel::CloseLevelDetail() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    FadeOut(goDetailPanel);
    gameCore->gameState = GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3;
}

void ClassicModeModel::ClickCloseReviewRequestPanel() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    FadeOut(goReviewRequestPanel);
    gameCore->gameState = StepState();
}

void ClassicModeModel::ShopClosed() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->gameState = StepState();
}

std::vector<eng::Wire> ClassicModeModel::Wires() const {
    return {{"gameCore", gameCore}, {"worldTitle", worldTitle}};
}
