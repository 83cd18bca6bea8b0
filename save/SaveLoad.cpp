#include "save/SaveLoad.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "platform/Device.h"
#include "platform/Preferences.h"

namespace {
using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

// The nested records' fields, in stored order.
template <class V> void VisitFields(Mastery& m, V&& v) {
    v("bestScore", m.bestScore);
    v("completed", m.completed);
}
template <class V> void VisitFields(Level& l, V&& v) {
    v("levelIndex", l.levelIndex);
    v("masteries", l.masteries);
    v("locked", l.locked);
    v("expertModeUnlocked", l.expertModeUnlocked);
    v("savedToGallery", l.savedToGallery);
}
template <class V> void VisitFields(LevelCompletionLogItem& item, V&& v) {
    v("levelUnlocked", item.levelUnlocked);
    v("masteriesStarted", item.masteriesStarted);
    v("masteriesComplete", item.masteriesComplete);
}
template <class V> void VisitFields(PurchaseInFlight& item, V&& v) {
    v("token", item.token);
    v("productId", item.productId);
}
template <class V> void VisitFields(GamePersistence& p, V&& v) { p.VisitFields(v); }

// A float written with the fewest digits that read back as the same float
// (0.7f is stored as 0.7, not 0.699999988).
double ShortestDouble(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

template <class T> ordered_json Write(T& record);

struct Writer {
    ordered_json& out;
    void operator()(const char* k, int& v) { out[k] = v; }
    void operator()(const char* k, int64_t& v) { out[k] = v; }
    void operator()(const char* k, float& v) { out[k] = ShortestDouble(v); }
    void operator()(const char* k, bool& v) { out[k] = v; }
    void operator()(const char* k, std::string& v) { out[k] = v; }
    void operator()(const char* k, std::vector<std::string>& v) { out[k] = v; }
    void operator()(const char* k, std::vector<bool>& v) {
        ordered_json a = ordered_json::array();
        for (bool b : v) a.push_back(b);
        out[k] = std::move(a);
    }
    template <class T> void operator()(const char* k, std::vector<T>& v) {
        ordered_json a = ordered_json::array();
        for (T& item : v) a.push_back(Write(item));
        out[k] = std::move(a);
    }
};

template <class T> ordered_json Write(T& record) {
    ordered_json o = ordered_json::object();
    VisitFields(record, Writer{o});
    return o;
}

struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T> void Read(const json& in, T& record, const std::string& where);

struct Reader {
    const json& in;
    const std::string& where;

    const json* Field(const char* k) const {
        auto it = in.find(k);
        return it == in.end() ? nullptr : &*it;
    }
    [[noreturn]] void Fail(const char* k, const char* expected) const {
        throw ShapeError(where + k + ": expected " + expected);
    }
    void operator()(const char* k, int& v) {
        if (const json* j = Field(k)) {
            if (!j->is_number_integer()) Fail(k, "an integer");
            auto n = j->get<int64_t>();
            if (j->is_number_unsigned() && j->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
                Fail(k, "a 32-bit integer");
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) Fail(k, "a 32-bit integer");
            v = static_cast<int>(n);
        }
    }
    void operator()(const char* k, int64_t& v) {
        if (const json* j = Field(k)) {
            if (!j->is_number_integer()) Fail(k, "an integer");
            if (j->is_number_unsigned() && j->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                Fail(k, "a 64-bit integer");
            v = j->get<int64_t>();
        }
    }
    void operator()(const char* k, float& v) {
        if (const json* j = Field(k)) {
            if (!j->is_number()) Fail(k, "a number");
            v = j->get<float>();
        }
    }
    void operator()(const char* k, bool& v) {
        if (const json* j = Field(k)) {
            if (!j->is_boolean()) Fail(k, "true or false");
            v = j->get<bool>();
        }
    }
    void operator()(const char* k, std::string& v) {
        if (const json* j = Field(k)) {
            if (j->is_null()) return;  // never set
            if (!j->is_string()) Fail(k, "a string");
            v = j->get<std::string>();
        }
    }
    const json* Array(const char* k) const {
        const json* j = Field(k);
        if (!j || j->is_null()) return nullptr;
        if (!j->is_array()) Fail(k, "an array");
        return j;
    }
    void operator()(const char* k, std::vector<std::string>& v) {
        if (const json* j = Array(k)) {
            v.clear();
            for (auto& e : *j) {
                if (!e.is_string()) Fail(k, "an array of strings");
                v.push_back(e.get<std::string>());
            }
        }
    }
    void operator()(const char* k, std::vector<bool>& v) {
        if (const json* j = Array(k)) {
            v.clear();
            for (auto& e : *j) {
                if (!e.is_boolean()) Fail(k, "an array of true or false");
                v.push_back(e.get<bool>());
            }
        }
    }
    // The purchase journal is read entry by entry: an entry that is not a
    // token and a product, or repeats a token, is dropped with a warning, so
    // a damaged journal never costs the rest of the record. A store that
    // still holds the purchase gives it back at the next start.
    void operator()(const char* k, std::vector<PurchaseInFlight>& v) {
        const json* j = Field(k);
        if (!j || j->is_null()) return;
        v.clear();
        if (!j->is_array()) {
            eng::Debug::Log("SaveLoad: warning: " + where + k + " is not an array; dropped");
            return;
        }
        for (size_t i = 0; i < j->size(); ++i) {
            const json& e = (*j)[i];
            auto text = [&e](const char* f) -> std::string {
                auto it = e.find(f);
                return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            PurchaseInFlight item{e.is_object() ? text("token") : "", e.is_object() ? text("productId") : ""};
            bool repeated = false;
            for (const PurchaseInFlight& kept : v) repeated = repeated || kept.token == item.token;
            if (item.token.empty() || item.productId.empty() || repeated) {
                eng::Debug::Log("SaveLoad: warning: " + where + k + "[" + std::to_string(i) + "] is " +
                                (repeated ? "a repeated token" : "not a purchase token and product") + "; dropped");
                continue;
            }
            v.push_back(std::move(item));
        }
    }
    template <class T> void operator()(const char* k, std::vector<T>& v) {
        if (const json* j = Array(k)) {
            v.clear();
            for (size_t i = 0; i < j->size(); ++i) {
                T item;
                Read((*j)[i], item, where + k + "[" + std::to_string(i) + "].");
                v.push_back(std::move(item));
            }
        }
    }
};

template <class T> void Read(const json& in, T& record, const std::string& where) {
    if (!in.is_object()) throw ShapeError(where.empty() ? "the record is not a JSON object" : where + ": expected an object");
    VisitFields(record, Reader{in, where});
}

// Grows `v` to n entries made by `make(i)`; true when it grew.
template <class T, class Make> bool GrowTo(std::vector<T>& v, size_t n, Make make) {
    if (v.size() >= n) return false;
    v.reserve(n);
    for (size_t i = v.size(); i < n; ++i) v.push_back(make(i));
    return true;
}
}  // namespace

std::string SaveLoad::ToText(GamePersistence& record) { return Write(record).dump(); }

eng::Result<void> SaveLoad::FromText(const std::string& text, GamePersistence& out) {
    json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return eng::Error("the text is not JSON");
    try {
        Read(parsed, out, "");
    } catch (const ShapeError& e) {
        return eng::Error(e.what());
    }
    return {};
}

void SaveLoad::Save(eng::IPreferences& store) {
    if (!GamePersistence::current) return;
    savedGame = GamePersistence::current;
    store.SetString(kSaveKey, ToText(*GamePersistence::current));
    store.Flush();
}

std::shared_ptr<GamePersistence> SaveLoad::NewRecord(int totalArtSets) {
    auto record = std::make_shared<GamePersistence>();
    record->coinMultiplier = 1;
    record->volumeBG = record->volumeFX = 0.7f;
    record->firstSession = true;
    const size_t worlds = static_cast<size_t>(std::max(totalArtSets, 0));
    const size_t levels = worlds * kLevelsPerWorld;
    record->levels.reserve(levels);
    for (size_t i = 0; i < levels; ++i) record->levels.emplace_back(static_cast<int>(i));
    record->mapsUnlocked.assign(worlds, false);
    if (worlds > 0) record->mapsUnlocked[0] = true;
    record->classicMapsUnlocked = record->mapsUnlocked;
    record->superChestsUnlocked.assign(worlds, false);
    record->charactersFound.assign(worlds, false);
    record->tutorialsShown.assign(kTutorialFlags, false);
    record->logVars.assign(50, false);
    record->logLevelCompletion.assign(levels, LevelCompletionLogItem{});
    return record;
}

void SaveLoad::CreateNewGame(eng::IPreferences& store, int totalArtSets) {
    GamePersistence::current = NewRecord(totalArtSets);
    Save(store);
}

void SaveLoad::Reset(eng::IPreferences& store, int totalArtSets) { CreateNewGame(store, totalArtSets); }

void SaveLoad::KeepAside(eng::IPreferences& store, const std::string& text, const std::string& error) {
    std::string key = kUnreadablePrefix + eng::LocalDateTime::SystemNow().Stamp();
    for (int n = 2; store.HasKey(key); ++n)
        key = kUnreadablePrefix + eng::LocalDateTime::SystemNow().Stamp() + "-" + std::to_string(n);
    store.SetString(key, text);
    eng::Debug::Log("SaveLoad: error: the saved record is unreadable (" + error + "); kept as \"" + key + "\"");
}

void SaveLoad::Load(eng::IPreferences& store, int totalArtSets) {
    std::optional<std::string> text = store.GetString(kSaveKey);
    if (!text) {
        CreateNewGame(store, totalArtSets);
        return;
    }
    auto record = std::make_shared<GamePersistence>();
    if (eng::Result<void> read = FromText(*text, *record); !read) {
        KeepAside(store, *text, read.error());
        record = std::make_shared<GamePersistence>();
        std::optional<std::string> backup = store.GetString(kBackupKey);
        eng::Result<void> backupRead = backup ? FromText(*backup, *record) : eng::Error("there is none");
        if (!backupRead) {
            eng::Debug::Log("SaveLoad: the backup record cannot be used (" + backupRead.error() + "); starting a new record");
            CreateNewGame(store, totalArtSets);
            return;
        }
        eng::Debug::Log("SaveLoad: starting from the backup record");
        GamePersistence::current = record;
        record->firstSession = false;
        // Puts a readable record back under the main key (the repair may already have).
        if (!CheckMapsAddedFix(store, totalArtSets)) Save(store);
        return;
    }
    // The last record that loaded well, for the next start should this one go bad.
    // Written with the next save's flush, not on its own.
    if (store.GetString(kBackupKey) != text) store.SetString(kBackupKey, *text);
    GamePersistence::current = record;
    record->firstSession = false;
    CheckMapsAddedFix(store, totalArtSets);
}

bool SaveLoad::CheckMapsAddedFix(eng::IPreferences& store, int totalArtSets) {
    GamePersistence& p = *GamePersistence::current;
    const size_t worlds = static_cast<size_t>(std::max(totalArtSets, 0));
    const size_t levels = worlds * kLevelsPerWorld;
    bool repaired = false;
    repaired |= GrowTo(p.levels, levels, [](size_t i) { return Level(static_cast<int>(i)); });
    repaired |= GrowTo(p.mapsUnlocked, worlds, [](size_t) { return false; });
    repaired |= GrowTo(p.superChestsUnlocked, worlds, [](size_t) { return false; });
    // An absent list is created without counting as a repair; a short one is a repair.
    if (p.charactersFound.empty())
        p.charactersFound.assign(worlds, false);
    else
        repaired |= GrowTo(p.charactersFound, worlds, [](size_t) { return false; });
    repaired |= GrowTo(p.logVars, 50, [](size_t) { return false; });
    if (p.logLevelCompletion.empty())
        p.logLevelCompletion.assign(levels, LevelCompletionLogItem{});
    else
        repaired |= GrowTo(p.logLevelCompletion, levels, [](size_t) { return LevelCompletionLogItem{}; });
    if (repaired) eng::Debug::Log("Game was Fixed");
    const bool mended = MendBadValues(p);
    if (repaired || mended) Save(store);
    return repaired || mended;
}

bool SaveLoad::MendBadValues(GamePersistence& p) {
    bool mended = false;
    auto warn = [&mended](const std::string& what) {
        eng::Debug::Log("SaveLoad: warning: " + what);
        mended = true;
    };
    if (p.totalCoins < 0) {
        warn("totalCoins was " + std::to_string(p.totalCoins) + "; set to 0");
        p.totalCoins = 0;
    }
    // Extends each list of `n` entries shorter than `want`; one line per field names
    // how many entries were short and the first of them.
    auto extendShort = [&warn](const char* field, size_t n, size_t want, auto&& listOf, auto&& fill) {
        int shortOnes = 0;
        size_t first = 0;
        for (size_t i = 0; i < n; ++i) {
            auto& list = listOf(i);
            if (list.size() >= want) continue;
            if (shortOnes++ == 0) first = i;
            while (list.size() < want) list.push_back(fill());
        }
        if (shortOnes > 0)
            warn(std::string(field) + " had fewer than " + std::to_string(want) + " entries in " +
                 std::to_string(shortOnes) + " record(s), the first at " + std::to_string(first) + "; extended");
    };
    extendShort("levels[].masteries", p.levels.size(), kModesPerLevel,
                [&p](size_t i) -> auto& { return p.levels[i].masteries; }, [] { return Mastery{}; });
    extendShort("logLevelCompletion[].masteriesStarted", p.logLevelCompletion.size(), kModesPerLevel,
                [&p](size_t i) -> auto& { return p.logLevelCompletion[i].masteriesStarted; }, [] { return false; });
    extendShort("logLevelCompletion[].masteriesComplete", p.logLevelCompletion.size(), kModesPerLevel,
                [&p](size_t i) -> auto& { return p.logLevelCompletion[i].masteriesComplete; }, [] { return false; });
    return mended;
}
