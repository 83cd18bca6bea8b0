#include "classic/ClassicModeModel.h"

#include "content/BaseGameConfig.h"
#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"

void ClassicModeModel::Initialize() {
    if (!gameCore) return;
    if (worldTitle && gameCore->gameConfig) {
        const auto& titles = gameCore->gameConfig->worldTitles;
        int m = gameCore->currentMap;
        worldTitle->sprite = m >= 0 && m < static_cast<int>(titles.size()) ? titles[static_cast<size_t>(m)] : nullptr;
    }
    RefreshLevels();
    currentStep = 0;
    ShowClassicLevelSelection(false);
}

void ClassicModeModel::RefreshLevels() {
    if (gameCore && gameCore->goGalleryBackground) gameCore->goGalleryBackground->SetActive(true);
    ShowClassicLevelSelection(currentStep == 2);
}

void ClassicModeModel::ShowClassicLevelSelection(bool bShow) {
    if (goClassicLevelHolder) goClassicLevelHolder->SetActive(bShow);
}

void ClassicModeModel::ClickBackToMenu() {
    if (!gameCore) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->BackToTitleScreen(true);
    ShowClassicLevelSelection(false);
    if (gameCore->goGalleryBackground) gameCore->goGalleryBackground->SetActive(false);
}

namespace {
void FadeOut(eng::GameObject* panel) {
    if (panel)
        if (auto* fader = panel->GetComponent<BasicCanvasFader>()) fader->FadePanel(false);
}
}  // namespace

void ClassicModeModel::CloseLevelDetail() {
    if (!gameCore) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    FadeOut(goDetailPanel);
    gameCore->gameState = GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3;
}

void ClassicModeModel::ClickCloseReviewRequestPanel() {
    if (!gameCore) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    FadeOut(goReviewRequestPanel);
    gameCore->gameState = StepState();
}

std::vector<eng::Wire> ClassicModeModel::Wires() const {
    return {{"gameCore", gameCore},
            {"worldTitle", worldTitle}};
}
