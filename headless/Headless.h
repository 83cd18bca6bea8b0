#pragma once
// The headless back ends: the engine with no GPU, no sound device and no
// window. Every test runs the real engine on these; they record what they
// were asked to do so that tests can check it.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "platform/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Render.h"

namespace eng {

// A fresh folder under the system's temp folder. The process that made it
// removes it, with everything in it, when it exits normally (a forked child
// leaves its parent's folders alone); with AMBERTILES_KEEP_TEMP set in the
// environment they are kept, to look at after a run.
std::filesystem::path MakeTempDataDir();

// Fills every empty slot of `backends` with its headless back end.
void FillHeadless(Backends& backends, const EngineDesc& desc);

class HeadlessRenderer : public IRenderer {
public:
    explicit HeadlessRenderer(Vec2 window = {1080, 1920}) : window_(window) {}
    // Keeps the list, and the draw calls the GLES back end would issue for it.
    void Render(const DrawList& list) override;
    int DrawCalls() const override { return drawCalls_; }
    Vec2 WindowSize() const override { return window_; }
    // The game's screen is its part of the window (GameAreaIn).
    void SetWindowSize(Vec2 s) { window_ = s; }
    // What the last frame would have drawn. Its pointers are that frame's:
    // read it before the objects it names are destroyed.
    const DrawList& lastList() const { return last_; }

private:
    Vec2 window_;
    DrawList last_;
    int drawCalls_ = 0;
};

class HeadlessAudio : public IAudioDevice {
public:
    AudioClipPtr LoadClip(const std::string& path) override;
    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SetVolume(const AudioSource& source, float volume) override {}

private:
    std::map<const AudioSource*, bool> playing_;
};

// Input comes only from what a test or script pushes into Input.
class NullInputSource : public IInputSource {
public:
    bool Poll(Input&, float) override { return true; }
};

class HeadlessDevice : public IDevice {
public:
    explicit HeadlessDevice(std::filesystem::path resourceDir = {}) : resourceDir_(std::move(resourceDir)) {}
    std::string PlatformName() const override { return "Headless"; }
    void RequestAdvertisingId(std::function<void(std::string, bool, std::string)> cb) override;
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
    void Quit() override { quitCalled = true; }
    std::optional<std::vector<uint8_t>> LoadResource(const std::string& path) const override;
    LocalDateTime Now() const override { return now; }
    bool SetNow(const LocalDateTime& t) override {
        now = t;
        return true;
    }
    void Poll() override;

    LocalDateTime now{2026, 12, 23, 12, 0, 0};
    std::string advertisingId = "00000000-0000-4000-8000-000000000000";
    std::vector<std::string> openedUrls;
    bool quitCalled = false;

private:
    std::filesystem::path resourceDir_;
    std::vector<std::function<void()>> pending_;
};

// Outcomes chosen by the test.
class ScriptedAds : public IAdsSdk {
public:
    bool IsRewardedVideoReady(const std::string&) override { return videoReady; }
    void ShowRewardedVideo(const std::string& placement, std::function<void(VideoResult)> done) override;
    bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement) override { interstitialsShown.push_back(placement); }
    void ShowOfferwall() override { ++offerwallsShown; }
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& params) override {
        events.push_back({name, params});
    }
    bool PurchasesSupported() override { return purchasesSupported; }
    void Purchase(const std::string& productId, std::function<void(PurchaseAnswer)> done) override;
    void Consume(const std::string& token, std::function<void(bool, std::string)> done) override;
    std::vector<PurchaseReceipt> UnconsumedPurchases() override;
    bool IsConsumed(const std::string& token) override;
    void Poll() override;

    bool videoReady = true;
    VideoResult videoResult = VideoResult::Granted;
    bool interstitialReady = true;
    struct Event {
        std::string name;
        std::map<std::string, std::string> params;
    };
    std::vector<Event> events;
    std::vector<std::string> interstitialsShown;
    int offerwallsShown = 0;

    // The store. A purchase that is Bought gets the token "scripted-<n>" and
    // stays unconsumed until a consume of it succeeds; a consume of a token
    // the store does not hold unconsumed fails, as a real store's does.
    bool purchasesSupported = true;
    PurchaseOutcome purchaseOutcome = PurchaseOutcome::Bought;
    bool consumeSucceeds = true;
    // Held answers wait in heldAnswers instead of coming at Poll, so that a
    // test can run them in any order, or more than once.
    bool holdPurchaseAnswers = false;
    std::vector<std::function<void()>> heldAnswers;
    std::vector<std::string> purchases;     // product ids asked for
    std::vector<std::string> consumeCalls;  // tokens asked to be consumed
    std::vector<PurchaseReceipt> bought;    // every purchase sold, in order
    std::vector<std::string> consumedTokens;

private:
    void Answer(std::function<void()> answer);
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
