#include "desktop/HouseAds.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace eng {

// The card's countdown and buttons. It answers exactly once: Granted when a
// rewarded card is collected, Declined when it is closed early or goes away
// with its scene.
class SponsorCard : public Component {
public:
    HouseAds* sdk = nullptr;
    bool rewarded = false;
    float seconds = 5;
    std::string placement;
    std::function<void(VideoResult)> done;
    Text* countdown = nullptr;
    GameObject* collect = nullptr;
    GameObject* closeButton = nullptr;
    float shownAt = 0;  // engine time the card came up

    void Finish(VideoResult result) {
        if (answered_) return;
        answered_ = true;
        if (sdk) sdk->Append("video_result", {{"placement", placement}, {"result", ResultName(result)}});
        if (done) done(result);
        scene().Destroy(&gameObject());
    }

    static const char* ResultName(VideoResult r) {
        switch (r) {
            case VideoResult::Granted: return "granted";
            case VideoResult::Declined: return "declined";
            default: return "unavailable";
        }
    }

protected:
    void Update() override {
        float left = seconds - (engine().time().time - shownAt);
        if (left > 0) {
            if (countdown)
                countdown->text = (rewarded ? "Your reward in " : "Continue in ") +
                                  std::to_string(static_cast<int>(std::ceil(left)));
            return;
        }
        if (countdown) countdown->text = rewarded ? "Thank you for watching!" : "Thanks for your patience";
        if (collect && !collect->activeSelf()) collect->SetActive(true);
    }
    void OnDestroy() override {
        if (!answered_) {
            answered_ = true;
            if (done) done(VideoResult::Declined);
        }
    }

private:
    bool answered_ = false;
};

namespace {
GameObject* AddBox(Scene& scene, GameObject* parent, const std::string& name, Color color, Vec2 pos, Vec2 size) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    go->AddComponent<Image>()->color = color;
    return go;
}

Text* AddLabel(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, int size,
               const char* font, Vec2 pos, Vec2 rectSize, Color color = Color::White()) {
    GameObject* go = scene.CreateObject(name, parent);
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchoredPosition = pos;
    rect->sizeDelta = rectSize;
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->font = font;
    label->color = color;
    return label;
}

std::string NowStamp() {
    using namespace std::chrono;
    return std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}
}  // namespace

HouseAds::HouseAds(std::filesystem::path dataDir) : logPath_(dataDir / "ads-events.jsonl") {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    log_.open(logPath_, std::ios::app);
    if (!log_) Debug::Log("HouseAds: error: cannot open " + logPath_.string() + "; events are not kept");
}

HouseAds::~HouseAds() {
    if (GameObject* card = card_.get())
        if (auto* c = card->GetComponent<SponsorCard>()) c->sdk = nullptr;
}

void HouseAds::Append(const std::string& kind, const std::map<std::string, std::string>& params) {
    if (!log_) return;
    nlohmann::ordered_json line;
    line["time_ms"] = NowStamp();
    line["kind"] = kind;
    line["params"] = params;
    log_ << line.dump() << '\n';
    log_.flush();
}

GameObject* HouseAds::card() const { return card_.get(); }

bool HouseAds::IsRewardedVideoReady(const std::string&) { return engine_ != nullptr && !card_; }
bool HouseAds::IsInterstitialReady(const std::string&) { return engine_ != nullptr && !card_; }

void HouseAds::ShowCard(const std::string& kind, const std::string& placement, float seconds, bool rewarded,
                        std::function<void(VideoResult)> done) {
    Append(kind, {{"placement", placement}});
    if (!engine_ || card_) {
        Append("video_result", {{"placement", placement}, {"result", "unavailable"}});
        if (done) pending_.push_back([done] { done(VideoResult::Unavailable); });
        return;
    }
    Scene& scene = engine_->scene();
    GameObject* root = scene.CreateObject(kCardName);
    root->AddComponent<Canvas>()->sortingOrder = 10000;
    auto* rootRect = root->AddComponent<RectTransform>();
    rootRect->Stretch();
    // A dimmed full screen that swallows taps meant for the game below.
    GameObject* shade = AddBox(scene, root, "HouseAdShade", Color{0.05f, 0.06f, 0.1f, 0.92f}, {}, {});
    shade->GetComponent<RectTransform>()->anchorMin = {0, 0};
    shade->GetComponent<RectTransform>()->anchorMax = {1, 1};
    GameObject* panel = AddBox(scene, root, "HouseAdPanel", Color::Hex(0xFFF4DE), {0, 60}, {900, 1100});
    AddBox(scene, panel, "HouseAdBanner", Color::Hex(0xE89A3C), {0, 420}, {900, 260});
    AddLabel(scene, panel, "HouseAdSponsor", "Sponsored", 64, "Title", {0, 440}, {820, 120});
    AddLabel(scene, panel, "HouseAdMessage",
             rewarded ? "A word from our friends while your reward gets ready."
                      : "A short break, brought to you by our friends.",
             48, "Body", {0, 120}, {780, 300}, Color::Hex(0x4A3A2A));
    auto* card = root->AddComponent<SponsorCard>();
    card->sdk = this;
    card->rewarded = rewarded;
    card->seconds = seconds;
    card->shownAt = engine_->time().time;
    card->placement = placement;
    card->done = std::move(done);
    card->countdown = AddLabel(scene, panel, "HouseAdCountdown", "", 56, "Title", {0, -160}, {820, 100},
                               Color::Hex(0x4A3A2A));

    GameObject* collect = AddBox(scene, panel, kCollectButton, Color::Hex(0x5BAA4A), {0, -380}, {520, 150});
    AddLabel(scene, collect, "HouseAdCollectLabel", rewarded ? "Collect reward" : "Continue", 56, "Title", {}, {500, 140});
    collect->AddComponent<Button>()->AddListener(card, [card, rewarded] {
        card->Finish(rewarded ? VideoResult::Granted : VideoResult::Declined);
    });
    collect->SetActive(false);
    card->collect = collect;

    GameObject* close = AddBox(scene, panel, kCloseButton, Color::Hex(0x9A8A7A), {380, 480}, {110, 110});
    AddLabel(scene, close, "HouseAdCloseLabel", "X", 64, "Title", {}, {100, 100});
    close->AddComponent<Button>()->AddListener(card, [card] { card->Finish(VideoResult::Declined); });
    card->closeButton = close;
    card_ = root;
}

void HouseAds::ShowRewardedVideo(const std::string& placement, std::function<void(VideoResult)> done) {
    ShowCard("rewarded_video", placement, rewardedSeconds, true, std::move(done));
}

void HouseAds::ShowInterstitial(const std::string& placement) {
    ShowCard("interstitial", placement, interstitialSeconds, false, {});
}

void HouseAds::ShowOfferwall() { ShowCard("offerwall", "offerwall", interstitialSeconds, false, {}); }

void HouseAds::LogEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    std::map<std::string, std::string> all = params;
    all["event"] = name;
    Append("event", all);
}

void HouseAds::Purchase(const std::string& productId, std::function<void(bool, std::string)> done) {
    Append("purchase", {{"product", productId}, {"store", "sandbox"}});
    if (done) pending_.push_back([done] { done(true, ""); });
}

void HouseAds::Consume(const std::string& productId) { Append("consume", {{"product", productId}}); }

void HouseAds::Poll() {
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& fn : due) fn();
}

}  // namespace eng
