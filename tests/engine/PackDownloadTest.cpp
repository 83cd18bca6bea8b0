// Pack downloads against a local server that misbehaves on purpose: cut,
// stalled, range-refusing, lying, redirecting and oversized answers, a
// hundred downloads cut at random bytes, and a downloader killed at random
// moments. After each, the cache folder must hold only verified packs under
// final names.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "PackFixtures.h"
#include "desktop/WebClient.h"
#include "engine/Pack.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/NetworkWait.h"
#include "testkit/TempDir.h"

using namespace eng;
using Response = LocalHttpServer::Response;
using Ranges = LocalHttpServer::Ranges;

namespace {

// A pack with one picture and `size` random bytes (which do not compress).
std::string MakePack(const std::filesystem::path& dir, uint32_t seed, size_t size) {
    // The generator's output is fixed by its seed, so a seed and size give the same blob in every
    // run. The seed is also in the scratch file's name.
    std::mt19937 rng(seed);
    std::vector<uint8_t> blob(size);
    for (auto& b : blob) b = static_cast<uint8_t>(rng());
    auto file = dir / ("made" + std::to_string(seed));
    // A fatal ASSERT cannot be used in a function that returns a value, hence EXPECT here.
    EXPECT_TRUE(WritePackFile(file, {{"set/1.png", packfix::Png(8, 4, static_cast<uint8_t>(seed))},
                                     {"blob.bin", std::move(blob)}}));
    auto bytes = packfix::ReadAll(file);
    // The pack is needed only in memory, so the scratch file goes once its bytes are read.
    std::filesystem::remove(file);
    return {bytes.begin(), bytes.end()};
}

// The version is computed from the bytes themselves, so a test can ask for the right one or, by
// passing another body's, provoke a mismatch.
std::string VersionOf(const std::string& body) {
    return PackVersion(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// Polls as frames do until the fetch is done (bounded by wall time).
void Wait(IWebClient& web, PackStore& store, const PackFetchPtr& f) {
    // The deadline turns a hung transfer into a failed assertion instead of a test that never
    // ends.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!f->isDone && std::chrono::steady_clock::now() < until) {
        web.Poll();
        store.Poll();
        std::this_thread::yield();
    }
    // A fatal assertion in a helper leaves only the helper: after a timeout the calling test goes
    // on with an unfinished fetch.
    ASSERT_TRUE(f->isDone);
}

// The order of members matters. The store holds a pointer to the web client, so the client is
// built before it and destroyed after it, and the folder outlives both. The body is made beside
// the cache folder, not in it, so it never counts as a cached pack.
struct DownloadTest : ::testing::Test {
    TempDir folder;
    std::filesystem::path cache = folder.path / "cache";
    LocalHttpServer server;
    std::unique_ptr<IWebClient> web = MakeWebClient();
    PackStore store{web.get(), folder.path / "data", cache};
    const std::string body = MakePack(folder.path, 1, 300000);
    const std::string version = VersionOf(body);

    // Three retries mean at most four attempts. The first wait is only 5 ms, which keeps the
    // failing cases quick.
    void SetUp() override { store.downloads = {.stallSeconds = 5, .firstRetryDelaySeconds = 0.005, .maxRetries = 3}; }
    PackFetchPtr FetchAndWait(const std::string& url, const std::string& v) {
        auto f = store.Fetch(url, v);
        Wait(*web, store, f);
        return f;
    }
};

TEST_F(DownloadTest, FaultsEndInAVerifiedPackOrAClearErrorAndTheCacheHoldsOnlyVerifiedPacks) {
    const size_t half = body.size() / 2;
    // A server that is started and destroyed at once yields a port number on which it no longer
    // listens, for the case where connecting fails.
    int closedPort;
    {
        LocalHttpServer other;
        closedPort = other.port();
    }
    // The target of the redirect cases, served apart so that their own paths count only the
    // redirecting request.
    server.Serve("/real", body);
    // Cuts count from the start of each answer, not of the pack. With cuts at half and 1000, the
    // first answer stops at half, the second starts there and stops 1000 bytes on, and the third
    // asks from half + 1000. A byte total equal to the body's size shows that nothing was sent
    // twice; a restart from zero costs the lost half on top. Four hits are the first attempt and
    // three retries.
    struct Case {
        const char* label;
        Response response;
        std::string error;                   // empty: the pack arrives
        int hits;                            // requests the path gets
        std::vector<size_t> ranges;          // ranges it is asked for
        size_t bytesSent = 0;                // body bytes it sends in all (0: not checked)
        std::string url = {};                // instead of the path's own
        std::string servedVersion = {};      // instead of the body's version
        uint64_t maxPackBytes = 64u << 20;
        double stallSeconds = 5;
    } cases[] = {
        {"cut halfway: resumed with a range", {200, body, false, {half}}, "", 2, {half}, body.size()},
        {"cut twice", {200, body, false, {half, 1000}}, "", 3, {half, half + 1000}, body.size()},
        {"server without ranges: restarts from zero",
         {.body = body, .cuts = {half}, .ranges = Ranges::Ignore}, "", 2, {half}, half + body.size()},
        {"range refused (416): asked again from zero",
         {.body = body, .cuts = {half}, .ranges = Ranges::Refuse}, "", 3, {half}, half + body.size()},
        {"range answered from the wrong byte: asked again from zero",
         {.body = body, .cuts = {half}, .ranges = Ranges::WrongStart}, "", 3, {half}},
        {"stalled: timed out, retried, then fails",
         {.body = body, .stallAt = half}, "failed after 3 retries: no data for 0.2 s", 4, {half, half, half}, half,
         {}, {}, 64u << 20, 0.2},
        {"wrong bytes", {200, MakePack(folder.path, 2, 1000)}, "does not match version", 1, {}},
        {"not found", {404, "nothing here"}, "HTTP 404", 1, {}},
        {"server error: not retried", {500, "oops"}, "HTTP 500", 1, {}},
        {"unavailable: retried, then fails", {503, "busy"}, "failed after 3 retries: HTTP 503", 4, {}},
        {"server down", {}, "failed after 3 retries", 0, {}, 0,
         "http://127.0.0.1:" + std::to_string(closedPort) + "/pack"},
        {"larger than the limit, announced", {200, body}, "response larger than 1000 bytes", 1, {}, 0, {}, {}, 1000},
        {"larger than the limit, not announced: cut off while it arrives", {.body = body, .sendLength = false},
         "larger than 1000 bytes", 1, {}, 0, {}, {}, 1000},
        {"redirect to plain http off loopback", {.status = 302, .location = "http://content.example.com/real"},
         "redirect refused: plain HTTP is refused", 1, {}},
        {"redirect to loopback: followed", {.status = 302, .location = server.Url("/real")}, "", 1, {}},
        {"redirect loop", {.status = 302, .location = "/loop"}, "more than 5 redirects", 6, {}, 0,
         server.Url("/loop")},
    };
    int index = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = c.url.empty() ? "/case" + std::to_string(index++) : c.url.substr(c.url.find('/', 8));
        std::string url = c.url.empty() ? server.Url(path) : c.url;
        // For the loop case this puts the redirect at the very path it points to.
        server.Serve(path, c.response);
        // The store is shared by all cases, so both settings are written every time; otherwise a
        // case would inherit the small limit or short stall time of an earlier one.
        store.limits.maxPackBytes = c.maxPackBytes;
        store.downloads.stallSeconds = c.stallSeconds;
        auto f = FetchAndWait(url, c.servedVersion.empty() ? version : c.servedVersion);
        if (c.error.empty()) {
            ASSERT_TRUE(f->pack) << f->error;
            // The picture was packed as "set/1.png" and is looked up without its folder and
            // extension.
            EXPECT_TRUE(f->pack->Contains("1"));
            EXPECT_EQ(f->progress, 1);
            EXPECT_TRUE(store.IsCached(url, version));
        } else {
            EXPECT_FALSE(f->pack);
            EXPECT_NE(f->error.find(c.error), std::string::npos) << f->error;
            EXPECT_FALSE(store.IsCached(url, version));
        }
        // The closed port belongs to no running server, so that case has no counts to compare. In
        // the loop case the first request and five followed redirects make six hits before the
        // next one is refused.
        if (c.url.empty() || c.url.starts_with(server.Url(""))) {
            EXPECT_EQ(server.Hits(path), c.hits);
            EXPECT_EQ(server.RangesAsked(path), c.ranges);
            if (c.bytesSent) {
                EXPECT_EQ(server.BytesSent(path), c.bytesSent);
            }
        }
        ExpectOnlyVerifiedPacks(cache);
        // Each case starts from an empty cache, so the check above sees only what that case left.
        store.ClearCache();
    }
}

TEST_F(DownloadTest, RetriesWaitLongerEachTime) {
    // 50 ms doubling: the three retries of a server that is down wait
    // 50 + 100 + 200 ms, so the failure cannot come before 350 ms.
    int closedPort;
    {
        LocalHttpServer other;
        closedPort = other.port();
    }
    store.downloads.firstRetryDelaySeconds = 0.05;
    auto start = std::chrono::steady_clock::now();
    auto f = FetchAndWait("http://127.0.0.1:" + std::to_string(closedPort) + "/pack", version);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only a lower bound is tested, since a busy machine may take longer but can never wait less.
    EXPECT_GE(took, 0.35);
    // Attempts count from one: the first and three retries.
    EXPECT_EQ(f->attempt, 4);
    EXPECT_NE(f->error.find("failed after 3 retries"), std::string::npos) << f->error;
}

TEST_F(DownloadTest, ProgressCountsTheResumedBytes) {
    // Cut at a quarter; the resumed answer (three quarters long) holds after
    // its own half, at 5/8 of the pack: the bar says 5/8, not 1/2.
    size_t quarter = body.size() / 4;
    // The cut at a quarter comes before the first answer reaches its half, so only the resumed
    // answer gets as far as the hold.
    server.Serve("/pack", Response{.body = body, .holdAfterHalf = true, .cuts = {quarter}});
    auto f = store.Fetch(server.Url("/pack"), version);
    // For a body of 400 bytes this is 100 + 300 / 2 = 250, which is 5/8 of it.
    size_t held = quarter + (body.size() - quarter) / 2;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Wait cannot be used yet: the transfer stands still until the server is released, so the
    // fetch would not finish.
    while (f->bytesReceived < held && std::chrono::steady_clock::now() < until) {
        web->Poll();
        store.Poll();
    }
    ASSERT_EQ(f->bytesReceived, held);
    EXPECT_EQ(f->attempt, 2);
    EXPECT_NEAR(f->progress, static_cast<float>(held) / static_cast<float>(body.size()), 1e-3);
    EXPECT_FALSE(f->isDone);
    server.Release();
    Wait(*web, store, f);
    ASSERT_TRUE(f->pack) << f->error;
    EXPECT_EQ(f->progress, 1);
}

TEST_F(DownloadTest, EqualFetchesShareOneTransferAndGetTheirOwnPacks) {
    // The third value holds the answer after its half, which keeps the first transfer running
    // while the second fetch is made.
    server.Serve("/pack", Response{200, body, true});
    auto a = store.Fetch(server.Url("/pack"), version);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (a->progress < 0.5f && std::chrono::steady_clock::now() < until) {
        web->Poll();
        store.Poll();
    }
    auto b = store.Fetch(server.Url("/pack"), version);
    EXPECT_FALSE(b->isDone);
    EXPECT_GE(b->progress, 0.5f);  // joins where the transfer is
    server.Release();
    Wait(*web, store, a);
    Wait(*web, store, b);
    ASSERT_TRUE(a->pack) << a->error;
    ASSERT_TRUE(b->pack) << b->error;
    EXPECT_NE(a->pack, b->pack);
    a->pack->Close();  // one caller closing its pack leaves the other's open
    EXPECT_TRUE(b->pack->LoadTexture("1"));
    // Both fetches were answered by a single request.
    EXPECT_EQ(server.Hits("/pack"), 1);
    // The same address at another version is another pack: its own transfer.
    auto other = FetchAndWait(server.Url("/pack"), std::string(32, '0'));
    EXPECT_NE(other->error.find("does not match version"), std::string::npos) << other->error;
    EXPECT_EQ(server.Hits("/pack"), 2);
    ExpectOnlyVerifiedPacks(cache);
}

// Frames only hand finished downloads over: two packs fetched side by side
// are received, hashed, checked, synced and put under their final names
// while no frame runs.
TEST_F(DownloadTest, PacksAreVerifiedAndKeptWithoutAFrameAndTheirStepsAreTimeStampedInOrder) {
    // Ten times the random bytes of the first pack, so two transfers of unequal length run side by
    // side.
    const std::string second = MakePack(folder.path, 2, 3'000'000);
    server.Serve("/icons", body);
    server.Serve("/set", second);
    auto icons = store.Fetch(server.Url("/icons"), version);
    auto set = store.Fetch(server.Url("/set"), VersionOf(second));
    // Asks only whether the packs are cached and polls nothing, so the loop below cannot drive the
    // downloads itself.
    auto bothKept = [&] {
        return store.IsCached(server.Url("/icons"), version) && store.IsCached(server.Url("/set"), VersionOf(second));
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!bothKept() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(bothKept());
    // Taken after both packs are kept and before the first poll, so it separates background work
    // from work done in a frame.
    const auto firstFrame = std::chrono::steady_clock::now();
    Wait(*web, store, icons);
    Wait(*web, store, set);
    for (auto& f : {icons, set}) {
        ASSERT_TRUE(f->pack) << f->error;
        const DownloadTimes& t = f->times;
        EXPECT_LE(t.requested, t.answered);
        EXPECT_LE(t.answered, t.written);
        EXPECT_LE(t.written, t.lastByte);
        // Checking and syncing are not compared with each other. The rule is only that both, and
        // the last byte, come before the final name.
        EXPECT_LE(std::max({t.lastByte, t.checked, t.synced}), t.kept);
        // Opening is the step left to a frame, so it is not held to the limit that the next check
        // sets.
        EXPECT_LE(t.kept, t.opened);
        // Hashed, checked and synced before the name appeared, which was before any frame.
        EXPECT_LT(std::max({t.lastByte, t.checked, t.synced}), firstFrame);
    }
    EXPECT_TRUE(set->pack->Contains("blob"));
    ExpectOnlyVerifiedPacks(cache);
}

TEST_F(DownloadTest, LeftoverTemporariesAreRemovedWhenAStoreStartsAndOnClearCache) {
    server.Serve("/pack", body);
    // This download also creates the cache folder, without which the stray files below could not
    // be written, and leaves a good pack that the clean-up must spare.
    ASSERT_TRUE(FetchAndWait(server.Url("/pack"), version)->pack);
    auto stray = [&](const char* name) {
        std::ofstream(cache / name) << "half a pack";
        return cache / name;
    };
    auto a = stray("0123-abc.pack.part"), b = stray(".download-1-2.tmp");
    // Constructing the store is enough to clear the leftovers; no fetch or poll is made.
    PackStore restarted(web.get(), folder.path / "data", cache);
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_TRUE(restarted.IsCached(server.Url("/pack"), version));
    stray("x.pack.part");
    EXPECT_TRUE(restarted.ClearCache());
    // Clearing removes the good pack too but keeps the folder, as is_empty would throw if it were
    // gone.
    EXPECT_TRUE(std::filesystem::is_empty(cache));
}

TEST_F(DownloadTest, AHundredDownloadsCutAtRandomBytesEndVerifiedOrCleanlyFailed) {
    // The fixed seed makes every run draw the same packs, cuts and range behaviour.
    std::mt19937 rng(13);
    std::vector<std::string> packs;
    // The random parts are 40000, 70000, 100000 and 130000 bytes long.
    for (uint32_t s = 10; s < 14; ++s) packs.push_back(MakePack(folder.path, s, 40000 + 30000 * (s - 10)));
    store.downloads.firstRetryDelaySeconds = 0.001;
    int opened = 0, resumed = 0, restarted = 0, failed = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string& pack = packs[rng() % packs.size()];
        Response r{200, pack};
        size_t cutCount = 1 + rng() % 4;
        // Each cut lies between 1 and size - 1, so the first answer delivers at least one byte and
        // never the whole pack.
        for (size_t k = 0; k < cutCount; ++k) r.cuts.push_back(1 + rng() % (pack.size() - 1));
        // Honour fills three of the six places, so about half the downloads can resume and the
        // rest must start over in one of three ways.
        static const Ranges kinds[] = {Ranges::Honour, Ranges::Honour, Ranges::Honour, Ranges::Ignore, Ranges::Refuse,
                                       Ranges::WrongStart};
        r.ranges = kinds[rng() % std::size(kinds)];
        std::string path = "/cut/" + std::to_string(i);
        server.Serve(path, r);
        auto f = FetchAndWait(server.Url(path), VersionOf(pack));
        if (f->pack) {
            ++opened;
            EXPECT_TRUE(f->pack->LoadTexture("1")) << path;
            // A download counts as resumed only if the server honours ranges and was asked for
            // one. Every other success is counted as restarted.
            if (r.ranges == Ranges::Honour && !server.RangesAsked(path).empty()) ++resumed;
            else ++restarted;
        } else {
            ++failed;
            EXPECT_NE(f->error.find("failed after 3 retries"), std::string::npos) << path << ": " << f->error;
            EXPECT_GE(cutCount, 2u) << path << ": one cut must always be survived";
        }
        // A pack must be in the cache exactly when the fetch delivered one.
        EXPECT_EQ(store.IsCached(server.Url(path), VersionOf(pack)), f->pack != nullptr);
    }
    ExpectOnlyVerifiedPacks(cache);
    std::printf("100 cut downloads: %d opened (%d resumed with a range, %d restarted from zero), %d failed cleanly, "
                "0 half packs\n",
                opened, resumed, restarted, failed);
    EXPECT_EQ(opened + failed, 100);
    // Guards the test itself: without a single resumed download, the range path would have gone
    // untested.
    EXPECT_GT(resumed, 0);
}

// A child process downloads pack after pack and is killed at a random byte
// of the traffic, mid-transfer, mid-rename or between packs. Whatever it left,
// every final name holds a verified pack, and the next store clears the rest.
TEST(PackDownloadKill, AKilledDownloaderNeverLeavesAHalfPackUnderAFinalName) {
    TempDir folder;
    auto cache = folder.path / "cache";
    LocalHttpServer server;
    std::vector<std::string> urls, versions;
    size_t total = 0;
    for (uint32_t i = 0; i < 6; ++i) {
        std::string pack = MakePack(folder.path, 20 + i, 400000);
        std::string path = "/kill/" + std::to_string(i);
        // Every pack is cut at a third, so the kills can also fall around a retry and a resumed
        // transfer.
        server.Serve(path, Response{.body = pack, .cuts = {pack.size() / 3}});
        urls.push_back(server.Url(path));
        versions.push_back(VersionOf(pack));
        // Sets the span for the random kill point. Packs of a little over 400000 bytes add some
        // 533000 each, about 3.2 million for the six.
        total += pack.size() + pack.size() / 3;
    }
    std::mt19937 rng(7);
    for (int round = 0; round < 8; ++round) {
        // The server's count runs on through all rounds, so the point is set relative to the
        // present count. The added 1 makes sure that some traffic of this round comes first.
        size_t killAt = server.TotalBytesSent() + 1 + rng() % total;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the forking thread exists in the child, so the child makes its own web client
            // after the fork. The server's work stays with the parent.
            auto web = MakeWebClient();
            PackStore store(web.get(), folder.path / "data", cache);
            store.downloads.firstRetryDelaySeconds = 0.001;
            // This loop has no exit, so the child never runs on into the parent's checks; the kill
            // is what ends it.
            for (size_t i = 0;; i = (i + 1) % urls.size()) {
                // Emptying the cache at the start of each pass makes all six packs download again,
                // which keeps traffic flowing until the kill point.
                if (i == 0) store.ClearCache();
                auto f = store.Fetch(urls[i], versions[i]);
                while (!f->isDone) {
                    web->Poll();
                    store.Poll();
                }
            }
        }
        // If the kill point is not reached within five seconds the child is killed anyway, so the
        // wait below cannot hang.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.TotalBytesSent() < killAt && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        ::kill(child, SIGKILL);
        // Waiting for the child means it is gone, and can change no more files, before the cache
        // is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the child died by a signal and did not end by itself.
        ASSERT_TRUE(WIFSIGNALED(status));
        SCOPED_TRACE("round " + std::to_string(round));
        // The child may die before it has created the folder, and then there is nothing to check.
        if (!std::filesystem::exists(cache)) continue;
        for (auto& e : std::filesystem::directory_iterator(cache)) {
            std::string name = e.path().filename().string();
            // Temporary files are allowed at this point; only final names make a promise about
            // their contents.
            if (!name.ends_with(".pack")) continue;
            // A final name ends in a 32-character version and the five characters of ".pack", so
            // the version starts 37 from the end: at index 33 in a name of 70. It must equal the
            // version computed from the file.
            EXPECT_EQ(*PackVersionOfFile(e.path()), name.substr(name.size() - 5 - 32, 32)) << name;
        }
    }
    // The last store needs no network, since its construction alone does the clean-up.
    NullWebClient none;
    PackStore next(&none, folder.path / "data", cache);
    ExpectOnlyVerifiedPacks(cache);
}

}  // namespace
