#pragma once
// The map's daily features: the daily chest's panel, the play meter (the
// key with its percentage at the top of the map, and its panel) and the
// daily quest (its button with the countdown to the next quest, and its
// panel). This is the map's side of them: it opens and closes their panels
// over the map (each in its own game state), keeps the two buttons in step
// with the saved record, clears the meter at local midnight and starts each
// next quest when it is due, on the device's clock.
//
// It builds on the map (GameMapModel: its counters, its input flag) and the
// core reaches it through IDailyFeatures; the map asks it to set up with
// the map and to refresh once a second. The rules themselves are
// daily/DailyRules.h.

#include <vector>

#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;
class GameDailyChest;
class GameDailyQuest;
class GameMapModel;
class GamePlayMeterPanel;
class Sparkles;

class MapDailyFeatures : public eng::Component, public IDailyFeatures, public eng::Wired {
public:
    const char* WiringName() const override { return "MapDailyFeatures"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* map = nullptr;
    GameDailyChest* goDailyChest = nullptr;
    GamePlayMeterPanel* goPlayMeterPanel = nullptr;
    GameDailyQuest* goQuestPanel = nullptr;
    // The play meter on the map: the key button, its percentage, its bar, its sparkles when full.
    eng::Button* playMeter = nullptr;
    eng::Text* playMeterText = nullptr;
    eng::Image* playMeterBar = nullptr;  // filled from the left by the fill
    Sparkles* playMeterParticles = nullptr;
    // The quest's button, its sparkles once complete, and the countdown to the next quest.
    eng::Button* questButton = nullptr;
    Sparkles* questParticles = nullptr;
    eng::Text* questText = nullptr;
    eng::GameObject* questTimer = nullptr;  // the strip that carries questText, shown with it
    eng::Image* questImage = nullptr;  // the button's picture, tinted grey while the next quest waits
    eng::Color grayTint = eng::Color(0.55f, 0.55f, 0.6f, 1);

    // IDailyFeatures.
    void MapInitialized() override;
    void EverySecond() override;
    void UpdatePlayMeter() override;
    void UpdateDailyQuest() override;
    void ResetDailyQuest() override;
    void ShowDailyChest() override;
    void CloseDailyChest() override;
    void ClosePlayMeter() override;
    void CloseDailyQuest() override;

    // The daily chest was collected: the reminder for tomorrow's.
    void DailyChestReceived();
    // The countdown to the next quest, and the next quest once it is due.
    void UpdateDailyQuestTimer();
    // The map's two buttons.
    void ClickPlayMeter();
    void ClickDailyQuest();

    GameCore& Core() const;
    // The reward base of the record now (8000 + 2000 x the unlocked levels).
    int RewardBase() const;

private:
    // The quest's button as the record has it: shown while the quest is
    // revealed; grey, still and counting down while the next quest waits;
    // sparkling once the goal is reached.
    void ShowQuestButton();
    // The map accepts a tap on a feature button (nothing else is open over it).
    bool MapTakesTaps() const;
    void BackToMap();
};
