#pragma once
// The world chooser and its three panels, on the core's chooser canvas over
// the map or the classic screen (core/GameCoreWorlds.cpp shows, fades and
// closes them).
//
// GameWorldChooser lists the edition's worlds as tabs in a scrolling view
// port. A tab shows the world's title picture and its stars out of 60 on the
// open or the closed tab picture (the saved mapsUnlocked); a downloaded
// world that can be neither fetched nor found in the cache says so and takes
// no taps. A tap chooses the world, opening it for free once the world
// before it has 20 stars, or offers it early for coins. Once a world is
// chosen the tabs rest until the chooser is shown again. The chooser is the
// core's IWorldChooser and fills the panels for it.
//
// GameWorldTab is one tab, copied from the chooser's template.
// GameWorldDownloadPanel shows the world's title and the download's bar.
// GameWorldDownloadErrorPanel tells of a failed download and leads back to
// the chooser. GameWorldOpenPanel shows the world's title and its price,
// bought with coins or, when they are short, in the coin store.

#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "core/ScreenControllers.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;
class GameWorldTab;
class GameWorldDownloadPanel;
class GameWorldDownloadErrorPanel;
class GameWorldOpenPanel;

class GameWorldChooser : public eng::Component, public IWorldChooser, public eng::Wired {
public:
    const char* WiringName() const override { return "GameWorldChooser"; }
    std::vector<eng::Wire> Wires() const override;

    GameCore* gameCore = nullptr;
    eng::SpritePtr tabEnabledSprite;
    eng::SpritePtr tabDisabledSprite;
    eng::GameObject* worldTabTemplate = nullptr;  // inactive; its copies are the tabs
    eng::GameObject* goViewPort = nullptr;        // the scrolling content the tabs stand in
    GameWorldDownloadPanel* goWorldDownloadPanel = nullptr;
    GameWorldDownloadErrorPanel* goWorldDownloadErrorPanel = nullptr;
    GameWorldOpenPanel* goWorldOpenPanel = nullptr;

    // Canvas units from one tab's top to the next one's.
    static constexpr float kTabPitch = 250;
    // A tab's name: "worldTab" and the world's number from 1 ("worldTab2" is world index 1).
    static std::string TabName(int worldIndex);

    void ClickPlay(int worldIndex);
    void ClickBackToMenu();
    const std::vector<GameWorldTab*>& tabs() const { return worldTabs; }

    // IWorldChooser.
    void PreInit() override;
    void Init() override;
    void InitDownloadPanel() override;
    void UpdateDownloadSlider(float progress) override;
    void InitDownloadErrorPanel() override;
    void InitOpenPanel() override;

private:
    // Taps answered on the tabs that can open their world, none on the rest.
    void SetClicksAllowed(bool allowed);

    std::vector<GameWorldTab*> worldTabs;  // children of the view port, as long-lived as the chooser
    bool clicksAllowed = false;
};

class GameWorldTab : public eng::Cloneable<GameWorldTab> {
public:
    GameWorldChooser* worldChooser = nullptr;
    int worldIndex = 0;
    eng::Image* worldTab = nullptr;    // the tab's picture, open or closed
    eng::Image* worldTitle = nullptr;  // the world's title picture
    eng::Text* worldText = nullptr;    // "<stars> / 60", or why the world cannot be fetched
    eng::GameObject* goLock = nullptr;  // over a closed world's tab
    eng::GameObject* goStar = nullptr;  // beside the stars
    eng::Button* button = nullptr;     // the whole tab
    bool canOpen = true;               // as the last Show found it

    // Text of a downloaded world's tab when there is no server and no cached copy.
    static constexpr const char* kNotAvailable = "Not available offline";

    // Finds its parts among its own objects (after a copy of the template)
    // and sends its taps to ClickPlay; false when a part is missing.
    bool Bind(GameWorldChooser& chooser, int index);
    // Shows the world: its title, open or closed, its stars or that it cannot be fetched.
    void Show(eng::SpritePtr title, bool open, int stars, bool available);
    void ClickPlay();
};

class GameWorldDownloadPanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GameWorldDownloadPanel"; }
    std::vector<eng::Wire> Wires() const override;

    GameCore* core = nullptr;
    eng::Image* characterImage = nullptr;
    eng::Slider* sliderDownloading = nullptr;
    eng::Image* worldTitle = nullptr;

    void Init();
    void UpdateSlider(float value);
};

class GameWorldDownloadErrorPanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GameWorldDownloadErrorPanel"; }
    std::vector<eng::Wire> Wires() const override;

    GameCore* core = nullptr;
    eng::Image* characterImage = nullptr;

    void Init();
    void ClickBack();
};

class GameWorldOpenPanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GameWorldOpenPanel"; }
    std::vector<eng::Wire> Wires() const override;

    GameCore* core = nullptr;
    eng::Image* characterImage = nullptr;
    eng::Image* worldTitle = nullptr;
    eng::Text* textCost = nullptr;

    // What opening a world early costs: the store's second coin pack.
    static int Price();

    void Init();
    void ClickBuy();
    void ClickBack();
};
