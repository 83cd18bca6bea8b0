#pragma once
// The title screen: the edition's painted background with its live effect,
// the title art bouncing into place, a daily chest indicator (waiting today,
// or how long until the next one), and the play and classic mode buttons,
// which fade in once the title has landed. The fade runs once per run;
// later returns to the title find the buttons already shown.
//
// The indicator follows the saved record and the device's clock: set by
// Reset and refreshed once a second while the title is up, so it turns to
// "ready" at local midnight and its countdown never shows a time already
// past. Tapped while a chest waits, it takes the player to it. When the data
// folder takes no files, a message says that progress will not be kept.

#include <string>

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;

class TitleModel : public eng::Component, public eng::Wired {
public:
    const char* WiringName() const override { return "TitleModel"; }
    std::vector<eng::Wire> Wires() const override;
    // Wired by the scene.
    GameCore* gameCore = nullptr;
    eng::GameObject* goTitleCanvas = nullptr;
    eng::GameObject* background = nullptr;  // has a MeshRenderer
    eng::GameObject* goTitle = nullptr;     // has an Image
    eng::GameObject* goButtonPlay = nullptr;
    eng::GameObject* goButtonClassicMode = nullptr;
    eng::GameObject* goButtonFacebookLogin = nullptr;
    eng::GameObject* goChestPanel = nullptr;
    eng::GameObject* goChestAvailable = nullptr;
    eng::GameObject* goChestUnavailable = nullptr;
    eng::Text* goUnavailableTextDetails = nullptr;
    // The message that progress cannot be kept, shown while the data folder takes no files.
    eng::GameObject* goSaveWarning = nullptr;

    // Once, at the end of start-up.
    void Initialize();
    // Background material and chest indicator; also on every return to the title.
    void Reset();
    void ClickPlay();
    // The indicator, while today's chest waits.
    void ClickDailyChest();
    // The social button opens the edition's social page, as the map's like button does.
    void ClickFacebook();

    // "Available in: H:MM" for the time left until the next local midnight.
    static std::string CountdownText(int hour, int minute, int second);

    bool buttonsFading() const { return fadeIn; }

protected:
    void Update() override;

private:
    void ShowChestIndicator();
    void TitleComplete();
    void SetButtonsAlpha(float alpha);
    float Now() const;

    bool fadeIn = false;
    float currentAlpha = 0;
    float startTime = 0;
    float t = 0;
    float fadeSeconds = 2;
    float nextIndicatorRefresh = 0;
};
