#pragma once
// The built world packs and waiting for the network, for tests that serve
// packs from a loopback server. The packs are the files this build made
// (AMBERTILES_ZIPS_DIR, set by the test target).
//
// Waiting for the network from a test that steps the engine: a download
// moves in real time, not in engine time, so a test steps frames until what
// it waits for holds or a wall-clock bound passes. Tests also give the pack
// store short stall and retry times, so a failing server fails in moments.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/Pack.h"

// Frames of `dt` until `done` holds or `wallSeconds` of real time pass.
inline bool StepUntilWall(eng::Engine& engine, const std::function<bool()>& done, double wallSeconds = 30,
                          float dt = 1.0f / 60) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        engine.Step(dt);
        std::this_thread::yield();
    }
    return true;
}

// Retries after 20, 40 and 80 ms. A stall is five seconds of silence: long
// enough that a busy machine's pause (a test drawing a screenshot on the
// software renderer, say) is not taken for one; a test of a stalling server
// sets its own, shorter time.
inline void UseQuickRetries(eng::PackStore& packs) {
    packs.downloads = {.stallSeconds = 5, .firstRetryDelaySeconds = 0.02, .maxRetries = 3};
}

// Every file in the cache is a pack under its final name whose hash is the
// version in that name; no temporary is left.
inline void ExpectOnlyVerifiedPacks(const std::filesystem::path& cache) {
    if (!std::filesystem::exists(cache)) return;
    for (auto& e : std::filesystem::directory_iterator(cache)) {
        std::string name = e.path().filename().string();
        ASSERT_TRUE(name.ends_with(".pack")) << "stray file " << name;
        std::string version = name.substr(name.size() - 5 - 32, 32);
        EXPECT_EQ(*eng::PackVersionOfFile(e.path()), version) << name << " is not the pack its name says";
    }
}

// Frames until no download writes into the cache any more (no temporary is
// left in it), within the wall-clock bound: a world that failed may still be
// fetching its other pack, which ends on its own.
inline bool StepUntilCacheSettles(eng::Engine& engine, const std::filesystem::path& cache, double wallSeconds = 30) {
    return StepUntilWall(engine, [&] {
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(cache, ec))
            if (!e.path().filename().string().ends_with(".pack")) return false;
        return true;
    }, wallSeconds);
}

#ifdef AMBERTILES_ZIPS_DIR
// The built pack named `name` (as the content server serves it).
inline std::string BuiltPack(const std::string& name) {
    std::ifstream in(std::filesystem::path(AMBERTILES_ZIPS_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
#endif
