#pragma once
// A data folder holding a returning player's saved record, for tests that
// start the game past its first level: the first play done, every
// first-time page and tutorial seen, then whatever `edit` changes.

#include <filesystem>
#include <functional>
#include <memory>

#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

inline std::filesystem::path FolderWithReturningPlayer(const std::function<void(GamePersistence&)>& edit = {},
                                                       int levels = 5) {
    const std::filesystem::path dir = eng::MakeTempDataDir();
    std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(levels);
    record->firstPlayClicked = true;
    record->firstSession = false;
    record->tutorialsShown.assign(record->tutorialsShown.size(), true);
    record->tutorialPowerupHintShown = record->tutorialPowerupSwapShown = record->tutorialPowerupSuperSwapShown = true;
    record->tutorialPowerupShopShown = true;
    record->backToMapTutorialShown = record->levelDetailExplained = record->doubleTutorialShown = true;
    if (edit) edit(*record);
    eng::FilePreferences prefs(dir / "data", "Glimmerdell");
    prefs.SetString(SaveLoad::kSaveKey, SaveLoad::ToText(*record));
    prefs.FlushSync();
    return dir;
}
