#include "map/GameMapModel.h"

#include <algorithm>

#include "content/BaseGameConfig.h"
#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "core/TouchHandler.h"
#include "map/GameLevelDetail.h"
#include "map/MapPanels.h"

void GameMapModel::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    BuildMap(0);
    UpdateMapScale();
    TouchHandler::ScrollArea area;
    area.holder = goMapHolder;
    area.clouds = goClouds;
    area.minY = [this] { return mapMinY; };
    area.maxY = [this] { return mapMaxY; };
    gameCore->touchHandler->SetScrollArea(TouchHandler::ScrollScreen::Map, std::move(area));
}

void GameMapModel::BuildMap(int index) {
    const BaseGameConfig& config = *gameCore->gameConfig;
    auto at = [index](const std::vector<eng::SpritePtr>& v) {
        return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<size_t>(index)] : nullptr;
    };
    levelMap->sprite = at(config.mapSprites);
    worldTitle->sprite = at(config.worldTitles);
    // The character always stands where the edition puts it, origin included.
    if (index >= 0 && index < static_cast<int>(config.characterPositions.size()))
        clickableCharacter->transform().localPosition = config.characterPositions[static_cast<size_t>(index)];
}

void GameMapModel::HideMap() {
    goMapHolder->SetActive(false);
    goClouds->SetActive(false);
}

void GameMapModel::ShowMap() {
    goMapHolder->SetActive(true);
    goClouds->SetActive(true);
}

void GameMapModel::UpdateLevelHolders() { Initialize(); }

void GameMapModel::UpdateMapScale() {
    // The scale and the scroll extents come from the first world's picture only.
    if (!levelMap->sprite) return;
    eng::Vec2 view = gameCore->worldUnitsInCamera;
    eng::Vec2 size = levelMap->sprite->size();
    if (size.x <= 0 || view.x <= 0) return;
    mapScale = view.x / size.x;
    float excess = std::max(0.0f, size.y * mapScale - view.y);
    // The holder's y moves the picture: at mapMaxY its bottom edge meets the
    // screen's bottom (where a world's first levels are), at mapMinY its top.
    mapMaxY = excess / 2;
    mapMinY = -excess / 2;
    goMapHolder->transform().localScale = {mapScale, mapScale, 1};
    goMapHolder->transform().localPosition = {0, mapMaxY, goMapHolder->transform().localPosition.z};
    goClouds->transform().localScale = {mapScale, mapScale, 1};
}

eng::GameObject* GameMapModel::DetailPanel() const { return goDetailPanel ? &goDetailPanel->gameObject() : nullptr; }
void GameMapModel::UpdateCoinDisplay(bool, bool) {}
void GameMapModel::UpdateStarDisplay(bool) {}
void GameMapModel::RevealFeatureButtons() {}
void GameMapModel::UpdateMapExtents() {}
void GameMapModel::UpdateCoinsTimer() {}
void GameMapModel::UpdateStarsTimer() {}
void GameMapModel::ResetCoin() {}
void GameMapModel::ResetStar() {}
void GameMapModel::ClickLevel(GameMapLevelHolder*) {}
void GameMapModel::ClickPlayLevel(int, ModeType, GameSize) {}
void GameMapModel::ClickBackToMenu() {}
void GameMapModel::SetBGVolume(float) {}
void GameMapModel::SetFXVolume(float) {}
void GameMapModel::DebugThing(int) {}
void GameMapModel::Update() {}

std::vector<eng::Wire> GameMapModel::Wires() const {
    return {{"gameCore", gameCore},
            {"levelMap", levelMap},
            {"worldTitle", worldTitle},
            {"clickableCharacter", clickableCharacter},
            {"goMapHolder", goMapHolder},
            {"goClouds", goClouds}};
}
