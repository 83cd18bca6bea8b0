/*
 * Runs ParseCommandLine over argument lists and checks either the settings it fills in or the text
 * of its refusal. The tests reach it through Parse, which supplies a lookup that answers from a
 * map instead of the process environment, so a test chooses the variables it is given. Success is
 * asserted before settings are read in the larger tests, while refusals are matched by a fragment
 * of the message. Some refusals depend on real paths such as /tmp and /dev/null, so those must
 * exist where the tests run.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/CommandLine.h"

namespace {
// HOME is present from the start because the default data folder is built from it; a test adds
// further variables on top.
struct Env {
    std::map<std::string, std::string> vars{{"HOME", "/home/player"}};
    // A missing name gives nullptr, as getenv does. The function keeps a pointer to this Env and
    // returns pointers into its strings, so the Env must outlive it, and a returned pointer goes
    // stale once its variable is changed or erased.
    std::function<const char*(const char*)> Lookup() const {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
};

// The list holds no program name; its first element is already an option. A defaulted env is a
// temporary that lives until the full expression with the call ends, long enough for the lookup.
eng::Result<CommandLine> Parse(std::vector<std::string> args, const Env& env = {}) {
    return ParseCommandLine(args, env.Lookup());
}
}  // namespace

TEST(CommandLine, DefaultsWithoutArguments) {
    auto r = Parse({});
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->settings.dataDir, "/home/player/.local/share/ambertiles");
    EXPECT_EQ(r->settings.windowWidth, 540);
    EXPECT_EQ(r->settings.windowHeight, 960);
    EXPECT_FALSE(r->settings.headless);
    // Zero marks that no frame count was given; it cannot be asked for, since "--frames 0" is
    // refused.
    EXPECT_EQ(r->settings.frames, 0);
    EXPECT_FALSE(r->settings.clock.has_value());
}

TEST(CommandLine, EveryFlagIsRead) {
    // Both spellings are covered: the content root is joined to its flag by "=", the others follow
    // as separate arguments. The seed is 2^64 - 1, which a signed 64-bit read could not hold, and
    // the clock falls on a leap day.
    auto r = Parse({"--data-dir", "/tmp/d", "--content-root=https://cdn.example/ambertiles-zips/",
                    "--postback-root", "http://127.0.0.1:8080", "--window", "720x1280", "--headless",
                    "--frames", "120", "--log", "/tmp/log.txt", "--demo", "world-2", "--clock",
                    "2024-02-29T23:59:58", "--seed", "18446744073709551615", "--purchases", "decline",
                    "--screenshots", "/tmp/shots"});
    ASSERT_TRUE(r) << r.error();
    const AppSettings& s = r->settings;
    EXPECT_EQ(s.dataDir, "/tmp/d");
    EXPECT_EQ(s.contentRoot, "https://cdn.example/ambertiles-zips/");
    EXPECT_EQ(s.postbackRoot, "http://127.0.0.1:8080");
    EXPECT_EQ(s.windowWidth, 720);
    EXPECT_EQ(s.windowHeight, 1280);
    EXPECT_TRUE(s.headless);
    EXPECT_EQ(s.frames, 120);
    EXPECT_EQ(s.logFile, "/tmp/log.txt");
    EXPECT_EQ(s.demo, "world-2");
    ASSERT_TRUE(s.clock.has_value());
    EXPECT_EQ(s.clock->yyyymmdd(), 20240229);
    EXPECT_EQ(s.clock->second, 58);
    EXPECT_EQ(s.seed, 18446744073709551615ull);
    EXPECT_EQ(s.purchases, "decline");
    EXPECT_EQ(s.screenshotDir, "/tmp/shots");
}

TEST(CommandLine, EnvironmentFillsInAndFlagsWin) {
    Env env;
    env.vars["AMBERTILES_DATA_DIR"] = "/env/data";
    env.vars["AMBERTILES_CONTENT_ROOT"] = "http://localhost:9000/ambertiles-zips/";
    env.vars["AMBERTILES_POSTBACK_ROOT"] = "https://postbacks.example";
    auto r = Parse({}, env);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->settings.dataDir, "/env/data");
    EXPECT_EQ(r->settings.contentRoot, "http://localhost:9000/ambertiles-zips/");
    EXPECT_EQ(r->settings.postbackRoot, "https://postbacks.example");
    EXPECT_EQ(Parse({"--data-dir", "/flag"}, env)->settings.dataDir, "/flag");
    EXPECT_EQ(Parse({}, env)->settings.purchases, "sheet");
    env.vars["AMBERTILES_PURCHASES"] = "off";
    EXPECT_EQ(Parse({}, env)->settings.purchases, "off");
    EXPECT_EQ(Parse({"--purchases", "approve"}, env)->settings.purchases, "approve");
    env.vars["AMBERTILES_PURCHASES"] = "free";
    // The message names the variable, not the flag, so the player learns where the bad value came
    // from.
    EXPECT_NE(Parse({}, env).error().find("AMBERTILES_PURCHASES"), std::string::npos);
    // Removed so that the next refusal can come only from the content root.
    env.vars.erase("AMBERTILES_PURCHASES");

    env.vars["AMBERTILES_CONTENT_ROOT"] = "http://cdn.example/";
    EXPECT_NE(Parse({}, env).error().find("AMBERTILES_CONTENT_ROOT"), std::string::npos);
}

TEST(CommandLine, BadInputIsRefusedWithItsReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Near misses sit beside plain mistakes: 2025 has no 29 February, hour 24 is out of range,
    // "12x" has a number followed by a stray letter, and localhost.evil.example merely begins with
    // a loopback name.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"stray"}, "unknown option 'stray'"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "0"}, "not a whole number of frames"},
        {{"--frames", "12x"}, "not a whole number of frames"},
        {{"--window", "540"}, "WIDTHxHEIGHT"},
        {{"--window", "10x10"}, "WIDTHxHEIGHT"},
        {{"--clock", "2025-02-29T10:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
        {{"--clock", "2025-01-01 10:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
        {{"--clock", "2025-01-01T24:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
        {{"--seed", "-1"}, "not a whole number"},
        {{"--content-root", "http://cdn.example/"}, "http:// only on loopback"},
        {{"--content-root", "http://localhost.evil.example/"}, "http:// only on loopback"},
        {{"--content-root", "ftp://x"}, "https://"},
        {{"--script", "/no/such/script.txt"}, "cannot read '/no/such/script.txt'"},
        {{"--script", "/tmp"}, "--script: '/tmp' is a folder, not a script file"},
        {{"--script", "/dev/null"}, "'/dev/null' is not a regular file"},
        {{"--data-dir", "/dev/null"}, "'/dev/null' is not a folder"},
        {{"--demo", "../etc"}, "not a demonstration name"},
        {{"--headless=yes"}, "takes no value"},
        {{"--data-dir="}, "needs a folder"},
        {{"--purchases", "yes"}, "sheet, approve, decline, cancel or off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto r = Parse(c.args);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error().find(c.fragment), std::string::npos) << r.error();
    }
}
