// The way back from a classic level: the step the player left with the
// scene marked, and the classic screen's follow-ups: the two review
// requests at their counts of finished levels, answered each way (a refusal
// does not keep the second one away, a rating does), the advert hint and
// the first world's end, each once per record.

#include <functional>

#include "ClassicFixture.h"
#include "content/BaseGameConfig.h"
#include "core/ReturnToMap.h"
#include "play/PuzzleLogic.h"

namespace {

using S = GameSettings;

// The function is checked alone, from a bare record and two numbers. Each expected flag is the
// record field that keeps the same follow-up from coming again; where nothing is due, the kind is
// None and the flag null.
TEST(ClassicFollowUp, TheFirstRungThatAppliesByFinishedLevelsAndFlags) {
    struct Case {
        const char* name;
        int levelsCompleted, level;
        std::function<void(GamePersistence&)> flags;
        FollowUpKind kind;
        // A pointer to member lets a row name a field without having a record, and two such
        // pointers compare equal only when they name the same field.
        bool GamePersistence::*flag;
    };
    const Case cases[] = {
        {"nine finished", 9, 0, {}, FollowUpKind::None, nullptr},
        {"ten finished", 10, 0, {}, FollowUpKind::Review, &GamePersistence::reviewAsked},
        {"asked once, before thirty", 29, 0, [](auto& r) { r.reviewAsked = true; }, FollowUpKind::None, nullptr},
        {"refused once: thirty asks again", 30, 0, [](auto& r) { r.reviewAsked = r.reviewRefused = true; },
         FollowUpKind::Review, &GamePersistence::secondReviewAsked},
        {"rated: never again", 35, 0, [](auto& r) { r.reviewAsked = r.secondReviewAsked = true; }, FollowUpKind::None,
         nullptr},
        {"forty: the advert hint", 40, 3, [](auto& r) { r.reviewAsked = r.secondReviewAsked = true; },
         FollowUpKind::Message, &GamePersistence::removeAdsAsked},
        {"the first world's last scene", 2, 19, {}, FollowUpKind::Message, &GamePersistence::moreLevelsTold},
        {"the first world's end told", 2, 19, [](auto& r) { r.moreLevelsTold = true; }, FollowUpKind::None, nullptr},
        // The map's rungs have no place here.
        {"no gallery message", 3, 0, {}, FollowUpKind::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePersistence record;
        // Rows with {} hold an empty std::function, which would throw when called; their record
        // stays at its defaults.
        if (c.flags) c.flags(record);
        const FollowUp next = ClassicFollowUp(record, c.levelsCompleted, c.level);
        EXPECT_EQ(next.kind, c.kind);
        EXPECT_EQ(next.flag, c.flag);
    }
    // Both review flags are set so that forty finished levels pass the review requests and reach
    // the advert hint; level 0 keeps the world's end out of it.
    GamePersistence record;
    record.reviewAsked = record.secondReviewAsked = true;
    EXPECT_EQ(ClassicFollowUp(record, 40, 0).message,
              "Sick of those Ads yet?  Head over to the coin shop, if you spend $1.99 or more they are gone!");
    // Levels count from 0, so 19 is the twentieth scene. One finished level is too few for a
    // review request or the advert hint.
    EXPECT_EQ(ClassicFollowUp(GamePersistence{}, 1, 19).message,
              "You have finished the first world!  There are many more worlds to explore, tap 'switch world' in the top "
              "left!");
}

class ClassicReturn : public ClassicFixture {
protected:
    using ClassicFixture::ClassicFixture;

    PuzzleLogic& Logic() { return *dynamic_cast<PuzzleLogic*>(core().modelPuzzle); }
    // Scene `level` played from the grid in `mode` and finished: the way the
    // win panel leaves a classic level.
    void FinishLevel(int level, int mode = 1) {
        // The scene is opened directly in the record, so a test can finish it without paying for
        // it.
        record().levels[static_cast<size_t>(level)].locked = false;
        ReachScenes(mode, 0);
        classic->ClickPlayLevel(level);
        Wait(0.6f);
        // This finish raises levelsCompleted by one, even for a scene finished before. Tests
        // therefore set the count one below the one they want: 9 gives ten.
        core().BackToMap(true);
        Logic().CleanUp();
        Wait(0.6f);
    }
};

TEST_F(ClassicReturn, AFinishComesBackToTheGridWithTheSceneMarked) {
    record().totalCoins = 100;
    // Mode 2 is Rotate. At size 0 its win goes to mastery 2 and lights star 2, while star 0 stays
    // hidden.
    FinishLevel(4, 2);
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    // Steps count from 0 here, so 2 matches the state named STEP_3.
    EXPECT_EQ(classic->currentStep, 2);
    EXPECT_EQ(classic->currentMode, ModeType::Rotate);
    EXPECT_TRUE(Shown(core().goClassicCanvas));
    EXPECT_TRUE(Shown(classic->goClassicModeLevelHolder));
    EXPECT_TRUE(Stored().levels[4].masteries[2].completed);
    ClassicModeLevelHolder* cell = Cell(4);
    EXPECT_FALSE(cell->levelImage->DrawsGrey());
    EXPECT_TRUE(Shown(cell->stars[2]));
    EXPECT_FALSE(Shown(cell->stars[0]));
    EXPECT_FALSE(Shown(classic->goReviewRequestPanel));
    EXPECT_FALSE(Shown(classic->goMessagePanel));
}

TEST_F(ClassicReturn, TheReviewRequestsComeAtTheirCountsAndRememberTheAnswer) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        // These are the expected secondReviewAsked and reviewRefused after the first answer. The
        // back key sets neither, yet the second request still comes.
        bool rated, refused;
        bool secondShown;  // at thirty finished levels
    };
    const Case cases[] = {
        {"rate it", [this] { Tap("buttonClassicReviewYes"); }, true, false, false},
        {"not now", [this] { Tap("buttonClassicReviewClose"); }, false, true, true},
        {"back key", [this] { game.PressBack(); }, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one record, so flags left by the previous answer must be cleared or the
        // request at ten would not appear.
        record().reviewAsked = record().secondReviewAsked = record().reviewRefused = false;
        record().moreLevelsTold = record().removeAdsAsked = false;
        record().levelsCompleted = 9;
        FinishLevel(0);
        EXPECT_EQ(core().gameState, S::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST);
        EXPECT_TRUE(Shown(classic->goReviewRequestPanel));
        // The flag is stored while the panel is still open, so the request counts as made whatever
        // the answer is.
        EXPECT_TRUE(Stored().reviewAsked);
        EXPECT_EQ(core().characterAnimating, classic->goReviewRequestPanel->characterImage);
        eng::LogCapture log;
        c.answer();
        EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
        // The state changes at once, but the panel needs this time to disappear.
        Wait(0.6f);
        EXPECT_FALSE(Shown(classic->goReviewRequestPanel));
        GamePersistence stored = Stored();
        // A rating is kept by setting secondReviewAsked early, which is what rules out the request
        // at thirty.
        EXPECT_EQ(stored.secondReviewAsked, c.rated);
        EXPECT_EQ(stored.reviewRefused, c.refused);
        EXPECT_EQ(log.Count("review_clicked"), 0) << "the map's rating alone is reported";

        // Not again before thirty finished levels.
        FinishLevel(0);
        EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
        EXPECT_FALSE(Shown(classic->goReviewRequestPanel));
        // At thirty, the second request unless the player rated the game.
        record().levelsCompleted = 29;
        FinishLevel(0);
        EXPECT_EQ(Shown(classic->goReviewRequestPanel), c.secondShown);
        // True in every case: set by the rating earlier, or by showing the second request now.
        EXPECT_TRUE(Stored().secondReviewAsked);
        // The second panel is answered too, so that it is closed before the next case starts.
        if (c.secondShown) c.answer();
        Wait(0.6f);
    }
    EXPECT_TRUE(OpenedUrls().empty()) << "no store page off the phone";
}

TEST_F(ClassicReturn, TheAdvertHintAndTheFirstWorldsEndShowOnceEachAndLeaveTheStep) {
    record().reviewAsked = record().secondReviewAsked = true;
    record().levelsCompleted = 39;
    // The count becomes 40 on scene 19, so both messages are due. The advert hint comes first, and
    // the world's end waits for the next finish.
    FinishLevel(19);
    EXPECT_EQ(core().gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3) << "a classic message keeps the step's state";
    EXPECT_TRUE(Shown(classic->goMessagePanel));
    EXPECT_EQ(classic->goMessagePanel->messageText->text,
              "Sick of those Ads yet?  Head over to the coin shop, if you spend $1.99 or more they are gone!");
    EXPECT_TRUE(Stored().removeAdsAsked);
    Tap("buttonClassicMessageContinue");
    Wait(0.6f);

    FinishLevel(19);
    EXPECT_TRUE(Shown(classic->goMessagePanel));
    EXPECT_NE(classic->goMessagePanel->messageText->text.find("switch world"), std::string::npos);
    EXPECT_TRUE(Stored().moreLevelsTold);
    Tap("buttonClassicMessageContinue");
    Wait(0.6f);

    // With both flags stored, the same scene at 42 finished levels brings up nothing.
    FinishLevel(19);
    EXPECT_FALSE(Shown(classic->goMessagePanel));
}

class ClassicReturnOnAPhone : public ClassicReturn {
protected:
    ClassicReturnOnAPhone() : ClassicReturn(Phone()) {}
    // Static because it runs to make the base class's argument, before the object itself is built.
    static eng::Backends Phone() {
        eng::Backends b;
        b.device = std::make_unique<AndroidDevice>(AMBERTILES_DATA_DIR);
        return b;
    }
};

TEST_F(ClassicReturnOnAPhone, RatingOpensTheEditionsStorePage) {
    record().levelsCompleted = 9;
    FinishLevel(0);
    eng::LogCapture log;
    Tap("buttonClassicReviewYes");
    // Comparing the whole list also proves that the page was opened exactly once.
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{core().gameConfig->StorePageUrl()});
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(OpenedUrls().front().rfind("https://", 0), 0u);
    EXPECT_TRUE(Stored().secondReviewAsked);
}

}  // namespace
