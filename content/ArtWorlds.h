#pragma once
// The art worlds this game paints (tools/artgen draws their pictures; world
// index i is artgen's world i + 1 and fills art set i of every edition): for
// each, the live effect that suits each of its 20 scenes.

#include <array>
#include <string>

struct ArtWorld {
    const char* name;
    std::array<const char*, 20> liveEffects;
};

// Meadow, autumn wood, snowfield, desert dusk, seaside, lavender fields, blossoms.
constexpr int kArtWorldCount = 7;
const ArtWorld& GetArtWorld(int index);

// Every live effect name an edition may use (each a resource "Live/" + name).
const std::array<const char*, 14>& LiveEffectNames();
