// sfxgen: synthesises the game's sounds.
//   sfxgen effects DIR      one WAV per sound effect, named as the game's sound list
//   sfxgen music N DIR      the music loop of world N (from 1) as DIR/worldN.wav

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/sfxgen/Synth.h"

namespace fs = std::filesystem;

static bool Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "sfxgen: cannot write %s\n", path.string().c_str());
    return ok;
}

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "effects" && argc == 3) {
        const auto& names = sfx::EffectNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (!Write(fs::path(argv[2]) / (names[i] + ".wav"), sfx::EncodeWav(sfx::RenderEffect(int(i))))) return 1;
        return 0;
    }
    if (cmd == "music" && argc == 4) {
        char* end = nullptr;
        long n = std::strtol(argv[2], &end, 10);
        if (!end || *end || n < 1 || n > 7) {
            std::fprintf(stderr, "sfxgen: world must be 1..7, got '%s'\n", argv[2]);
            return 2;
        }
        return Write(fs::path(argv[3]) / ("world" + std::to_string(n) + ".wav"), sfx::EncodeWav(sfx::RenderMusic(int(n - 1)))) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: sfxgen effects DIR | sfxgen music N DIR\n");
    return 2;
}
