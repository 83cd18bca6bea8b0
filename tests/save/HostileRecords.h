#pragma once
// Hostile starts for the saved record: damaged, hand-edited and malicious
// forms of one good record, and of the preferences file that holds it, each
// as the game would find it in its data folder at start.

#include <cstdint>
#include <string>

#include "engine/Random.h"
#include <nlohmann/json.hpp>

struct HostileStart {
    enum class Where {
        Record,     // `bytes` is the text under "GameSave"; the store's backup key holds the good record
        PrefsFile,  // `bytes` is the whole preferences file
        NoRecord,   // no "GameSave" key; the backup key holds the good record
    };
    const char* kind;
    Where where;
    std::string bytes;
};

class HostileRecords {
public:
    static constexpr int kKinds = 13;

    // good: a saved record's text (a JSON object with levels).
    HostileRecords(std::string good, uint64_t seed);

    // The next start; the kinds come round in turn. One start in a run is a
    // 100 MB preferences file, two are 6 MB records, one is nested a million deep.
    HostileStart Next();
    // The preferences file that holds the good record under both keys.
    std::string GoodPrefsFile() const;

private:
    std::string Truncated();
    std::string NoSavedGame();
    std::string WrongType();
    std::string NumberOutOfRange();
    std::string DeepNesting();
    std::string ShortLists();
    std::string Mutated();
    std::string WithRaw(nlohmann::ordered_json::json_pointer at, const std::string& raw) const;
    const nlohmann::ordered_json::json_pointer& Pick(const std::vector<nlohmann::ordered_json::json_pointer>& from);

    std::string good_;
    nlohmann::ordered_json record_;
    std::vector<nlohmann::ordered_json::json_pointer> values_, numbers_, lists_;
    eng::Random rng_;
    int next_ = 0;
    int large_ = 0;
    bool deepDone_ = false;
};
