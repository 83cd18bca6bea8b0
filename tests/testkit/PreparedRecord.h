#pragma once
// Data folders holding a returning player's saved record, for tests that
// start the game past its first level: the first play done, the map's
// explanations seen and today's daily chest taken (today by the headless
// device's clock, so the map comes up without it), then whatever `edit` changes. FolderWithReturningPlayer's
// player has also seen every level tutorial and powerup page;
// FolderWithReturningPlayerBeforeTutorials's has seen none of them yet.

#include <filesystem>
#include <functional>
#include <memory>

#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

inline std::filesystem::path FolderWithReturningPlayerBeforeTutorials(
    const std::function<void(GamePersistence&)>& edit = {}, int levels = 5) {
    const std::filesystem::path dir = eng::MakeTempDataDir();
    std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(levels);
    record->firstPlayClicked = true;
    record->firstSession = false;
    record->backToMapTutorialShown = record->levelDetailExplained = record->doubleTutorialShown = true;
    record->lastDailyReward = eng::HeadlessDevice{}.now.yyyymmdd();
    if (edit) edit(*record);
    eng::FilePreferences prefs(dir / "data", "Glimmerdell");
    prefs.SetString(SaveLoad::kSaveKey, SaveLoad::ToText(*record));
    prefs.FlushSync();
    return dir;
}

inline std::filesystem::path FolderWithReturningPlayer(const std::function<void(GamePersistence&)>& edit = {},
                                                       int levels = 5) {
    return FolderWithReturningPlayerBeforeTutorials(
        [&edit](GamePersistence& record) {
            record.tutorialsShown.assign(record.tutorialsShown.size(), true);
            record.tutorialPowerupHintShown = record.tutorialPowerupSwapShown = true;
            record.tutorialPowerupSuperSwapShown = record.tutorialPowerupShopShown = true;
            if (edit) edit(record);
        },
        levels);
}
