/*
 * Blends a tenth of each frame's difference into a running frame time and shows its inverse,
 * rounded up, as the frame rate.
 */
#include "core/DebugReadout.h"

#include <cmath>
#include <string>

void DebugReadout::Update(const eng::Time& time, eng::Text& fps, eng::Text& gameState, int state) {
    deltaTime_ += (time.deltaTime - deltaTime_) * 0.1f;
    if (time.time - lastUpdate_ >= 1 && deltaTime_ > 0) {
        fps.text = std::to_string(static_cast<int>(std::ceil(1 / deltaTime_)));
        lastUpdate_ = time.time;
    }
    gameState.text = std::to_string(state);
}
