// Pack download throughput against the curl command-line tool, side by side
// in one run: a loopback server (the tests' LocalHttpServer) serves a pack;
// the whole game runs headless on its map, one engine frame after another,
// while its PackStore downloads the pack (fresh cache every time) until a
// frame hands it over; then curl fetches the same address from the same
// server into /dev/null, and into a file beside the cache, timed by its own
// clock, and that file is fsynced.
//
// The store is timed by the stamps its threads put on each step
// (DownloadTimes), not by the frame that noticed: from the request to the
// pack verified, kept and open ("store"), and from the request to the last
// byte in the file and hashed ("transfer", for the part that compares with
// curl writing a file). Keeping a pack costs what curl to /dev/null or to a
// file never pays: the file's fsync, the rename and the folder's fsync, and
// the check of its entries; the stamps say when each ended.
//
// The packs: a world's set pack as the game ships it (about 2 MB, twenty
// pictures), and 2 MB and 50 MB of incompressible entries (no pictures).
// Printed per case: medians over the runs of the store's and curl's MB/s and
// their ratios, the store's step times, how long after the pack was open a
// frame handed it over, and the wall time of the frames that ran during the
// downloads (mean and worst) beside the 16.7 ms of a 60 Hz frame. The frames
// run back to back ("free"), as the headless back end does, or paced to
// 60 Hz ("paced") as a window with vsync would; the transfer never waits on
// either.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "core/GameCore.h"
#include "desktop/WebClient.h"
#include "engine/Pack.h"
#include "headless/Headless.h"
#include "testkit/GameLaunch.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A pack of incompressible entries (each under the entry limit) of about mb megabytes.
std::string PackOf(int mb, const std::filesystem::path& dir) {
    std::mt19937_64 rng(static_cast<uint64_t>(mb));
    std::vector<eng::PackEntryData> entries;
    size_t left = static_cast<size_t>(mb) << 20;
    for (int i = 0; left > 0; ++i) {
        size_t n = std::min<size_t>(left, 10u << 20);
        std::vector<uint8_t> bytes(n);
        for (size_t k = 0; k + 8 <= n; k += 8) {
            uint64_t v = rng();
            std::memcpy(&bytes[k], &v, 8);
        }
        entries.push_back({"blob" + std::to_string(i) + ".bin", std::move(bytes)});
        left -= n;
    }
    auto file = dir / ("pack" + std::to_string(mb));
    if (!eng::WritePackFile(file, std::move(entries))) return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The world set pack the build made for the content server.
std::string WorldSetPack() {
    std::ifstream in(std::filesystem::path(AMBERTILES_ZIPS_DIR) / "glimmerdellset2", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Seconds for curl to fetch url into out, by its own clock (connection to
// last byte, without starting the process); negative when it fails.
double CurlSeconds(const std::string& url, const std::string& out) {
    std::string cmd = "curl -sf -o '" + out + "' -w '%{time_total}' '" + url + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[64] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    int status = ::pclose(p);
    buf[n] = 0;
    return status == 0 ? std::atof(buf) : -1;
}

double Fsync(const std::filesystem::path& file) {
    auto start = Clock::now();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    ::fsync(fd);
    ::close(fd);
    return Seconds(Clock::now() - start);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// range(0): the pack (0: the world set pack; otherwise megabytes of blobs);
// range(1): 1 for frames paced to 60 Hz.
void BM_DownloadAgainstCurl(benchmark::State& state) {
    const int mb = static_cast<int>(state.range(0));
    const bool paced = state.range(1) != 0;
    TempDir dir;
    std::string body = mb == 0 ? WorldSetPack() : PackOf(mb, dir.path);
    if (body.empty()) {
        state.SkipWithError("cannot build the pack");
        return;
    }
    std::string version = eng::PackVersion(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
    LocalHttpServer server;
    server.Serve("/ambertiles-zips/bench", body);
    const std::string url = server.Url("/ambertiles-zips/bench");

    eng::Backends b;
    b.web = eng::MakeWebClient();
    GameLaunch game(dir.path / "game", AMBERTILES_DATA_DIR, std::move(b));
    if (!game.ReachMainScene()) {
        state.SkipWithError("the game does not reach its main scene");
        return;
    }
    eng::PackStore& store = game.engine->packs();
    const std::filesystem::path curlOut = store.cacheDir() / "curl.out";

    const double megabytes = static_cast<double>(body.size()) / (1 << 20);
    // Seconds per run: the store's steps (from its own time stamps) and curl's.
    std::vector<double> storeAnswered, storeWritten;
    std::vector<double> storeTotal, storeTransfer, storeChecked, storeSynced, storeKept, seenLate;
    std::vector<double> curlNull, curlFile, curlFileSync;
    double frameSum = 0, frameWorst = 0;
    int frames = 0;
    for (auto _ : state) {
        store.ClearCache();
        auto fetch = store.Fetch(url, version);
        if (fetch->isDone) {
            state.SkipWithError(("the pack came from the cache or failed at once: " + fetch->error).c_str());
            return;
        }
        for (;;) {
            auto frameStart = Clock::now();
            game.engine->RunFrame();
            auto frameEnd = Clock::now();
            double took = Seconds(frameEnd - frameStart);
            frameSum += took;
            frameWorst = std::max(frameWorst, took);
            ++frames;
            if (fetch->isDone) {
                if (fetch->pack) seenLate.push_back(Seconds(frameEnd - fetch->times.opened));
                break;
            }
            if (paced && took < 1.0 / 60)
                std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - took));
        }
        if (!fetch->pack) {
            state.SkipWithError(("the download failed: " + fetch->error).c_str());
            return;
        }
        fetch->pack->Close();
        const eng::DownloadTimes& t = fetch->times;
        storeTotal.push_back(Seconds(t.opened - t.requested));
        storeTransfer.push_back(Seconds(t.lastByte - t.requested));
        storeAnswered.push_back(Seconds(t.answered - t.requested));
        storeWritten.push_back(Seconds(t.written - t.requested));
        storeChecked.push_back(Seconds(t.checked - t.requested));
        storeSynced.push_back(Seconds(t.synced - t.requested));
        storeKept.push_back(Seconds(t.kept - t.requested));
        double toNull = CurlSeconds(url, "/dev/null");
        std::filesystem::remove(curlOut);
        double toFile = CurlSeconds(url, curlOut.string());
        double sync = Fsync(curlOut);
        if (toNull <= 0 || toFile <= 0) {
            state.SkipWithError("curl failed");
            return;
        }
        curlNull.push_back(toNull);
        curlFile.push_back(toFile);
        curlFileSync.push_back(toFile + sync);
        std::filesystem::remove(curlOut);
    }
    auto rate = [&](const std::vector<double>& seconds) { return megabytes / Median(seconds); };
    auto ms = [&](const std::vector<double>& seconds) { return Median(seconds) * 1000; };
    const double storeRate = rate(storeTotal), transfer = rate(storeTransfer);
    const double null = rate(curlNull), file = rate(curlFile), fileSync = rate(curlFileSync);
    const double worstMs = frameWorst * 1000;
    state.counters["store_MBps"] = storeRate;
    state.counters["store_transfer_MBps"] = transfer;
    state.counters["curl_null_MBps"] = null;
    state.counters["curl_file_MBps"] = file;
    state.counters["curl_file_fsync_MBps"] = fileSync;
    state.counters["ratio"] = storeRate / null;
    state.counters["ratio_file"] = storeRate / file;
    state.counters["ratio_file_fsync"] = storeRate / fileSync;
    state.counters["ratio_transfer_file"] = transfer / file;
    // The bytes alone: the request to the last byte in the file, as curl's own clock counts.
    state.counters["ratio_written_file"] = rate(storeWritten) / file;
    state.counters["ratio_written_null"] = rate(storeWritten) / null;
    state.counters["store_ms"] = ms(storeTotal);
    state.counters["transfer_ms"] = ms(storeTransfer);
    state.counters["answered_at_ms"] = ms(storeAnswered);
    state.counters["written_at_ms"] = ms(storeWritten);
    state.counters["checked_at_ms"] = ms(storeChecked);
    state.counters["synced_at_ms"] = ms(storeSynced);
    state.counters["kept_at_ms"] = ms(storeKept);
    state.counters["curl_fsync_ms"] = (Median(curlFileSync) - Median(curlFile)) * 1000;
    state.counters["seen_after_ms"] = ms(seenLate);
    state.counters["frame_mean_ms"] = frames ? frameSum / frames * 1000 : 0;
    state.counters["frame_worst_ms"] = worstMs;
    std::string what = mb == 0 ? "world set pack" : std::to_string(mb) + " MB of blobs";
    char label[64];
    std::snprintf(label, sizeof label, "%s (%.1f MB), %s", what.c_str(), megabytes, paced ? "paced 60 Hz" : "free frames");
    state.SetLabel(label);
    std::printf("%s: store %.0f MB/s (open at %.2f ms; answered at %.2f, last byte written at %.2f, hashed at %.2f, entries checked at %.2f, "
                "synced at %.2f, kept at %.2f); "
                "curl /dev/null %.0f MB/s, file %.0f MB/s, file+fsync %.0f MB/s; store/curl: /dev/null %.2f "
                "(goal 0.9: %s), file %.2f, file+fsync %.2f, transfer/file %.2f, "
                "last byte written/file %.2f, last byte written//dev/null %.2f; seen %.2f ms later; "
                "worst frame %.2f ms (goal 16.7 ms: %s)\n",
                label, storeRate, ms(storeTotal), ms(storeAnswered), ms(storeWritten), ms(storeTransfer), ms(storeChecked), ms(storeSynced), ms(storeKept), null,
                file, fileSync, storeRate / null, storeRate / null >= 0.9 ? "met" : "missed", storeRate / file, storeRate / fileSync,
                transfer / file, rate(storeWritten) / file, rate(storeWritten) / null, ms(seenLate), worstMs, worstMs <= 16.7 ? "met" : "missed");
}
BENCHMARK(BM_DownloadAgainstCurl)
    ->ArgNames({"MB", "paced"})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({50, 0})
    ->Args({0, 1})
    ->Args({2, 1})
    ->Args({50, 1})
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// A gzip bomb: 60 MB of zeros sent as 60 KB with "Content-Encoding: gzip",
// fetched into memory as postbacks and small answers are (the body's limit,
// 64 MB, holds it). The client inflates it on its own thread; printed: the
// frames that ran while it came in (mean, worst) and the frame whose poll
// handed the 60 MB body over.
void BM_GzipBombOffTheFrame(benchmark::State& state) {
    const std::string zeros(60u << 20, '\0');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);  // 31: a gzip wrapper
    std::string gz(deflateBound(&z, zeros.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(gz.data());
    z.avail_out = static_cast<uInt>(gz.size());
    deflate(&z, Z_FINISH);
    gz.resize(z.total_out);
    deflateEnd(&z);
    LocalHttpServer server;
    server.Serve("/bomb", LocalHttpServer::Response{.body = gz, .contentEncoding = "gzip"});

    eng::Backends b;
    b.web = eng::MakeWebClient();
    eng::Engine engine{{}, std::move(b)};
    double frameSum = 0, frameWorst = 0, handOver = 0;
    int frames = 0;
    size_t got = 0;
    for (auto _ : state) {
        eng::WebRequestPtr request = engine.web().Get(server.Url("/bomb"), 64u << 20);
        while (!request->isDone) {
            auto start = Clock::now();
            engine.Step(1.0f / 60);
            double took = Seconds(Clock::now() - start) * 1000;
            frameSum += took;
            frameWorst = std::max(frameWorst, took);
            ++frames;
            if (request->isDone) handOver = took;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        got = request->body.size();
    }
    state.counters["compressed_KB"] = static_cast<double>(gz.size()) / 1024;
    state.counters["inflated_MB"] = static_cast<double>(got) / (1 << 20);
    state.counters["frame_mean_ms"] = frames ? frameSum / frames : 0;
    state.counters["frame_worst_ms"] = frameWorst;
    state.counters["hand_over_frame_ms"] = handOver;
}
BENCHMARK(BM_GzipBombOffTheFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
