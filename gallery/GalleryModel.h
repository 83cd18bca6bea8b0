#pragma once
// The gallery: finished pictures one at a time or in a grid. This is the
// screen as the core drives it today: opened from the map or the classic
// screen on its first picture, stepped left and right through the current
// world's scenes, and left towards where it was opened from. Buying pictures,
// the grid and the covers are the gallery's own later work.

#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;

class GalleryModel : public eng::Component, public IGalleryController, public eng::Wired {
public:
    const char* WiringName() const override { return "GalleryModel"; }
    std::vector<eng::Wire> Wires() const override;
    // Wired by the scene (see Wires()); the grid holder and panel are
    // optional: a later screen adds them.
    GameCore* gameCore = nullptr;
    eng::Image* levelImage = nullptr;      // the picture on show
    eng::GameObject* goGridHolder = nullptr;
    eng::GameObject* goGridPanel = nullptr;

    bool fromLevelMap = true;
    int currentImage = 0;
    bool clicksActive = true;

    void Init(bool fromMap) override;
    // The picture on show follows the current world.
    void RefreshGrid() override;
    void ShowGalleryLevelSelection(bool bShow);
    // Shows scene imageIndex (0..19) of the current world.
    void ShowLevel(int imageIndex, bool skipFade);
    void ClickLeft();
    void ClickRight();
    void ClickCloseGalleryView() override;
    void ClickBackToMap() override;
};
