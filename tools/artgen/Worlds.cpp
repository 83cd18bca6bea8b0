/*
 * Holds the look of seven worlds in one table, palette, motifs and chances together, and hands out
 * a read-only reference to a world by index. The table is private to its source, so GetWorld is
 * the one way in, and it checks the index before touching the table. Order matters: world 1 on the
 * artgen command line is index 0 here, so inserting an entry renumbers the worlds after it. A
 * world added at the end also needs a larger kMaxWorlds before artgen accepts its number.
 */
#include "tools/artgen/Worlds.h"

#include <stdexcept>

namespace art {

using T = TimeOfDay;
using K = TreeKind;
using B = Building;

// The local static is built once, on the first call, even when several painting threads ask at the
// same moment. It lives until the program exits, so references into it can be kept.
static const std::vector<World>& AllWorlds() {
    // Entries are filled by position in the order of World's fields. Seven colours stand in a row
    // after the ground, accent to rock, so two swapped ones still compile and only the pictures
    // show it. Repeats act as weights: Meadowbrook lists Round three times among five trees, so an
    // even draw picks it 60% of the time. The last four values are water, mountains, snowCaps and
    // sea.
    static const std::vector<World> worlds = {
        {"Meadowbrook", Ground::Grass, Hex(0x7cc04a),
         Hex(0x9fd05a), Hex(0x4f8a3a), Hex(0x8fb27a), Hex(0x8cc450), Hex(0x2f6a3a), Hex(0x9a9488),
         {Hex(0xffe45c), Hex(0xff8fb1), Hex(0xffffff), Hex(0xb48cff), Hex(0xff6b5a)},
         {Hex(0xc8553d), Hex(0x8a5a44), Hex(0x5a7db0), Hex(0xd9824a)},
         {Hex(0xf4ead2), Hex(0xe8d8b8), Hex(0xf7f1e3)},
         {K::Round, K::Round, K::Round, K::Birch, K::Pine},
         {B::Cottage, B::Cottage, B::Windmill, B::Barn},
         {T::Morning, T::Golden, T::Noon, T::Dawn, T::Golden, T::Sunset, T::Morning, T::Noon, T::Golden, T::Dusk},
         0.55f, 0.6f, true, false},
        {"Amberwood", Ground::Grass, Hex(0xe8873a),
         Hex(0xc9a449), Hex(0x7d6a34), Hex(0xb09a78), Hex(0xf0a040), Hex(0x9a3a22), Hex(0x8a8078),
         {Hex(0xffcf5c), Hex(0xe85a3a), Hex(0xfff0d0)},
         {Hex(0x8a3b2a), Hex(0x5a4a3a), Hex(0xb0623a)},
         {Hex(0xe8d2b0), Hex(0xc9a882), Hex(0xd8c4a0)},
         {K::Autumn, K::Autumn, K::Autumn, K::Pine, K::Birch},
         {B::Cabin, B::Cabin, B::Cottage, B::Barn},
         {T::Golden, T::Morning, T::Sunset, T::Golden, T::Dawn, T::Noon, T::Golden, T::Dusk, T::Morning, T::Sunset},
         0.6f, 0.5f, false, false},
        {"Frostvale", Ground::Snow, Hex(0x6ab4e8),
         Hex(0xf4f8ff), Hex(0xa9bedc), Hex(0xdfe8f4), Hex(0x3f7a5e), Hex(0x1f4a44), Hex(0x7a8494),
         {Hex(0xff5a5a), Hex(0xffe0a0)},
         {Hex(0xb0403a), Hex(0x3a5a8a), Hex(0x6a4a3a)},
         {Hex(0xa0704a), Hex(0xe8dcc8), Hex(0x8a5a3a)},
         {K::Pine, K::Pine, K::Pine, K::Birch},
         {B::Cabin, B::Cabin, B::Cottage, B::Cabin},
         {T::Morning, T::Golden, T::Dawn, T::Night, T::Noon, T::Sunset, T::Morning, T::Dusk, T::Golden, T::Noon},
         0.5f, 0.9f, true, false},
        {"Dunehollow", Ground::Sand, Hex(0xf0a24a),
         Hex(0xf2c27a), Hex(0xb8704a), Hex(0xe0b08a), Hex(0x7aa04a), Hex(0x3f6a3a), Hex(0xc07a52),
         {Hex(0xff7a9a), Hex(0xffd060)},
         {Hex(0xd8a06a), Hex(0xc98a5a)},
         {Hex(0xe8c49a), Hex(0xf0d6b0), Hex(0xd9a878)},
         {K::Cactus, K::Cactus, K::Palm, K::Palm},
         {B::Adobe, B::Adobe, B::Pyramid, B::Adobe},
         {T::Sunset, T::Golden, T::Dusk, T::Morning, T::Sunset, T::Night, T::Golden, T::Dawn, T::Sunset, T::Noon},
         0.35f, 0.7f, false, false},
        {"Shellcove", Ground::Grass, Hex(0x3ab0c8),
         Hex(0xb4d27a), Hex(0x6a9a5a), Hex(0x9cc4a4), Hex(0x78b452), Hex(0x2f6a44), Hex(0x8a8a84),
         {Hex(0xff8fb1), Hex(0xffffff), Hex(0xffe45c)},
         {Hex(0x3a7ab0), Hex(0xc8553d), Hex(0x4aa0a0), Hex(0xe8e0d0)},
         {Hex(0xffffff), Hex(0xf4ead2), Hex(0xfff4e0)},
         {K::Palm, K::Round, K::Palm, K::Pine},
         {B::Lighthouse, B::Hut, B::Cottage, B::Hut},
         {T::Morning, T::Noon, T::Golden, T::Sunset, T::Dawn, T::Morning, T::Golden, T::Dusk, T::Noon, T::Sunset},
         1.0f, 0.35f, false, true},
        {"Lavender Ridge", Ground::Rows, Hex(0x9a7ad8),
         Hex(0xa8c860), Hex(0x5a7a3a), Hex(0x9aa890), Hex(0x8aa850), Hex(0x3a5a34), Hex(0xa89a88),
         {Hex(0x9a7ad8), Hex(0xb08ae8), Hex(0xffd84a), Hex(0x7a5ac8)},
         {Hex(0xc8704a), Hex(0xb8604a), Hex(0xd88a5a)},
         {Hex(0xe8d8b8), Hex(0xd8c4a0), Hex(0xf0e0c4)},
         {K::Cypress, K::Cypress, K::Round, K::Round},
         {B::Farmhouse, B::Farmhouse, B::Windmill, B::Barn},
         {T::Golden, T::Morning, T::Sunset, T::Noon, T::Dawn, T::Golden, T::Dusk, T::Morning, T::Sunset, T::Golden},
         0.3f, 0.6f, false, false},
        {"Blossom Glen", Ground::Grass, Hex(0xf28ab0),
         Hex(0xa8d070), Hex(0x4a8a4a), Hex(0xa0b4a0), Hex(0xffb8d0), Hex(0xd8709a), Hex(0x8a8a90),
         {Hex(0xffffff), Hex(0xffb8d0), Hex(0xfff08a)},
         {Hex(0x6a4a5a), Hex(0xb04a4a), Hex(0x4a5a7a)},
         {Hex(0xf4ead2), Hex(0xe8d0c0)},
         {K::Blossom, K::Blossom, K::Blossom, K::Round, K::Pine},
         {B::Pagoda, B::Cottage, B::Pagoda, B::Hut},
         {T::Morning, T::Golden, T::Dawn, T::Sunset, T::Noon, T::Dusk, T::Golden, T::Night, T::Morning, T::Golden},
         0.7f, 0.7f, true, false},
    };
    return worlds;
}

const World& GetWorld(int index) {
    const auto& w = AllWorlds();
    // With seven entries, 0 to 6 pass, -1 stops at the first test and 7 at the second. The cast
    // keeps the comparison between signed numbers.
    if (index < 0 || index >= int(w.size())) throw std::out_of_range("no such world");
    return w[size_t(index)];
}

}  // namespace art
