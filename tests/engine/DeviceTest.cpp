/*
 * Checks the conversion between calendar dates and ticks, the reading of resource files below a
 * base folder, and the desktop device's link filter, advertising id, quit request and clock. The
 * device is built either on its own, where the test calls Poll itself, or moved into a Backends
 * that the Engine takes over, after which it is reached through engine.device(). Tests that touch
 * the disk work in a TempDir of their own, so state carries over only between devices given the
 * same folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/DesktopDevice.h"
#include "engine/Engine.h"
#include "headless/Headless.h"
#include "testkit/TempDir.h"

using namespace eng;

TEST(LocalDateTime, TicksRoundTripAndKnownValues) {
    struct Case {
        LocalDateTime t;
        int64_t ticks;
    };
    // Ticks count 100 ns since 0001-01-01 00:00.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0}, 0},
        {{1, 1, 2, 0, 0, 0}, 864'000'000'000LL},
        {{1970, 1, 1, 0, 0, 0}, 621'355'968'000'000'000LL},
        {{2000, 2, 29, 12, 30, 15}, 630'874'242'150'000'000LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.Ticks(), c.ticks) << c.t.yyyymmdd();
        LocalDateTime back = LocalDateTime::FromTicks(c.ticks);
        EXPECT_EQ(back.yyyymmdd(), c.t.yyyymmdd());
        // The time of day is compared as one number of seconds: 12:30:15 gives 43200 + 1800 + 15 =
        // 45015.
        EXPECT_EQ(back.hour * 3600 + back.minute * 60 + back.second, c.t.hour * 3600 + c.t.minute * 60 + c.t.second);
    }
    // Every day across a leap century boundary survives the round trip.
    for (int64_t d = 0; d < 800; ++d) {
        // A day is 86,400 s of 10,000,000 ticks each. The 800 days run from 1 June 1999 to 8
        // August 2001, so they cross 29 February 2000 and the ends of three Februaries' worth of
        // month arithmetic.
        int64_t ticks = LocalDateTime{1999, 6, 1}.Ticks() + d * 864'000'000'000LL;
        EXPECT_EQ(LocalDateTime::FromTicks(ticks).Ticks(), ticks);
    }
}

// The stamp a thing kept aside is named with: every field zero-padded, so
// names sort by date.
TEST(LocalDateTime, StampPadsEachField) {
    EXPECT_EQ((LocalDateTime{2026, 3, 4, 5, 6, 7}.Stamp()), "20260304-050607");
    EXPECT_EQ((LocalDateTime{1999, 12, 31, 23, 59, 59}.Stamp()), "19991231-235959");
}

TEST(DeviceResources, StayInsideTheResourceFolder) {
    TempDir folder;
    const auto& root = folder.path;
    std::filesystem::create_directories(root / "inside" / "set");
    std::ofstream(root / "inside" / "set" / "a.txt") << "ok";
    // This file really exists one level above the base, so a refusal below cannot be put down to a
    // missing file.
    std::ofstream(root / "secret.txt") << "no";
    auto base = root / "inside";
    EXPECT_TRUE(ReadResourceFile(base, "set/a.txt").has_value());
    // The second path enters a real subfolder before climbing out, and the absolute one would
    // replace the base if simply joined to it with the path operator. The last stays inside but
    // names no file.
    for (const char* bad : {"../secret.txt", "set/../../secret.txt", "/etc/passwd", "", "set/missing.txt"})
        EXPECT_FALSE(ReadResourceFile(base, bad).has_value()) << bad;
}

TEST(DesktopDevice, OpensOnlyWebAndMailLinks) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/page", true},   {"http://127.0.0.1:8000/", true},
        {"mailto:help@example.org", true},    {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},       {"https://", false},
        {"https://a.org/\nrm -rf", false},    {"-–help", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopDevice::IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(DesktopDevice, AdvertisingIdIsStablePerInstallAndArrivesLater) {
    TempDir folder;
    const auto& data = folder.path;
    std::string first, second;
    {
        // The inner scope destroys this device before the next is made, so an equal id must have
        // come through the data folder.
        DesktopDevice d(data, {});
        d.RequestAdvertisingId([&](std::string id, bool, std::string) { first = id; });
        EXPECT_TRUE(first.empty());  // answered between frames, not during the call
        d.Poll();
    }
    DesktopDevice again(data, {});
    again.RequestAdvertisingId([&](std::string id, bool, std::string) { second = id; });
    again.Poll();
    EXPECT_EQ(first.size(), 36u);
    // In the 8-4-4-4-12 text form of a UUID, index 14 (8 + 1 + 4 + 1) holds the version digit.
    EXPECT_EQ(first[14], '4');
    EXPECT_EQ(first, second);
}

TEST(DesktopDevice, QuitReachesOnlyTheEngineItIsAttachedTo) {
    TempDir folder;
    const auto& data = folder.path;
    DesktopDevice loose(data, {});
    loose.Quit();  // no engine yet: nothing to ask

    Backends b;
    b.device = std::make_unique<DesktopDevice>(data, std::filesystem::path{});
    Engine engine{EngineDesc{.dataDir = data, .randomSeed = 1}, std::move(b)};
    EXPECT_FALSE(engine.quitRequested());
    engine.device().Quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(DesktopDevice, ASimulatedClockRunsOnWithTheEngineAndCanBeMoved) {
    TempDir folder;
    const LocalDateTime start{2026, 12, 31, 23, 59, 30};
    Backends b;
    b.device = std::make_unique<DesktopDevice>(folder.path, std::filesystem::path{}, start);
    Engine engine{EngineDesc{.dataDir = folder.path, .randomSeed = 1}, std::move(b)};
    EXPECT_EQ(engine.device().Now(), start);
    // From 23:59:30, 30 seconds reach midnight and the other 15 land in the new year.
    engine.StepSeconds(45, 0.5f);
    EXPECT_EQ(engine.device().Now(), (LocalDateTime{2027, 1, 1, 0, 0, 15})) << "over midnight into a new year";
    ASSERT_TRUE(engine.device().SetNow({2024, 2, 28, 23, 59, 59}));
    engine.StepSeconds(1, 0.5f);
    EXPECT_EQ(engine.device().Now(), (LocalDateTime{2024, 2, 29, 0, 0, 0}));

    // On the machine's clock, nothing moves it.
    DesktopDevice real(folder.path, {});
    EXPECT_FALSE(real.SetNow(start));
}
