#pragma once
// Storage of the saved record: one JSON object under the preferences key
// "GameSave", with one key per GamePersistence field in declaration order.
//
// Save() serialises on the calling (main) thread and flushes the store; the
// file store writes on its own thread, so a save never waits for the disk.
//
// Load() never loses a record silently: a stored text that does not parse or
// has the wrong shape is kept aside under "GameSave.unreadable-<date-time>",
// the error is logged, and the game goes on from the last record that loaded
// well at an earlier start ("GameSave.backup"), or else from a new record.
//
// The edition's number of worlds comes in as a parameter, so the record
// does not depend on the edition's configuration, and so does the store
// (the engine's preferences): the record is the one global, its store is not.

#include <memory>
#include <optional>
#include <string>

#include "platform/Result.h"
#include "save/GamePersistence.h"

namespace eng {
class IPreferences;
}

class SaveLoad {
public:
    SaveLoad() = delete;

    static constexpr const char* kSaveKey = "GameSave";
    static constexpr const char* kBackupKey = "GameSave.backup";
    static constexpr const char* kUnreadablePrefix = "GameSave.unreadable-";
    static constexpr int kLevelsPerWorld = 20;
    static constexpr int kTutorialFlags = 6;
    static constexpr size_t kModesPerLevel = 3;

    // The record last saved (shares the object with GamePersistence::current).
    static inline std::shared_ptr<GamePersistence> savedGame;

    // Writes the current record to the store and flushes it.
    static void Save(eng::IPreferences& store);
    // Reads the record (or creates one) and repairs it for totalArtSets worlds.
    static void Load(eng::IPreferences& store, int totalArtSets);
    static void CreateNewGame(eng::IPreferences& store, int totalArtSets);
    static void Reset(eng::IPreferences& store, int totalArtSets);
    // Grows a loaded record to totalArtSets worlds and mends its bad values
    // (MendBadValues); saves once when either changed it and returns whether it saved.
    static bool CheckMapsAddedFix(eng::IPreferences& store, int totalArtSets);
    // Values a damaged or hand-edited record may hold that the game cannot
    // use, each set right with a warning naming the field: a negative coin
    // balance becomes 0; a level's masteries, and a level log's started and
    // completed flags, shorter than the three modes are extended with empty
    // entries. Longer lists are kept as stored (only the first three modes
    // count), and so are levels beyond the edition's worlds. True when it
    // changed anything.
    static bool MendBadValues(GamePersistence& record);

    // The stored form. FromText fills `out` (whose fields keep their values
    // where the text has none) and fails with a message when the text is not
    // a record.
    static std::string ToText(GamePersistence& record);
    static eng::Result<void> FromText(const std::string& text, GamePersistence& out);
    // A fresh record for totalArtSets worlds (not made current, not saved).
    static std::shared_ptr<GamePersistence> NewRecord(int totalArtSets);

private:
    static void KeepAside(eng::IPreferences& store, const std::string& text, const std::string& error);
};
