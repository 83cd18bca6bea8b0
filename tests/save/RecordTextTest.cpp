// The stored text of a record: the writer puts the fields straight into
// text, and that text must stay byte for byte what the JSON library's
// ordered object used to dump, so every record already on a player's disk
// and every record written from now on read the same. The tree writer
// below is that former form, kept here as the yardstick.

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

using ordered_json = nlohmann::ordered_json;

// Goes through the float's shortest decimal digits, so that 0.1f becomes the double 0.1 and is
// dumped as 0.1. A plain widening would give 0.10000000149011612. The digits of any float fit the
// buffer with room for the terminator strtod needs.
double ShortestDouble(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// Declared ahead because the two call each other: TreeWriter builds nested records with TreeOf,
// and TreeOf fills an object through a TreeWriter.
template <class T> ordered_json TreeOf(T& record);

// VisitFields calls this once per field. A new key goes to the end of an ordered object, so the
// order of the visit is the order of the keys in the text.
struct TreeWriter {
    ordered_json& out;
    void operator()(const char* k, int& v) { out[k] = v; }
    void operator()(const char* k, int64_t& v) { out[k] = v; }
    // The library dumps an infinity or NaN as null; the yardstick has 0.0 there, and the writer
    // under test must match it.
    void operator()(const char* k, float& v) { out[k] = std::isfinite(v) ? ShortestDouble(v) : 0.0; }
    void operator()(const char* k, bool& v) { out[k] = v; }
    void operator()(const char* k, std::string& v) { out[k] = v; }
    void operator()(const char* k, std::vector<std::string>& v) { out[k] = v; }
    // vector<bool> hands out proxies and not bools, so each flag is copied to a real bool first.
    // As a plain function this overload wins over the template below, which would treat the flags
    // as records.
    void operator()(const char* k, std::vector<bool>& v) {
        ordered_json a = ordered_json::array();
        for (bool b : v) a.push_back(b);
        out[k] = std::move(a);
    }
    // For lists of records: each item becomes an object of its own through TreeOf, which nests as
    // deep as the fields do.
    template <class T> void operator()(const char* k, std::vector<T>& v) {
        ordered_json a = ordered_json::array();
        for (T& item : v) a.push_back(TreeOf(item));
        out[k] = std::move(a);
    }
};

template <class T> ordered_json TreeOf(T& record) {
    ordered_json o = ordered_json::object();
    record.VisitFields(TreeWriter{o});
    return o;
}

// The former text; invalid UTF-8, which the library refuses by default,
// with its replacing mode.
std::string FormerText(GamePersistence& record) {
    return TreeOf(record).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::shared_ptr<GamePersistence> SevenWorldsPlayed() {
    auto r = SaveLoad::NewRecord(7);
    for (size_t i = 0; i < r->levels.size(); ++i) {
        Level& l = r->levels[i];
        l.locked = i % 5 == 4;
        l.savedToGallery = i % 3 == 0;
        l.expertModeUnlocked = i % 7 == 0;
        // Scores differ by level and mode so that a swapped entry shows: level 12, mode 1 gets 12
        // * 1000 + 7 = 12007, and as 12 + 1 is odd it is not completed.
        for (size_t m = 0; m < 3; ++m) l.masteries[m] = {static_cast<int>(i * 1000 + m * 7), (i + m) % 2 == 0};
        r->logLevelCompletion[i].levelUnlocked = !l.locked;
        r->logLevelCompletion[i].masteriesStarted = {true, i % 2 == 0, false};
        r->logLevelCompletion[i].masteriesComplete = {i % 2 == 1, false, true};
    }
    r->mapsUnlocked.assign(7, true);
    r->superChestsUnlocked = {true, true, false, true, false, false, true};
    r->charactersFound = {true, false, true, false, true, false, true};
    r->tutorialsShown = {true, true, true, false, false, false};
    for (size_t i = 0; i < r->logVars.size(); i += 3) r->logVars[i] = true;
    r->totalCoins = 987654321;
    r->totalStars = 420;
    r->lastDailyReward = 20261224;
    r->playMeterResetTime = 639000864000000000;
    // Far above 2^53, so a writer that passed it through a double would print 3155378976000000000
    // instead.
    r->dailyQuestResetTime = 3155378975999999999;
    r->spinnerLastSpun = 638999999999999999;
    r->playMeterFill = 0.3333333f;
    r->volumeBG = 0.1f;
    r->volumeFX = 1;
    r->currentGuessWord = "LANTERN";
    r->currentLetters = {"L", "", "N", "", "E", "", ""};
    r->dailyQuestTitle = "Finish 3 levels";
    r->purchasesInFlight = {{"sandbox-0f3a", "coins4"}, {"sandbox-77", "coins1"}};
    return r;
}

TEST(RecordText, IsByteForByteTheFormerText) {
    struct Case {
        const char* name;
        // Changes the new record in place; some cases replace it whole, which also drops the
        // levels it came with.
        std::function<void(GamePersistence&)> change;
        int worlds = 1;
    };
    std::string everyByte;
    for (int c = 1; c < 0x80; ++c) everyByte += static_cast<char>(c);
    const Case cases[] = {
        {"a default-constructed record (empty lists)", [](GamePersistence& r) { r = GamePersistence(); }},
        {"a new record", [](GamePersistence&) {}},
        {"seven worlds, played", [](GamePersistence& r) { r = *SevenWorldsPlayed(); }},
        {"every ASCII character, a NUL and a DEL",
         [&](GamePersistence& r) {
             r.currentGuessWord = everyByte;
             // The length is given because the text holds a NUL: built from the bare literal, the
             // string would end after the "a".
             r.dailyQuestTitle = std::string("a\0b\x7f", 4);
             // Covers the escapes with a short name next to a control character that has none, and
             // the slash, which the library leaves alone.
             r.currentLetters = {"\"", "\\", "/", "\b\f\n\r\t", "\x1f"};
         }},
        {"unicode of one to four bytes",
         [](GamePersistence& r) {
             // Includes the edges of the encoded lengths: U+0800 is the first character of three
             // bytes, U+FFFF the last, and U+10FFFF the last of four.
             r.currentGuessWord = "ünïcödé ñ ÿ \u00a0 \u0800 \u2028\u2029 \uffff 日本語 \U0001F600 \U0010FFFF";
             r.currentLetters = {"é", "日", "\U0001F332"};
             r.purchasesInFlight = {{"tök\u00e9n", "coins\u2603"}};
         }},
        {"big and negative numbers",
         [](GamePersistence& r) {
             r.totalCoins = std::numeric_limits<int>::max();
             r.totalStars = std::numeric_limits<int>::min();
             r.boosterHints = -1;
             r.lastDailyReward = -20261224;
             r.playMeterResetTime = std::numeric_limits<int64_t>::max();
             // The lowest value has no positive counterpart, so a writer that drops the sign by
             // negating first would overflow here and on the two int minimums.
             r.dailyQuestResetTime = std::numeric_limits<int64_t>::min();
             r.spinnerLastSpun = -1;
             r.levels[0].masteries[1].bestScore = std::numeric_limits<int>::min();
             r.levels[1].levelIndex = -7;
         }},
        {"floats: whole, tiny, huge, negative, negative zero, below the exponent form's edge",
         [](GamePersistence& r) {
             r.coinMultiplier = 1;
             r.playMeterFill = -0.0f;
             r.volumeBG = 1e-7f;
             r.volumeFX = 3.4028235e38f;
         }},
        {"floats: subnormal, fractions, lowest",
         [](GamePersistence& r) {
             r.coinMultiplier = 1e-45f;
             r.playMeterFill = 0.1f + 0.2f;
             // The nearest float is 123456.7890625, and its shortest digits that read back the
             // same are 123456.79.
             r.volumeBG = 123456.789f;
             r.volumeFX = std::numeric_limits<float>::lowest();
         }},
        {"floats: 1e15 and 1e16 (the plain and exponent forms meet)",
         [](GamePersistence& r) {
             r.coinMultiplier = 1e15f;
             r.playMeterFill = 1e16f;
             // This and the next value lie on either side of the small edge: the library writes
             // 0.0001 in plain form and 0.00001 as 1e-05.
             r.volumeBG = 0.0001f;
             r.volumeFX = 0.00001f;
         }},
        {"a float that is not finite is written as 0",
         [](GamePersistence& r) {
             r.volumeBG = std::numeric_limits<float>::infinity();
             r.playMeterFill = std::numeric_limits<float>::quiet_NaN();
         }},
        {"short and long nested lists",
         [](GamePersistence& r) {
             r.levels[0].masteries.clear();
             r.levels[1].masteries.resize(5);
             r.logLevelCompletion[0].masteriesStarted.clear();
             r.logLevelCompletion[1].masteriesComplete.assign(4, true);
             // One empty string has to stay [""] and must not turn into an empty list.
             r.currentLetters = {""};
             r.mapsUnlocked.clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One world is enough: the cases reach no further than the second level and the second
        // level log.
        auto record = SaveLoad::NewRecord(c.worlds);
        c.change(*record);
        eng::LogCapture quiet;
        EXPECT_EQ(SaveLoad::ToText(*record), FormerText(*record));
    }
}

// Any float: the library's own shortest form, through the writer.
TEST(RecordText, FloatsAreWrittenAsTheLibraryWritesThem) {
    // The fixed seed gives the same floats on every run, so a failure repeats.
    std::mt19937 bits(7);
    // No worlds means no levels, which keeps the text short for 20000 rounds.
    auto record = SaveLoad::NewRecord(0);
    eng::LogCapture quiet;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t b = bits();
        float f;
        // Copying the bits reaches every class of float, among them NaN, infinity and subnormals.
        std::memcpy(&f, &b, sizeof f);
        record->volumeBG = f;
        record->playMeterFill = static_cast<float>(i) / 997.0f;
        ASSERT_EQ(SaveLoad::ToText(*record), FormerText(*record)) << "bits " << b;
    }
}

// Strings the library would refuse: each invalid sequence becomes U+FFFD
// exactly where the library's replacing mode puts it, the save goes on, and
// the text reads back.
TEST(RecordText, InvalidUtf8IsReplacedAsTheLibraryReplacesIt) {
    // Holds stray continuation bytes, overlong forms, a surrogate, values beyond U+10FFFF and
    // sequences cut short. Some have good characters beside the damage, such as the "(" after a
    // lone lead byte, which must survive.
    const std::string fixed[] = {
        "\x80",         "\xc0\xaf",     "\xc3",          "\xc3(",        "\xe0\x80\x80", "\xe0\xa0",
        "\xed\xa0\x80", "\xf0\x80\x80", "\xf4\x90\x80\x80", "\xf5\x80",  "a\xffz",       "\xe2\x82",
        "\xe2\x82\xac\xe2", "\xf0\x9f\x98", "\xf0\x9f\x98\x80\x80",
    };
    auto record = SaveLoad::NewRecord(1);
    for (const std::string& s : fixed) {
        record->currentGuessWord = s;
        eng::LogCapture log;
        const std::string text = SaveLoad::ToText(*record);
        EXPECT_EQ(text, FormerText(*record)) << testing::PrintToString(s);
        // One warning for the field, however many of its bytes are bad. The capture is made anew
        // for each string, so the count starts from zero.
        EXPECT_EQ(log.Count("SaveLoad: warning: currentGuessWord is not valid UTF-8; its invalid bytes are written as U+FFFD"), 1);
        GamePersistence back;
        EXPECT_TRUE(SaveLoad::FromText(text, back));
    }
    // Random bytes from the edges of the ranges that matter.
    const unsigned char pool[] = {0x00, 0x1f, 0x22, 0x41, 0x5c, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf,
                                  0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xe1, 0xec, 0xed, 0xee, 0xef, 0xf0, 0xf1,
                                  0xf3, 0xf4, 0xf5, 0xff};
    std::mt19937 random(11);
    eng::LogCapture quiet;
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 8, enough for whole sequences, broken ones and several in a row.
        std::string s(random() % 9, ' ');
        for (char& ch : s) ch = static_cast<char>(pool[random() % sizeof pool]);
        record->currentLetters = {s};
        ASSERT_EQ(SaveLoad::ToText(*record), FormerText(*record)) << testing::PrintToString(s);
    }
}

}  // namespace
