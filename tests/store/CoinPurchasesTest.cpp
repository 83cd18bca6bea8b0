// The coin store's purchase flow as plain logic, against the scripted store:
// each product credited with its coins and adverts off, the ways a purchase
// ends with nothing credited, an unknown product, answers repeated or out of
// order, and the start-up that settles what an earlier run left.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "headless/Headless.h"
#include "platform/Preferences.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "store/CoinPurchases.h"

namespace {

// A memory store that counts the flushes that write through before returning.
struct CountingPrefs : eng::MemoryPreferences {
    int syncs = 0;
    void FlushSync() override {
        ++syncs;
        MemoryPreferences::FlushSync();
    }
};

class CoinPurchasesTest : public ::testing::Test {
protected:
    CoinPurchasesTest() {
        GamePersistence::current = SaveLoad::NewRecord(1);
        SaveLoad::Save(prefs);
        Restart();
    }
    ~CoinPurchasesTest() override { GamePersistence::current.reset(); }

    // A new flow, as a new run of the game makes one, on the record as stored.
    void Restart() {
        flow.reset();
        GamePersistence::current = std::make_shared<GamePersistence>(Stored());
        CoinPurchases::Events events;
        events.credited = [this](const CoinProduct& p, const std::string& token, bool atStartUp) {
            credited.push_back(std::string(p.id) + (atStartUp ? " at start-up" : ""));
        };
        events.failed = [this](const std::string& reason) { failures.push_back(reason); };
        flow = std::make_unique<CoinPurchases>(ads, prefs, std::move(events));
    }
    // The record as the store holds it.
    GamePersistence Stored() const {
        GamePersistence record;
        EXPECT_TRUE(SaveLoad::FromText(prefs.GetString(SaveLoad::kSaveKey).value_or(""), record));
        return record;
    }
    void Answer() { ads.Poll(); }

    eng::ScriptedAds ads;
    CountingPrefs prefs;
    std::unique_ptr<CoinPurchases> flow;
    std::vector<std::string> credited, failures;
};

TEST_F(CoinPurchasesTest, EachProductIsCreditedWithItsCoinsAndAdvertsOff) {
    struct Case {
        const char* id;
        int coins, cents;
    };
    const Case cases[] = {{"coins1", 400000, 99},
                          {"coins2", 1000000, 199},
                          {"coins3", 3000000, 499},
                          {"coins4", 10000000, 999},
                          {"coins5", 30000000, 1999}};
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(CoinPurchases::Find(c.id), nullptr);
        EXPECT_EQ(CoinPurchases::Find(c.id)->cents, c.cents);
        const int syncs = prefs.syncs;
        flow->Buy(c.id);
        Answer();  // the receipt: journalled, written through, then consumed
        ASSERT_EQ(ads.consumeCalls.size(), ads.bought.size());
        const std::string token = ads.bought.back().token;
        EXPECT_EQ(ads.consumeCalls.back(), token);
        EXPECT_EQ(prefs.syncs, syncs + 1) << "the journal reaches the disk before the consume";
        ASSERT_EQ(Stored().purchasesInFlight.size(), 1u);
        EXPECT_EQ(Stored().purchasesInFlight[0], (PurchaseInFlight{token, c.id}));
        EXPECT_EQ(Stored().totalCoins, total) << "nothing credited before the consume";

        Answer();  // the consume: credited in one save
        total += c.coins;
        GamePersistence stored = Stored();
        EXPECT_EQ(stored.totalCoins, total);
        EXPECT_TRUE(stored.adsRemoved);
        EXPECT_TRUE(stored.purchasesInFlight.empty());
        EXPECT_EQ(credited.back(), c.id);
    }
    EXPECT_EQ(credited.size(), 5u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(CoinPurchasesTest, APurchaseThatDoesNotCompleteCreditsNothing) {
    struct Case {
        const char* what;
        bool supported;
        eng::PurchaseOutcome outcome;
        bool consumes;
        const char* reason;  // the start of the reason shown
        const char* log;
        size_t journalled;  // tokens the record keeps for the next start
    };
    const Case cases[] = {
        {"not supported", false, eng::PurchaseOutcome::Bought, true, "The purchase service is not ready",
         "LogError: warning : InApp Purchase not supported: coins2", 0},
        {"payment failed", true, eng::PurchaseOutcome::Failed, true, "Failed to Purchase: Payment declined",
         "LogError: warning : Failed to Purchase: coins2", 0},
        {"cancelled", true, eng::PurchaseOutcome::Cancelled, true, "Failed to Purchase: Cancelled",
         "LogError: warning : Failed to Purchase: coins2", 0},
        {"consume failed", true, eng::PurchaseOutcome::Bought, false, "Failed to Consume: ",
         "LogError: warning : Failed to Consume: coins2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failures.clear();
        ads.purchasesSupported = c.supported;
        ads.purchaseOutcome = c.outcome;
        ads.consumeSucceeds = c.consumes;
        eng::LogCapture log;
        flow->Buy("coins2");
        Answer();
        Answer();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].rfind(c.reason, 0), 0u) << failures[0];
        EXPECT_EQ(log.Count(c.log), 1);
        GamePersistence stored = Stored();
        EXPECT_EQ(stored.totalCoins, 0);
        EXPECT_FALSE(stored.adsRemoved);
        EXPECT_EQ(stored.purchasesInFlight.size(), c.journalled);
    }
    EXPECT_TRUE(credited.empty());
    EXPECT_EQ(ads.purchases.size(), 3u) << "no purchase is asked for without support";
}

TEST_F(CoinPurchasesTest, AnUnknownProductIsLoggedAndNothingElse) {
    eng::LogCapture log;
    flow->Buy("coins9");
    Answer();
    Answer();
    EXPECT_EQ(log.Count("LogError: warning : Unknown Consume Success: coins9"), 1);
    EXPECT_TRUE(credited.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Stored().totalCoins, 0);
    EXPECT_FALSE(Stored().adsRemoved);
    EXPECT_TRUE(Stored().purchasesInFlight.empty());
}

TEST_F(CoinPurchasesTest, RepeatedAndOutOfOrderAnswersCreditEachPurchaseOnce) {
    ads.holdPurchaseAnswers = true;
    flow->Buy("coins1");
    flow->Buy("coins2");
    auto purchaseAnswers = std::move(ads.heldAnswers);
    ads.heldAnswers.clear();
    ASSERT_EQ(purchaseAnswers.size(), 2u);
    // The second purchase answers first, and every answer comes twice.
    for (int i : {1, 0, 1, 0}) purchaseAnswers[static_cast<size_t>(i)]();
    EXPECT_EQ(ads.consumeCalls.size(), 2u) << "one consume per token";
    auto consumeAnswers = std::move(ads.heldAnswers);
    ads.heldAnswers.clear();
    ASSERT_EQ(consumeAnswers.size(), 2u);
    for (int i : {1, 0, 0, 1}) consumeAnswers[static_cast<size_t>(i)]();
    // A purchase answer that comes again after its credit.
    purchaseAnswers[0]();
    for (auto& late : ads.heldAnswers) late();

    // The consumes were asked for coins2's token first; coins1's answer came first.
    EXPECT_EQ(credited, (std::vector<std::string>{"coins1", "coins2"})) << "each receipt's own product";
    EXPECT_EQ(Stored().totalCoins, 1400000);
    EXPECT_TRUE(Stored().purchasesInFlight.empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(CoinPurchasesTest, TheStartOfARunSettlesWhatAnEarlierRunLeft) {
    // Where a run was stopped, by what the record and the store hold.
    struct Case {
        const char* stoppedAt;
        bool journalled, consumedByStore, storeHoldsIt;
        std::vector<std::string> credited;
        int coins;
    };
    const Case cases[] = {
        {"after the store sold it", false, false, true, {"coins3 at start-up"}, 3000000},
        {"after the journal, before the consume", true, false, true, {"coins3 at start-up"}, 3000000},
        {"after the consume, before the credit's save", true, true, true, {"coins3 at start-up"}, 3000000},
        {"after the credit's save", false, true, true, {}, 0},
        {"with a token the store does not hold", true, false, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stoppedAt);
        GamePersistence::current = SaveLoad::NewRecord(1);
        ads.bought.clear();
        ads.consumedTokens.clear();
        credited.clear();
        if (c.storeHoldsIt) ads.bought.push_back({"token-1", "coins3"});
        if (c.consumedByStore) ads.consumedTokens.push_back("token-1");
        if (c.journalled) GamePersistence::current->purchasesInFlight.push_back({"token-1", "coins3"});
        SaveLoad::Save(prefs);
        Restart();
        eng::LogCapture log;
        flow->Reconcile();
        Answer();
        EXPECT_EQ(credited, c.credited);
        EXPECT_EQ(Stored().totalCoins, c.coins);
        EXPECT_EQ(Stored().adsRemoved, c.coins > 0);
        EXPECT_TRUE(failures.empty());
        if (c.storeHoldsIt) {
            EXPECT_TRUE(ads.UnconsumedPurchases().empty());
            EXPECT_TRUE(Stored().purchasesInFlight.empty());
        } else {
            EXPECT_EQ(Stored().purchasesInFlight.size(), 1u) << "kept, never dropped";
            EXPECT_EQ(log.Count("The store holds no purchase token-1"), 1);
        }
        // A second start finds nothing more to do.
        Restart();
        flow->Reconcile();
        Answer();
        EXPECT_EQ(Stored().totalCoins, c.coins);
    }
}

}  // namespace
