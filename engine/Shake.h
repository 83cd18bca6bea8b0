#pragma once
// The wobble every chest, gate, coin icon and piggy bank plays before its
// reward: a strong phase of random offsets (inside a sphere of radius 0.1,
// z kept) and random turns about z of up to `angle` degrees, then a phase
// of the same length that calms down to rest, then the object back exactly
// where and how it started. It runs as a routine of the component that asks
// for it, so it ends with that component; `done` runs once the shake is over
// (the object back at rest, or destroyed mid-shake), never when the routine
// is cut off with its owner.
//
// A caller that must not start a second shake while one runs (the chests)
// keeps a ShakeLatch, as a member of the owner it passes, and asks through it.

#include <functional>

#include "engine/GameObject.h"
#include "engine/Scheduler.h"

namespace eng {

struct ShakeDesc {
    float totalDuration = 2;  // upper bound of the strong phase; must exceed decreasePoint
    float decreasePoint = 1;  // length of the strong phase and of the calming phase
    float angle = 16;         // degrees either way about z at full strength
    bool local = false;       // offsets relative to the parent instead of the world
};

// Starts the shake of `target` as a routine of `owner`. With a decrease point
// not below the total duration (or not above 0) it logs an error, leaves the
// object alone and returns a null id.
RoutineId ShakeObject(Component& owner, GameObject& target, ShakeDesc desc, std::function<void()> done = {});

// Reduced motion: while set, a shake holds its object still at rest for the
// time it would have shaken, so what waits for it (a reward) comes at the
// same moment.
void SetShakesStill(bool still);
bool ShakesStill();

// One shake at a time, and the reward shown in the first frame after it:
// Shake() is ignored (false) while a shake runs; Ended() answers true once,
// in the first check after the shake has finished.
class ShakeLatch {
public:
    bool Shake(Component& owner, GameObject& target, ShakeDesc desc);
    bool shaking() const { return shaking_; }
    // True exactly once after a shake started here has ended.
    bool Ended();

private:
    bool shaking_ = false;
    bool wasShaking_ = false;
};

}  // namespace eng
