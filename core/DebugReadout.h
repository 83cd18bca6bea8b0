#pragma once
// The debug panel's readouts on the map and the classic screen: the frame
// rate, smoothed over about ten frames and written at most once a second,
// and the game state, written every frame the panel shows.

#include "engine/Engine.h"
#include "engine/UI.h"

class DebugReadout {
public:
    // One frame: `time` is the engine's clock of this frame.
    void Update(const eng::Time& time, eng::Text& fps, eng::Text& gameState, int state);

private:
    float deltaTime_ = 0, lastUpdate_ = 0;
};
