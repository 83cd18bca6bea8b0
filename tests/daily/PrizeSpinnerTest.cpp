// The prize spinner's rules on their own: the prize of every stop angle
// (each segment and the edges between them), the spin's slowing and its
// stop, which the same draw puts at the same angle at 30, 60 and 144 frames
// a second, the free spin's wait and countdown, what each prize books, and
// the generated wheel, whose colours under the pointer follow the table.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "daily/PrizeSpinner.h"
#include "engine/Random.h"
#include "engine/Texture.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

using K = SpinnerPrizeKind;

TEST(SpinnerPrizes, EveryStopAngleAndTheEdgesBetweenSegments) {
    struct Case {
        double angle;
        SpinnerPrize prize;
    };
    const SpinnerPrize none{}, coins1{K::Coins, 1, 1}, coins2{K::Coins, 2, 1}, coins3{K::Coins, 3, 1},
        coins4{K::Coins, 4, 1}, letter{K::Letter, 1, 2}, swaps{K::Swaps, 2, 3}, superSwap{K::SuperSwap, 1, 4},
        all{K::AllPowerups, 2, 5};
    const Case cases[] = {
        // The segment with no prize runs from 339 round through 0 to 8.
        {0, none}, {8.9, none}, {339, none}, {359.99, none}, {360, none}, {-0.5, none},
        {9.0, coins1}, {23, coins1}, {38.99, coins1},
        {39, letter}, {68.99, letter},
        {69, swaps}, {99.99, swaps},
        {100, coins2}, {129.99, coins2},
        {130, letter}, {158.99, letter},
        {159, superSwap}, {189.99, superSwap},
        {190, coins3}, {219.99, coins3},
        {220, letter}, {248.99, letter},
        {249, all}, {278.99, all},
        {279, coins4}, {308.99, coins4},
        {309, letter}, {338.99, letter},
        // Whole turns and negative angles count from 0.
        {369, coins1}, {720 + 100, coins2}, {-351, coins1}, {-21, none}, {-30, letter},
    };
    for (const Case& c : cases) EXPECT_EQ(SpinnerPrizeAt(WholeDegrees(c.angle)), c.prize) << c.angle;
}

TEST(SpinnerPrizes, TheSegmentsCoverTheWheelOnceInOrder) {
    int next = 9;
    for (const SpinnerSegment& s : kSpinnerSegments) {
        EXPECT_EQ(s.from, next);
        EXPECT_GE(s.to, s.from + 27) << "a segment of about 30 degrees";
        next = s.to + 1;
    }
    EXPECT_EQ(next, kSpinnerEmptyFrom);
}

TEST(SpinnerMotion, TheSpeedKeeps99PercentEachSixtiethAndStopsAtFive) {
    const SpinnerMotion m(600);
    EXPECT_NEAR(m.Speed(1.0 / 60), 594, 1e-9);
    EXPECT_NEAR(m.Speed(10.0 / 60), 600 * std::pow(0.99, 10), 1e-9);
    EXPECT_NEAR(m.Speed(m.StopTime()), SpinnerMotion::kStopSpeed, 1e-9);
    EXPECT_NEAR(m.Speed(m.StopTime() + 5), SpinnerMotion::kStopSpeed, 1e-9) << "at rest after the stop";
    // About 7.9 s, as 476 frames of the per-frame rule at 60 frames a second.
    EXPECT_NEAR(m.StopTime(), std::log(120.0) / (-60 * std::log(0.99)), 1e-9);
    EXPECT_NEAR(m.TotalTurn(), (600 - 5) / (-60 * std::log(0.99)), 1e-9);
    EXPECT_DOUBLE_EQ(m.Turned(m.StopTime() + 10), m.TotalTurn());
    double before = -1;
    for (double t = 0; t <= m.StopTime(); t += 0.25) {
        EXPECT_GT(m.Turned(t), before);
        before = m.Turned(t);
    }
    EXPECT_EQ(SpinnerMotion(4).StopTime(), 0) << "a start below the stop speed does not turn";
    EXPECT_EQ(SpinnerMotion(4).TotalTurn(), 0);
}

// Where the wheel comes to rest, stepped at `fps` frames a second, and the frames it took.
struct Stop {
    double angle;
    int frames;
};
Stop SpinAt(double from, double speed, double fps) {
    SpinnerWheel wheel(from);
    wheel.Spin(speed);
    int frames = 0;
    while (!wheel.Step(1 / fps)) {
        ++frames;
        if (frames > 100000) break;
    }
    EXPECT_FALSE(wheel.spinning());
    return {wheel.angle(), frames + 1};
}

TEST(SpinnerMotion, TheSameSeedGivesTheSamePrizeAt30And60And144FramesASecond) {
    for (uint64_t seed : {1u, 7u, 42u, 2026u, 99991u}) {
        eng::Random random(seed);
        const double from = random.Range(0, 360);
        const double speed = SpinnerMotion::kBaseSpeed + random.Range(0, SpinnerMotion::kSpeedSpread);
        SpinnerWheel wheel(from);
        wheel.Spin(speed);
        const double booked = wheel.StopAngle();  // what the prize is taken from as the spin starts

        const Stop at30 = SpinAt(from, speed, 30), at60 = SpinAt(from, speed, 60), at144 = SpinAt(from, speed, 144);
        EXPECT_LT(at30.frames, at60.frames);
        EXPECT_LT(at60.frames, at144.frames);
        for (const Stop& s : {at30, at60, at144}) {
            EXPECT_NEAR(s.angle, std::fmod(booked, 360.0), 1e-9) << "seed " << seed;
            EXPECT_EQ(SpinnerPrizeAt(WholeDegrees(s.angle)), SpinnerPrizeAt(WholeDegrees(booked))) << "seed " << seed;
        }
        // Uneven frames too: a stall of a tenth of a second between short frames.
        SpinnerWheel uneven(from);
        uneven.Spin(speed);
        for (int f = 0; !uneven.Step(f % 7 == 0 ? 0.1 : 1.0 / 90); ++f) {
        }
        EXPECT_NEAR(uneven.angle(), at60.angle, 1e-9) << "seed " << seed;
    }
}

TEST(SpinnerMotion, TheWheelRestsWithinOneTurnAndSpinsOnFromThere) {
    SpinnerWheel wheel(300);
    EXPECT_FALSE(wheel.Step(1.0 / 60)) << "a wheel at rest does not move";
    EXPECT_EQ(wheel.angle(), 300);
    wheel.Spin(859);
    EXPECT_TRUE(wheel.spinning());
    const double stop = wheel.StopAngle();
    EXPECT_GT(stop, 300 + 360) << "several turns";
    while (!wheel.Step(1.0 / 60)) EXPECT_GT(wheel.speed(), SpinnerMotion::kStopSpeed);
    EXPECT_GE(wheel.angle(), 0);
    EXPECT_LT(wheel.angle(), 360);
    wheel.Spin(500);
    EXPECT_NEAR(wheel.StopAngle(), std::fmod(stop, 360.0) + SpinnerMotion(500).TotalTurn(), 1e-9);
}

// The wheel picture the game turns: at every wheel angle the segment that
// comes under the pointer (at the top) has the colour of its prize's kind.
TEST(SpinnerPrizes, TheWheelPictureShowsEachPrizeWhereThePointerReadsIt) {
    auto wheel = eng::LoadImageFile(std::filesystem::path(AMBERTILES_DATA_DIR) / "ui/spinner_wheel.png");
    ASSERT_TRUE(wheel) << wheel.error();
    const eng::Texture& picture = **wheel;
    struct Swatch {
        SpinnerPrizeKind kind;
        int r, g, b;
    };
    // The segments' colours near the rim.
    const Swatch swatches[] = {{K::Coins, 255, 200, 58},   {K::Coins, 255, 138, 58},    {K::Letter, 74, 168, 240},
                               {K::Swaps, 90, 200, 90},    {K::SuperSwap, 176, 112, 232}, {K::AllPowerups, 242, 90, 122},
                               {K::None, 154, 160, 172}};
    auto kindAt = [&](double wheelAngle) {
        // The point under the pointer is at 90 - angle degrees on the upright picture, near its rim.
        const double phi = (90 - wheelAngle) * 3.14159265358979 / 180;
        const double radius = 0.39 * picture.width();
        const eng::Pixel p = picture.GetPixel(static_cast<int>(picture.width() / 2.0 + std::cos(phi) * radius),
                                              static_cast<int>(picture.height() / 2.0 + std::sin(phi) * radius));
        const Swatch* nearest = nullptr;
        int best = 1 << 30;
        for (const Swatch& s : swatches) {
            const int d = (p.r - s.r) * (p.r - s.r) + (p.g - s.g) * (p.g - s.g) + (p.b - s.b) * (p.b - s.b);
            if (d < best) best = d, nearest = &s;
        }
        return nearest->kind;
    };
    for (const SpinnerSegment& s : kSpinnerSegments)
        for (double a : {s.from + 2.5, (s.from + s.to + 1) / 2.0, s.to - 1.5})
            EXPECT_EQ(kindAt(a), s.prize.kind) << "wheel angle " << a;
    for (double a : {341.5, 354.0, 6.5}) EXPECT_EQ(kindAt(a), K::None) << "wheel angle " << a;
}

// --- the free spin's wait ------------------------------------------------------------

TEST(SpinnerWait, TheFreeSpinComesBackThirtyMinutesAfterTheLastPrize) {
    constexpr int64_t kNow = 639'000'000'000'000'000LL;
    constexpr int64_t kSecond = kTicksPerSecond, kMinute = 60 * kSecond;
    struct Case {
        const char* name;
        int64_t lastSpun;
        int64_t left;
        const char* countdown;
    };
    const Case cases[] = {
        {"never spun", 0, 0, "0:00"},
        {"just spun", kNow, kSpinWaitTicks, "30:00"},
        {"half a second later", kNow - kSecond / 2, kSpinWaitTicks - kSecond / 2, "29:59"},
        {"after 25 min 55 s", kNow - 25 * kMinute - 55 * kSecond, 4 * kMinute + 5 * kSecond, "4:05"},
        {"a second to go", kNow - kSpinWaitTicks + kSecond, kSecond, "0:01"},
        {"exactly 30 min", kNow - kSpinWaitTicks, 0, "0:00"},
        {"a day ago", kNow - 1440 * kMinute, 0, "0:00"},
        // The clock moved back past the last spin: never more than the whole wait.
        {"last spin an hour ahead", kNow + 60 * kMinute, kSpinWaitTicks, "30:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpinWaitLeft(c.lastSpun, kNow), c.left) << c.name;
        EXPECT_EQ(SpinCountdown(c.left), c.countdown) << c.name;
    }
}

// --- booking a prize ---------------------------------------------------------------------

TEST(SpinnerPayouts, EachPrizeBooksItsOwnThing) {
    // 5 unlocked levels: the reward base is 8000 + 5 x 2000.
    constexpr int kBase = 18000;
    struct Case {
        SpinnerPrize prize;
        int coins, hints, swaps, superSwaps, letters;
        std::string text;
    };
    const Case cases[] = {
        {{K::Coins, 1, 1}, 18000, 0, 0, 0, 0, "18,000"},
        {{K::Coins, 2, 1}, 36000, 0, 0, 0, 0, "36,000"},
        {{K::Coins, 3, 1}, 54000, 0, 0, 0, 0, "54,000"},
        {{K::Coins, 4, 1}, 72000, 0, 0, 0, 0, "72,000"},
        {{K::Letter, 1, 2}, 0, 0, 0, 0, 1, "1"},
        {{K::Swaps, 2, 3}, 0, 0, 2, 0, 0, "2"},
        {{K::SuperSwap, 1, 4}, 0, 0, 0, 1, 0, "1"},
        {{K::AllPowerups, 2, 5}, 0, 2, 2, 2, 0, "2 of EVERY powerup!"},
        {{}, 0, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(5);
        record->totalCoins = 100;
        const GamePersistence before = *record;
        int letters = 0;
        const SpinnerPayout paid = BookSpinnerPrize(*record, c.prize, kBase, [&] { ++letters; });
        const std::string name = "picture " + std::to_string(c.prize.picture);
        EXPECT_EQ(paid.coins, c.coins) << name;
        EXPECT_EQ(record->totalCoins, 100 + c.coins) << name;
        EXPECT_EQ(record->boosterHints, before.boosterHints + c.hints) << name;
        EXPECT_EQ(record->boosterSwaps, before.boosterSwaps + c.swaps) << name;
        EXPECT_EQ(record->boosterSuperSwaps, before.boosterSuperSwaps + c.superSwaps) << name;
        EXPECT_EQ(letters, c.letters) << name;
        EXPECT_EQ(paid.text, c.text) << name;
        EXPECT_EQ(paid.prize, c.prize) << name;
    }
}

TEST(SpinnerPayouts, CoinsStopAtTheLargestBalance) {
    std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(5);
    record->totalCoins = std::numeric_limits<int>::max() - 10;
    const SpinnerPayout paid = BookSpinnerPrize(*record, {K::Coins, 4, 1}, 400'000'000, {});
    EXPECT_EQ(record->totalCoins, std::numeric_limits<int>::max());
    EXPECT_EQ(paid.coins, 10);
}

}  // namespace
