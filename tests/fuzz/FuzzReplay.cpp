// Runs a fuzz target without libFuzzer: every seed, then `mutants` seeded
// mutations of each (bytes flipped, runs inserted, removed or repeated,
// the tail cut). Usage: fuzz_X [MUTANTS] [FILE...]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/Random.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {
std::string Mutate(std::string s, eng::Random& rng) {
    int edits = rng.Range(1, 6);
    for (int e = 0; e < edits; ++e) {
        int pos = s.empty() ? 0 : rng.Range(0, static_cast<int>(s.size()));
        switch (rng.Range(0, 6)) {
        case 0:  // flip bits
            if (!s.empty()) s[static_cast<size_t>(pos) % s.size()] ^= static_cast<char>(1 << rng.Range(0, 8));
            break;
        case 1:  // a random byte
            if (!s.empty()) s[static_cast<size_t>(pos) % s.size()] = static_cast<char>(rng.Range(0, 256));
            break;
        case 2:  // insert a run of random bytes
            s.insert(static_cast<size_t>(pos), static_cast<size_t>(rng.Range(1, 16)), static_cast<char>(rng.Range(0, 256)));
            break;
        case 3:  // remove a run
            if (!s.empty()) s.erase(static_cast<size_t>(pos), static_cast<size_t>(rng.Range(1, 32)));
            break;
        case 4:  // repeat a run
            if (!s.empty()) s.insert(static_cast<size_t>(pos), s.substr(static_cast<size_t>(pos), static_cast<size_t>(rng.Range(1, 64))));
            break;
        default:  // cut the tail
            s.resize(static_cast<size_t>(pos));
            break;
        }
    }
    return s;
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}
}  // namespace

int main(int argc, char** argv) {
    int mutants = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::vector<std::string> seeds = FuzzSeeds();
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    eng::Random rng(20261223);
    long runs = 0;
    Run("");
    for (const auto& seed : seeds) {
        Run(seed);
        for (int m = 0; m < mutants; ++m, ++runs) Run(Mutate(seed, rng));
    }
    std::printf("%zu seeds, %ld mutants handled\n", seeds.size(), runs);
    return 0;
}
