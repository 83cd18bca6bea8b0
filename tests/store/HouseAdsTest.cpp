// The desktop house SDK: sponsor cards with a countdown, the sandbox store
// and the event log file.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "desktop/HouseAds.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "testkit/TempDir.h"

namespace {

class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdsTest() {
        eng::Backends b;
        auto sdk = std::make_unique<eng::HouseAds>(dir.path);
        ads = sdk.get();
        b.ads = std::move(sdk);
        engine = std::make_unique<eng::Engine>(eng::EngineDesc{.dataDir = dir.path, .randomSeed = 1}, std::move(b));
    }
    eng::Button* ButtonOf(const char* name) {
        eng::GameObject* go = engine->scene().FindIncludingInactive(name);
        return go ? go->GetComponent<eng::Button>() : nullptr;
    }
    std::vector<nlohmann::json> Lines() {
        std::ifstream in(ads->logPath());
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    TempDir dir;  // removed after the engine has gone
    eng::HouseAds* ads = nullptr;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(HouseAdsTest, RewardedCardGrantsOnlyAfterItsCountdown) {
    ASSERT_TRUE(ads->IsRewardedVideoReady("HELPER"));
    std::vector<eng::VideoResult> results;
    ads->ShowRewardedVideo("HELPER", [&](eng::VideoResult r) { results.push_back(r); });
    ASSERT_NE(ads->card(), nullptr);
    EXPECT_FALSE(ads->IsRewardedVideoReady("HELPER")) << "one card at a time";
    engine->StepSeconds(1.2f);
    auto* countdown = engine->scene().FindIncludingInactive("HouseAdCountdown")->GetComponent<eng::Text>();
    EXPECT_EQ(countdown->text, "Your reward in 4");
    EXPECT_FALSE(engine->scene().FindIncludingInactive(eng::HouseAds::kCollectButton)->activeSelf());
    engine->StepSeconds(3.9f);
    ASSERT_TRUE(engine->scene().FindIncludingInactive(eng::HouseAds::kCollectButton)->activeSelf());
    ButtonOf(eng::HouseAds::kCollectButton)->Click();
    engine->Step(1.0f / 60);
    EXPECT_EQ(results, std::vector<eng::VideoResult>{eng::VideoResult::Granted});
    EXPECT_EQ(ads->card(), nullptr);
    EXPECT_EQ(engine->scene().FindIncludingInactive(eng::HouseAds::kCardName), nullptr);
}

TEST_F(HouseAdsTest, ClosingEarlyDeclinesOnce) {
    std::vector<eng::VideoResult> results;
    ads->ShowRewardedVideo("HELPER", [&](eng::VideoResult r) { results.push_back(r); });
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
    loose.Poll();
    EXPECT_EQ(results, std::vector<eng::VideoResult>{eng::VideoResult::Unavailable});
}

TEST_F(HouseAdsTest, SandboxPurchasesAndEventsAreLoggedAsJsonLines) {
    bool ok = false;
    std::string error = "unset";
    ads->Purchase("coins3", [&](bool success, std::string e) {
        ok = success;
        error = std::move(e);
    });
    EXPECT_EQ(error, "unset");
    engine->Step(1.0f / 60);
    EXPECT_TRUE(ok);
    EXPECT_EQ(error, "");
    ads->Consume("coins3");
    ads->LogEvent("FirstPlayFunnel:Init", {});
    ads->ShowInterstitial("default");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "purchase");
    EXPECT_EQ(lines[0]["params"]["product"], "coins3");
    EXPECT_EQ(lines[1]["kind"], "consume");
    EXPECT_EQ(lines[2]["kind"], "event");
    EXPECT_EQ(lines[2]["params"]["event"], "FirstPlayFunnel:Init");
    EXPECT_EQ(lines[3]["kind"], "interstitial");
    EXPECT_EQ(lines[3]["params"]["placement"], "default");
}

}  // namespace
