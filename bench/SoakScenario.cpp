// A long run under every load at once, as a timed scenario that prints its
// figures: play on the largest board (200 hexagons, Swap at Insane) with a
// swap every half second and the record saved after every move, every move
// also sending a postback to a server that never answers, and a world pack
// downloaded again and again from a loopback server that cuts every answer
// short (so each download resumes). Frames are paced to 60 Hz on the
// headless back end for the whole run, ten minutes unless a number of
// seconds is given:
//
//   soak_scenario [SECONDS]
//
// Printed: frames, the frame time's median, 99th percentile and worst,
// frames over 33 ms; and the saves, postbacks (sent, dropped) and downloads
// (finished, failed) that the run did.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "desktop/FilePreferences.h"
#include "desktop/WebClient.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Pack.h"
#include "save/SaveLoad.h"
#include "store/Analytics.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/SilentServer.h"
#include "testkit/NetworkWait.h"
#include "testkit/PuzzleHarness.h"
#include "testkit/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Owner : eng::Component {};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: soak_scenario [SECONDS]\n");
        return 2;
    }
    eng::Debug::SetSink([](std::string_view) {});  // the run logs every postback; the figures are what count
    TempDir dir;
    SilentServer silent;
    LocalHttpServer server;
    // A world's set pack, every answer cut at a quarter of it: each download resumes three times.
    const std::string pack = BuiltPack("glimmerdellset2");
    const std::string version =
        eng::PackVersion(std::span(reinterpret_cast<const uint8_t*>(pack.data()), pack.size()));
    server.Serve("/pack", LocalHttpServer::Response{.body = pack, .cuts = std::vector<size_t>(100000, pack.size() / 4)});

    eng::Backends b;
    b.web = eng::MakeWebClient();
    b.prefs = std::make_unique<eng::FilePreferences>(dir.path, "Glimmerdell");
    eng::Engine engine(eng::EngineDesc{.dataDir = dir.path, .resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 1},
                       std::move(b));
    PuzzleHarness h(engine);
    Owner* owner = engine.scene().CreateObject("Owner")->AddComponent<Owner>();
    Analytics::Context context;
    context.web = &engine.web();
    context.postbackRoot = silent.Url();
    context.packageName = [] { return std::string("com.ambertiles.glimmerdell"); };
    context.advertisingId = [] { return std::optional<std::string>("ad-soak"); };
    Analytics analytics(context);
    eng::PackStore& packs = engine.packs();
    packs.downloads.firstRetryDelaySeconds = 0.05;
    packs.downloads.maxRetries = 10;

    h.StartLevel(5, ModeType::Swap, GameSize::Insane);
    h.PressPlay();
    const int pieces = h.logic->PlayableCount();
    std::vector<double> frames;
    int saves = 0, postbacks = 0, downloads = 0, failed = 0, levels = 1;
    eng::PackFetchPtr fetch;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int frame = 0; Clock::now() < end; ++frame) {
        const auto start = Clock::now();
        if (!h.logic->gameActive && frame % 30 == 0) {
            // A level finished: the next one, as a player would go on.
            h.StartLevel(5, ModeType::Swap, GameSize::Insane);
            h.PressPlay();
            ++levels;
        }
        if (h.PlayAlong(frame)) {
            SaveLoad::Save(engine.prefs());
            ++saves;
            owner->StartCoroutine(analytics.SendEvent("soak_move_" + std::to_string(frame)));
            ++postbacks;
        }
        if (!fetch || fetch->isDone) {
            if (fetch) (fetch->pack ? downloads : failed) += 1;
            if (fetch && fetch->pack) fetch->pack->Close();
            packs.ClearCache();
            fetch = packs.Fetch(server.Url("/pack"), version);
        }
        h.Step();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    std::sort(frames.begin(), frames.end());
    auto at = [&](double q) { return frames[static_cast<size_t>(q * static_cast<double>(frames.size() - 1))]; };
    const long over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 33; });
    std::printf("soak of %.0f s on the headless back end, paced to 60 Hz, %d pieces\n", seconds, pieces);
    std::printf("frames %zu  median %.3f ms  p99 %.3f ms  worst %.3f ms  over 33 ms: %ld\n", frames.size(), at(0.5),
                at(0.99), frames.back(), over);
    std::printf("levels %d  saves %d  postbacks sent %d (dropped %d, in flight %d, waiting %d)\n", levels, saves,
                postbacks, analytics.PostbacksDropped(), analytics.PostbacksInFlight(), analytics.PostbacksWaiting());
    std::printf("downloads of a %.1f MB pack cut at every quarter: %d finished, %d failed\n",
                static_cast<double>(pack.size()) / (1 << 20), downloads, failed);
    return 0;
}
