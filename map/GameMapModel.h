#pragma once
// The adventure map of one world: its painted map picture on a holder that
// the touch handler scrolls, the world's title picture, and the map's
// clickable character. This is the map as the core drives it today: built
// once, switched between worlds, shown and hidden, scaled to the screen, and
// its panels closed. Level holders, gates, chests, counters and the daily
// features are placed on it by the map's own later work.

#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;

class GameMapModel : public eng::Component, public IMapController, public eng::Wired {
public:
    const char* WiringName() const override { return "GameMapModel"; }
    std::vector<eng::Wire> Wires() const override;
    // Wired by the scene (see Wires()); the four panels are optional: a
    // later screen adds them, and the map does without until then.
    GameCore* gameCore = nullptr;
    eng::GameObject* goPausePanel = nullptr;
    eng::GameObject* goDetailPanel = nullptr;
    eng::GameObject* goMessagePanel = nullptr;
    eng::GameObject* goReviewRequestPanel = nullptr;
    eng::SpriteRenderer* levelMap = nullptr;
    eng::Image* worldTitle = nullptr;
    eng::GameObject* clickableCharacter = nullptr;
    eng::GameObject* goMapHolder = nullptr;
    eng::GameObject* goClouds = nullptr;

    bool gameActive = true;
    bool isInitialized = false;
    float mapScale = 1;
    float mapMaxY = 0, mapMinY = 0;

    // Builds the map once (world 0); later calls do nothing.
    void Initialize() override;
    // Shows world `index`: its map picture and title picture.
    void BuildMap(int index) override;
    void HideMap() override;
    void ShowMap() override;
    void UpdateLevelHolders() override;
    // Fits the map picture to the camera's width and sets the scroll limits.
    void UpdateMapScale() override;

    // Panel closes (each: tap sound, fade out, map input back, state 2).
    void ClosePauseMenu() override;
    void CloseLevelDetail() override;
    void CloseMessagePanel() override;
    void ClickCloseReviewRequestPanel() override;

    eng::GameObject* DetailPanel() const override { return goDetailPanel; }
    eng::GameObject* ClickableCharacter() const override { return clickableCharacter; }

private:
    void ClosePanel(eng::GameObject* panel);
    bool scaleComputed_ = false;
};
