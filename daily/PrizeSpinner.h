#pragma once
// The prize spinner's rules as plain data and functions, apart from any
// screen: the twelve segments of the wheel and the prize each pays, the
// wheel's spin from its start speed to its stop, the free spin's 30-minute
// wait with its countdown, and what a prize books into the saved record.
//
// The spin slows by a fixed factor every 1/60 s of elapsed time rather than
// every frame, so where the wheel stops depends only on its start angle and
// speed: the same draw gives the same prize at any frame rate. The stop
// angle, and so the prize, is known the moment the spin starts.
//
// Angles are the wheel's own rotation about z, in degrees; the prize is read
// from the whole part of that angle brought into 0 to 359.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class GamePersistence;

enum class SpinnerPrizeKind { None, Coins, Letter, Swaps, SuperSwap, AllPowerups };

struct SpinnerPrize {
    SpinnerPrizeKind kind = SpinnerPrizeKind::None;
    // Coins: the multiple of the reward base; powerups: how many of each; letter: 1.
    int amount = 0;
    // The prize picture the reward line shows: 1 coins, 2 letter, 3 swap
    // powerups, 4 super swap powerup, 5 every powerup; 0 none.
    int picture = 0;
    bool operator==(const SpinnerPrize&) const = default;
};

// One segment: the whole angles from `from` to `to` (both included) pay `prize`.
struct SpinnerSegment {
    int from, to;
    SpinnerPrize prize;
};

// The eleven paying segments in the order of the wheel; the twelfth, from
// 339 round to 8, pays nothing.
inline constexpr std::array<SpinnerSegment, 11> kSpinnerSegments{{
    {9, 38, {SpinnerPrizeKind::Coins, 1, 1}},
    {39, 68, {SpinnerPrizeKind::Letter, 1, 2}},
    {69, 99, {SpinnerPrizeKind::Swaps, 2, 3}},
    {100, 129, {SpinnerPrizeKind::Coins, 2, 1}},
    {130, 158, {SpinnerPrizeKind::Letter, 1, 2}},
    {159, 189, {SpinnerPrizeKind::SuperSwap, 1, 4}},
    {190, 219, {SpinnerPrizeKind::Coins, 3, 1}},
    {220, 248, {SpinnerPrizeKind::Letter, 1, 2}},
    {249, 278, {SpinnerPrizeKind::AllPowerups, 2, 5}},
    {279, 308, {SpinnerPrizeKind::Coins, 4, 1}},
    {309, 338, {SpinnerPrizeKind::Letter, 1, 2}},
}};
inline constexpr int kSpinnerEmptyFrom = 339;  // to 8, through 0

// The whole part of an angle brought into 0 to 359 (negative angles too).
int WholeDegrees(double angle);
// The prize of a whole angle (0 to 359; others are brought into range).
SpinnerPrize SpinnerPrizeAt(int wholeDegrees);

// A spin from `startSpeed` degrees a second. The speed keeps kDrag of itself
// every kDragInterval seconds, continuously, and the spin ends when it has
// fallen to kStopSpeed.
class SpinnerMotion {
public:
    static constexpr double kDrag = 0.99;
    static constexpr double kDragInterval = 1.0 / 60;
    static constexpr double kStopSpeed = 5;
    // The start speed is 500 degrees a second plus a whole number from 0 to 359.
    static constexpr int kBaseSpeed = 500;
    static constexpr int kSpeedSpread = 360;

    explicit SpinnerMotion(double startSpeed);
    double startSpeed() const { return startSpeed_; }
    // Seconds from the start to the stop (0 for a start at or below the stop speed).
    double StopTime() const { return stopTime_; }
    // The speed and the angle turned after `seconds` (the stop's once past it).
    double Speed(double seconds) const;
    double Turned(double seconds) const;
    double TotalTurn() const { return Turned(stopTime_); }

private:
    double startSpeed_;
    double decay_;  // per second: speed(t) = startSpeed * exp(-decay * t)
    double stopTime_;
};

// The wheel as it spins, advanced by frame times: where it stands and
// whether it has stopped. Its stop is StopAngle() however the time is cut.
class SpinnerWheel {
public:
    // The wheel at rest at `angle`.
    explicit SpinnerWheel(double angle = 0) : angle_(angle), from_(angle) {}
    void Spin(double startSpeed);
    // Moves the wheel on by `seconds`; true in the step that stops it.
    bool Step(double seconds);
    bool spinning() const { return spinning_; }
    double angle() const { return angle_; }
    // Where the current (or last) spin ends.
    double StopAngle() const { return from_ + motion_.TotalTurn(); }
    double speed() const { return spinning_ ? motion_.Speed(elapsed_) : 0; }

private:
    double angle_;
    double from_;
    double elapsed_ = 0;
    SpinnerMotion motion_{0};
    bool spinning_ = false;
};

// The free spin comes back 30 minutes after the last prize.
inline constexpr int64_t kSpinWaitTicks = 18'000'000'000LL;
inline constexpr int64_t kTicksPerSecond = 10'000'000LL;

// Ticks of the wait left at `now` after a prize at `lastSpun` (0: never):
// 0 once the wait is over; never more than the whole wait, also when the
// last prize stands after `now` (the clock was moved back).
int64_t SpinWaitLeft(int64_t lastSpun, int64_t now);
// The countdown the map shows: whole minutes, ":" and the seconds padded to
// two digits ("29:05", "0:59").
std::string SpinCountdown(int64_t ticksLeft);

// What a spin paid, as the reward line shows it.
struct SpinnerPayout {
    SpinnerPrize prize;
    int coins = 0;     // added to the balance
    std::string text;  // the amount beside the prize picture; "" for no prize
};

// Books `prize` into the record (not saved): coins of `base` times the
// multiple, the powerups, or one guess-the-word letter through `grantLetter`
// (which grants nothing once the word is complete; the line still says "1").
SpinnerPayout BookSpinnerPrize(GamePersistence& record, const SpinnerPrize& prize, int base,
                               const std::function<void()>& grantLetter);
