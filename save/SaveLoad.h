#pragma once
// Storage of the saved record: one JSON object under the preferences key
// "GameSave", with one key per GamePersistence field in declaration order.
//
// Save() serialises on the calling (main) thread and flushes the store; the
// file store writes on its own thread, so a save never waits for the disk.
//
// Load() never loses progress silently:
// - A stored text that does not parse, has the wrong shape, is larger than
//   kMaxRecordBytes or is not a saved game at all (it has no levels: "{}",
//   say) is kept aside out of the store (IPreferences::KeepAside), the error
//   is logged, and the game goes on from the last record that loaded cleanly
//   at an earlier start ("GameSave.backup"), or else from a new record. A
//   missing record next to a backup starts from the backup too.
// - A number outside its field's range (a negative balance, a volume above
//   1, a float beyond the float range) is set to the nearest value in range
//   with a warning naming the field; a short list is extended (see
//   MendBadValues). Such a record is used, saved mended, and does not replace
//   the backup: only a record that loaded cleanly does, and one with less
//   progress than the backup replaces it only with a warning.
//
// The edition's number of worlds comes in as a parameter, so the record
// does not depend on the edition's configuration, and so does the store
// (the engine's preferences): the record is the one global, its store is not.

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Far above any real record (seven worlds are about 60 kB).
    static constexpr size_t kMaxRecordBytes = 4u << 20;
    // The largest count a record may hold: room to earn more without overflow.
    static constexpr int kMaxCount = 1'000'000'000;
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
    // The repair of a loaded record: its lists grown to totalArtSets worlds
    // ("Game was Fixed" logged when any grew), then MendBadValues. Load saves
    // the record when either changed it.
    struct Repair {
        bool grown = false;
        bool mended = false;
    };
    static Repair CheckMapsAddedFix(GamePersistence& record, int totalArtSets);
    // Lists a damaged or hand-edited record may hold too short for the game
    // to index, each extended with a warning naming the field: a level's
    // masteries, and a level log's started and completed flags, shorter than
    // the three modes get empty entries. Longer lists are kept as stored
    // (only the first three modes count), and so are levels beyond the
    // edition's worlds. True when it changed anything.
    static bool MendBadValues(GamePersistence& record);

    // The stored form. FromText fills `out` (whose fields keep their values
    // where the text has none) and fails with a message when the text is not
    // a record. Numbers out of their field's range are brought into it; each
    // such change, and each dropped purchase journal entry, is one line in
    // `warnings` (logged when no list is given). ToText writes the fields
    // straight into text (no tree of values), compact, as the JSON library
    // dumps the same ordered object; a float that is not finite is written
    // as 0 and invalid UTF-8 in a string as U+FFFD, each with a warning.
    static std::string ToText(GamePersistence& record);
    static eng::Result<void> FromText(const std::string& text, GamePersistence& out,
                                      std::vector<std::string>* warnings = nullptr);
    // A fresh record for totalArtSets worlds (not made current, not saved).
    static std::shared_ptr<GamePersistence> NewRecord(int totalArtSets);

    // What a player has gained and never loses in play (coins are spent, so
    // they are not here): compared with the backup's before it is replaced.
    struct Progress {
        int stars = 0;            // completed modes of all levels
        int levelsUnlocked = 0;
        int levelsCompleted = 0;  // the record's count of finishes
        int worldsOpen = 0;
        int superChestsOpened = 0;
        int charactersFound = 0;
        int picturesSaved = 0;
        bool operator==(const Progress&) const = default;
    };
    static Progress ProgressOf(const GamePersistence& record);
    // The measures in which `a` is behind `b`, as "stars 3 < 12, ..."; empty when none.
    static std::string Behind(const Progress& a, const Progress& b);

private:
    static void KeepAside(eng::IPreferences& store, const char* key, const std::string& text, const std::string& error);
    // Makes the backup record current after the main one could not be used.
    static void StartFromBackup(eng::IPreferences& store, int totalArtSets);
};
