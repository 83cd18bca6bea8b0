// A content pack from the cache or a download: the reader opens it or
// refuses it, and every picture it lists either decodes or is refused.

#include <fstream>
#include <unistd.h>

#include "engine/Pack.h"
#include "tests/fuzz/FuzzTarget.h"

std::vector<std::string> FuzzSeeds() {
    std::ifstream in(FUZZ_SEED_PACK, std::ios::binary);
    if (!in) FuzzFail("seed pack missing: " FUZZ_SEED_PACK);
    return {std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ambertiles-fuzz-" + std::to_string(getpid()) + ".pack");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::PackLimits limits;
    limits.maxImageSide = 512;  // keeps a mutated header from asking for a huge decode
    auto opened = eng::OpenPackFile(file, limits);
    if (!opened) {
        if (opened.error().empty()) FuzzFail("a refused pack gave no reason");
        return 0;
    }
    const eng::ContentPackPtr& pack = *opened;
    for (const auto& name : pack->AssetNames()) {
        auto tex = pack->LoadTexture(name);
        if (!tex && tex.error().empty()) FuzzFail("a picture that does not load gave no reason: " + name);
        if (tex && ((*tex)->width() > limits.maxImageSide || (*tex)->height() > limits.maxImageSide))
            FuzzFail("a picture over the size limit was decoded");
    }
    pack->Close();
    return 0;
}
