// The level detail in the real main scene: which offer a locked level shows
// for a balance, the unlock for coins and at half price after a video, the
// play buttons and the size choice, saving to the gallery, and closing.

#include "MapPanelsFixture.h"

#include "content/BaseGameConfig.h"

namespace {

// Each test sets up record(), opens the panel with OpenDetail and acts through Tap or a direct
// Click call. It then checks the panel, the record in play and, where saving matters, the copy
// that Stored() returns.
class LevelDetail : public MapPanelsFixture {
protected:
    // The sub-panels on show, by name.
    std::vector<std::string> SubPanels() {
        // The panels are looked at in a fixed order and the tests compare the whole list, so a
        // second panel left on show fails a test as surely as a missing one.
        std::vector<std::string> shown;
        for (eng::GameObject* p : {detail->panelPurchase, detail->panelNoCoins, detail->panelPlay, detail->panelChooseSize})
            if (Shown(p)) shown.push_back(p->name);
        return shown;
    }
    // Pads the level to three digits for levels 0 to 99: level 1 counts progression_00_001 and
    // level 20 counts progression_00_020.
    int ProgressionEvents(int level) { return game.EventCount("progression_00_" + std::string(level < 10 ? "00" : "0") + std::to_string(level)); }
};

TEST_F(LevelDetail, LockedLevelOffersWhatTheBalanceAllows) {
    struct Case {
        int level, coins;
        const char* panel;
        bool coinsButton, videoButton;
        const char* price;  // the full price on the offer or on the not-enough-coins panel
        const char* half;   // the video's price; "" when not offered
    };
    // The rows sit on both sides of each threshold. Level 1 costs 12,000, so 5,999 buys nothing,
    // 6,000 is enough for the video's half price, 11,999 still is not the whole, and 12,000 opens
    // both buttons.
    const Case cases[] = {
        {1, 0, "panelNoCoins", false, false, "12,000", ""},
        {1, 5999, "panelNoCoins", false, false, "12,000", ""},
        {1, 6000, "panelPurchase", false, true, "12,000", "6,000"},
        {1, 11999, "panelPurchase", false, true, "12,000", "6,000"},
        {1, 12000, "panelPurchase", true, true, "12,000", "6,000"},
        {20, 24999, "panelNoCoins", false, false, "50,000", ""},
        {20, 25000, "panelPurchase", false, true, "50,000", "25,000"},
        {20, 1234567, "panelPurchase", true, true, "50,000", "25,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.coins) + " coins");
        // The balance has to be in place before the panel opens, because the offer is worked out
        // as the panel is filled.
        record().totalCoins = c.coins;
        OpenDetail(c.level);
        // Levels count from 0 in the code and from 1 on screen, so level 20 reads LEVEL 21.
        EXPECT_EQ(detail->goTitle->text, "LEVEL " + std::to_string(c.level + 1));
        EXPECT_EQ(SubPanels(), std::vector<std::string>{c.panel});
        if (std::string(c.panel) == "panelNoCoins") {
            EXPECT_EQ(detail->textCostLarge->text, c.price);
        } else {
            EXPECT_EQ(detail->textUnlockCoins->text, c.price);
            EXPECT_EQ(detail->textUnlockVideo->text, c.half);
            EXPECT_EQ(detail->buttonUnlockCoins->interactable, c.coinsButton);
            EXPECT_EQ(detail->buttonUnlockVideo->interactable, c.videoButton);
        }
        EXPECT_EQ(core().characterAnimating, detail->characterImage);
    }
}

TEST_F(LevelDetail, UnlockWithCoinsSpendsBooksAndLogsTheUnlockOnce) {
    record().totalCoins = 30000;
    OpenDetail(1);
    Tap("buttonUnlockCoins");
    // 30,000 less the full price of 12,000.
    EXPECT_EQ(record().totalCoins, 18000);
    EXPECT_FALSE(record().levels[1].locked);
    // The test saves nothing itself, so the unlock must have written both the new balance and the
    // open level.
    GamePersistence stored = Stored();
    EXPECT_EQ(stored.totalCoins, 18000);
    EXPECT_FALSE(stored.levels[1].locked);
    EXPECT_TRUE(stored.logLevelCompletion[1].levelUnlocked);
    EXPECT_EQ(ProgressionEvents(1), 1);
    // The panel refills at once: the play buttons, no prices.
    EXPECT_EQ(SubPanels(), std::vector<std::string>{"panelPlay"});
    EXPECT_FALSE(Shown(detail->textUnlockCoins));

    // Locked again (as a repaired record might): a second unlock spends again but logs nothing new.
    record().levels[1].locked = true;
    // Only the lock was put back. The levelUnlocked flag in logLevelCompletion is still true from
    // the first unlock, and it outlives the lock so that the progression event is sent once per
    // level.
    OpenDetail(1);
    Tap("buttonUnlockCoins");
    EXPECT_EQ(record().totalCoins, 6000);
    EXPECT_EQ(ProgressionEvents(1), 1);
}

// A balance of exactly half the price shows the offer with its coin button off. The tap goes
// through the button, so this checks that the button's own state stops the purchase.
TEST_F(LevelDetail, ADisabledOfferCannotBeTapped) {
    record().totalCoins = 6000;  // half the price of level 1, not the whole
    OpenDetail(1);
    Tap("buttonUnlockCoins");
    EXPECT_EQ(record().totalCoins, 6000);
    EXPECT_TRUE(record().levels[1].locked);
    EXPECT_EQ(SubPanels(), std::vector<std::string>{"panelPurchase"});
}

TEST_F(LevelDetail, HalfPriceVideoOutcomes) {
    struct Case {
        const char* name;
        bool ready;
        eng::VideoResult result;
        bool unlocked;
        const char* logLine;  // expected once; "" for none
    };
    const Case cases[] = {
        {"granted", true, eng::VideoResult::Granted, true, ""},
        {"declined", true, eng::VideoResult::Declined, false, ""},
        {"unavailable after the show", true, eng::VideoResult::Unavailable, false,
         "LogError: info : Reward Unavailable - Level Detail"},
        // Not ready: the show is never asked for, so the SDK reports nothing either.
        {"not ready", false, eng::VideoResult::Granted, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one running game, so the lock, the logged unlock, the balance and
        // the events are put back each time. A levelUnlocked flag left true by the granted case
        // would hide a wrong progression event in a later one.
        record().levels[1].locked = true;
        record().logLevelCompletion[1].levelUnlocked = false;
        record().totalCoins = 8000;
        game.ads->videoReady = c.ready;
        game.ads->videoResult = c.result;
        game.ads->events.clear();
        // Saved here so that a refused video finds 8,000 in the stored record. Without it, the
        // 2,000 written by the granted case would still be there.
        SaveLoad::Save(game.engine->prefs());
        OpenDetail(1);
        eng::LogCapture log;
        Tap("buttonUnlockVideo");
        Step();  // the SDK answers on a later frame
        Step();
        EXPECT_EQ(!record().levels[1].locked, c.unlocked);
        // A granted video takes the half price, 8,000 - 6,000 = 2,000; the other outcomes take
        // nothing.
        EXPECT_EQ(record().totalCoins, c.unlocked ? 2000 : 8000);
        EXPECT_EQ(Stored().totalCoins, c.unlocked ? 2000 : 8000);
        // The first character of an empty string is its terminating zero, so cases without a log
        // line expect a count of 0.
        EXPECT_EQ(log.Count("Reward Unavailable - Level Detail"), *c.logLine ? 1 : 0);
        if (*c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine));
        }
        // One reward sends one event under each of the three AdView names. The shortest is a
        // prefix of the other two yet is counted once, so the names are matched whole.
        const int granted = c.unlocked ? 1 : 0;
        EXPECT_EQ(game.EventCount("AdView:Rewarded:HalfPrice"), granted);
        EXPECT_EQ(game.EventCount("AdView:Rewarded"), granted);
        EXPECT_EQ(game.EventCount("AdView"), granted);
        EXPECT_EQ(log.Count("Send to InfluenceMobile: rewarded_video_complete"), granted);
        EXPECT_EQ(ProgressionEvents(1), granted);
        if (c.unlocked) {
            EXPECT_EQ(SubPanels(), std::vector<std::string>{"panelPlay"});
        } else {
            // The offer stays, with the video button off until the panel is filled again.
            EXPECT_EQ(SubPanels(), std::vector<std::string>{"panelPurchase"});
            EXPECT_FALSE(detail->buttonUnlockVideo->interactable);
            // Filling the panel again turns the button back on because 8,000 still covers 6,000.
            // This holds in the not-ready case too: the button follows the balance, not whether a
            // video is loaded.
            detail->InitLevelDetail(1);
            EXPECT_TRUE(detail->buttonUnlockVideo->interactable);
        }
    }
}

TEST_F(LevelDetail, AVideoRewardForALevelAlreadyBoughtSpendsNothing) {
    record().totalCoins = 20000;
    OpenDetail(1);
    Tap("buttonUnlockVideo");  // the video plays...
    // Called before the Steps that let the video's answer in, so the level is already open when
    // the reward arrives.
    detail->ClickUnlockCoins();  // ...while the coin offer is still live
    eng::LogCapture log;
    Step();
    Step();
    // Only the coin price is gone, 20,000 - 12,000. Had the reward been charged as well, 2,000
    // would be left.
    EXPECT_EQ(record().totalCoins, 8000);
    EXPECT_FALSE(record().levels[1].locked);
    EXPECT_EQ(log.Count("already unlocked"), 1);
    EXPECT_EQ(ProgressionEvents(1), 1);
}

TEST_F(LevelDetail, FlipAndRotateWaitForTheFirstSwapSolve) {
    record().totalCoins = 0;
    OpenDetail(0);
    EXPECT_EQ(SubPanels(), std::vector<std::string>{"panelPlay"});
    EXPECT_TRUE(detail->buttonPlaySwap->interactable);
    EXPECT_FALSE(detail->buttonPlayFlip->interactable);
    EXPECT_FALSE(detail->buttonPlayRotate->interactable);
    EXPECT_FALSE(Shown(detail->star1));
    EXPECT_FALSE(Shown(detail->star2));
    EXPECT_FALSE(Shown(detail->star3));
    Tap("buttonPlayFlip");
    EXPECT_TRUE(detail->tapsAllowed) << "a disabled mode starts nothing";

    // The first and third masteries are set and the second is left out, which shows that each star
    // follows its own entry and not a count of solves: star1 and star3 light, star2 stays hidden.
    record().levels[0].masteries[0].completed = true;
    record().levels[0].masteries[2].completed = true;
    OpenDetail(0);
    EXPECT_TRUE(detail->buttonPlayFlip->interactable);
    EXPECT_TRUE(detail->buttonPlayRotate->interactable);
    EXPECT_TRUE(Shown(detail->star1));
    EXPECT_FALSE(Shown(detail->star2));
    EXPECT_TRUE(Shown(detail->star3));
    // The scene's picture, whole: its own aspect, not the box's; the one
    // texture the level started from here is handed too, decoded once.
    ASSERT_TRUE(Shown(detail->levelImage));
    ASSERT_NE(detail->levelImage->sprite, nullptr);
    EXPECT_TRUE(detail->levelImage->preserveAspect);
    eng::TexturePtr picture = core().GetSceneTexture(0);
    EXPECT_EQ(detail->levelImage->sprite->texture.get(), picture.get());

    // Flip starts at once (at size Small), with no size choice.
    Tap("buttonPlayFlip");
    // A level that is starting closes the panel to taps, so tapsAllowed serves here as the sign
    // that the start was accepted.
    EXPECT_FALSE(detail->tapsAllowed);
    EXPECT_FALSE(Shown(detail->panelChooseSize));
}

TEST_F(LevelDetail, SwapAsksForTheSizeAndADoubleTapStartsOnce) {
    OpenDetail(0);
    // Sound counts run on through the whole test, so the count is taken first and compared as a
    // difference.
    const int taps = Sounds(GameCore::SOUND_TAP1);
    Tap("buttonPlaySwap");
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 1);
    EXPECT_EQ(SubPanels(), std::vector<std::string>{"panelChooseSize"});
    Tap("buttonChooseSizeBack");
    EXPECT_EQ(SubPanels(), std::vector<std::string>{"panelPlay"});
    Tap("buttonPlaySwap");

    Tap("buttonSizeLarge");
    EXPECT_FALSE(detail->tapsAllowed);
    // The second tap finds the panel closed to taps: nothing moves.
    Tap("buttonSizeSmall");
    Tap("buttonChooseSizeBack");
    EXPECT_EQ(SubPanels(), std::vector<std::string>{"panelChooseSize"});
    EXPECT_FALSE(detail->tapsAllowed);
}

TEST_F(LevelDetail, SaveToGallery) {
    // One coin short of the 5,000 price: the button is shown but off, and the tap changes nothing.
    // With 7,000 the same tap leaves 2,000.
    record().totalCoins = 4999;
    OpenDetail(0);
    EXPECT_TRUE(Shown(detail->buttonSaveToGallery));
    EXPECT_EQ(detail->textGallerySave->text, "5,000");
    EXPECT_FALSE(detail->buttonSaveToGallery->interactable);
    EXPECT_FALSE(Shown(detail->textInGallery));
    Tap("buttonSaveToGallery");
    EXPECT_FALSE(record().levels[0].savedToGallery);

    record().totalCoins = 7000;
    OpenDetail(0);
    Tap("buttonSaveToGallery");
    EXPECT_EQ(record().totalCoins, 2000);
    GamePersistence stored = Stored();
    EXPECT_TRUE(stored.levels[0].savedToGallery);
    EXPECT_EQ(stored.totalCoins, 2000);
    EXPECT_FALSE(Shown(detail->buttonSaveToGallery));
    EXPECT_TRUE(Shown(detail->textInGallery));
}

TEST_F(LevelDetail, ClosingPutsTheMapBack) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"close button", [this] { Tap("buttonBackToGame"); }},
        {"back key", [this] { PressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDetail(0);
        // Taken after the panel is open, so that only the sound of closing is counted.
        const int taps = Sounds(GameCore::SOUND_TAP1);
        c.close();
        EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 1);
        EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
        EXPECT_TRUE(map->gameActive);
        EXPECT_FALSE(detail->tapsAllowed) << "no tap acts while the panel fades";
        // The game state changes at once but the panel stays on show until its fade ends, so it is
        // checked as hidden only after the wait.
        Wait(0.6f);
        EXPECT_FALSE(Shown(detail));
    }
}

TEST_F(LevelDetail, AHolderTappedWhileTheDetailFadesOutBringsItBackWhole) {
    OpenDetail(0);
    Tap("buttonBackToGame");
    // Short enough to land in the middle of the fade, which the 0.6 seconds in the closing test
    // outlast.
    Wait(0.2f);
    map->ClickLevel(map->levelHolders.at(0));
    // Waits past the point where the first fade would have ended. If that fade were still running,
    // it would hide the panel or leave its alpha below 1.
    Wait(0.6f);
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL);
    EXPECT_TRUE(Shown(detail));
    EXPECT_FLOAT_EQ(detail->gameObject().GetComponent<eng::CanvasGroup>()->alpha, 1);
}

TEST_F(LevelDetail, NeedCoinsLeavesTheDetail) {
    record().totalCoins = 0;
    OpenDetail(1);
    Tap("buttonNeedCoins");
    Wait(0.6f);
    EXPECT_FALSE(Shown(detail));
    EXPECT_TRUE(record().levels[1].locked);
    EXPECT_EQ(record().totalCoins, 0);
}

TEST_F(LevelDetail, ALevelTheRecordDoesNotHoldShowsNoOffer) {
    eng::LogCapture log;
    // The saved levels run from 0 to size - 1, so this index is the first one past the end. The
    // panel opens without an offer and must still close normally.
    OpenDetail(static_cast<int>(record().levels.size()));
    EXPECT_EQ(log.Count("LogError: warning : Level detail: no saved level"), 1);
    EXPECT_TRUE(SubPanels().empty());
    Tap("buttonBackToGame");
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
}

TEST_F(LevelDetail, TheOpenPanelFollowsARecordReplacedUnderIt) {
    record().totalCoins = 30000;
    OpenDetail(1);
    // A new game replaces the record while the offer is on screen.
    SaveLoad::Reset(game.engine->prefs(), core().gameConfig->TOTAL_ART_SETS);
    eng::LogCapture log;
    // The button was enabled for the old balance of 30,000, so the tap gets through. The click
    // checks the price against the record now in play, which holds 0.
    Tap("buttonUnlockCoins");
    EXPECT_EQ(log.Count("not affordable"), 1);
    EXPECT_EQ(record().totalCoins, 0);
    EXPECT_TRUE(record().levels[1].locked);

    // A record too short for the level on show.
    record().levels.resize(1);
    record().totalCoins = 30000;
    // Level 1 is still on show but the record now ends at level 0. The 30,000 coins would pay for
    // either action, so it is the missing level that stops them, and each logs its own line.
    detail->ClickUnlockCoins();
    detail->ClickSaveToGallery();
    EXPECT_EQ(log.Count("no saved level 1"), 2);
    EXPECT_EQ(record().totalCoins, 30000);
}

}  // namespace
