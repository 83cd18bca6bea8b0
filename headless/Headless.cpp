/*
 * Stands in for the platform with in-memory back ends, and makes temp folders that are removed at
 * exit. FillHeadless puts these back ends into an engine's empty slots. Requests that answer
 * through a callback fix their outcome at the call and queue a closure; Poll later runs the queue,
 * so the caller is not re-entered from inside its own request. Purchase answers can instead be
 * held for a test to run itself.
 */
#include "headless/Headless.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>
#include <unistd.h>

#include "platform/Preferences.h"
#include "platform/Web.h"

namespace eng {

namespace {
// The temp folders this process made, removed at its normal exit.
struct TempFolders {
    std::mutex mutex;
    std::vector<std::filesystem::path> made;
    // Taken when the registry is first used; a forked child inherits the value, and the mismatch
    // with its own pid stops it deleting its parent's folders.
    const pid_t owner = getpid();

    static TempFolders& Get() {
        // Never destroyed: the exit handler below runs after static destructors may have.
        static TempFolders* folders = [] {
            auto* f = new TempFolders;
            // Registered inside the static's initialiser, so it happens once however many folders
            // are made.
            std::atexit([] { Get().RemoveAll(); });
            return f;
        }();
        return *folders;
    }
    void RemoveAll() {
        if (getpid() != owner || std::getenv("AMBERTILES_KEEP_TEMP")) return;
        std::lock_guard lock(mutex);
        for (const auto& dir : made) {
            std::error_code ec;  // a folder a test removed itself is no failure
            std::filesystem::remove_all(dir, ec);
        }
        made.clear();
    }
};
}  // namespace

std::filesystem::path MakeTempDataDir() {
    static std::atomic<int> counter{0};
    // Pid, clock and counter together form the name; the counter separates two calls that read the
    // same clock value.
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    auto dir = std::filesystem::temp_directory_path() /
               ("ambertiles-" + std::to_string(getpid()) + "-" + std::to_string(stamp) + "-" +
                std::to_string(counter++));
    std::filesystem::create_directories(dir);
    TempFolders& folders = TempFolders::Get();
    std::lock_guard lock(folders.mutex);
    folders.made.push_back(dir);
    return dir;
}

void FillHeadless(Backends& b, const EngineDesc& desc) {
    if (!b.renderer) b.renderer = std::make_unique<HeadlessRenderer>();
    if (!b.audio) b.audio = std::make_unique<HeadlessAudio>();
    if (!b.inputSource) b.inputSource = std::make_unique<NullInputSource>();
    if (!b.prefs) b.prefs = std::make_unique<MemoryPreferences>();
    if (!b.web) b.web = std::make_unique<NullWebClient>();
    if (!b.device) b.device = std::make_unique<HeadlessDevice>(desc.resourceDir);
    if (!b.ads) b.ads = std::make_unique<ScriptedAds>();
}

void HeadlessRenderer::Render(const DrawList& list) {
    last_ = list;
    drawCalls_ = list.DrawCalls();
}

namespace {
class HeadlessClip : public AudioClip {};
}  // namespace

AudioClipPtr HeadlessAudio::LoadClip(const std::string& path) {
    auto clip = std::make_shared<HeadlessClip>();
    clip->name = std::filesystem::path(path).stem().string();
    return clip;
}

void HeadlessAudio::Play(const AudioSource& source) {
    // A source without a clip is still recorded, under an empty name.
    played_.push_back({source.clip ? source.clip->name : std::string(), source.volume});
    // The stored flag is what IsPlaying reports, so a looping source plays until Stop erases it.
    playing_[&source] = source.loop;  // one-shots finish at once without a device
}

void HeadlessAudio::Stop(const AudioSource& source) { playing_.erase(&source); }

bool HeadlessAudio::IsPlaying(const AudioSource& source) const {
    auto it = playing_.find(&source);
    return it != playing_.end() && it->second;
}

void HeadlessDevice::RequestAdvertisingId(std::function<void(std::string, bool, std::string)> cb) {
    // Copied now, so changing advertisingId before Poll does not alter this answer.
    std::string id = advertisingId;
    pending_.push_back([cb = std::move(cb), id] { cb(id, true, ""); });
}

std::optional<std::vector<uint8_t>> HeadlessDevice::LoadResource(const std::string& path) const {
    return ReadResourceFile(resourceDir_, path);
}

void HeadlessDevice::Poll() {
    // The queue is emptied before anything runs: a callback that makes a new request appends to
    // pending_ without disturbing this loop, and is answered at the next Poll.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& f : due) f();
}

void ScriptedAds::ShowRewardedVideo(const std::string& placement, std::function<void(VideoResult)> done) {
    // Settled at the call; changing videoReady afterwards does not affect this video.
    VideoResult r = videoReady ? videoResult : VideoResult::Unavailable;
    pending_.push_back([done = std::move(done), r] { done(r); });
}

void ScriptedAds::Answer(std::function<void()> answer) {
    (holdPurchaseAnswers ? heldAnswers : pending_).push_back(std::move(answer));
}

void ScriptedAds::Purchase(const std::string& productId, std::function<void(PurchaseAnswer)> done) {
    purchases.push_back(productId);
    PurchaseAnswer answer{.outcome = purchaseOutcome};
    if (purchaseOutcome == PurchaseOutcome::Bought) {
        // Numbered by sales, not attempts: after one declined purchase the first one bought is
        // still "scripted-1". Consume leaves bought intact, so it does not cause a number to be
        // reused.
        answer.receipt = {"scripted-" + std::to_string(bought.size() + 1), productId};
        bought.push_back(answer.receipt);
    } else {
        answer.message = purchaseOutcome == PurchaseOutcome::Cancelled ? "Cancelled by the player" : "Payment declined";
    }
    Answer([done = std::move(done), answer] { done(answer); });
}

void ScriptedAds::Consume(const std::string& token, std::function<void(bool, std::string)> done) {
    consumeCalls.push_back(token);
    bool held = false;
    // Checks that the token was ever sold; whether it was already used up is checked separately
    // below.
    for (const PurchaseReceipt& r : bought) held = held || r.token == token;
    std::string why;
    if (!held || IsConsumed(token)) why = "No unconsumed purchase " + token;
    else if (!consumeSucceeds) why = "The store could not consume " + token;
    else consumedTokens.push_back(token);
    // An empty reason means success. The token is marked consumed during the call, so
    // UnconsumedPurchases drops it before the answer arrives, and a second consume of "scripted-1"
    // fails even if the first answer is still held.
    Answer([done = std::move(done), why] { done(why.empty(), why); });
}

// Derived afresh from bought and consumedTokens, so a test that edits either list sees the effect
// at once.
std::vector<PurchaseReceipt> ScriptedAds::UnconsumedPurchases() {
    std::vector<PurchaseReceipt> out;
    for (const PurchaseReceipt& r : bought)
        if (!IsConsumed(r.token)) out.push_back(r);
    return out;
}

bool ScriptedAds::IsConsumed(const std::string& token) {
    return std::find(consumedTokens.begin(), consumedTokens.end(), token) != consumedTokens.end();
}

void ScriptedAds::Poll() {
    // Same hand-over as in HeadlessDevice::Poll. Held purchase answers are not in this queue and
    // stay where they are.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& f : due) f();
}

}  // namespace eng
