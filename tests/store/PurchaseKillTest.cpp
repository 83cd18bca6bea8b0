// Purchases credited exactly once when the game is killed mid-purchase.
// Each sequence runs purchase_loop (the real stack: preferences file,
// sandbox store file, purchase flow, save writer) in a fresh data folder,
// buying one product again and again, and kills it with SIGKILL after a
// random number of its frames, anywhere between a buy and the saved credit.
// A second run settles what the first left, as the game's start-up does.
// Then every purchase the store's file records must be consumed and
// credited in the record once: the record's coins are the store's purchases
// times the product's coins, and nothing is left in the journal.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "desktop/FilePreferences.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "store/CoinPurchases.h"
#include "testkit/TempDir.h"

namespace {

// Starts purchase_loop with `args`; its stdout is `*out` when asked for.
pid_t Spawn(std::vector<std::string> args, int* out) {
    int fds[2] = {-1, -1};
    if (out && pipe2(fds, O_CLOEXEC) != 0) return -1;
    args.insert(args.begin(), PURCHASE_LOOP);
    pid_t pid = fork();
    if (pid == 0) {
        if (out) dup2(fds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (out) {
        close(fds[1]);
        // A few of the child's lines fill the pipe: it runs at most a few frames ahead of the reader.
        fcntl(fds[0], F_SETPIPE_SZ, 4096);
        *out = fds[0];
    }
    return pid;
}

struct Figures {
    int sequences = 0, kills = 0, midway = 0, purchases = 0, credited = 0, lost = 0, doubled = 0, unsettled = 0,
        errors = 0;
};

// The store's purchases in a folder, and how many of them are unconsumed.
void ReadStore(const std::filesystem::path& dir, int& bought, int& unconsumed) {
    bought = unconsumed = 0;
    std::ifstream in(dir / "sandbox-store.json");
    if (!in) return;
    nlohmann::json store = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(store.is_object()) << dir;
    for (const auto& p : store["purchases"]) {
        ++bought;
        unconsumed += p["consumed"].get<bool>() ? 0 : 1;
    }
}

GamePersistence ReadRecord(const std::filesystem::path& dir) {
    GamePersistence record;
    eng::FilePreferences prefs(dir, "Glimmerdell");
    if (std::optional<std::string> text = prefs.GetString(SaveLoad::kSaveKey)) {
        EXPECT_TRUE(SaveLoad::FromText(*text, record)) << dir;
    }
    return record;
}

// Whether the kill left a purchase between its buy and its saved credit.
bool Midway(const std::filesystem::path& dir, const CoinProduct& product) {
    int bought = 0, unconsumed = 0;
    ReadStore(dir, bought, unconsumed);
    GamePersistence record = ReadRecord(dir);
    return unconsumed > 0 || !record.purchasesInFlight.empty() ||
           record.totalCoins != (bought - unconsumed) * product.coins;
}

// What one sequence's folder holds once settled, added to the figures.
void Check(const std::filesystem::path& dir, const CoinProduct& product, Figures& f) {
    int bought = 0, unconsumed = 0;
    ReadStore(dir, bought, unconsumed);
    GamePersistence record = ReadRecord(dir);
    EXPECT_EQ(record.totalCoins % product.coins, 0) << dir;
    const int credited = record.totalCoins / product.coins;
    f.purchases += bought;
    f.credited += credited;
    f.lost += std::max(0, bought - credited);
    f.doubled += std::max(0, credited - bought);
    f.unsettled += unconsumed + static_cast<int>(record.purchasesInFlight.size());
    EXPECT_EQ(record.adsRemoved, bought > 0) << dir;
}

// One sequence under way: buying (its fd is the child's output) or settling
// (its fd tells when the settling child has ended).
struct Lane {
    pid_t pid = -1;
    int fd = -1;
    bool settling = false;
    int killAfter = 0, lines = 0, sequence = 0;
    std::filesystem::path dir;
    const CoinProduct* product = nullptr;
};

TEST(PurchaseKill, EveryPurchaseTheStoreRecordedIsCreditedOnce) {
    constexpr int kSequences = 1000, kLanes = 8, kMaxFrames = 8;
    TempDir base;
    std::mt19937 random(20261223);
    Figures f;
    const auto started = std::chrono::steady_clock::now();
    std::vector<Lane> lanes;
    int next = 0;
    auto start = [&](Lane& lane) {
        lane.sequence = next++;
        lane.dir = base.path / ("sequence" + std::to_string(lane.sequence));
        std::filesystem::create_directories(lane.dir);
        lane.killAfter = static_cast<int>(random() % kMaxFrames);
        lane.lines = 0;
        lane.settling = false;
        lane.product = &CoinPurchases::Products()[static_cast<size_t>(lane.sequence) % 5];
        lane.pid = Spawn({"buy", lane.dir.string(), std::string(lane.product->id)}, &lane.fd);
        ASSERT_GT(lane.pid, 0);
    };
    // Killed, then settled by a second run (the game's next start).
    auto killAndSettle = [&](Lane& lane) {
        kill(lane.pid, SIGKILL);
        int status = 0;
        waitpid(lane.pid, &status, 0);
        close(lane.fd);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++f.kills;
        else
            ++f.errors;
        f.midway += Midway(lane.dir, *lane.product);
        lane.pid = Spawn({"settle", lane.dir.string()}, nullptr);
        lane.fd = static_cast<int>(syscall(SYS_pidfd_open, lane.pid, 0));
        ASSERT_GE(lane.fd, 0);
        lane.settling = true;
    };
    auto check = [&](Lane& lane) {
        int status = 0;
        waitpid(lane.pid, &status, 0);
        close(lane.fd);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "settling " << lane.dir;
        Check(lane.dir, *lane.product, f);
        ++f.sequences;
        std::filesystem::remove_all(lane.dir);
    };
    for (int k = 0; k < kLanes; ++k) {
        lanes.emplace_back();
        start(lanes.back());
    }
    while (!lanes.empty()) {
        std::vector<pollfd> polls;
        for (const Lane& lane : lanes) polls.push_back({lane.fd, POLLIN, 0});
        ASSERT_GT(poll(polls.data(), polls.size(), 60000), 0) << "no child answered for a minute";
        for (size_t k = lanes.size(); k-- > 0;) {
            if (!polls[k].revents) continue;
            Lane& lane = lanes[k];
            if (!lane.settling) {
                char buf[4096];
                ssize_t n = read(lane.fd, buf, sizeof buf);
                for (ssize_t i = 0; i < n; ++i) lane.lines += buf[i] == '\n';
                // Killed after its chosen frame, or if it ended on its own (an error).
                if (n <= 0 || lane.lines > lane.killAfter) killAndSettle(lane);
                continue;
            }
            check(lane);
            if (next < kSequences)
                start(lane);
            else
                lanes.erase(lanes.begin() + static_cast<long>(k));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("purchase kill test: %d sequences, %d kills (%d between a buy and its saved credit), %d purchases, "
                "%d credited, %d lost, %d doubled, %d unsettled, %.1f s\n",
                f.sequences, f.kills, f.midway, f.purchases, f.credited, f.lost, f.doubled, f.unsettled, seconds);
    EXPECT_EQ(f.sequences, kSequences);
    EXPECT_EQ(f.kills, kSequences);
    EXPECT_EQ(f.errors, 0);
    EXPECT_GT(f.midway, 0) << "some kills must land between a buy and its saved credit";
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(f.doubled, 0);
    EXPECT_EQ(f.unsettled, 0);
}

}  // namespace
