// Piece geometry: the time to build every piece of a level as the level
// set-up builds it (the playable pieces, bevelled, then the reference
// pieces, flat copies of them), scene objects included, for the largest
// boards: 200 hexagons and 144 squares; and the meshes of a 12 x 12 jigsaw.
// Goals: the 200-hexagon level under 1 ms, the 12 x 12 jigsaw under 2 ms;
// each row prints its goal (goal_ms) beside the measured time.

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

class PlainPieceFactory : public PieceFactory {};

// Both sets of pieces of one level, in a scene made and cleared outside the timing.
template <class Generator> void BuildLevel(benchmark::State& state, int piecesPerRow) {
    eng::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<eng::Scene>(engine);
        eng::GameObject* root = scene->CreateObject("goPuzzle");
        auto shapes = std::make_shared<Generator>(piecesPerRow);
        state.ResumeTiming();
        PlainPieceFactory pieces;
        pieces.Initialize(shapes, 0.2f, kImageWidth, kImageHeight, {}, &root->transform());
        benchmark::DoNotOptimize(pieces.CreatePieces());
        shapes->hideBevel = true;
        for (int id = 0; id < shapes->GetPieceCount(); ++id) benchmark::DoNotOptimize(pieces.CreateFlatCopy(id, 0));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = 2.0 * std::make_shared<Generator>(piecesPerRow)->GetPieceCount();
}

void HexagonLevel200(benchmark::State& state) {
    BuildLevel<HexagonShapeFactory>(state, 10);
    state.counters["goal_ms"] = 1;
}
BENCHMARK(HexagonLevel200)->Unit(benchmark::kMillisecond);

void SquareLevel144(benchmark::State& state) { BuildLevel<SquareShapeFactory>(state, 12); }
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
    state.counters["goal_ms"] = 2;
}
BENCHMARK(Jigsaw12x12)->Unit(benchmark::kMillisecond);

void JigsawGrid12x12(benchmark::State& state) {
    uint32_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(JigsawGrid(12, 12, 10.0f, 10.0f, 0.4f, 0.1f, seed++));
}
BENCHMARK(JigsawGrid12x12)->Unit(benchmark::kMillisecond);

}  // namespace
