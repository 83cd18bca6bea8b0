#pragma once
// The map's daily games: the prize spinner, guess the word and find the
// character. Their buttons stand at the map canvas's right edge, above the
// gallery and like buttons, and are built before the map's panels so that
// every panel covers them; their panels come after the map's own. The
// character on the map gets its marker and the collider its taps hit.
// Each feature is added to the map, which sets it up and refreshes it.
// Objects are named after the fields that hold them, with the feature's name
// in front where another panel of the scene has a field of the same name
// (panelSpinnerReward, textGuessReward, goSpinnerPointer, ...).

class GameCore;
class GameMapModel;
class GuessTheWordButton;
class PrizeSpinnerButton;
struct SceneArt;
namespace eng {
class Scene;
}

struct DailyGameButtons {
    PrizeSpinnerButton* spinner = nullptr;
    GuessTheWordButton* guess = nullptr;
};

// After the map screen, before its panels.
DailyGameButtons BuildDailyGameButtons(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art);
// After the map's panels.
void BuildDailyGamePanels(eng::Scene& scene, GameCore& core, GameMapModel& map, const DailyGameButtons& buttons,
                          const SceneArt& art);
