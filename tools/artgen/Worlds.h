#pragma once
// The worlds of the game's art: each has a name, a palette and the motifs its
// scenes are made of. Scenes, maps and titles of a world all read from here,
// so a world keeps one look across its pictures.

#include <vector>

#include "tools/artgen/Paint.h"

namespace art {

enum class Ground { Grass, Snow, Sand, Rows };
enum class TreeKind { Round, Pine, Birch, Palm, Cactus, Cypress, Blossom, Autumn };
enum class Building { Cottage, Windmill, Lighthouse, Barn, Adobe, Pyramid, Cabin, Hut, Farmhouse, Pagoda };
enum class TimeOfDay { Dawn, Morning, Noon, Golden, Sunset, Dusk, Night };

struct World {
    const char* name;      // shown on the world's title picture
    Ground ground;
    Col accent;            // the world's colour in titles and on the map
    Col grassLit, grassShade, grassFar;
    Col foliageLit, foliageShade;
    Col rock;
    std::vector<Col> flowers;
    std::vector<Col> roofs, walls;
    std::vector<TreeKind> trees;       // drawn from at random, repeats weight a kind
    std::vector<Building> buildings;
    std::vector<TimeOfDay> times;      // one per scene slot pattern, cycled
    float water;           // chance of a lake, river or sea in a scene
    float mountains;       // chance of far mountains
    bool snowCaps;
    bool sea;              // water reaches the horizon
};

// The largest edition has seven worlds; smaller ones use the first five.
constexpr int kMaxWorlds = 7;
constexpr int kScenesPerWorld = 20;
const World& GetWorld(int index);  // index from 0

}  // namespace art
