// editionpacks: puts the built edition's packs where the game looks for them.
//
//   editionpacks PACKS DATA ZIPS
//
// PACKS holds one set pack and one icons pack per painted world
// (world<N>set.pack, world<N>icons.pack; world N fills art set N - 1). The
// edition's configuration says what the packs are called;
// the packs of the sets shipped with the game go to the read-only data folder
// DATA, the others to ZIPS, the folder the content server serves. Every copy
// is checked against the version the edition carries.

#include <filesystem>
#include <iostream>

#include "content/BaseGameConfig.h"
#include "engine/Pack.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: editionpacks PACKS DATA ZIPS\n";
        return 2;
    }
    fs::path packs = argv[1], data = argv[2], zips = argv[3];
    auto config = MakeEditionConfig(BuiltEditionName());
    config->InitConfig();
    std::error_code ec;
    fs::create_directories(data, ec);
    fs::create_directories(zips, ec);
    for (int s = 0; s < config->TOTAL_ART_SETS; ++s) {
        int world = s + 1;
        struct Pack {
            const char* kind;
            std::string name, version;
        } both[] = {{"set", config->ASSET_BUNDLE_SET_NAMES[static_cast<size_t>(s)],
                     config->ASSET_BUNDLE_SET_HASH[static_cast<size_t>(s)]},
                    {"icons", config->ASSET_BUNDLE_ICON_NAMES[static_cast<size_t>(s)],
                     config->ASSET_BUNDLE_ICON_HASH[static_cast<size_t>(s)]}};
        for (auto& p : both) {
            fs::path from = packs / ("world" + std::to_string(world) + p.kind + ".pack");
            fs::path to = (s < config->SETS_INCLUDED_IN_GAME ? data : zips) / p.name;
            auto version = eng::PackVersionOfFile(from);
            if (!version) {
                std::cerr << "editionpacks: " << version.error() << "\n";
                return 1;
            }
            if (*version != p.version) {
                std::cerr << "editionpacks: " << from.string() << " has version " << *version << " but "
                          << config->EditionName() << " carries " << p.version << " for " << p.name << "\n";
                return 1;
            }
            if (auto there = eng::PackVersionOfFile(to); there && *there == *version) continue;
            fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                std::cerr << "editionpacks: cannot write " << to.string() << ": " << ec.message() << "\n";
                return 1;
            }
        }
    }
    return 0;
}
