// packtool: the maker's side of content packs.
//
//   packtool build DIR OUT      pack every file under DIR (sorted, fixed
//                               timestamps) and print the pack's version
//   packtool verify PACK VERSION  exit 0 when PACK has that version and
//                               reads through as the game reads a
//                               downloaded pack (sizes, CRCs, pictures)
//   packtool inspect PACK       list the entries through the game's reader,
//                               after reading every entry through and
//                               decoding every picture; refuses what the
//                               game refuses, with the same error
//
// A built pack is opened with the game's limits before it is kept, so a
// maker never ships a pack the game would turn away.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/Pack.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: packtool build DIR OUT\n"
                 "       packtool verify PACK VERSION\n"
                 "       packtool inspect PACK\n";
    return 2;
}

eng::Result<std::vector<uint8_t>> ReadFile(const fs::path& p) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return eng::Error("cannot read " + p.string());
    uint8_t buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return eng::Error("cannot read " + p.string());
    return bytes;
}

int Build(const fs::path& dir, const fs::path& out) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::cerr << "packtool: " << dir.string() << " is not a folder\n";
        return 1;
    }
    std::vector<eng::PackEntryData> entries;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        if (p.filename().string().front() == '.') {  // editor and system leftovers
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink()) {
            std::cerr << "packtool: refusing symbolic link " << p.string() << "\n";
            return 1;
        }
        if (!it->is_regular_file()) continue;
        std::string name = fs::relative(p, dir).generic_string();
        auto bytes = ReadFile(p);
        if (!bytes) {
            std::cerr << "packtool: " << bytes.error() << "\n";
            return 1;
        }
        entries.push_back({name, std::move(*bytes)});
    }
    if (ec) {
        std::cerr << "packtool: cannot list " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    if (auto written = eng::WritePackFile(out, std::move(entries)); !written) {
        std::cerr << "packtool: " << written.error() << "\n";
        return 1;
    }
    if (auto opened = eng::OpenPackFile(out); !opened) {
        fs::remove(out, ec);
        std::cerr << "packtool: the game would refuse this pack: " << opened.error() << "\n";
        return 1;
    }
    auto version = eng::PackVersionOfFile(out);
    if (!version) {
        std::cerr << "packtool: " << version.error() << "\n";
        return 1;
    }
    std::cout << *version << "\n";
    return 0;
}

int Verify(const fs::path& pack, std::string version) {
    std::transform(version.begin(), version.end(), version.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!eng::IsPackVersion(version)) {
        std::cerr << "packtool: \"" << version << "\" is not 32 hexadecimal digits\n";
        return 2;
    }
    auto got = eng::PackVersionOfFile(pack);
    if (!got) {
        std::cerr << "packtool: " << got.error() << "\n";
        return 1;
    }
    if (*got != version) {
        std::cerr << "packtool: " << pack.string() << " has version " << *got << ", not " << version << "\n";
        return 1;
    }
    if (auto whole = eng::CheckPackFile(pack); !whole) {
        std::cerr << "packtool: " << whole.error() << "\n";
        return 1;
    }
    std::cout << pack.string() << ": " << *got << " ok\n";
    return 0;
}

int Inspect(const fs::path& pack) {
    if (auto whole = eng::CheckPackFile(pack); !whole) {
        std::cerr << "packtool: " << whole.error() << "\n";
        return 1;
    }
    auto opened = eng::OpenPackFile(pack);
    if (!opened) {
        std::cerr << "packtool: " << opened.error() << "\n";
        return 1;
    }
    const eng::ContentPackPtr& p = *opened;
    for (const std::string& name : p->EntryNames()) {
        if (auto size = p->ImageSize(name)) {
            std::cout << name << "  " << size->first << " x " << size->second << "\n";
        } else {
            std::cout << name << "\n";
        }
    }
    auto version = eng::PackVersionOfFile(pack);
    std::cout << p->EntryNames().size() << " entries, version " << (version ? *version : "?") << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string cmd = argv[1];
    if (cmd == "build" && argc == 4) return Build(argv[2], argv[3]);
    if (cmd == "verify" && argc == 4) return Verify(argv[2], argv[3]);
    if (cmd == "inspect" && argc == 3) return Inspect(argv[2]);
    return Usage();
}
