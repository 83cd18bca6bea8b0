#pragma once
// The statistics page, from the map's pause panel: one row for every scene,
// mode, size and shape the player has played (save/Statistics.h), in scene order,
// in a list that scrolls: which level, then its wins of its plays, its best
// time, score and fewest moves and the moves of all its plays. Its back
// button returns to the pause panel.

#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "save/GamePersistence.h"

class GameMapModel;

class GameStatisticsPanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GameStatisticsPanel"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* model = nullptr;
    eng::ScrollRect* scrollStatistics = nullptr;
    eng::GameObject* goStatisticsContent = nullptr;
    // A row, inactive, with the labels "textStatisticsLevel" and "textStatisticsFigures".
    eng::GameObject* goStatisticsRowTemplate = nullptr;
    // Shown instead of the list before any level was played.
    eng::GameObject* textStatisticsEmpty = nullptr;
    float rowHeight = 200;

    // Fills the list from the record, its top in view.
    void InitStatistics(const GamePersistence& record);
    void ClickBack();
    bool IsOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }

    // The two lines of a row: "Level 3 · Swap, small" (", jigsaw" for
    // classic mode's jigsaw) and its figures.
    static std::string LevelLine(const PlayStatistics& s);
    static std::string FiguresLine(const PlayStatistics& s);
    // The record's entries in scene, mode, size and shape order.
    static std::vector<PlayStatistics> Ordered(const GamePersistence& record);

private:
    std::vector<eng::GameObject*> rows_;
    bool open_ = false;
};
