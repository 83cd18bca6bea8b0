/*
 * Makes damaged starts for a loader out of one good record. The constructor parses the good text
 * once and notes where its values, numbers and lists sit; after that neither the text nor the tree
 * changes, and damage is done to copies. Next() steps through the kinds in a fixed turn and hands
 * back a text with the place it belongs in. One seeded generator makes the choices and two members
 * remember which costly texts were made, so a start depends on the calls before it and is reached
 * again by replaying them from the same seed.
 */
#include "tests/save/HostileRecords.h"

#include <cstdio>
#include <functional>

namespace {
using ojson = nlohmann::ordered_json;
using Pointer = ojson::json_pointer;

// Visits a value before its children: {"levels":[{"locked":true}]} gives the empty pointer,
// /levels, /levels/0 and /levels/0/locked, in that order. It recurses once per level of nesting,
// so it suits the good record and not the deep texts made below.
void Walk(const ojson& j, const Pointer& at, const std::function<void(const ojson&, const Pointer&)>& visit) {
    visit(j, at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) Walk(*it, at / it.key(), visit);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Walk(j[i], at / i, visit);
}

// A JSON string of bytes as they are: quotes, backslashes and control
// characters escaped, every other byte (invalid UTF-8 too) left raw.
std::string RawJsonString(const std::string& bytes) {
    std::string out = "\"";
    // The byte has to be unsigned: where char is signed, 0xC3 would be -61, count as below 0x20
    // and be escaped instead of left raw.
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
}  // namespace

// The tree is parsed from good_, since the parameter has been moved from by then; this relies on
// good_ being declared before record_. The text must be valid JSON with at least one number and
// one list below the root, or the picks have nothing to choose from.
HostileRecords::HostileRecords(std::string good, uint64_t seed)
    : good_(std::move(good)), record_(ojson::parse(good_)), rng_(seed) {
    Walk(record_, Pointer(), [this](const ojson& j, const Pointer& at) {
        // The root is left out, so a replaced value still has the record's object around it.
        if (at.empty()) return;
        values_.push_back(at);
        if (j.is_number()) numbers_.push_back(at);
        if (j.is_array()) lists_.push_back(at);
    });
}

const Pointer& HostileRecords::Pick(const std::vector<Pointer>& from) {
    // Range is used with an exclusive upper end here and below, so a size can be passed as it is.
    // The list must not be empty.
    return from[static_cast<size_t>(rng_.Range(0, static_cast<int>(from.size())))];
}

std::string HostileRecords::GoodPrefsFile() const {
    return nlohmann::json{{"GameSave", good_}, {"GameSave.backup", good_}}.dump(1);
}

// The record with the value at `at` replaced by raw JSON text (a number no
// JSON library would write, say).
std::string HostileRecords::WithRaw(Pointer at, const std::string& raw) const {
    ojson copy = record_;
    // A marker string holds the place while the library writes the tree, then gives way to the raw
    // text, which is not parsed here. That is how 1e400 or a million brackets get into an
    // otherwise good record.
    copy[at] = "@@raw@@";
    std::string text = copy.dump();
    // Seven characters and two quotes make the 9. The first match is replaced, so the good record
    // must not hold the marker itself.
    text.replace(text.find("\"@@raw@@\""), 9, raw);
    return text;
}

std::string HostileRecords::Truncated() {
    // The cut falls at 0 to size - 1: the whole text never comes back, an empty one can.
    return good_.substr(0, static_cast<size_t>(rng_.Range(0, static_cast<int>(good_.size()))));
}

std::string HostileRecords::NoSavedGame() {
    ojson noLevels = record_;
    noLevels.erase("levels");
    ojson emptyLevels = record_;
    emptyLevels["levels"] = ojson::array();
    ojson nullLevels = record_;
    nullLevels["levels"] = nullptr;
    const std::string texts[] = {"{}", "[]", "null", "0", "\"GameSave\"", "{\"totalCoins\": 5000}",
                                 noLevels.dump(), emptyLevels.dump(), nullLevels.dump(), " { } "};
    return texts[rng_.Range(0, static_cast<int>(std::size(texts)))];
}

std::string HostileRecords::WrongType() {
    static const char* const kValues[] = {"\"x\"", "7", "-1.5", "true", "null", "[]", "{}", "[[1]]", "{\"a\":[]}", "\"\""};
    const Pointer& at = Pick(values_);
    // Keep trying until the new value is of another kind than the old one.
    for (;;) {
        ojson v = ojson::parse(kValues[rng_.Range(0, static_cast<int>(std::size(kValues)))]);
        // 7 and -1.5 differ in type() (unsigned and float) yet are both numbers, so that pair is
        // ruled out separately. The loop can end for any old value because the list covers all six
        // JSON kinds.
        if (v.type() != record_[at].type() && !(v.is_number() && record_[at].is_number())) return WithRaw(at, v.dump());
    }
}

std::string HostileRecords::NumberOutOfRange() {
    static const char* const kNumbers[] = {
        "18446744073709551616", "18446744073709551615", "-18446744073709551616", "-1",    "-2147483648",
        "2147483648",           "-9223372036854775808", "9223372036854775807",  "1e39",  "-1e39",
        "1e308",                "-1e308",               "3.4028235e38",         "1e-50", "1e400",
        "-1e400",               "1.5",                  "-0.0",                 "12",    "99999999999999999999999"};
    return WithRaw(Pick(numbers_), kNumbers[rng_.Range(0, static_cast<int>(std::size(kNumbers)))]);
}

std::string HostileRecords::DeepNesting() {
    // One very deep text a run; the rest deep enough to break a recursive reader.
    const size_t depth = deepDone_ ? static_cast<size_t>(rng_.Range(1000, 50000)) : 1000000;
    deepDone_ = true;
    switch (rng_.Range(0, 4)) {
    case 0:
        return std::string(depth, '[') + std::string(depth, ']');
    case 1:
        return std::string(depth, '[');  // never closed
    case 2: {
        std::string nested;
        // An object level takes six characters where a list level takes two, so the depth is cut
        // to an eighth: 125000 levels when depth is 1000000.
        for (size_t i = 0; i < depth / 8; ++i) nested += "{\"a\":";
        nested += "1" + std::string(depth / 8, '}');
        return WithRaw(Pick(values_), nested);
    }
    default:
        return WithRaw(Pick(values_), std::string(depth, '[') + std::string(depth, ']'));
    }
}

std::string HostileRecords::ShortLists() {
    ojson copy = record_;
    for (int n = rng_.Range(1, 4); n > 0; --n) {
        const Pointer& at = Pick(lists_);
        if (!copy.contains(at)) continue;  // inside a list already cut
        // Indexing a path that is gone would create it again, so the check above must come first:
        // with /levels cut to 7 entries, /levels/9/masteries no longer exists.
        ojson& list = copy[at];
        // A list with entries loses at least one: of 20, 0 to 19 are kept. An empty list skips the
        // draw, which would have no value to give.
        const size_t keep = list.empty() ? 0 : static_cast<size_t>(rng_.Range(0, static_cast<int>(list.size())));
        list.erase(list.begin() + static_cast<long>(keep), list.end());
    }
    return copy.dump();
}

// Bytes flipped, runs inserted, removed or repeated, the tail cut.
std::string HostileRecords::Mutated() {
    std::string s = good_;
    for (int e = rng_.Range(1, 6); e > 0; --e) {
        // Edits build on each other, so the size is read afresh each time. Once the string is
        // empty the position is 0, which insert, erase and substr all accept.
        const size_t pos = s.empty() ? 0 : static_cast<size_t>(rng_.Range(0, static_cast<int>(s.size())));
        switch (rng_.Range(0, 5)) {
        case 0:
            if (!s.empty()) s[pos % s.size()] ^= static_cast<char>(1 << rng_.Range(0, 8));
            break;
        case 1:
            s.insert(pos, static_cast<size_t>(rng_.Range(1, 16)), static_cast<char>(rng_.Range(0, 256)));
            break;
        case 2:
            s.erase(pos, static_cast<size_t>(rng_.Range(1, 64)));
            break;
        case 3:
            // substr copies the run before the insert moves any bytes, and stops at the end of the
            // string if the run is longer than what is left.
            s.insert(pos, s.substr(pos, static_cast<size_t>(rng_.Range(1, 256))));
            break;
        default:
            s.resize(pos);
            break;
        }
    }
    return s;
}

HostileStart HostileRecords::Next() {
    using W = HostileStart::Where;
    // The cases must match kKinds: 0 to 11 by number and the thirteenth kind in default.
    switch (next_++ % kKinds) {
    case 0:
        return {"truncated", W::Record, Truncated()};
    case 1: {
        const std::string empties[] = {"", " ", "\n\n", std::string(1, '\0')};
        return {"empty", W::Record, empties[rng_.Range(0, 4)]};
    }
    case 2:
        return {"no saved game ({} and the like)", W::Record, NoSavedGame()};
    case 3:
        return {"wrong type", W::Record, WrongType()};
    case 4:
        return {"number out of range (2^64, negative, beyond float)", W::Record, NumberOutOfRange()};
    case 5:
        return {"deep nesting", W::Record, DeepNesting()};
    case 6: {
        // Raw invalid UTF-8 inside the record, inside the preferences file.
        static const char* const kBad[] = {"\xC3\x28", "\xFF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80", "\xC0\xAF", "\x80"};
        std::string record = WithRaw(Pick(values_), RawJsonString(std::string("LAN") + kBad[rng_.Range(0, 6)] + "TERN"));
        if (rng_.Range(0, 3) == 0)  // or a lone surrogate, escaped, in the record text
            record = WithRaw(Pick(values_), "\"\\ud800\"");
        // The escaped surrogate is plain ASCII, so it can be handed over as a record's text. The
        // raw bad bytes go in as part of the whole file instead, with the record wrapped by
        // RawJsonString, because the library's dump would throw on them.
        if (record.find("\\ud800") != std::string::npos) return {"invalid UTF-8", W::Record, record};
        return {"invalid UTF-8", W::PrefsFile, "{\"GameSave\": " + RawJsonString(record) + ", \"GameSave.backup\": " +
                                                   nlohmann::json(good_).dump() + "}"};
    }
    case 7:
        return {"missing record beside a good backup", W::NoRecord, {}};
    // This kind comes up on calls 9, 22 and 35 for the large texts; from call 48 on it gives
    // mutated bytes.
    case 8:
        // Large texts are slow to make and read: a few a run, then other damage.
        switch (large_++) {
        case 0:
            return {"too large (100 MB file)", W::PrefsFile, "{\"GameSave\": \"" + std::string(100u << 20, 'A') + "\"}"};
        case 1:
        case 2:
            return {"too large (6 MB record)", W::Record,
                    WithRaw(Pointer("/currentGuessWord"), "\"" + std::string(6u << 20, 'A') + "\"")};
        default:
            return {"mutated bytes", W::Record, Mutated()};
        }
    case 9:
        return {"mutated bytes", W::Record, Mutated()};
    case 10:
        return {"short lists", W::Record, ShortLists()};
    case 11: {
        const std::string file = GoodPrefsFile();
        const std::string files[] = {file.substr(0, static_cast<size_t>(rng_.Range(0, static_cast<int>(file.size())))),
                                     "{}", "[]", "{\"GameSave\": 12}", "{\"other\": \"x\"}",
                                     std::string("\x00\xff\x13", 3), ""};
        return {"damaged preferences file", W::PrefsFile, files[rng_.Range(0, static_cast<int>(std::size(files)))]};
    }
    default: {
        // The same key twice: the later one, out of range, is the one read.
        std::string text = good_;
        // Goes in just before the closing brace, so the good text must end with that brace and
        // have a field for the leading comma to follow.
        text.insert(text.size() - 1, ",\"totalCoins\":-7,\"volumeBG\":1e39");
        return {"repeated keys", W::Record, text};
    }
    }
}
