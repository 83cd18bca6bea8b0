// Pack figures on the built data folder: opening world 1's set pack (the
// archive's directory, names and every picture header), loading one scene
// picture from it, opening and loading together, and building a live
// material for a scene (render texture, camera rig, particles prewarmed).

#include <benchmark/benchmark.h>

#include "content/BaseGameConfig.h"
#include "content/ArtManager.h"
#include "engine/Engine.h"
#include "engine/Pack.h"

namespace {

std::filesystem::path SetPack() {
    auto c = MakeEditionConfig(BuiltEditionName());
    c->InitConfig();
    return std::filesystem::path(AMBERTILES_DATA_DIR) / c->ASSET_BUNDLE_SET_NAMES[0];
}

// World 1's set pack, or null when the build has none.
eng::ContentPackPtr OpenSetPack() {
    auto pack = eng::OpenPackFile(SetPack());
    return pack ? *pack : nullptr;
}

void BM_OpenSetPack(benchmark::State& state) {
    auto file = SetPack();
    for (auto _ : state) {
        auto pack = eng::OpenPackFile(file);
        if (!pack) {
            state.SkipWithError("world 1's set pack does not open");
            break;
        }
        benchmark::DoNotOptimize(pack);
    }
}
BENCHMARK(BM_OpenSetPack)->Unit(benchmark::kMillisecond);

void BM_LoadSceneTexture(benchmark::State& state) {
    auto pack = OpenSetPack();
    int k = 0;
    for (auto _ : state) {
        // A different scene each time, so nothing cached is returned.
        auto tex = ArtManager::GetSceneTexture(pack.get(), k++ % 20);
        if (!tex) {
            state.SkipWithError("no scene texture");
            break;
        }
        state.counters["width"] = static_cast<double>((*tex)->width());
        state.counters["height"] = static_cast<double>((*tex)->height());
        benchmark::DoNotOptimize(tex);
    }
}
BENCHMARK(BM_LoadSceneTexture)->Unit(benchmark::kMillisecond);

void BM_OpenPackAndLoadOneScene(benchmark::State& state) {
    auto file = SetPack();
    for (auto _ : state) {
        auto pack = eng::OpenPackFile(file);
        if (!pack) {
            state.SkipWithError("world 1's set pack does not open");
            break;
        }
        auto tex = ArtManager::GetSceneTexture(pack->get(), 7);
        benchmark::DoNotOptimize(tex);
        (*pack)->Close();
    }
}
BENCHMARK(BM_OpenPackAndLoadOneScene)->Unit(benchmark::kMillisecond);

void BM_LiveMaterial(benchmark::State& state) {
    eng::Engine engine(eng::EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 1});
    ArtManager art(engine);
    auto pack = OpenSetPack();
    auto tex = ArtManager::GetSceneTexture(pack.get(), 9).value();
    for (auto _ : state) {
        auto m = art.GetSceneMaterial(tex, 9, "LiveFireflies", MaterialType::Live);
        benchmark::DoNotOptimize(m);
        state.PauseTiming();
        ArtManager::RemoveLiveCameras(engine.scene());
        engine.Step(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LiveMaterial)->Unit(benchmark::kMillisecond);

}  // namespace
