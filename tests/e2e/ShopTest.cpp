// The coin store as a player meets it, on the GLES renderer over the
// offscreen driver with the desktop's house SDK: from the map's shop button,
// each product bought on the sandbox store's purchase sheet by scripted taps,
// the coins and adsRemoved in the saved record and no interstitial after;
// cancel, decline payment and a store without purchases each show the fail
// panel and credit nothing. The store, the sheet and both result panels are
// shot at both reference sizes (the pictures stay in the test's folder).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <nlohmann/json.hpp>

#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

class Shop : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        std::filesystem::path dir = FolderWithReturningPlayerBeforeTutorials([](GamePersistence& record) {
            record.levelsCompleted = 1;
            record.totalCoins = 5950;
            record.levels[0].masteries[0] = {5950, true};
        });
        game = std::make_unique<GlesGame>(GlesGame::Options{.width = GetParam().width, .height = GetParam().height,
                                                            .ads = GlesGame::Ads::House, .dir = dir,
                                                            .frameSeconds = 1.0f / 20});
    }
    // Runs `script`, shoots the screen as `name` when given one, and checks every label fits.
    void Run(const std::string& script, const std::string& name = "") {
        if (!name.empty()) {
            ShootScreen(*game, GetParam(), script, name);
            return;
        }
        ASSERT_TRUE(game->Run(script)) << game->error;
        ExpectLayoutFits(*game, script);
    }
    int State() const { return game->core()->gameState; }
    int Interstitials() const {
        std::ifstream in(game->houseAds->logPath());
        int n = 0;
        for (std::string line; std::getline(in, line);) n += nlohmann::json::parse(line)["kind"] == "interstitial";
        return n;
    }

    std::unique_ptr<GlesGame> game;
};

TEST_P(Shop, EachProductBoughtOnTheSheetAndEveryFailureShown) {
    if (!game->engine) GTEST_SKIP() << "no offscreen GLES here: " << game->error;
    std::printf("screenshots in %s\n", game->dir.c_str());
    using S = GameSettings;
    Run("wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 1.5\n");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    ASSERT_TRUE(game->Shows("buttonShop"));
    Run("tap @buttonShop\nwait 1\n", "store");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_SHOP);

    const int coins[] = {400000, 1000000, 3000000, 10000000, 30000000};
    int total = 5950;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        Run("tap @buttonPurchase" + std::to_string(n) + "\nwait 0.5\n", n == 3 ? "sheet" : "");
        ASSERT_TRUE(game->Shows(eng::HouseAds::kSheetName));
        Run("tap @HouseStoreBuy\nwait 1\n", n == 1 ? "success" : "");
        total += coins[n - 1];
        ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT);
        EXPECT_TRUE(game->Shows("successPanel"));
        EXPECT_EQ(game->Find("goResultText")->GetComponent<eng::Text>()->text,
                  std::to_string(coins[n - 1]) + " coins have been added to your stash!");
        GamePersistence saved = game->SavedRecord();
        EXPECT_EQ(saved.totalCoins, total);
        EXPECT_TRUE(saved.adsRemoved);
        EXPECT_TRUE(saved.purchasesInFlight.empty());
        Run("tap @buttonSuccessContinue\nwait 1.2\n");
        ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
        Run("tap @buttonShop\nwait 1\n");
    }
    EXPECT_TRUE(game->houseAds->UnconsumedPurchases().empty());

    // Nothing bought: the fail panel, and not a coin more.
    struct Failure {
        const char* what;
        const char* taps;
        const char* shot;
    };
    const Failure failures[] = {
        {"cancelled", "tap @buttonPurchase1\nwait 0.5\ntap @HouseStoreCancel\nwait 1\n", "fail-cancel"},
        {"payment declined", "tap @buttonPurchase2\nwait 0.5\ntap @HouseStoreDecline\nwait 1\n", "fail-decline"},
        {"not supported", "tap @buttonPurchase3\nwait 1\n", ""},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        if (std::string(f.what) == "not supported") game->houseAds->purchaseMode = eng::HouseAds::PurchaseMode::Off;
        Run(f.taps, f.shot);
        ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT);
        EXPECT_TRUE(game->Shows("failPanel"));
        EXPECT_FALSE(game->Shows("successPanel"));
        EXPECT_EQ(game->SavedRecord().totalCoins, total);
        Run("tap @buttonFailContinue\nwait 1.2\n");
        ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
        Run("tap @buttonShop\nwait 1\n");
    }

    // Interstitials stop once anything was bought: two returns from levels show none.
    game->core()->ShowInterstitialIfReady();
    game->core()->ShowInterstitialIfReady();
    EXPECT_EQ(Interstitials(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Shop, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
