#include "save/SaveLoad.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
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

template <class T, class V> void VisitFields(T& record, V&& v) { record.VisitFields(v); }

// A float written with the fewest digits that read back as the same float
// (0.7f is stored as 0.7, not 0.699999988).
double ShortestDouble(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// Writes a record straight into its stored text, field by field in stored
// order: the compact form the JSON library dumps for the same object, with
// no tree of values built on the way (a seven-world record is some two
// thousand objects and arrays). Every value is followed by a comma, and a
// closing bracket takes the place of the last one.
class TextWriter {
public:
    explicit TextWriter(std::string& out) : out_(out) {}

    template <class T> void Record(T& record) {
        out_ += '{';
        VisitFields(record, *this);
        Close('}');
    }

    void operator()(const char* k, int& v) { Field(k, [&] { Integer(v); }); }
    void operator()(const char* k, int64_t& v) { Field(k, [&] { Integer(v); }); }
    // JSON has no infinity: such a value would be written as null and refuse
    // the record at the next start.
    void operator()(const char* k, float& v) {
        Field(k, [&] {
            if (std::isfinite(v)) {
                // The library's own number form (shortest round trip, ".0" on whole numbers).
                out_ += json(ShortestDouble(v)).dump();
                return;
            }
            eng::Debug::Log(std::string("SaveLoad: warning: ") + k + " is not a finite number; written as 0");
            out_ += "0.0";
        });
    }
    void operator()(const char* k, bool& v) { Field(k, [&] { Bool(v); }); }
    void operator()(const char* k, std::string& v) { Field(k, [&] { String(k, v); }); }
    void operator()(const char* k, std::vector<std::string>& v) {
        Field(k, [&] { List(v, [&](const std::string& s) { String(k, s); }); });
    }
    void operator()(const char* k, std::vector<bool>& v) {
        Field(k, [&] { List(v, [&](bool b) { Bool(b); }); });
    }
    template <class T> void operator()(const char* k, std::vector<T>& v) {
        Field(k, [&] { List(v, [&](T& item) { Record(item); }); });
    }

private:
    // Field names are plain identifiers: nothing in them needs escaping.
    template <class Value> void Field(const char* k, Value&& value) {
        out_ += '"';
        out_ += k;
        out_ += "\":";
        value();
        out_ += ',';
    }
    template <class L, class Element> void List(L& list, Element&& element) {
        out_ += '[';
        for (auto&& e : list) {
            element(e);
            out_ += ',';
        }
        Close(']');
    }
    template <class N> void Integer(N n) {
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
    }
    void Bool(bool b) { out_.append(b ? "true" : "false", b ? 4 : 5); }
    // Quotes, backslashes and control characters are escaped, the rest of
    // UTF-8 is copied. The library refuses invalid UTF-8 with an exception,
    // which would stop the game in the middle of a save; here each invalid
    // sequence becomes U+FFFD, as the library's replacing mode writes it,
    // and the field is named in a warning.
    void String(const char* k, std::string_view s) {
        out_ += '"';
        size_t plain = 0;  // start of the bytes not yet copied
        bool replaced = false;
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
                ++i;
                continue;
            }
            if (c < 0x80) {
                out_.append(s.data() + plain, i - plain);
                Escape(c);
                plain = ++i;
                continue;
            }
            const size_t length = Utf8Prefix(s, i);
            if (length == Utf8Length(c)) {
                i += length;  // well formed: copied with the plain run
                continue;
            }
            out_.append(s.data() + plain, i - plain);
            out_ += "\xEF\xBF\xBD";
            replaced = true;
            plain = i += length;
        }
        out_.append(s.data() + plain, s.size() - plain);
        out_ += '"';
        if (replaced)
            eng::Debug::Log(std::string("SaveLoad: warning: ") + k +
                            " is not valid UTF-8; its invalid bytes are written as U+FFFD");
    }
    void Escape(unsigned char c) {
        switch (c) {
            case '\b': out_ += "\\b"; return;
            case '\t': out_ += "\\t"; return;
            case '\n': out_ += "\\n"; return;
            case '\f': out_ += "\\f"; return;
            case '\r': out_ += "\\r"; return;
            case '"': out_ += "\\\""; return;
            case '\\': out_ += "\\\\"; return;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char u[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out_.append(u, sizeof u);
            }
        }
    }
    // The length of a sequence from its lead byte (0 for a byte that leads none).
    static size_t Utf8Length(unsigned char lead) {
        return lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    }
    // How many bytes from s[i] on belong to one sequence, complete or not:
    // the lead byte and the continuation bytes that can still follow it
    // (so E0 80 takes only E0: no three-byte sequence goes on with 80).
    // An invalid sequence is replaced as a whole and reading goes on at the
    // byte that broke it; a byte that can start nothing is one sequence.
    static size_t Utf8Prefix(std::string_view s, size_t i) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t length = Utf8Length(lead);
        if (length == 0) return 1;
        size_t n = 1;
        for (; n < length && i + n < s.size(); ++n) {
            const auto c = static_cast<unsigned char>(s[i + n]);
            unsigned char lo = 0x80, hi = 0xBF;
            if (n == 1) {
                if (lead == 0xE0) lo = 0xA0;   // overlong
                if (lead == 0xED) hi = 0x9F;   // surrogates
                if (lead == 0xF0) lo = 0x90;   // overlong
                if (lead == 0xF4) hi = 0x8F;   // beyond U+10FFFF
            }
            if (c < lo || c > hi) break;
        }
        return n;
    }
    // Puts the closing bracket over the comma after the last element, or
    // after the opening one of an empty list.
    void Close(char bracket) {
        if (out_.back() == ',')
            out_.back() = bracket;
        else
            out_ += bracket;
    }

    std::string& out_;
};

struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The values a field may take; a field not listed may take any value of its type.
struct IntRange {
    const char* key;
    int64_t lo, hi;
};
constexpr int64_t kMaxTicks = 3155378975999999999;  // the last tick of the year 9999
constexpr int64_t kMaxCount = SaveLoad::kMaxCount;
constexpr IntRange kIntRanges[] = {
    {"totalCoins", 0, kMaxCount},          {"totalStars", 0, kMaxCount},
    {"boosterHints", 0, kMaxCount},        {"boosterSwaps", 0, kMaxCount},
    {"boosterSuperSwaps", 0, kMaxCount},   {"lastDailyReward", 0, 99991231},
    {"consecutiveLoginDays", 0, 7},        {"playMeterResetTime", 0, kMaxTicks},
    {"dailyQuestType", 0, kMaxCount},      {"dailyQuestProgress", 0, kMaxCount},
    {"dailyQuestGoal", 0, kMaxCount},      {"dailyQuestResetTime", 0, kMaxTicks},
    {"spinnerLastSpun", 0, kMaxTicks},     {"levelsCompleted", 0, kMaxCount},
    {"levelIndex", 0, kMaxCount},          {"bestScore", 0, kMaxCount},
    {"scene", 0, kMaxCount},               {"mode", 0, 2},
    {"size", 0, 3},                        {"shape", 0, 1},
    {"plays", 0, kMaxCount},
    {"wins", 0, kMaxCount},                {"fewestMoves", 0, kMaxCount},
    {"moves", 0, kMaxCount},
};
// A float below lo becomes `below`, one above hi becomes `above`.
struct FloatRange {
    const char* key;
    double lo, hi, below, above;
};
const FloatRange kFloatRanges[] = {
    {"coinMultiplier", FLT_MIN, FLT_MAX, 1, 1},
    // Play fills the meter past 1 and the map caps it without a save, so a
    // stored fill a little over 1 is an ordinary full meter.
    {"playMeterFill", 0, 2, 0, 1},
    {"volumeBG", 0, 1, 0, 1},
    {"volumeFX", 0, 1, 0, 1},
    {"bestTime", 0, 1e7, 0, 1e7},
};

template <class T> std::pair<int64_t, int64_t> IntRangeOf(const char* k) {
    for (const IntRange& r : kIntRanges)
        if (std::string_view(r.key) == k) return {r.lo, r.hi};
    return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}
FloatRange FloatRangeOf(const char* k) {
    for (const FloatRange& r : kFloatRanges)
        if (std::string_view(r.key) == k) return r;
    return {k, -FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX};
}

// What reading one text changed or filled in: values brought into range and
// fields the text lacks, one entry per field (every level's bestScore is one
// field), in the order first met.
class ReadNotes {
public:
    void Note(const std::string& path, const std::string& was, const std::string& now) { Add(path, false, was, now); }
    // A field every version writes that the text lacks.
    void Missing(const std::string& path) { Add(path, true, {}, {}); }
    void AppendTo(std::vector<std::string>& warnings) const {
        for (const Entry& e : entries_) {
            if (e.missing)
                warnings.push_back(e.count == 1 ? e.path + " is missing; it takes a new record's value"
                                                : e.field + " is missing in " + std::to_string(e.count) +
                                                      " places, the first " + e.path + "; each takes a new record's value");
            else
                warnings.push_back(e.count == 1 ? e.path + " was " + e.was + "; set to " + e.now
                                                : e.field + " was out of range in " + std::to_string(e.count) +
                                                      " places, the first " + e.path + " (" + e.was + ", set to " +
                                                      e.now + "); each set to the nearest value in range");
        }
    }

private:
    struct Entry {
        std::string field, path, was, now;
        bool missing;
        int count;
    };
    void Add(const std::string& path, bool missing, const std::string& was, const std::string& now) {
        std::string field;  // the path without its indices: "levels[].masteries[].bestScore"
        for (size_t i = 0; i < path.size(); ++i) {
            field += path[i];
            if (path[i] == '[') i = path.find(']', i) - 1;
        }
        for (Entry& e : entries_)
            if (e.field == field && e.missing == missing) {
                ++e.count;
                return;
            }
        entries_.push_back({field, path, was, now, missing, 1});
    }
    std::vector<Entry> entries_;
};

template <class T> void Read(const json& in, T& record, const std::string& where, ReadNotes& notes,
                             std::vector<std::string>& warnings);

struct Reader {
    const json& in;
    const std::string& where;
    ReadNotes& notes;
    std::vector<std::string>& warnings;

    // The value of k; null when the text lacks it, which is noted unless k is
    // a field that later versions added (lists, and a statistics entry's shape).
    const json* Field(const char* k) const {
        auto it = in.find(k);
        if (it != in.end()) return &*it;
        static const char* const kAddedLater[] = {"charactersFound", "logVars", "logLevelCompletion", "purchasesInFlight",
                                                 "levelStatistics", "shape"};
        if (std::none_of(std::begin(kAddedLater), std::end(kAddedLater), [k](const char* a) { return std::string_view(a) == k; }))
            notes.Missing(where + k);
        return nullptr;
    }
    [[noreturn]] void Fail(const char* k, const char* expected) const {
        throw ShapeError(where + k + ": expected " + expected);
    }
    template <class T> void Integer(const char* k, T& v) {
        const json* j = Field(k);
        if (!j) return;
        auto [lo, hi] = IntRangeOf<T>(k);
        int64_t n = 0;
        if (j->is_number_float()) {
            // A whole number too large for 64 bits (2^64, 1e39) is read as a float.
            const double d = j->get<double>();
            if (std::isnan(d) || std::floor(d) != d) Fail(k, "an integer");
            n = d <= static_cast<double>(lo) ? lo : d >= static_cast<double>(hi) ? hi : static_cast<int64_t>(d);
            if (static_cast<double>(n) != d) notes.Note(where + k, j->dump(), std::to_string(n));
            v = static_cast<T>(n);
            return;
        }
        if (!j->is_number_integer()) Fail(k, "an integer");
        if (j->is_number_unsigned()) {
            uint64_t u = j->get<uint64_t>();
            n = u > static_cast<uint64_t>(hi) ? hi : static_cast<int64_t>(u);
        } else {
            n = j->get<int64_t>();
        }
        n = std::clamp(n, lo, hi);
        if (j->is_number_unsigned() ? j->get<uint64_t>() != static_cast<uint64_t>(n) : j->get<int64_t>() != n)
            notes.Note(where + k, j->dump(), std::to_string(n));
        v = static_cast<T>(n);
    }
    void operator()(const char* k, int& v) { Integer(k, v); }
    void operator()(const char* k, int64_t& v) { Integer(k, v); }
    void operator()(const char* k, float& v) {
        const json* j = Field(k);
        if (!j) return;
        if (!j->is_number()) Fail(k, "a number");
        const double d = j->get<double>();
        const FloatRange r = FloatRangeOf(k);
        double kept = d;
        if (!(d >= r.lo)) kept = r.below;  // NaN too
        else if (d > r.hi) kept = r.above;
        v = static_cast<float>(kept);
        if (kept != d) notes.Note(where + k, j->dump(), ordered_json(ShortestDouble(v)).dump());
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
            warnings.push_back(where + k + " is not an array; dropped");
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
                warnings.push_back(where + k + "[" + std::to_string(i) + "] is " +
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
                Read((*j)[i], item, where + k + "[" + std::to_string(i) + "].", notes, warnings);
                v.push_back(std::move(item));
            }
        }
    }
};

template <class T> void Read(const json& in, T& record, const std::string& where, ReadNotes& notes,
                             std::vector<std::string>& warnings) {
    if (!in.is_object()) throw ShapeError(where.empty() ? "the record is not a JSON object" : where + ": expected an object");
    VisitFields(record, Reader{in, where, notes, warnings});
}

// Grows `v` to n entries made by `make(i)`; true when it grew.
template <class T, class Make> bool GrowTo(std::vector<T>& v, size_t n, Make make) {
    if (v.size() >= n) return false;
    v.reserve(n);
    for (size_t i = v.size(); i < n; ++i) v.push_back(make(i));
    return true;
}
}  // namespace

std::string SaveLoad::ToText(GamePersistence& record) {
    // The text is handed to the store, so each save writes a new one; its
    // size is much the same from one save to the next.
    static thread_local size_t lastSize = 0;
    std::string text;
    text.reserve(lastSize + lastSize / 8);
    TextWriter(text).Record(record);
    lastSize = text.size();
    return text;
}

eng::Result<void> SaveLoad::FromText(const std::string& text, GamePersistence& out, std::vector<std::string>* warnings) {
    if (text.size() > kMaxRecordBytes)
        return eng::Error("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                          std::to_string(kMaxRecordBytes) + " a record may have");
    json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return eng::Error("the text is not JSON");
    if (!parsed.is_object()) return eng::Error("the record is not a JSON object");
    // Every record any edition wrote has its levels; an object without them
    // is some other text, and reading it would start the player from nothing.
    auto levels = parsed.find("levels");
    if (levels == parsed.end() || levels->is_null() || (levels->is_array() && levels->empty()))
        return eng::Error("the object has no levels, so it is not a saved game");
    std::vector<std::string> found;
    try {
        ReadNotes notes;
        Read(parsed, out, "", notes, found);
        notes.AppendTo(found);
    } catch (const ShapeError& e) {
        return eng::Error(e.what());
    }
    if (warnings)
        warnings->insert(warnings->end(), found.begin(), found.end());
    else
        for (const std::string& w : found) eng::Debug::Log("SaveLoad: warning: " + w);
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

void SaveLoad::KeepAside(eng::IPreferences& store, const char* key, const std::string& text, const std::string& error) {
    const std::string name = store.KeepAside(key, text);
    eng::Debug::Log(std::string("SaveLoad: error: the ") + (key == kSaveKey ? "saved" : "backup") +
                    " record is unreadable (" + error + "); " +
                    (name.empty() ? std::string("it could not be kept") : "kept as \"" + name + "\""));
}

SaveLoad::Repair SaveLoad::CheckMapsAddedFix(GamePersistence& p, int totalArtSets) {
    const size_t worlds = static_cast<size_t>(std::max(totalArtSets, 0));
    const size_t levels = worlds * kLevelsPerWorld;
    Repair r;
    r.grown |= GrowTo(p.levels, levels, [](size_t i) { return Level(static_cast<int>(i)); });
    r.grown |= GrowTo(p.mapsUnlocked, worlds, [](size_t) { return false; });
    r.grown |= GrowTo(p.superChestsUnlocked, worlds, [](size_t) { return false; });
    // An absent list is created without counting as a repair; a short one is a repair.
    if (p.charactersFound.empty())
        p.charactersFound.assign(worlds, false);
    else
        r.grown |= GrowTo(p.charactersFound, worlds, [](size_t) { return false; });
    r.grown |= GrowTo(p.logVars, 50, [](size_t) { return false; });
    if (p.logLevelCompletion.empty())
        p.logLevelCompletion.assign(levels, LevelCompletionLogItem{});
    else
        r.grown |= GrowTo(p.logLevelCompletion, levels, [](size_t) { return LevelCompletionLogItem{}; });
    if (r.grown) eng::Debug::Log("Game was Fixed");
    r.mended = MendBadValues(p);
    return r;
}

void SaveLoad::StartFromBackup(eng::IPreferences& store, int totalArtSets) {
    std::optional<std::string> backup = store.GetString(kBackupKey);
    auto record = std::make_shared<GamePersistence>();
    std::vector<std::string> warnings;
    eng::Result<void> read = backup ? FromText(*backup, *record, &warnings) : eng::Error("there is none");
    if (!read) {
        if (backup) KeepAside(store, kBackupKey, *backup, read.error());
        eng::Debug::Log("SaveLoad: the backup record cannot be used (" + read.error() + "); starting a new record");
        CreateNewGame(store, totalArtSets);
        return;
    }
    for (const std::string& w : warnings) eng::Debug::Log("SaveLoad: warning: " + w);
    eng::Debug::Log("SaveLoad: starting from the backup record");
    GamePersistence::current = record;
    record->firstSession = false;
    CheckMapsAddedFix(*record, totalArtSets);
    Save(store);  // a readable record back under the main key
}

void SaveLoad::Load(eng::IPreferences& store, int totalArtSets) {
    std::optional<std::string> text = store.GetString(kSaveKey);
    if (!text) {
        if (!store.HasKey(kBackupKey)) {
            CreateNewGame(store, totalArtSets);
            return;
        }
        eng::Debug::Log("SaveLoad: warning: there is no saved record, but there is a backup");
        StartFromBackup(store, totalArtSets);
        return;
    }
    auto record = std::make_shared<GamePersistence>();
    std::vector<std::string> warnings;
    if (eng::Result<void> read = FromText(*text, *record, &warnings); !read) {
        KeepAside(store, kSaveKey, *text, read.error());
        StartFromBackup(store, totalArtSets);
        return;
    }
    for (const std::string& w : warnings) eng::Debug::Log("SaveLoad: warning: " + w);
    GamePersistence::current = record;
    record->firstSession = false;
    const Repair repair = CheckMapsAddedFix(*record, totalArtSets);
    // The backup is the last record that loaded cleanly; a mended one waits
    // for the next start, when it loads as saved. Written with this start's
    // save, or with the next save's flush.
    if (warnings.empty() && !repair.mended) {
        std::optional<std::string> backup = store.GetString(kBackupKey);
        if (backup != text) {
            GamePersistence old;
            std::vector<std::string> ignored;
            if (backup && FromText(*backup, old, &ignored)) {
                const std::string behind = Behind(ProgressOf(*record), ProgressOf(old));
                if (!behind.empty())
                    eng::Debug::Log("SaveLoad: warning: the saved record has less progress than its backup (" + behind +
                                    "); the backup is replaced by it");
            }
            store.SetString(kBackupKey, *text);
        }
    } else {
        eng::Debug::Log("SaveLoad: the record was mended; the backup is kept until it loads cleanly");
    }
    if (repair.grown || repair.mended || !warnings.empty()) Save(store);
}

SaveLoad::Progress SaveLoad::ProgressOf(const GamePersistence& p) {
    Progress r;
    for (const Level& level : p.levels) {
        for (size_t m = 0; m < std::min(level.masteries.size(), kModesPerLevel); ++m) r.stars += level.masteries[m].completed;
        r.levelsUnlocked += !level.locked;
        r.picturesSaved += level.savedToGallery;
    }
    r.levelsCompleted = p.levelsCompleted;
    r.worldsOpen = static_cast<int>(std::count(p.mapsUnlocked.begin(), p.mapsUnlocked.end(), true));
    r.superChestsOpened = static_cast<int>(std::count(p.superChestsUnlocked.begin(), p.superChestsUnlocked.end(), true));
    r.charactersFound = static_cast<int>(std::count(p.charactersFound.begin(), p.charactersFound.end(), true));
    return r;
}

std::string SaveLoad::Behind(const Progress& a, const Progress& b) {
    std::string out;
    auto measure = [&out](const char* name, int x, int y) {
        if (x >= y) return;
        if (!out.empty()) out += ", ";
        out += std::string(name) + " " + std::to_string(x) + " < " + std::to_string(y);
    };
    measure("stars", a.stars, b.stars);
    measure("levels unlocked", a.levelsUnlocked, b.levelsUnlocked);
    measure("levels completed", a.levelsCompleted, b.levelsCompleted);
    measure("worlds open", a.worldsOpen, b.worldsOpen);
    measure("super chests opened", a.superChestsOpened, b.superChestsOpened);
    measure("characters found", a.charactersFound, b.charactersFound);
    measure("pictures saved", a.picturesSaved, b.picturesSaved);
    return out;
}

bool SaveLoad::MendBadValues(GamePersistence& p) {
    bool mended = false;
    auto warn = [&mended](const std::string& what) {
        eng::Debug::Log("SaveLoad: warning: " + what);
        mended = true;
    };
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
