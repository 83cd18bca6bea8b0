/*
 * Holds a fixed table that pairs each art world with one live effect name per scene, plus a flat
 * list of the effect names in use. Both tables are constant data, and callers get references into
 * them rather than copies. A world is picked by its zero-based index, and the scene's place in the
 * row then picks the effect. The names are plain strings, so a new one has to be added both as a
 * constant and in the list at the end.
 */
#include "content/ArtWorlds.h"

#include <cassert>

namespace {
// Short names keep the tables readable.
constexpr const char* Fireflies = "LiveFireflies";
constexpr const char* FirefliesLess = "LiveFirefliesLess";
constexpr const char* Rainbow = "LiveFirefliesRainbowLess";
constexpr const char* SparkYB = "LiveSparklesYellowBlue";
constexpr const char* SparkRB = "LiveSparklesRedBlue";
constexpr const char* Leaves = "LiveFallingLeavesLight";
constexpr const char* BrownLeaves = "LiveFallingLeavesBrownLight";
constexpr const char* Rays = "LiveSkyRays";
constexpr const char* RaysLeft = "LiveSkyRaysLeft";
constexpr const char* Embers = "LiveFloatingEmbersUpward";
constexpr const char* Bubbles = "LiveSoapBubbles";
constexpr const char* Snow = "LiveSnow";
constexpr const char* DustLight = "LiveDustStormLight";
constexpr const char* DustThick = "LiveDustStormThick";

// The scenes of a world follow its cycle of times of day (tools/artgen):
// dusk and night scenes get fireflies or embers, golden hours sky rays,
// bright days leaves, sparkles or bubbles, the desert its dust.
const ArtWorld kWorlds[kArtWorldCount] = {
    {"Meadowbrook",
     {SparkYB, Rays, Leaves, RaysLeft, Rays, FirefliesLess, Bubbles, Leaves, RaysLeft, Fireflies,  //
      SparkYB, Rays, Leaves, RaysLeft, Rays, Rainbow, Bubbles, SparkYB, RaysLeft, Fireflies}},
    {"Amberwood",
     {Rays, BrownLeaves, Embers, RaysLeft, BrownLeaves, Leaves, Rays, FirefliesLess, BrownLeaves, Embers,  //
      RaysLeft, BrownLeaves, Embers, Rays, BrownLeaves, Leaves, RaysLeft, Fireflies, BrownLeaves, Embers}},
    {"Frostvale",
     {Snow, SparkRB, Snow, Fireflies, Snow, RaysLeft, SparkRB, Snow, Rays, Snow,  //
      Snow, SparkRB, Snow, Rainbow, Snow, Rays, SparkRB, Snow, RaysLeft, Snow}},
    {"Dunehollow",
     {DustLight, Rays, DustThick, Embers, RaysLeft, DustLight, Embers, FirefliesLess, DustThick, Rays,  //
      DustLight, RaysLeft, DustThick, Embers, Rays, DustLight, Embers, Fireflies, DustThick, RaysLeft}},
    {"Shellcove",
     {Bubbles, SparkYB, Rays, Bubbles, SparkYB, RaysLeft, Bubbles, FirefliesLess, SparkYB, Rays,  //
      Bubbles, SparkYB, RaysLeft, Bubbles, SparkYB, Rays, Bubbles, Rainbow, SparkYB, RaysLeft}},
    {"Lavender Ridge",
     {Rays, SparkRB, Bubbles, Fireflies, RaysLeft, Leaves, SparkRB, Rainbow, Rays, FirefliesLess,  //
      RaysLeft, SparkRB, Bubbles, Fireflies, Rays, Leaves, SparkRB, Rainbow, RaysLeft, FirefliesLess}},
    {"Blossom Glen",
     {Leaves, SparkYB, RaysLeft, Bubbles, Leaves, Rays, SparkYB, Rainbow, Leaves, Fireflies,  //
      Bubbles, SparkYB, Rays, Leaves, RaysLeft, SparkYB, Bubbles, FirefliesLess, Leaves, Fireflies}},
};

// Lists each of the constants above once. The size 14 is repeated in the header and in
// LiveEffectNames, so all three change together; a shorter initialiser would still compile and
// leave null pointers at the end.
const std::array<const char*, 14> kNames = {Fireflies, FirefliesLess, Rainbow, SparkYB,   SparkRB,
                                             Leaves,    BrownLeaves,   Rays,    RaysLeft,  Embers,
                                             Bubbles,   Snow,          DustLight, DustThick};
}  // namespace

const ArtWorld& GetArtWorld(int index) {
    // Valid indexes are 0 to 6. The caller keeps to that range, because the assert is gone in
    // builds that define NDEBUG.
    assert(index >= 0 && index < kArtWorldCount);
    return kWorlds[index];
}

// The reference stays valid for the whole run, since the array has static storage.
const std::array<const char*, 14>& LiveEffectNames() { return kNames; }
