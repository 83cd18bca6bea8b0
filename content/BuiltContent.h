#pragma once
// What the build made of the generated art: the version of each art world's
// two packs (as packtool printed it when the build packed them) and the
// positions along each map picture's path. The definitions are generated at
// build time into the build folder (see cmake/Packs.cmake); editions read
// them through here so that they always carry the versions of the packs
// that were actually built.

#include <array>

#include "engine/Math.h"

namespace built_content {

struct PackVersions {
    const char* set;
    const char* icons;
};

struct MapPositions {
    std::array<eng::Vec3, 20> levelHolders;
    eng::Vec3 mapLock;
    eng::Vec3 superChest;
    eng::Vec3 character;
};

// Number of art worlds this build painted and packed (those of its edition).
int ArtWorldCount();
// Index from 0; null for a world this build did not paint (another edition's
// extra worlds).
const PackVersions* VersionsOf(int artWorld);
const MapPositions* MapPositionsOf(int artWorld);

}  // namespace built_content
