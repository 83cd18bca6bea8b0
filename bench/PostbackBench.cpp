// Frame time while postbacks pile up: 10,000 sent in one frame to a server
// that never answers, one that answers slowly and one that fails every
// request, each on the headless engine with the real web client. Printed per
// server: the frame-time distribution over the frames that follow (median,
// 99th percentile, worst, frames over 33 ms), and the postbacks in flight,
// waiting and dropped at the end. A few postbacks are in flight at once and
// a bounded line waits; the rest are dropped, so the frames stay short
// whatever the server does. The frame that sends the ten thousand is timed
// on its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "desktop/WebClient.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "store/Analytics.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/SilentServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Owner : eng::Component {};

enum Sink { kSilent = 0, kSlow = 1, kFailing = 2 };

void BM_TenThousandPostbacks(benchmark::State& state) {
    const auto sink = static_cast<Sink>(state.range(0));
    SilentServer silent;
    LocalHttpServer server;
    std::string root = silent.Url();
    if (sink != kSilent) {
        root = server.Url("");
        // Every postback address answers the same way.
        server.ServeEverythingElse(sink == kSlow ? LocalHttpServer::Response{.status = 200,
                                                                             .body = std::string(2000, 'x'),
                                                                             .bytesPerSecond = 4000}
                                                 : LocalHttpServer::Response{500, "failing"});
    }
    eng::Debug::SetSink([](std::string_view) {});  // ten thousand log lines would time the terminal
    std::vector<double> frames;
    int inFlight = 0, waiting = 0, dropped = 0;
    double sendMs = 0;
    for (auto _ : state) {
        eng::Backends b;
        b.web = eng::MakeWebClient();
        eng::Engine engine{{}, std::move(b)};
        Owner* owner = engine.scene().CreateObject("Owner")->AddComponent<Owner>();
        Analytics::Context c;
        c.web = &engine.web();
        c.postbackRoot = root;
        c.packageName = [] { return std::string("com.ambertiles.glimmerdell"); };
        c.advertisingId = [] { return std::optional<std::string>("ad-123"); };
        Analytics analytics(c);
        auto sending = Clock::now();
        for (int i = 0; i < 10000; ++i) owner->StartCoroutine(analytics.SendEvent("event_" + std::to_string(i)));
        sendMs = std::chrono::duration<double, std::milli>(Clock::now() - sending).count();
        // Five seconds of frames paced to 60 Hz, so that the network moves as it would under a window.
        for (int f = 0; f < 300; ++f) {
            auto start = Clock::now();
            engine.Step(1.0f / 60);
            auto took = Clock::now() - start;
            frames.push_back(std::chrono::duration<double, std::milli>(took).count());
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        }
        inFlight = analytics.PostbacksInFlight();
        waiting = analytics.PostbacksWaiting();
        dropped = analytics.PostbacksDropped();
    }
    eng::Debug::SetSink({});
    std::sort(frames.begin(), frames.end());
    auto at = [&](double q) { return frames[static_cast<size_t>(q * static_cast<double>(frames.size() - 1))]; };
    state.counters["frame_p50_ms"] = at(0.5);
    state.counters["frame_p99_ms"] = at(0.99);
    state.counters["frame_worst_ms"] = frames.back();
    state.counters["frames_over_33ms"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 33; }));
    state.counters["sending_10000_ms"] = sendMs;
    state.counters["in_flight"] = inFlight;
    state.counters["waiting"] = waiting;
    state.counters["dropped"] = dropped;
    const char* names[] = {"server never answers", "server answers slowly", "server fails"};
    state.SetLabel(names[sink]);
}
BENCHMARK(BM_TenThousandPostbacks)->ArgName("sink")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
