#pragma once
// A player's finger on objects in the world (the map's level holders, its
// gate and chest), found where the camera shows them, on the stepped clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Script.h"
#include "map/GameMapModel.h"

// A finger that rests on `go` for a frame and lifts, and the two frames its answer takes.
inline void TapWorldObject(eng::Engine& engine, const eng::GameObject& go, float frame = 1.0f / 60) {
    auto at = eng::ScreenPointOf(engine, go);
    ASSERT_TRUE(at) << go.name << " is not in view";
    engine.input().MouseMove(*at);
    engine.input().PointerDown(0, *at);
    engine.Step(frame);
    engine.input().PointerUp(0, *at);
    engine.Step(frame);
    engine.Step(frame);
}

// The same tap on an object of the map, the map first scrolled (within its
// bounds) so that the object is on screen.
inline void TapOnMap(eng::Engine& engine, GameMapModel& map, const eng::GameObject& go, float frame = 1.0f / 60) {
    const float y = go.transform().position().y - map.goMapHolder->transform().position().y;
    map.goMapHolder->transform().SetPosition({0, std::clamp(-y, map.mapMinY, map.mapMaxY), 0});
    engine.Step(frame);
    TapWorldObject(engine, go, frame);
}
