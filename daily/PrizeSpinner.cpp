/*
 * Computes where the wheel stops, which prize that angle pays, how long the free spin must wait
 * and what a prize adds to the record. SpinnerWheel derives its angle from the spin's start and
 * the elapsed time through SpinnerMotion, not by adding up frame steps. BookSpinnerPrize changes
 * the record only in memory, so the caller has to save it.
 */
#include "daily/PrizeSpinner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Amounts.h"
#include "save/GamePersistence.h"

int WholeDegrees(double angle) {
    // fmod keeps the sign, hence the added turn: -10.5 becomes 349.5 and gives 349.
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360.0;
    // fmod of a value just under a multiple of 360 can round up to 360 itself.
    return std::min(359, static_cast<int>(std::floor(a)));
}

SpinnerPrize SpinnerPrizeAt(int wholeDegrees) {
    const int a = WholeDegrees(wholeDegrees);
    for (const SpinnerSegment& s : kSpinnerSegments)
        if (a >= s.from && a <= s.to) return s.prize;
    // Angles from 339 through 0 to 8 match no segment and get the default prize, None.
    return {};
}

// --- the spin ------------------------------------------------------------------

SpinnerMotion::SpinnerMotion(double startSpeed)
    : startSpeed_(startSpeed), decay_(-std::log(kDrag) / kDragInterval) {
    // From 500 degrees a second the decay is about 0.603, so the stop comes after ln(100) / 0.603,
    // about 7.6 seconds. The condition also keeps zero and negative speeds out of the logarithm.
    stopTime_ = startSpeed_ > kStopSpeed ? std::log(startSpeed_ / kStopSpeed) / decay_ : 0;
}

double SpinnerMotion::Speed(double seconds) const {
    return startSpeed_ * std::exp(-decay_ * std::clamp(seconds, 0.0, stopTime_));
}

double SpinnerMotion::Turned(double seconds) const {
    // The integral of the speed from the start; at the stop it is
    // (startSpeed - kStopSpeed) / decay exactly.
    return (startSpeed_ - Speed(seconds)) / decay_;
}

void SpinnerWheel::Spin(double startSpeed) {
    // Stays fixed during the spin, as each step measures its turn from here.
    from_ = angle_;
    elapsed_ = 0;
    motion_ = SpinnerMotion(startSpeed);
    spinning_ = true;
}

bool SpinnerWheel::Step(double seconds) {
    if (!spinning_) return false;
    elapsed_ += std::max(0.0, seconds);
    if (elapsed_ < motion_.StopTime()) {
        angle_ = from_ + motion_.Turned(elapsed_);
        return false;
    }
    // At rest, the angle kept within one turn for the next spin.
    angle_ = std::fmod(StopAngle(), 360.0);
    if (angle_ < 0) angle_ += 360.0;
    // Set only after StopAngle() has been read, since that uses from_ and motion_. With a
    // motionless spin in place, StopAngle() then equals the resting angle.
    from_ = angle_;
    motion_ = SpinnerMotion(0);
    spinning_ = false;
    return true;
}

// --- the free spin's wait -------------------------------------------------------

int64_t SpinWaitLeft(int64_t lastSpun, int64_t now) {
    if (lastSpun <= 0) return 0;
    const int64_t passed = now - lastSpun;
    if (passed >= kSpinWaitTicks) return 0;
    // Ten minutes passed leave 12,000,000,000 ticks, or 20 minutes. A negative passed would exceed
    // the whole wait, so it is capped.
    return std::min(kSpinWaitTicks, kSpinWaitTicks - passed);
}

std::string SpinCountdown(int64_t ticksLeft) {
    // Part seconds are dropped: 650,000,000 ticks show "1:05", and under one second left already
    // shows "0:00".
    const int64_t seconds = std::max<int64_t>(0, ticksLeft) / kTicksPerSecond;
    const int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// --- booking a prize ----------------------------------------------------------------

SpinnerPayout BookSpinnerPrize(GamePersistence& record, const SpinnerPrize& prize, int base,
                               const std::function<void()>& grantLetter) {
    SpinnerPayout out{prize, 0, ""};
    switch (prize.kind) {
        case SpinnerPrizeKind::Coins: {
            const int64_t coins = int64_t{base} * prize.amount;
            const int64_t total = std::min<int64_t>(int64_t{record.totalCoins} + coins, std::numeric_limits<int>::max());
            // What the balance really gained, which near the int limit is less than the full prize
            // shown in the text.
            out.coins = static_cast<int>(total - record.totalCoins);
            record.totalCoins = static_cast<int>(total);
            out.text = FormatAmount(static_cast<int>(std::min<int64_t>(coins, std::numeric_limits<int>::max())));
            break;
        }
        case SpinnerPrizeKind::Letter:
            // The callback may be empty; the line still shows "1".
            if (grantLetter) grantLetter();
            out.text = "1";
            break;
        case SpinnerPrizeKind::Swaps:
            record.boosterSwaps += prize.amount;
            out.text = std::to_string(prize.amount);
            break;
        case SpinnerPrizeKind::SuperSwap:
            record.boosterSuperSwaps += prize.amount;
            out.text = std::to_string(prize.amount);
            break;
        case SpinnerPrizeKind::AllPowerups:
            record.boosterHints += prize.amount;
            record.boosterSwaps += prize.amount;
            record.boosterSuperSwaps += prize.amount;
            out.text = std::to_string(prize.amount) + " of EVERY powerup!";
            break;
        case SpinnerPrizeKind::None: break;
    }
    return out;
}
