/*
 * Draws sponsor cards and a purchase sheet over the running scene, sells from a small store on
 * disk, and logs what happens as JSON lines. One card or sheet can be up at a time, and card_
 * tracks it. Purchase and consume results, and the answer for a video that cannot be shown, wait
 * in pending_ until Poll runs them, so the owner has to keep calling Poll. The result of a card
 * that was shown is instead called straight from its button or its destruction. Changes to the
 * store are saved before their answer is queued and are undone in memory if the save fails.
 */
#include "desktop/HouseAds.h"

#include <chrono>
#include <cmath>
#include <random>
#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "platform/Device.h"
#include "platform/DurableFile.h"

namespace eng {

// The card's countdown and buttons. It answers exactly once: Granted when a
// rewarded card is collected, Declined when it is closed early or goes away
// with its scene.
class SponsorCard : public Component {
public:
    // Cleared by the HouseAds destructor if the card outlives it; Finish then still answers but
    // logs nothing.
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
        // Set before the callback and the Destroy below, since either may lead to OnDestroy, which
        // must then find the card already answered.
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
        // Measured from the engine time at which the card came up, so the countdown follows the
        // engine's clock and not a count of frames.
        float left = seconds - (engine().time().time - shownAt);
        if (left > 0) {
            // Rounding up keeps the number at 1 or more while time is left: after 0.2 of 5
            // seconds, 4.8 shows as 5, and the last 0.3 shows as 1.
            if (countdown)
                countdown->text = (rewarded ? "Your reward in " : "Continue in ") +
                                  std::to_string(static_cast<int>(std::ceil(left)));
            return;
        }
        if (countdown) countdown->text = rewarded ? "Thank you for watching!" : "Thanks for your patience";
        // This branch runs on every update once the time is up, so the check limits the activation
        // to the first one.
        if (collect && !collect->activeSelf()) collect->SetActive(true);
    }
    // Covers a card that leaves with its scene before a button was pressed. Its object is already
    // going away, so there is no Destroy call here as there is in Finish.
    void OnDestroy() override {
        if (!answered_) {
            answered_ = true;
            if (done) done(VideoResult::Declined);
        }
    }

private:
    bool answered_ = false;
};

// The sandbox store's purchase sheet. It answers exactly once: the buy
// button sells, decline payment fails, cancel (or the sheet going away with
// its scene) cancels.
class PurchaseSheet : public Component {
public:
    HouseAds* sdk = nullptr;
    std::string productId;
    std::function<void(PurchaseAnswer)> done;

    void Finish(PurchaseOutcome outcome) {
        if (answered_) return;
        answered_ = true;
        // Complete takes over the callback and queues it, so the game hears the outcome at a later
        // Poll and not inside the button's click.
        if (sdk) sdk->Complete(productId, outcome, std::move(done));
        scene().Destroy(&gameObject());
    }

protected:
    void OnDestroy() override {
        if (answered_) return;
        answered_ = true;
        // A sheet that vanishes unanswered goes through Complete like a press of Cancel, so it is
        // logged and answered the same way.
        if (sdk) sdk->Complete(productId, PurchaseOutcome::Cancelled, std::move(done));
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

// A full-screen card: a canvas over everything with a dimmed shade that
// swallows taps meant for the game below, and the cream panel on it.
GameObject* AddCard(Scene& scene, const char* name, GameObject*& panel, Vec2 panelSize) {
    GameObject* root = scene.CreateObject(name);
    // The high order puts the card above canvases with a lower one.
    root->AddComponent<Canvas>()->sortingOrder = 10000;
    root->AddComponent<RectTransform>()->Stretch();
    GameObject* shade = AddBox(scene, root, "HouseAdShade", Color{0.05f, 0.06f, 0.1f, 0.92f}, {}, {});
    // Anchors at opposite corners with a zero size make the shade cover its whole parent, whatever
    // the screen's size.
    shade->GetComponent<RectTransform>()->anchorMin = {0, 0};
    shade->GetComponent<RectTransform>()->anchorMax = {1, 1};
    // The panel goes back through the reference parameter for the caller to fill; the returned
    // root is the object that is tracked and destroyed.
    panel = AddBox(scene, root, "HouseAdPanel", Color::Hex(0xFFF4DE), {0, 60}, panelSize);
    return root;
}

GameObject* AddButton(Scene& scene, GameObject* parent, const char* name, const std::string& caption, Color face,
                      Vec2 pos, Vec2 size, Component* owner, std::function<void()> onClick) {
    GameObject* button = AddBox(scene, parent, name, face, pos, size);
    Text* label = AddLabel(scene, button, std::string(name) + "Label", caption, 56, "Title", {}, {size.x - 20, size.y - 10});
    label->bestFit = true;
    button->AddComponent<Button>()->AddListener(owner, std::move(onClick));
    return button;
}

std::string NewToken() {
    // Static, so it is seeded once per run and later tokens continue the same sequence. The clock
    // is mixed in so that the seed does not rest on random_device alone.
    static std::mt19937_64 random{std::random_device{}() ^
                                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token = "sandbox-";
    for (int part = 0; part < 2; ++part) {
        uint64_t bits = random();
        // Each 64-bit number gives 16 hex digits, lowest four bits first. Two of them after the
        // 8-character prefix make a token of 40 characters.
        for (int k = 0; k < 16; ++k, bits >>= 4) token += kHex[bits & 15];
    }
    return token;
}

std::string NowStamp() {
    using namespace std::chrono;
    return std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}
}  // namespace

HouseAds::HouseAds(std::filesystem::path dataDir)
    : logPath_(dataDir / "ads-events.jsonl"), storePath_(dataDir / "sandbox-store.json") {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Append mode keeps the lines of earlier runs. If the open fails the stream stays in a failed
    // state, which Append tests before it builds a line.
    log_.open(logPath_, std::ios::app);
    if (!log_) Debug::Log("HouseAds: error: cannot open " + logPath_.string() + "; events are not kept");
    LoadStore();
}

HouseAds::~HouseAds() {
    // The card belongs to the scene and may live on after this object, so its way back is cut
    // here. The root carries one of the two components, hence both lookups.
    if (GameObject* card = card_.get()) {
        if (auto* c = card->GetComponent<SponsorCard>()) c->sdk = nullptr;
        if (auto* c = card->GetComponent<PurchaseSheet>()) c->sdk = nullptr;
    }
}

void HouseAds::Append(const std::string& kind, const std::map<std::string, std::string>& params) {
    if (!log_) return;
    // The ordered type keeps the fields as they are added (time, kind, parameters); plain json
    // would sort them by name.
    nlohmann::ordered_json line;
    line["time_ms"] = NowStamp();
    line["kind"] = kind;
    line["params"] = params;
    log_ << line.dump() << '\n';
    // Flushed line by line, so what was logged before the process dies is not left in the stream's
    // buffer.
    log_.flush();
}

GameObject* HouseAds::card() const { return card_.get(); }

// The placement plays no part: a video is ready once an engine is attached and no card or sheet is
// up. The interstitial check below is the same.
bool HouseAds::IsRewardedVideoReady(const std::string&) { return engine_ != nullptr && !card_; }
bool HouseAds::IsInterstitialReady(const std::string&) { return engine_ != nullptr && !card_; }

void HouseAds::ShowCard(const std::string& kind, const std::string& placement, float seconds, bool rewarded,
                        std::function<void(VideoResult)> done) {
    // Logged before the check below, so a request that cannot be shown leaves its own line,
    // followed by an "unavailable" result.
    Append(kind, {{"placement", placement}});
    if (!engine_ || card_) {
        Append("video_result", {{"placement", placement}, {"result", "unavailable"}});
        // Queued instead of called here, so the caller gets the answer after its own call has
        // returned. Interstitials and the offer wall pass no callback and queue nothing.
        if (done) pending_.push_back([done] { done(VideoResult::Unavailable); });
        return;
    }
    Scene& scene = engine_->scene();
    GameObject* panel = nullptr;
    GameObject* root = AddCard(scene, kCardName, panel, {900, 1100});
    AddBox(scene, panel, "HouseAdBanner", Color::Hex(0xE89A3C), {0, 420}, {900, 260});
    AddLabel(scene, panel, "HouseAdSponsor", "Sponsored", 64, "Title", {0, 440}, {820, 120});
    AddLabel(scene, panel, "HouseAdMessage",
             rewarded ? "A word from our friends while your reward gets ready."
                      : "A short break, brought to you by our friends.",
             48, "Body", {0, 120}, {780, 300}, Color::Hex(0x4A3A2A));
    // The button listeners below hold this raw pointer. Both buttons sit under the root that
    // carries the component, so they belong to the same object tree.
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
    // On a card without a reward this button reads "Continue" and reports Declined, so Granted can
    // come only from a rewarded card.
    collect->AddComponent<Button>()->AddListener(card, [card, rewarded] {
        card->Finish(rewarded ? VideoResult::Granted : VideoResult::Declined);
    });
    // Hidden until SponsorCard::Update finds the countdown over; this is what stops a reward from
    // being collected early.
    collect->SetActive(false);
    card->collect = collect;

    GameObject* close = AddBox(scene, panel, kCloseButton, Color::Hex(0x9A8A7A), {380, 480}, {110, 110});
    AddLabel(scene, close, "HouseAdCloseLabel", "X", 64, "Title", {}, {100, 100});
    // Active from the start, unlike the collect button, so a player can leave during the countdown
    // and gives up the reward by doing so.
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

// Uses the interstitial's countdown and a fixed placement name, as the call brings none of its
// own.
void HouseAds::ShowOfferwall() { ShowCard("offerwall", "offerwall", interstitialSeconds, false, {}); }

void HouseAds::LogEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    std::map<std::string, std::string> all = params;
    // Set on the copy after the caller's parameters, so the event's name wins over a parameter
    // that is also called "event".
    all["event"] = name;
    Append("event", all);
}

std::optional<HouseAds::PurchaseMode> HouseAds::PurchaseModeNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, PurchaseMode> kModes[] = {{"sheet", PurchaseMode::Sheet},
                                                                          {"approve", PurchaseMode::Approve},
                                                                          {"decline", PurchaseMode::Decline},
                                                                          {"cancel", PurchaseMode::Cancel},
                                                                          {"off", PurchaseMode::Off}};
    // The match is exact and case matters: "off" gives a mode, while "Off" gives nullopt and
    // leaves the choice to the caller.
    for (auto [word, mode] : kModes)
        if (word == name) return mode;
    return std::nullopt;
}

// The pointer leads into products_, so it must not be kept across a SetProducts call.
const StoreProduct* HouseAds::ProductNamed(const std::string& id) const {
    for (const StoreProduct& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

// The pointer leads into stored_, and adding a purchase may move the elements, so use it before
// the list grows.
HouseAds::StoredPurchase* HouseAds::Stored(const std::string& token) {
    for (StoredPurchase& p : stored_)
        if (p.receipt.token == token) return &p;
    return nullptr;
}

void HouseAds::Purchase(const std::string& productId, std::function<void(PurchaseAnswer)> done) {
    Append("purchase", {{"product", productId}, {"store", "sandbox"}});
    // Moves the callback out of the enclosing call, so it may run only once; each use below
    // returns at once.
    auto fail = [&](const std::string& why) {
        Later([done = std::move(done), why] { done({.outcome = PurchaseOutcome::Failed, .message = why}); });
    };
    const StoreProduct* product = ProductNamed(productId);
    // Tested before the product, so with purchases off an unknown id gets the "not supported"
    // message too.
    if (purchaseMode == PurchaseMode::Off) return fail("Purchases are not supported here");
    if (!product) return fail("The store does not sell " + productId);
    // The three instant modes go through Complete just as the sheet does, so they share its
    // records, log lines and delayed answer. Sheet mode falls out of the switch to the code below.
    switch (purchaseMode) {
        case PurchaseMode::Approve: return Complete(productId, PurchaseOutcome::Bought, std::move(done));
        case PurchaseMode::Decline: return Complete(productId, PurchaseOutcome::Failed, std::move(done));
        case PurchaseMode::Cancel: return Complete(productId, PurchaseOutcome::Cancelled, std::move(done));
        default: break;
    }
    if (!engine_ || card_) return fail("The store cannot show its purchase sheet now");
    ShowSheet(*product, std::move(done));
}

void HouseAds::ShowSheet(const StoreProduct& product, std::function<void(PurchaseAnswer)> done) {
    Scene& scene = engine_->scene();
    GameObject* panel = nullptr;
    GameObject* root = AddCard(scene, kSheetName, panel, {900, 1240});
    auto* sheet = root->AddComponent<PurchaseSheet>();
    sheet->sdk = this;
    // A copy of the id, because the product list may be replaced while the sheet is open.
    sheet->productId = product.id;
    sheet->done = std::move(done);
    const Color ink = Color::Hex(0x4A3A2A);
    AddBox(scene, panel, "HouseAdBanner", Color::Hex(0x3C8AE8), {0, 510}, {900, 220});
    AddLabel(scene, panel, "HouseStoreTitle", "Sandbox store", 64, "Title", {0, 520}, {820, 120});
    AddLabel(scene, panel, "HouseStoreProduct", product.title, 72, "Title", {0, 290}, {820, 120}, ink)->bestFit = true;
    AddLabel(scene, panel, "HouseStoreProductId", "Product " + product.id, 44, "Body", {0, 180}, {820, 70}, ink);
    AddLabel(scene, panel, "HouseStorePrice", "Price " + product.price, 64, "Title", {0, 70}, {820, 100}, ink);
    AddButton(scene, panel, kBuyButton, "Buy", Color::Hex(0x5BAA4A), {0, -130}, {560, 150}, sheet,
              [sheet] { sheet->Finish(PurchaseOutcome::Bought); });
    AddButton(scene, panel, kDeclineButton, "Decline payment", Color::Hex(0xD9822B), {0, -310}, {560, 140}, sheet,
              [sheet] { sheet->Finish(PurchaseOutcome::Failed); });
    AddButton(scene, panel, kCancelButton, "Cancel", Color::Hex(0x9A8A7A), {0, -480}, {560, 130}, sheet,
              [sheet] { sheet->Finish(PurchaseOutcome::Cancelled); });
    // From here until the sheet is destroyed, further purchases in sheet mode fail and videos
    // answer Unavailable.
    card_ = root;
}

void HouseAds::Complete(const std::string& productId, PurchaseOutcome outcome, std::function<void(PurchaseAnswer)> done) {
    PurchaseAnswer answer{.outcome = outcome};
    if (outcome == PurchaseOutcome::Bought) {
        answer.receipt = {NewToken(), productId};
        // Added before the save because SaveStore writes the whole list. If the save fails, the
        // entry is still the last one and pop_back takes it off again.
        stored_.push_back({answer.receipt, false});
        if (std::string error; !SaveStore(error)) {
            stored_.pop_back();
            // Replacing the whole answer also drops the receipt, so neither the log nor the game
            // sees a token for a sale that was not recorded.
            answer = {.outcome = PurchaseOutcome::Failed, .message = "The store could not record the purchase: " + error};
        }
    } else {
        answer.message = outcome == PurchaseOutcome::Cancelled ? "Cancelled by the player" : "The payment was declined";
    }
    // Indexed by the outcome's numeric value, so the words must stay in the order of the
    // PurchaseOutcome enumerators.
    static constexpr const char* kNames[] = {"bought", "failed", "cancelled"};
    Append("purchase_result", {{"product", productId},
                               {"result", kNames[static_cast<int>(answer.outcome)]},
                               {"token", answer.receipt.token}});
    if (done) Later([done = std::move(done), answer] { done(answer); });
}

void HouseAds::Consume(const std::string& token, std::function<void(bool, std::string)> done) {
    Append("consume", {{"token", token}});
    // Stays empty on success; both the log line and the answer below take an empty text to mean
    // consumed.
    std::string why;
    if (StoredPurchase* p = Stored(token); !p) {
        why = "The store holds no purchase " + token;
    } else if (p->consumed) {
        // A second consume of the same token fails, so one purchase cannot be reported as newly
        // consumed twice.
        why = "The purchase " + token + " is already consumed";
    } else {
        p->consumed = true;
        if (std::string error; !SaveStore(error)) {
            // Puts the purchase back to unconsumed after a failed save, so memory agrees with the
            // file and the game can try again.
            p->consumed = false;
            why = "The store could not record the consume: " + error;
        }
    }
    Append("consume_result", {{"token", token}, {"result", why.empty() ? "consumed" : why}});
    if (done) Later([done = std::move(done), why] { done(why.empty(), why); });
}

// After a restart this includes purchases saved just before the game stopped, which lets it
// deliver what it had not yet consumed.
std::vector<PurchaseReceipt> HouseAds::UnconsumedPurchases() {
    std::vector<PurchaseReceipt> out;
    for (const StoredPurchase& p : stored_)
        if (!p.consumed) out.push_back(p.receipt);
    return out;
}

// An unknown token gives false, the same as one that is held but not yet consumed.
bool HouseAds::IsConsumed(const std::string& token) {
    const StoredPurchase* p = Stored(token);
    return p && p->consumed;
}

void HouseAds::LoadStore() {
    std::error_code ec;
    // No file is the normal first start: the store is empty and nothing is logged.
    if (!std::filesystem::exists(storePath_, ec)) return;
    std::ifstream in(storePath_, std::ios::binary);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    std::vector<StoredPurchase> read;
    // Broken JSON yields a discarded value, which is not an object, so the test stops there. The
    // loop then runs over an empty array and the file goes aside.
    bool ok = doc.is_object() && doc.contains("purchases") && doc["purchases"].is_array();
    for (const auto& p : ok ? doc["purchases"] : nlohmann::json::array()) {
        if (!p.is_object() || !p.contains("token") || !p["token"].is_string() || !p.contains("product") ||
            !p["product"].is_string() || !p.contains("consumed") || !p["consumed"].is_boolean()) {
            // One malformed entry refuses the whole file; skipping it would let the next save
            // erase that purchase. Entries gather in a local list, so stored_ is untouched until
            // all have passed.
            ok = false;
            break;
        }
        read.push_back({{p["token"].get<std::string>(), p["product"].get<std::string>()}, p["consumed"].get<bool>()});
    }
    if (ok) {
        stored_ = std::move(read);
        return;
    }
    // Closed before the rename because Windows does not normally let an open file be renamed.
    in.close();
    std::filesystem::path aside = storePath_;
    aside += ".unreadable-" + eng::LocalDateTime::SystemNow().Stamp();
    std::filesystem::rename(storePath_, aside, ec);
    Debug::Log("HouseAds: error: the sandbox store's file " + storePath_.string() + " cannot be read; kept as " +
               aside.string() + " and the store starts empty");
}

bool HouseAds::SaveStore(std::string& error) {
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    // Writes every purchase each time, consumed ones too, so that a repeated consume is still
    // refused after a restart.
    for (const StoredPurchase& p : stored_)
        purchases.push_back({{"token", p.receipt.token}, {"product", p.receipt.productId}, {"consumed", p.consumed}});
    nlohmann::ordered_json doc;
    doc["purchases"] = std::move(purchases);
    Result<void> written = WriteFileDurably(storePath_, doc.dump(1));
    if (written) return true;
    error = written.error();
    Debug::Log("HouseAds: error: " + error);
    return false;
}

void HouseAds::Poll() {
    // Takes the queue away before running it, so a callback that starts another purchase adds to a
    // fresh list. That answer waits for the next Poll and cannot disturb this loop.
    auto due = std::move(pending_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly before callbacks
    // add to it.
    pending_.clear();
    for (auto& fn : due) fn();
}

}  // namespace eng
