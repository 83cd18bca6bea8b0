/*
 * Turns the play record into the rows of a scrolling list. InitStatistics can run again whenever
 * the page is to show newer figures: it throws away the rows of the previous run, sorts a copy of
 * the entries and makes one row from the template for each, with LevelLine and FiguresLine
 * supplying the texts. The rows are a snapshot, so later changes to the record show only after
 * another call.
 */
#include "map/GameStatisticsPanel.h"

#include <algorithm>
#include <tuple>

#include "core/Amounts.h"
#include "map/GameMapModel.h"
#include "save/Statistics.h"

namespace {
const char* const kModes[] = {"Swap", "Flip", "Rotate"};
const char* const kSizes[] = {"small", "medium", "large", "insane"};
}  // namespace

std::vector<eng::Wire> GameStatisticsPanel::Wires() const {
    return {{"model", model},
            {"scrollStatistics", scrollStatistics},
            {"goStatisticsContent", goStatisticsContent},
            {"goStatisticsRowTemplate", goStatisticsRowTemplate},
            {"textStatisticsEmpty", textStatisticsEmpty}};
}

// Sorts a copy, so the saved record keeps its own order. Scene decides first; mode, size and shape
// only break ties.
std::vector<PlayStatistics> GameStatisticsPanel::Ordered(const GamePersistence& record) {
    std::vector<PlayStatistics> out = record.levelStatistics;
    std::sort(out.begin(), out.end(), [](const PlayStatistics& a, const PlayStatistics& b) {
        return std::tie(a.scene, a.mode, a.size, a.shape) < std::tie(b.scene, b.mode, b.size, b.shape);
    });
    return out;
}

// Scenes count from 0, so scene 2 in mode 0 and size 0 gives "Level 3 · Swap, small", while mode 1
// at size 0 gives just "Flip" after the level. The clamps keep an out-of-range mode or size from
// reading past the name tables.
std::string GameStatisticsPanel::LevelLine(const PlayStatistics& s) {
    std::string line = "Level " + std::to_string(s.scene + 1) + " · " + kModes[std::clamp(s.mode, 0, 2)];
    // Flip and Rotate are played at one size on the map (small) and at
    // another in classic mode (medium): the size tells those two apart.
    if (s.mode == 0 || s.size != 0) line += std::string(", ") + kSizes[std::clamp(s.size, 0, 3)];
    if (s.shape == kJigsawShape) line += ", jigsaw";
    return line;
}

std::string GameStatisticsPanel::FiguresLine(const PlayStatistics& s) {
    std::string line = "Won " + FormatAmount(s.wins) + " of " + FormatAmount(s.plays);
    // Without a win there are no best figures to show, so the line goes straight from the plays to
    // the total moves.
    if (s.wins > 0)
        line += " · best " + PlayTimeText(s.bestTime) + ", " + FormatAmount(s.bestScore) + " points, " +
                FormatAmount(s.fewestMoves) + " moves";
    return line + " · " + FormatAmount(s.moves) + " moves in all";
}

void GameStatisticsPanel::InitStatistics(const GamePersistence& record) {
    for (eng::GameObject* row : rows_) scene().Destroy(row);
    rows_.clear();
    const std::vector<PlayStatistics> entries = Ordered(record);
    textStatisticsEmpty->SetActive(entries.empty());
    auto* content = goStatisticsContent->GetComponent<eng::RectTransform>();
    content->sizeDelta.y = rowHeight * static_cast<float>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        eng::GameObject* row = scene().Instantiate(*goStatisticsRowTemplate, goStatisticsContent);
        row->name = "StatisticsRow" + std::to_string(i);
        // With a rowHeight of 200, three entries make the content 600 high and put the rows at
        // -100, -300 and -500, each in the middle of its own band.
        row->GetComponent<eng::RectTransform>()->anchoredPosition.y = -rowHeight * (static_cast<float>(i) + 0.5f);
        for (eng::Text* label : row->GetComponentsInChildren<eng::Text>(true)) {
            if (label->gameObject().name == "textStatisticsLevel") label->text = LevelLine(entries[i]);
            if (label->gameObject().name == "textStatisticsFigures") label->text = FiguresLine(entries[i]);
        }
        row->SetActive(true);
        rows_.push_back(row);
    }
    scrollStatistics->SetNormalizedPosition(0);
}

void GameStatisticsPanel::ClickBack() { model->CloseStatistics(); }
