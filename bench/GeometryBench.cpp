// Piece geometry: the time to build every mesh of a level, the playable
// pieces (bevelled) and the reference pieces (the same generator without
// bevels), for the largest boards: 200 hexagons, 144 squares and a 12 x 12
// jigsaw. The goal for the 200-hexagon level is under 5 ms on one core.

#include <benchmark/benchmark.h>

#include <memory>

#include "geometry/HexagonShapeFactory.h"
#include "geometry/JigsawShapeFactory.h"
#include "geometry/MeshFactory.h"
#include "geometry/PieceFactory.h"
#include "geometry/SquareShapeFactory.h"
#include "engine/Engine.h"

namespace {

// The puzzle's picture on a 540 x 960 portrait screen.
constexpr float kImageWidth = 6.4951905f, kImageHeight = 10.392305f;

template <class Generator>
void BuildLevelMeshes(Generator& g, float width, float height, bool referenceSet) {
    MeshFactory meshes;
    meshes.SetMeshScale(width, height);
    meshes.depth = 0.2f;
    eng::Vec2 offset;
    for (int id = 0; id < g.GetPieceCount(); ++id) benchmark::DoNotOptimize(meshes.CreateMeshFromShapeFactory(g, id, offset));
    if (!referenceSet) return;
    g.hideBevel = true;
    for (int id = 0; id < g.GetPieceCount(); ++id) benchmark::DoNotOptimize(meshes.CreateMeshFromShapeFactory(g, id, offset));
    g.hideBevel = false;
}

void HexagonLevel200(benchmark::State& state) {
    HexagonShapeFactory hex(10);
    for (auto _ : state) BuildLevelMeshes(hex, kImageWidth, kImageHeight, true);
    state.counters["meshes"] = 2.0 * hex.GetPieceCount();
}
BENCHMARK(HexagonLevel200)->Unit(benchmark::kMillisecond);

void SquareLevel144(benchmark::State& state) {
    SquareShapeFactory square(12);
    for (auto _ : state) BuildLevelMeshes(square, kImageWidth, kImageHeight, true);
    state.counters["meshes"] = 2.0 * square.GetPieceCount();
}
BENCHMARK(SquareLevel144)->Unit(benchmark::kMillisecond);


// The jigsaw builds one set of pieces; its grid is built once per puzzle.
void Jigsaw12x12(benchmark::State& state) {
    auto grid = std::make_shared<JigsawGrid>(12, 12, 10.0f, 10.0f, 0.4f, 0.1f, 12u);
    JigsawShapeFactory jigsaw(grid, 3, 14);
    MeshFactory meshes;
    meshes.SetMeshScale(10, 10);
    meshes.depth = 0.8f;
    eng::Vec2 offset;
    for (auto _ : state)
        for (int id = 0; id < jigsaw.GetPieceCount(); ++id)
            benchmark::DoNotOptimize(meshes.CreateMeshFromShapeFactory(jigsaw, id, offset));
    state.counters["meshes"] = jigsaw.GetPieceCount();
}
BENCHMARK(Jigsaw12x12)->Unit(benchmark::kMillisecond);

void JigsawGrid12x12(benchmark::State& state) {
    uint32_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(JigsawGrid(12, 12, 10.0f, 10.0f, 0.4f, 0.1f, seed++));
}
BENCHMARK(JigsawGrid12x12)->Unit(benchmark::kMillisecond);

// Meshes and scene objects together, as the level set-up builds them.
class PlainPieceFactory : public PieceFactory {};

void HexagonLevel200Objects(benchmark::State& state) {
    eng::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<eng::Scene>(engine);
        eng::GameObject* root = scene->CreateObject("goPuzzle");
        auto hex = std::make_shared<HexagonShapeFactory>(10);
        state.ResumeTiming();
        PlainPieceFactory pieces;
        pieces.Initialize(hex, 0.2f, kImageWidth, kImageHeight, {}, &root->transform());
        benchmark::DoNotOptimize(pieces.CreatePieces());
        hex->hideBevel = true;
        for (int id = 0; id < hex->GetPieceCount(); ++id) pieces.CreatePieceObject(id, 0);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(HexagonLevel200Objects)->Unit(benchmark::kMillisecond);

}  // namespace
