// What the daily features cost the map, headless, with all on show: a full
// meter and a complete quest sparkling on their buttons, the spinner's wheel
// turning on its button and a complete word sparkling on its own (the daily
// chest has no button, the hidden character is a picture on the map). The map looks at their timers once a
// second, not every frame:
//   - BM_DailyOnceASecondRefresh: one such look (the quest's countdown text
//     and the meter's midnight check), as on an ordinary second;
//   - BM_DailyMidnightRefresh: the one look of the day that does work (the
//     meter emptied, a new quest drawn, the record saved);
//   - BM_MapFrame/daily:1 and /daily:0: a whole frame of the game on the map
//     with the features on, and with them taken off the map; the difference
//     is their share of a frame (the sparkles' twinkle and the refresh's
//     sixtieth).

#include <benchmark/benchmark.h>

#include <memory>

#include "core/GameCore.h"
#include "daily/DailyRules.h"
#include "daily/GuessTheWordButton.h"
#include "daily/MapDailyFeatures.h"
#include "daily/PrizeSpinnerButton.h"
#include "headless/Headless.h"
#include "map/GameMapModel.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/PreparedRecord.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The game on the map at 2026-12-23 12:00, the meter full and the quest complete.
struct MapWithDailyFeatures {
    std::unique_ptr<GameLaunch> game;
    MapDailyFeatures* daily = nullptr;

    MapWithDailyFeatures() {
        const auto folder = FolderWithReturningPlayer([](GamePersistence& r) {
            r.playMeterVisible = true;
            r.playMeterFill = 1;
            r.playMeterResetTime = eng::LocalDateTime{2026, 12, 24}.Ticks();
            r.dailyQuestVisible = true;
            daily::StartQuest(r, DailyQuestKind::FlipLevels, {2026, 12, 23, 9});
            r.dailyQuestProgress = r.dailyQuestGoal;
            r.spinnerVisible = true;
            r.guessWordVisible = true;
            r.currentGuessWord = "DAISY";
            r.currentLetters = {"D", "A", "I", "S", "Y"};
            r.guessWordComplete = true;
        });
        game = std::make_unique<GameLaunch>(folder / "data", AMBERTILES_DATA_DIR);
        if (!game->ReachMainScene()) return;
        game->engine->StepSeconds(1, kFrame);
        GameCore& core = game->core();
        core.ClickDailyChest();  // a returning player's way to the map, no chest due
        game->engine->StepSeconds(1.5f, kFrame);
        if (core.gameState != GameSettings::GAME_STATE_LEVEL_SELECT) return;
        daily = dynamic_cast<MapDailyFeatures*>(core.modelDaily);
    }
    eng::HeadlessDevice& Device() { return dynamic_cast<eng::HeadlessDevice&>(game->engine->device()); }
};

void BM_DailyOnceASecondRefresh(benchmark::State& state) {
    MapWithDailyFeatures m;
    if (!m.daily) return state.SkipWithError("the map did not come up with its daily features");
    for (auto _ : state) m.daily->EverySecond();
}
BENCHMARK(BM_DailyOnceASecondRefresh)->Unit(benchmark::kMicrosecond);

void BM_DailyMidnightRefresh(benchmark::State& state) {
    MapWithDailyFeatures m;
    if (!m.daily) return state.SkipWithError("the map did not come up with its daily features");
    GamePersistence& record = *GamePersistence::current;
    for (auto _ : state) {
        state.PauseTiming();
        // Just past midnight, with the quest's reward taken: the meter empties and a new quest starts.
        m.Device().now = {2026, 12, 24, 0, 0, 1};
        record.playMeterFill = 1;
        record.playMeterResetTime = eng::LocalDateTime{2026, 12, 24}.Ticks();
        record.dailyQuestType = 0;
        record.dailyQuestResetTime = eng::LocalDateTime{2026, 12, 24}.Ticks();
        state.ResumeTiming();
        m.daily->EverySecond();
    }
}
BENCHMARK(BM_DailyMidnightRefresh)->Unit(benchmark::kMicrosecond);

void BM_MapFrame(benchmark::State& state) {
    MapWithDailyFeatures m;
    if (!m.daily) return state.SkipWithError("the map did not come up with its daily features");
    if (state.range(0) == 0) {
        // The same map without them: no refresh to ask for, no buttons to draw or twinkle.
        m.game->core().modelDaily = nullptr;
        m.daily->playMeter->gameObject().SetActive(false);
        m.daily->questButton->gameObject().SetActive(false);
        m.daily->questTimer->SetActive(false);
        eng::Scene& scene = m.game->engine->scene();
        scene.FindObjectOfType<PrizeSpinnerButton>(true)->gameObject().SetActive(false);
        scene.FindObjectOfType<GuessTheWordButton>(true)->gameObject().SetActive(false);
    }
    for (auto _ : state) m.game->engine->Step(kFrame);
}
BENCHMARK(BM_MapFrame)->ArgName("daily")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
