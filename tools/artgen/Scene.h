#pragma once
// Painted landscape scenes: the pictures the player assembles. One call paints
// scene `index` (0..19) of world `world` (0-based) at the given size; the
// composition, time of day and motifs all follow from those two numbers.

#include <string>
#include <vector>

#include "tools/artgen/Paint.h"

namespace art {

Image PaintScene(int world, int index, int width, int height);

// Shared by the map and titles: a landscape with a chosen seed and no framing,
// so other pictures of a world can reuse its scenery.
struct SceneOptions {
    int world = 0;
    uint32_t seed = 1;
    int composition = -1;  // -1: chosen from the seed
    int timeOfDay = -1;    // -1: the world's pattern for the seed
    bool painterly = true;
};
Image PaintLandscape(const SceneOptions& opt, int width, int height);

// The tall map picture of a world, with the points along its path where the
// twenty levels sit (picture pixels, row 0 at the top), the gate beside the
// path's last level and the chest beside the path a quarter of the way up.
struct MapPicture {
    Image image;
    std::vector<Pt> levels;
    Pt gate{}, chest{};
};
MapPicture PaintMap(int world, int width, int height);
// The positions as map text: one "key: (x, y, z)" line per position, in map
// units of 100 pixels with the origin at the picture's centre and y up.
std::string MapPositionsText(const MapPicture& map);

}  // namespace art
