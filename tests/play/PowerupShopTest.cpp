// The in-level powerup bank on the puzzle screen, headless: its prices, what
// a purchase spends, adds and saves, the balance counting down, the piggy
// bank's shake, the coin store when coins are short, and the ways in (a
// powerup's button with no stock, the pause panel) and out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "play/GamePausePanel.h"
#include "play/GamePowerupShop.h"
#include "tests/core/FakeScreens.h"
#include "tests/play/PuzzleFixture.h"

namespace {

TEST(PowerupPrices, ByIndexWithTheHintForAnyOther) {
    struct Case {
        int index;
        int price;
        int GamePersistence::*stock;
    };
    const Case cases[] = {{0, 500, &GamePersistence::boosterHints},
                          {1, 2000, &GamePersistence::boosterSwaps},
                          {2, 5000, &GamePersistence::boosterSuperSwaps},
                          {3, 500, &GamePersistence::boosterHints},
                          {-1, 500, &GamePersistence::boosterHints}};
    GamePersistence save;
    for (const Case& c : cases) {
        EXPECT_EQ(PowerupPrice(c.index), c.price) << c.index;
        EXPECT_EQ(&PowerupStock(save, c.index), &(save.*c.stock)) << c.index;
    }
}

// The coin store, as the bank sees it: whether it was asked to open.
struct FakeStore : IShopController, CallLog {
    void OpenStore() override { calls.push_back("OpenStore"); }
    void CloseStore() override { calls.push_back("CloseStore"); }
    void ShowResult(int, const std::string&, bool) override { calls.push_back("ShowResult"); }
    void CloseResult() override { calls.push_back("CloseResult"); }
};

class PowerupBank : public PuzzleFixture {
protected:
    void SetUp() override {
        map.core = core;
        core->modelMap = &map;
        core->modelShop = &store;
        // The puzzle screen alone: the store's canvas the core switches on.
        core->goShopCanvas = engine.scene().CreateObject("goShopCanvas");
        bank = logic->goPowerupShop;
        Record().powerupHintUnlocked = true;
        Record().powerupSwapUnlocked = true;
        Record().powerupSuperSwapUnlocked = false;
        StartLevel(0, ModeType::Swap, GameSize::Small);
        PressPlay();
    }

    void OpenBank() {
        logic->OpenPowerupShop();
        Step(0.6f);
        ASSERT_EQ(core->gameState, GameSettings::GAME_STATE_POWERUP_BANK);
        ASSERT_TRUE(bank->gameObject().activeInHierarchy());
    }
    GamePersistence Stored() {
        GamePersistence stored;
        engine.prefs().FlushSync();
        EXPECT_TRUE(SaveLoad::FromText(*engine.prefs().GetString(SaveLoad::kSaveKey), stored));
        return stored;
    }
    eng::Vec2 BankRest() const { return bank->piggieBank->GetComponent<eng::RectTransform>()->anchoredPosition; }

    FakeMap map;
    FakeStore store;
    GamePowerupShop* bank = nullptr;
};

TEST_F(PowerupBank, OpensWithTheBalanceTwelveDigitsWideAndOnlyUnlockedPowerupsForSale) {
    Record().totalCoins = 12345;
    Record().boosterHints = 3;
    Record().boosterSwaps = 0;
    Record().boosterSuperSwaps = 7;
    OpenBank();
    EXPECT_EQ(bank->textBank->text, "000000012345");
    EXPECT_FALSE(logic->gameActive);
    struct Row {
        eng::Text* cost;
        eng::Text* count;
        eng::Button* picture;
        eng::Button* buy;
        const char* price;
        const char* stock;
        bool unlocked;
    };
    const Row rows[] = {
        {bank->textPowerupHintCost, bank->textPowerupHintCount, bank->buttonPowerupHint, bank->buttonPurchaseHint,
         "500", "x3", true},
        {bank->textPowerupSwapCost, bank->textPowerupSwapCount, bank->buttonPowerupSwap, bank->buttonPurchaseSwap,
         "2000", "x0", true},
        {bank->textPowerupSuperSwapCost, bank->textPowerupSuperSwapCount, bank->buttonPowerupSuperSwap,
         bank->buttonPurchaseSuperSwap, "5000", "x7", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.cost->text, r.price);
        EXPECT_EQ(r.count->text, r.stock);
        EXPECT_EQ(r.count->gameObject().activeSelf(), r.unlocked) << r.price;
        EXPECT_EQ(r.picture->IsInteractable(), r.unlocked) << r.price;
        EXPECT_EQ(r.buy->IsInteractable(), r.unlocked) << r.price;
    }
    // A locked powerup sells nothing, whichever way the click comes.
    bank->buttonPurchaseSuperSwap->Click();
    bank->buttonPowerupSuperSwap->Click();
    EXPECT_EQ(Record().totalCoins, 12345);
    EXPECT_EQ(Record().boosterSuperSwaps, 7);
}

// 2,500 coins buy a swap: 500 left, one more swap, saved, and the balance
// counts down to 500 in steps of 200, ten digits wide, while the piggy bank
// shakes and then comes back to rest.
TEST_F(PowerupBank, APurchaseSpendsSavesAndCountsTheBalanceDown) {
    Record().totalCoins = 2500;
    Record().boosterSwaps = 4;
    OpenBank();
    const eng::Vec2 rest = BankRest();
    ClearSounds();
    bank->buttonPurchaseSwap->Click();
    EXPECT_EQ(Record().totalCoins, 500);
    EXPECT_EQ(Record().boosterSwaps, 5);
    EXPECT_EQ(bank->textPowerupSwapCount->text, "x5");
    EXPECT_EQ(CountSound(GameCore::SOUND_SPEND), 1);
    const GamePersistence stored = Stored();
    EXPECT_EQ(stored.totalCoins, 500);
    EXPECT_EQ(stored.boosterSwaps, 5);

    std::vector<std::string> shown;
    bool shook = false;
    for (int frame = 0; frame < 120; ++frame) {
        harness.Step();
        if (shown.empty() || shown.back() != bank->textBank->text) shown.push_back(bank->textBank->text);
        shook = shook || !(BankRest() == rest);
    }
    std::vector<std::string> expected;
    for (int coins = 2300; coins >= 500; coins -= 200) expected.push_back(GameCore::ConvertIntToPaddedString(coins, 10));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(expected.front(), "0000002300");
    EXPECT_TRUE(shook) << "the piggy bank shakes";
    Step(2.5f);
    EXPECT_TRUE(BankRest() == rest) << "back at rest 4 s after the purchase";
    EXPECT_TRUE(bank->piggieBank->transform().localRotation == eng::Quat::Identity());
}

// Quick purchases while the bank still shakes bring it back to where it stood.
TEST_F(PowerupBank, OverlappingShakesStillEndAtRest) {
    Record().totalCoins = 5000;
    OpenBank();
    const eng::Vec2 rest = BankRest();
    const eng::Vec3 restLocal = bank->piggieBank->transform().localPosition;
    for (int i = 0; i < 4; ++i) {
        bank->buttonPurchaseHint->Click();
        Step(0.3f);
    }
    EXPECT_EQ(Record().boosterHints, 5 + 4);
    Step(4.5f);
    EXPECT_TRUE(BankRest() == rest);
    EXPECT_TRUE(bank->piggieBank->transform().localPosition == restLocal);
}

// With 1,500 coins a swap cannot be bought: nothing changes and the coin
// store takes over from the bank.
TEST_F(PowerupBank, TooFewCoinsOpenTheCoinStoreInstead) {
    Record().totalCoins = 1500;
    OpenBank();
    const GamePersistence before = Record();
    bank->buttonPowerupSwap->Click();
    EXPECT_TRUE(before == Record());
    EXPECT_EQ(bank->textBank->text, "000000001500");
    EXPECT_EQ(core->gameState, GameSettings::GAME_STATE_LEVEL_SELECT_SHOP) << "the coin store is up";
    EXPECT_EQ(store.Count("OpenStore"), 1);

    // The store closes over the bank: back to it, its stock labels fresh.
    Record().boosterSwaps = 9;
    logic->ShopClosed();
    EXPECT_EQ(core->gameState, GameSettings::GAME_STATE_POWERUP_BANK);
    EXPECT_EQ(bank->textPowerupSwapCount->text, "x9");
}

TEST_F(PowerupBank, ClosingGivesPlayBackOnce) {
    OpenBank();
    bank->ClickClose();
    EXPECT_EQ(core->gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);
    EXPECT_TRUE(logic->gameActive);
    EXPECT_TRUE(logic->canClickPowerup);
    EXPECT_FALSE(bank->IsOpen());
    // The button answers while the bank fades out; a second press changes nothing.
    logic->gameActive = false;
    bank->ClickClose();
    EXPECT_FALSE(logic->gameActive);
    Step(0.6f);
    EXPECT_FALSE(bank->gameObject().activeInHierarchy());
}

// The pause panel's POWERUPS button: the bank takes the panel's place and
// closes back to play.
TEST_F(PowerupBank, ThePausePanelOpensTheBank) {
    logic->ClickPause();
    Step(0.6f);
    eng::Transform* button = logic->goPausePanel->transform().Find("goGamePausePanelBox/buttonPausePowerups");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    button->gameObject().GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(logic->paused());
    EXPECT_EQ(core->gameState, GameSettings::GAME_STATE_POWERUP_BANK);
    Step(0.6f);
    EXPECT_FALSE(logic->goPausePanel->gameObject().activeInHierarchy());
    EXPECT_TRUE(bank->gameObject().activeInHierarchy());
    bank->ClickClose();
    EXPECT_EQ(core->gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);
    EXPECT_TRUE(logic->gameActive);
}

// Classic levels have no powerups: no bank, and no way to it on the pause panel.
TEST_F(PowerupBank, ClassicLevelsHaveNoBank) {
    logic->CleanUp();
    logic->InitializeLevel(0, ModeType::Swap, GameSize::Small, true);
    Step(1.05f);
    PressPlay();
    logic->OpenPowerupShop();
    EXPECT_FALSE(bank->IsOpen());
    EXPECT_EQ(core->gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);
    logic->ClickPause();
    Step(0.6f);
    eng::Transform* button = logic->goPausePanel->transform().Find("goGamePausePanelBox/buttonPausePowerups");
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_TRUE(logic->goPausePanel->transform().Find("goGamePausePanelBox/buttonEndGame")->gameObject().activeSelf());
}

// Before any powerup is unlocked (the first levels) the bank has nothing to
// sell: the pause panel offers no way to it.
TEST_F(PowerupBank, NoWayToTheBankBeforeAPowerupIsUnlocked) {
    Record().powerupHintUnlocked = Record().powerupSwapUnlocked = Record().powerupSuperSwapUnlocked = false;
    logic->ClickPause();
    Step(0.6f);
    eng::Transform* button = logic->goPausePanel->transform().Find("goGamePausePanelBox/buttonPausePowerups");
    EXPECT_FALSE(button->gameObject().activeSelf());
    logic->ClickClosePauseMenu();
    Step(0.6f);
    Record().powerupHintUnlocked = true;
    logic->ClickPause();
    Step(0.6f);
    EXPECT_TRUE(button->gameObject().activeSelf());
}

}  // namespace
