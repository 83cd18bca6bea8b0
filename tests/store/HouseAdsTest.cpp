// The desktop house SDK: sponsor cards with a countdown, the sandbox store
// with its purchase sheet and its file, and the event log file.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>

#include "desktop/HouseAds.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "testkit/TempDir.h"

namespace {

// Puts a real HouseAds into an engine over a temporary folder and plays the player's part: call
// the SDK, step frames, find the card's buttons in the scene, click them, and look at what the
// callbacks collected. Answers arrive while frames run, so a test steps the engine between a call
// or click and the check of its result. The store file and the event log share that one folder,
// which lets a second HouseAds on the same path stand for the next run of the game. The store
// tests build on this fixture by adding a product listing.
class HouseAdsTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the unique_ptr is moved into the backends, as the engine
    // owns the SDK from then on.
    HouseAdsTest() {
        eng::Backends b;
        auto sdk = std::make_unique<eng::HouseAds>(dir.path);
        ads = sdk.get();
        b.ads = std::move(sdk);
        engine = std::make_unique<eng::Engine>(eng::EngineDesc{.dataDir = dir.path, .randomSeed = 1}, std::move(b));
    }
    // Looks among inactive objects too, since the collect button exists before it is shown. Null
    // means no such object or no Button on it; the tests click the result directly, so the card
    // must be up.
    eng::Button* ButtonOf(const char* name) {
        eng::GameObject* go = engine->scene().FindIncludingInactive(name);
        return go ? go->GetComponent<eng::Button>() : nullptr;
    }
    // Parses each line by itself, so one entry spread over two lines, or an empty line, makes
    // parse throw and fails the test. A file that cannot be opened gives an empty list.
    std::vector<nlohmann::json> Lines() {
        std::ifstream in(ads->logPath());
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    TempDir dir;  // removed after the engine has gone
    // Borrowed from the engine, so it is valid just as long as the engine lives.
    eng::HouseAds* ads = nullptr;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(HouseAdsTest, RewardedCardGrantsOnlyAfterItsCountdown) {
    ASSERT_TRUE(ads->IsRewardedVideoReady("HELPER"));
    std::vector<eng::VideoResult> results;
    ads->ShowRewardedVideo("HELPER", [&](eng::VideoResult r) { results.push_back(r); });
    // Checked before any frame is stepped: the card must be built inside the call itself.
    ASSERT_NE(ads->card(), nullptr);
    EXPECT_FALSE(ads->IsRewardedVideoReady("HELPER")) << "one card at a time";
    engine->StepSeconds(1.2f);
    auto* countdown = engine->scene().FindIncludingInactive("HouseAdCountdown")->GetComponent<eng::Text>();
    // The figures fit a five second countdown rounded up: after 1.2 s, 3.8 s remain and the text
    // says 4. The next step brings the total to 5.1 s, just past the end.
    EXPECT_EQ(countdown->text, "Your reward in 4");
    EXPECT_FALSE(engine->scene().FindIncludingInactive(eng::HouseAds::kCollectButton)->activeSelf());
    engine->StepSeconds(3.9f);
    ASSERT_TRUE(engine->scene().FindIncludingInactive(eng::HouseAds::kCollectButton)->activeSelf());
    ButtonOf(eng::HouseAds::kCollectButton)->Click();
    engine->Step(1.0f / 60);
    // Comparing the whole list checks the value and the count together: a second answer would make
    // it longer.
    EXPECT_EQ(results, std::vector<eng::VideoResult>{eng::VideoResult::Granted});
    EXPECT_EQ(ads->card(), nullptr);
    // The search covers inactive objects, so a card that was merely hidden would still be found
    // here.
    EXPECT_EQ(engine->scene().FindIncludingInactive(eng::HouseAds::kCardName), nullptr);
}

TEST_F(HouseAdsTest, ClosingEarlyDeclinesOnce) {
    std::vector<eng::VideoResult> results;
    ads->ShowRewardedVideo("HELPER", [&](eng::VideoResult r) { results.push_back(r); });
    // One second is well inside the countdown, so the reward has not been earned yet when the card
    // is closed.
    engine->StepSeconds(1);
    ButtonOf(eng::HouseAds::kCloseButton)->Click();
    engine->StepSeconds(0.1f);
    EXPECT_EQ(results, std::vector<eng::VideoResult>{eng::VideoResult::Declined});
}

TEST_F(HouseAdsTest, WithoutAnEngineVideosAreUnavailable) {
    eng::HouseAds loose(dir.path);  // never handed to an engine, so never attached
    std::vector<eng::VideoResult> results;
    EXPECT_FALSE(loose.IsRewardedVideoReady("HELPER"));
    loose.ShowRewardedVideo("HELPER", [&](eng::VideoResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "answered between frames, not inside the call";
    // No engine steps this SDK, so the test calls Poll itself to have the waiting answer
    // delivered.
    loose.Poll();
    EXPECT_EQ(results, std::vector<eng::VideoResult>{eng::VideoResult::Unavailable});
}

// The sandbox store: the purchase sheet and its three answers, the modes that
// answer without it, and the file that keeps purchases across runs.
class SandboxStoreTest : public HouseAdsTest {
protected:
    SandboxStoreTest() { ads->SetProducts({{"coins3", "3,000,000 coins", "4.99"}}); }
    // Buys coins3 and steps a frame; the answer.
    std::optional<eng::PurchaseAnswer> Buy(eng::IAdsSdk& sdk, const std::function<void()>& onSheet = {}) {
        // Stays empty if the frame brings no answer, as when a sheet is waiting for the player.
        // The callback writes to this local, so use Buy where the answer comes within that single
        // frame.
        std::optional<eng::PurchaseAnswer> answer;
        sdk.Purchase("coins3", [&](eng::PurchaseAnswer a) { answer = std::move(a); });
        if (onSheet) onSheet();
        engine->Step(1.0f / 60);
        return answer;
    }
    std::string Text(const char* name) {
        return engine->scene().FindIncludingInactive(name)->GetComponent<eng::Text>()->text;
    }
};

TEST_F(SandboxStoreTest, TheSheetShowsTheProductAndAnswersOnceByItsButtons) {
    struct Case {
        const char* button;
        eng::PurchaseOutcome outcome;
    };
    // The bought case comes first, so the two refusals run with one purchase already in the store
    // and must leave it alone.
    const Case cases[] = {{eng::HouseAds::kBuyButton, eng::PurchaseOutcome::Bought},
                          {eng::HouseAds::kDeclineButton, eng::PurchaseOutcome::Failed},
                          {eng::HouseAds::kCancelButton, eng::PurchaseOutcome::Cancelled}};
    // Nothing is consumed in this test, so the expected number of unconsumed purchases is 1 after
    // the first case and stays 1 through the other two.
    size_t bought = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        int answers = 0;
        eng::PurchaseAnswer answer;
        ads->Purchase("coins3", [&](eng::PurchaseAnswer a) {
            ++answers;
            answer = std::move(a);
        });
        engine->Step(1.0f / 60);
        ASSERT_NE(ads->card(), nullptr);
        EXPECT_EQ(answers, 0) << "the sheet waits for the player";
        EXPECT_EQ(Text("HouseStoreProduct"), "3,000,000 coins");
        EXPECT_EQ(Text("HouseStorePrice"), "Price 4.99");
        ButtonOf(c.button)->Click();
        engine->StepSeconds(0.1f);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(ads->card(), nullptr);
        if (c.outcome == eng::PurchaseOutcome::Bought) {
            ++bought;
            EXPECT_EQ(answer.receipt.productId, "coins3");
            // rfind from position 0 can match at the start alone, which makes this a "starts with"
            // test.
            EXPECT_EQ(answer.receipt.token.rfind("sandbox-", 0), 0u);
        } else {
            EXPECT_TRUE(answer.receipt.token.empty());
            EXPECT_FALSE(answer.message.empty());
        }
        EXPECT_EQ(ads->UnconsumedPurchases().size(), bought);
    }
}

TEST_F(SandboxStoreTest, ModesAnswerWithoutTheSheet) {
    struct Case {
        const char* word;
        bool supported;
        eng::PurchaseOutcome outcome;
    };
    const Case cases[] = {{"approve", true, eng::PurchaseOutcome::Bought},
                          {"decline", true, eng::PurchaseOutcome::Failed},
                          {"cancel", true, eng::PurchaseOutcome::Cancelled},
                          {"off", false, eng::PurchaseOutcome::Failed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // An unknown word gives an empty result, so this must hold before the next line
        // dereferences it.
        ASSERT_TRUE(eng::HouseAds::PurchaseModeNamed(c.word));
        ads->purchaseMode = *eng::HouseAds::PurchaseModeNamed(c.word);
        // With "off" the store reports no support, yet a purchase is still answered, as Failed, so
        // a caller is not left waiting.
        EXPECT_EQ(ads->PurchasesSupported(), c.supported);
        auto answer = Buy(*ads);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, c.outcome);
        EXPECT_EQ(ads->card(), nullptr);
    }
    // Of the four modes just "approve" records a purchase.
    EXPECT_EQ(ads->UnconsumedPurchases().size(), 1u);
    EXPECT_FALSE(eng::HouseAds::PurchaseModeNamed("yes"));
}

TEST_F(SandboxStoreTest, AProductItDoesNotSellOrASecondSheetFails) {
    std::optional<eng::PurchaseAnswer> unknown;
    ads->Purchase("coins9", [&](eng::PurchaseAnswer a) { unknown = a; });
    // Opens the sheet and leaves it unanswered, which is what makes the next purchase the second
    // one.
    ads->Purchase("coins3", [](eng::PurchaseAnswer) {});
    // The frame stepped inside Buy delivers the answer for coins9 as well as this one.
    std::optional<eng::PurchaseAnswer> second = Buy(*ads);
    ASSERT_TRUE(unknown && second);
    EXPECT_EQ(unknown->outcome, eng::PurchaseOutcome::Failed);
    EXPECT_EQ(second->outcome, eng::PurchaseOutcome::Failed) << "one sheet at a time";
    EXPECT_TRUE(ads->UnconsumedPurchases().empty());
}

TEST_F(SandboxStoreTest, PurchasesAreKeptOnDiskAndConsumedOnce) {
    ads->purchaseMode = eng::HouseAds::PurchaseMode::Approve;
    auto first = Buy(*ads), second = Buy(*ads);
    ASSERT_TRUE(first && second);
    // Both receipts are for the same product, so the token is what tells them apart when one is
    // consumed.
    EXPECT_NE(first->receipt.token, second->receipt.token);

    // A run killed now: the next one finds both purchases unconsumed.
    {
        // Built while the first SDK is still alive, so the purchases must have reached the file at
        // the time of buying and not at shutdown.
        eng::HouseAds again(dir.path);
        EXPECT_EQ(again.UnconsumedPurchases(), (std::vector<eng::PurchaseReceipt>{first->receipt, second->receipt}));
    }
    struct Consumed {
        int answers = 0;
        bool ok = false;
        std::string message;
    };
    // The answer is written into a local, which works because the frame stepped below delivers it
    // before the lambda returns.
    auto consume = [&](const std::string& token) {
        Consumed c;
        ads->Consume(token, [&c](bool ok, std::string m) {
            ++c.answers;
            c.ok = ok;
            c.message = std::move(m);
        });
        EXPECT_EQ(c.answers, 0) << "answered between frames";
        engine->Step(1.0f / 60);
        return c;
    };
    Consumed ok = consume(first->receipt.token);
    EXPECT_EQ(ok.answers, 1);
    EXPECT_TRUE(ok.ok);
    EXPECT_TRUE(ads->IsConsumed(first->receipt.token));
    // A token already consumed and one the store does not know are both refused with a message, so
    // consuming twice cannot count as two successes.
    for (const std::string& token : {first->receipt.token, std::string("sandbox-unknown")}) {
        Consumed refused = consume(token);
        EXPECT_EQ(refused.answers, 1);
        EXPECT_FALSE(refused.ok) << token;
        EXPECT_FALSE(refused.message.empty());
    }
    eng::HouseAds again(dir.path);
    EXPECT_TRUE(again.IsConsumed(first->receipt.token));
    EXPECT_FALSE(again.IsConsumed(second->receipt.token));
    EXPECT_EQ(again.UnconsumedPurchases(), std::vector<eng::PurchaseReceipt>{second->receipt});
}

TEST_F(SandboxStoreTest, AnUnreadableStoreFileIsKeptAside) {
    const std::filesystem::path file = ads->storePath();
    // The first text is not JSON at all; the second parses, but its token is a number where the
    // store's tokens are strings. Both must be treated as unreadable.
    for (const char* text : {"not json", R"({"purchases":[{"token":7}]})"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next HouseAds reads it.
        std::ofstream(file) << text;
        // Must exist before the SDK is built, to catch what is logged while the file is read.
        eng::LogCapture log;
        eng::HouseAds reread(dir.path);
        EXPECT_TRUE(reread.UnconsumedPurchases().empty());
        EXPECT_EQ(log.Count("cannot be read"), 1);
        EXPECT_FALSE(std::filesystem::exists(file));
        int aside = 0;
        for (auto& entry : std::filesystem::directory_iterator(dir.path))
            aside += entry.path().filename().string().rfind("sandbox-store.json.unreadable-", 0) == 0;
        EXPECT_GE(aside, 1);
        // Clears the set-aside file so that the next text starts its count from zero.
        for (auto& entry : std::filesystem::directory_iterator(dir.path))
            if (entry.path().filename().string().rfind("sandbox-store.json.unreadable-", 0) == 0)
                std::filesystem::remove(entry.path());
    }
}

TEST_F(HouseAdsTest, CallsAndEventsAreLoggedAsJsonLines) {
    ads->SetProducts({{"coins3", "3,000,000 coins", "4.99"}});
    ads->purchaseMode = eng::HouseAds::PurchaseMode::Approve;
    ads->Purchase("coins3", [](eng::PurchaseAnswer) {});
    ads->LogEvent("FirstPlayFunnel:Init", {});
    ads->ShowInterstitial("default");
    // No frame has been stepped and the SDK is still open, so each entry must be in the file by
    // the time its call returns. The purchase gives two lines, the request and its result, and the
    // event and the interstitial one each: four.
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "purchase");
    EXPECT_EQ(lines[0]["params"]["product"], "coins3");
    EXPECT_EQ(lines[1]["kind"], "purchase_result");
    EXPECT_EQ(lines[1]["params"]["result"], "bought");
    EXPECT_EQ(lines[2]["kind"], "event");
    EXPECT_EQ(lines[2]["params"]["event"], "FirstPlayFunnel:Init");
    EXPECT_EQ(lines[3]["kind"], "interstitial");
    EXPECT_EQ(lines[3]["params"]["placement"], "default");
}

}  // namespace
