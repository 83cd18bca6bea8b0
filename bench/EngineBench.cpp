// Engine costs a frame pays: one frame step of a busy scene, and the
// main-thread share of saving a large preferences value.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "engine/Tween.h"
#include "testkit/TempDir.h"

namespace {
// A component with a little per-frame work, like a panel's counter.
class Spinner : public eng::Component {
protected:
    void Update() override {
        angle += 90 * engine().time().deltaTime;
        transform().SetLocalEulerAngles({0, 0, angle});
    }

private:
    float angle = 0;
};

// Moves an object back and forth for ever, each leg started by the last one's completion.
void PingPong(eng::TweenSystem& tweens, eng::GameObject* go, float x) {
    tweens.MoveLocal(go, {x, 0, 0}, {.duration = 0.75f, .ease = eng::Ease::InOutQuad,
                                     .onComplete = [&tweens, go, x] { PingPong(tweens, go, -x); }});
}

void BM_FrameStep_1000Objects_200Tweens(benchmark::State& state) {
    eng::Engine engine{eng::EngineDesc{.randomSeed = 1}};
    eng::Scene& scene = engine.scene();
    eng::GameObject* root = scene.CreateObject("root");
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        eng::GameObject* go = scene.CreateObject("Piece " + std::to_string(i), root);
        go->AddComponent<Spinner>();
        objects.push_back(go);
    }
    for (int i = 0; i < 200; ++i) PingPong(engine.tweens(), objects[static_cast<size_t>(i) * 5], 1.0f + i % 7);
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["tweens"] = engine.tweens().Count();
}
BENCHMARK(BM_FrameStep_1000Objects_200Tweens)->Unit(benchmark::kMicrosecond);

void BM_PreferencesFlush_100KB(benchmark::State& state) {
    TempDir dir;
    eng::FilePreferences prefs(dir.path, "Bench");
    std::string record(100 * 1024, 'r');
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        record[static_cast<size_t>(n++ % 1024)] ^= 1;  // a changed record, as after each save
        prefs.SetString("GameSave", record);
        state.ResumeTiming();
        prefs.Flush();
    }
    prefs.FlushSync();
}
BENCHMARK(BM_PreferencesFlush_100KB)->Unit(benchmark::kMicrosecond);
}  // namespace
