// The coin store's panels in the real main scene, with the core's fake map
// and puzzle: the store's texts, a purchase's result and the way back to the
// screen under the store, the store's video, and the support link.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/BaseGameConfig.h"
#include "core/FakeScreens.h"
#include "core/GameSettings.h"
#include "engine/Debug.h"
#include "store/CoinPurchases.h"
#include "store/ShopPanels.h"

namespace {

using S = GameSettings;

// Works the store through the core as a player would, with clicks, the back key and waits, then
// reads the panels' texts, the core's game state and the saved record. The test sets beforehand
// what the fake ads SDK will answer, and the answer comes back in a later frame to credit coins
// and choose a result panel. The fake map and puzzle keep a list of the calls made to them, which
// shows whether the screen under the store was told of a change. Coin totals are compared as
// absolute amounts, so each test relies on starting from zero coins.
class ShopPanels : public ::testing::Test {
protected:
    // A fatal assertion cannot be used in a constructor, so both results are kept and the tests
    // assert them first. The cast gives null if the core's shop is not a GameShopPanel.
    ShopPanels() {
        started = game.started();
        shop = dynamic_cast<GameShopPanel*>(game.core().modelShop);
    }
    GameCore& core() { return game.core(); }
    std::string Text(const std::string& name) { return game.Find(name)->GetComponent<eng::Text>()->text; }
    // Asks about the whole chain of parents: a panel that is switched on under a hidden canvas
    // does not count as shown.
    bool Shows(const std::string& name) { return game.Find(name)->activeInHierarchy(); }
    void Click(const std::string& name) { game.Find(name)->GetComponent<eng::Button>()->Click(); }
    void Wait(float seconds) { game.engine->StepSeconds(seconds); }

    CoreWithFakes game;
    bool started = false;
    GameShopPanel* shop = nullptr;
};

TEST_F(ShopPanels, TheStoreShowsEachProductsCoinsAndPrice) {
    ASSERT_TRUE(started && shop);
    core().NeedCoins();
    Wait(0.6f);
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_SHOP);
    EXPECT_TRUE(Shows("goShop"));
    const char* const rows[][2] = {
        {"400,000", "0.99"}, {"1,000,000", "1.99"}, {"3,000,000", "4.99"}, {"10,000,000", "9.99"}, {"30,000,000", "19.99"}};
    // The objects are numbered from 1 and the rows from 0, so textCoins3 is compared with rows[2],
    // "3,000,000".
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Text("textCoins" + std::to_string(n)), rows[n - 1][0]);
        EXPECT_EQ(Text("textPurchase" + std::to_string(n)), rows[n - 1][1]);
    }
}

TEST_F(ShopPanels, APurchaseShowsItsResultAndTheStoreClosesOntoTheScreenUnderIt) {
    ASSERT_TRUE(started && shop);
    struct Case {
        const char* under;
        eng::PurchaseOutcome outcome;
        const char* button;  // that closes the result
        int after;
        const char* call;  // the fake screen's close; empty: the classic screen's own
    };
    // Each of the three screens is paired with one purchase that succeeds and one that does not,
    // since the way back must not depend on the outcome.
    const Case cases[] = {
        {"map", eng::PurchaseOutcome::Bought, "buttonSuccessContinue", S::GAME_STATE_LEVEL_SELECT, "ShopClosed"},
        {"map", eng::PurchaseOutcome::Cancelled, "buttonFailContinue", S::GAME_STATE_LEVEL_SELECT, "ShopClosed"},
        {"classic", eng::PurchaseOutcome::Bought, "buttonSuccessContinue", S::GAME_STATE_CLASSIC_MODE_STEP_1, ""},
        {"classic", eng::PurchaseOutcome::Failed, "buttonFailContinue", S::GAME_STATE_CLASSIC_MODE_STEP_1, ""},
        {"puzzle", eng::PurchaseOutcome::Bought, "buttonSuccessContinue", S::GAME_STATE_POWERUP_BANK, "ShopClosed"},
        {"puzzle", eng::PurchaseOutcome::Cancelled, "buttonFailContinue", S::GAME_STATE_POWERUP_BANK, "ShopClosed"},
    };
    // Runs on across the cases because the record does too: 3,000,000 after the first, 6,000,000
    // after the third and 9,000,000 after the fifth, unchanged by the refusals between them.
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.under) + (c.outcome == eng::PurchaseOutcome::Bought ? ", bought" : ", not bought"));
        const std::string under = c.under;
        // For "puzzle" both canvases are off, and closing the store then leads to the power-up
        // bank.
        core().goMapCanvas->SetActive(under == "map");
        core().goClassicCanvas->SetActive(under == "classic");
        core().OpenShop();
        Wait(0.6f);
        game.ads->purchaseOutcome = c.outcome;
        // The fakes' call lists keep growing from case to case. Taking their sizes here, after the
        // store has opened, limits the later counts to calls made by this purchase and its
        // closing.
        const size_t mapCalls = game.map.calls.size(), puzzleCalls = game.puzzle.calls.size();
        eng::LogCapture log;
        Click("buttonPurchase3");
        Wait(0.6f);
        // Fatal, because the checks and the click below need the result panel to be up.
        ASSERT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT);
        const bool bought = c.outcome == eng::PurchaseOutcome::Bought;
        EXPECT_EQ(Shows("successPanel"), bought);
        EXPECT_EQ(Shows("failPanel"), !bought);
        if (bought) {
            coins += 3000000;
            // The result text gives the plain number, without the thousands separators of the
            // store's rows.
            EXPECT_EQ(Text("goResultText"), "3000000 coins have been added to your stash!");
            EXPECT_EQ(log.Count("Send to InfluenceMobile: purchase_coins_499"), 1);
            // The map is told of the new total once whichever screen lies under the store, so this
            // holds for the classic and puzzle cases too.
            EXPECT_EQ(std::count(game.map.calls.begin() + static_cast<long>(mapCalls), game.map.calls.end(),
                                 "UpdateCoinDisplay sound up"),
                      1);
        } else {
            // Just the start is compared, which leaves room for details after it.
            EXPECT_EQ(Text("textFailReason").rfind("Failed to Purchase", 0), 0u) << Text("textFailReason");
            EXPECT_EQ(log.Count("purchase_coins_"), 0);
        }
        EXPECT_EQ(GamePersistence::current->totalCoins, coins);
        // Once the first purchase has been credited, this stays true through the cancelled and
        // failed ones.
        EXPECT_EQ(GamePersistence::current->adsRemoved, coins > 0);

        Click(c.button);
        // No frame is stepped after the click: the state changes at once, while the canvas still
        // needs its time to fade.
        EXPECT_EQ(core().gameState, c.after);
        // The classic cases have an empty string here and skip the check, so the choice below is
        // between map and puzzle alone.
        if (*c.call) {
            auto& calls = under == "map" ? game.map.calls : game.puzzle.calls;
            const size_t before = under == "map" ? mapCalls : puzzleCalls;
            EXPECT_EQ(std::count(calls.begin() + static_cast<long>(before), calls.end(), c.call), 1);
        }
        Wait(1.1f);
        EXPECT_FALSE(core().goShopCanvas->activeSelf()) << "the store's canvas goes once it has faded";
    }
}

TEST_F(ShopPanels, TheBackKeyClosesTheStoreAndTheResult) {
    ASSERT_TRUE(started && shop);
    core().goMapCanvas->SetActive(true);
    core().OpenShop();
    // Pressed straight after opening, with no wait, so the back key must work while the store is
    // still coming in.
    game.PressBack();
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT);
    Wait(1.1f);
    core().OpenShop();
    game.ads->purchasesSupported = false;
    eng::LogCapture log;
    core().PurchaseProduct("coins1");
    EXPECT_EQ(log.Count("LogError: warning : InApp Purchase not supported: coins1"), 1);
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT) << "at once, with no answer to wait for";
    EXPECT_EQ(Text("textFailReason"), CoinPurchases::kNotReadyReason);
    // One press leaves both the result and the store, going straight to the map and not back to
    // the product list.
    game.PressBack();
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT);
    // One call for each of the two closings in this test.
    EXPECT_EQ(game.map.Count("ShopClosed"), 2);
}

TEST_F(ShopPanels, APurchaseAnsweredAfterTheStoreClosedIsCreditedWithoutAPanel) {
    ASSERT_TRUE(started && shop);
    core().goMapCanvas->SetActive(true);
    core().OpenShop();
    core().PurchaseProduct("coins1");
    game.PressBack();  // before the store answers
    Wait(1.5f);
    // The answer came after the player had left, so it must not pull the state to the purchase
    // result; the coins are added all the same.
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_FALSE(core().goShopCanvas->activeSelf());
    EXPECT_EQ(GamePersistence::current->totalCoins, 400000);
}

TEST_F(ShopPanels, TheStoreVideoAddsItsCoinsEveryTime) {
    ASSERT_TRUE(started && shop);
    core().goMapCanvas->SetActive(true);
    core().OpenShop();
    eng::LogCapture log;
    for (int k = 0; k < 2; ++k) {
        Click("buttonWatchVideo");
        Wait(0.1f);
    }
    // Each video adds 40,000, so two give 80,000; the second is neither refused nor reduced.
    EXPECT_EQ(GamePersistence::current->totalCoins, 80000);
    EXPECT_EQ(log.Count("Send to InfluenceMobile: rewarded_video_complete"), 2);
    EXPECT_EQ(game.EventCount("AdView:Rewarded:StoreGrind"), 2);
    // From here the video gives no reward: the total must stay at 80,000 and the failure goes to
    // the log.
    game.ads->videoResult = eng::VideoResult::Unavailable;
    Click("buttonWatchVideo");
    Wait(0.1f);
    EXPECT_EQ(log.Count("LogError: info : Reward Unavailable - Shop"), 1);
    EXPECT_TRUE(shop->buttonWatchVideo->interactable) << "the store's video stays on offer";
    EXPECT_EQ(GamePersistence::current->totalCoins, 80000);
}

TEST(SupportLink, IsAWellFormedMailtoWithEscapedSubjectAndBody) {
    // The colon, the spaces and the line break are all escaped: ": " becomes %3A%20 and the break
    // after "Error Details:" becomes %0D%0A.
    EXPECT_EQ(PurchaseResultPanel::SupportLink("support@ambertiles.com", "Glimmerdell", "Failed to Consume"),
              "mailto:support@ambertiles.com?subject=Glimmerdell%3A%20purchase%20error"
              "&body=Error%20Details%3A%0D%0AFailed%20to%20Consume");
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Letters, digits and - _ . ~ pass unchanged; other characters are escaped byte by byte, so
    // "é", two bytes in UTF-8, gives %C3%A9. A space becomes %20 and a real plus %2B, since mail
    // programs may show a plus as it is. Escaping & = ? and # keeps a text from adding fields to
    // the link.
    const Case cases[] = {{"a b+c", "a%20b%2Bc"},
                          {"A-z_0.9~", "A-z_0.9~"},
                          {"&subject=x?#", "%26subject%3Dx%3F%23"},
                          {"\r\n", "%0D%0A"},
                          {"é", "%C3%A9"}};
    for (const Case& c : cases) EXPECT_EQ(PurchaseResultPanel::MyEscapeURL(c.text), c.escaped) << c.text;
    // An address that could end the address or add a header gives no link.
    for (const char* bad : {"", "support", "a@b@c.com", "support@x.com?cc=evil@x.com", "sup port@x.com", "@x.com"})
        EXPECT_EQ(PurchaseResultPanel::SupportLink(bad, "Glimmerdell", "why"), "") << bad;
}

TEST_F(ShopPanels, WritingToSupportOpensTheLinkAndClosesTheResult) {
    ASSERT_TRUE(started && shop);
    core().goMapCanvas->SetActive(true);
    core().OpenShop();
    game.ads->purchaseOutcome = eng::PurchaseOutcome::Failed;
    core().PurchaseProduct("coins2");
    Wait(0.6f);
    Click("buttonEmailUs");
    // The headless device records the links it is asked to open, which lets the test read the link
    // back.
    auto* device = dynamic_cast<eng::HeadlessDevice*>(&game.engine->device());
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->openedUrls.size(), 1u);
    const std::string& url = device->openedUrls[0];
    // The expected start is built from the game's configuration, so another address or edition
    // name needs no change here. What follows the reason's first words is left open.
    EXPECT_EQ(url.rfind("mailto:" + core().gameConfig->SUPPORT_EMAIL + "?subject=" +
                            PurchaseResultPanel::MyEscapeURL(core().gameConfig->EditionName() + ": purchase error") +
                            "&body=Error%20Details%3A%0D%0AFailed%20to%20Purchase",
                        0),
              0u)
        << url;
    // Covers the part of the link that the comparison above leaves open: no space may have been
    // turned into a plus.
    EXPECT_EQ(url.find('+'), std::string::npos);
    // Writing to support also counts as closing the result, with the same way back to the map as
    // the continue button.
    EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT);
}

}  // namespace
