// The ways out of a level, on the whole game headless (the launch scene,
// the main scene with every screen, scripted ads, the saved record in a data
// folder): the win panel's way back through the pick-a-chest panel, the
// pause panel's early end, and CleanUp leaving nothing of a level behind for
// the next one. The game core
// books or skips the level on the way; these tests hold what the puzzle
// screen promises around that, whatever the core then shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/GameTextObject.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "play/GamePausePanel.h"
#include "play/GamePickAChest.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "play/PuzzleTutorialPanel.h"
#include "play/PuzzleWinPanel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"
#include "testkit/TutorialWalk.h"
#include "tests/play/SolveBySwaps.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class LevelExit : public ::testing::Test {
protected:
    LevelExit() : game(dataDir.path, AMBERTILES_DATA_DIR) {}

    // A first launch: the title's play button goes straight into level 0.
    void SetUp() override {
        ASSERT_TRUE(game.ReachMainScene());
        ASSERT_TRUE(game.engine->StepUntil([&] { return game.TitleInteractive(); }, kFrame, 600));
        game.Tap("goButtonPlay");
        logic = dynamic_cast<PuzzleLogic*>(game.core().modelPuzzle);
        ASSERT_NE(logic, nullptr);
        win = logic->goWinPanel;
        chests = logic->goPickPanel;
        Step(1.1f);
    }

    GameCore& Core() { return game.core(); }
    GamePersistence& Record() { return *GamePersistence::current; }
    void Step(float seconds) { game.engine->StepSeconds(seconds); }
    // A finger on an object of the puzzle screen (found through the
    // controller: other screens have objects of the same names).
    void Tap(const eng::GameObject* go) { game.TapAt(go->GetComponent<eng::RectTransform>()->ScreenCenter()); }
    void Tap(const eng::Component* c) { Tap(&c->gameObject()); }
    eng::GameObject* ContinueButton() { return &logic->goContinuePanel->transform().Find("buttonContinue")->gameObject(); }
    eng::GameObject* PauseButton(const char* name) {
        return &logic->goPausePanel->transform().Find(std::string("goGamePausePanelBox/") + name)->gameObject();
    }
    // Level 0 opens on its walkthrough, whose first page starts the
    // shuffle; a later level on its Play button.
    void PressPlay() {
        if (logic->showingTutorial) {
            WalkLevelZeroTutorial(*logic, [this](float s) { Step(s); });
        } else {
            Tap(logic->buttonPlay);
            Step(2.1f);
        }
        ASSERT_TRUE(logic->gameActive);
    }
    // The board played perfectly, up to the Continue button.
    void WinLevel() {
        PressPlay();
        // A map level after the first may present a powerup's page 3 s after
        // its shuffle; the player closes it first.
        Step(1.0f);
        if (logic->showingTutorial) {
            logic->goTutorialPanel->ExitTutorial();
            Step(0.55f);
        }
        SolveBySwaps(*logic, [this](float s) { Step(s); });
        ASSERT_TRUE(logic->goContinuePanel->activeSelf()) << "the level ended";
    }
    // The Continue button once it is there, and the win panel's whole reveal.
    void ContinueAndReveal() {
        Step(1.1f);
        Tap(ContinueButton());
        Step(4.1f);
        ASSERT_EQ(Core().gameState, GameSettings::GAME_STATE_PLAYING_WIN_PANEL);
    }
    // The way out of a map level: the win panel's, then the chest panel's.
    void LeaveThroughTheChests() {
        Core().HandleBackKey();
        ASSERT_EQ(Core().gameState, GameSettings::GAME_STATE_PLAYING_PICK_CHEST);
        Core().HandleBackKey();
    }
    // A level of the map, started as its level detail would.
    void PlayNextLevel(int scene) {
        Core().PlayLevel(scene, ModeType::Swap, GameSize::Small, false);
        Step(1.1f);
    }

    size_t SoundMark() const { return game.engine->audio().played().size(); }
    int SoundsSince(size_t mark, int index) {
        const std::string& name = Core().soundEffects[static_cast<size_t>(index)]->clip->name;
        const auto& played = game.engine->audio().played();
        int n = 0;
        for (size_t i = mark; i < played.size(); ++i) n += played[i].clip == name;
        return n;
    }
    std::vector<eng::Handle<eng::GameObject>> PieceHandles() const {
        std::vector<eng::Handle<eng::GameObject>> out;
        for (const auto* list : {&logic->puzzlePieces, &logic->correctPieces})
            for (eng::GameObject* go : *list) out.emplace_back(go);
        return out;
    }
    void ExpectPiecesGone(const std::vector<eng::Handle<eng::GameObject>>& pieces) {
        EXPECT_TRUE(logic->puzzlePieces.empty());
        EXPECT_TRUE(logic->correctPieces.empty());
        for (const auto& h : pieces) EXPECT_EQ(h.get(), nullptr) << "a piece outlived its level";
        EXPECT_EQ(logic->selectedPuzzlePiece, nullptr);
        EXPECT_EQ(logic->movingPuzzlePiece, nullptr);
    }

    // At once on leaving: no pending call, firework, floating text or banner
    // left, and nothing fades the banner any more.
    void ExpectLevelWorkStopped() {
        game.engine->Step(kFrame);
        for (const char* call : {"CheckSwapResults", "PlayFirework3", "PlayFirework4", "FadeContinuePanelIn"})
            EXPECT_FALSE(logic->IsInvoking(call)) << call;
        for (eng::ParticleSystem* fx : {logic->firework1, logic->firework2, logic->firework3, logic->firework4}) {
            EXPECT_FALSE(fx->isPlaying()) << fx->gameObject().name;
            EXPECT_TRUE(fx->particles().empty()) << fx->gameObject().name;
        }
        for (GameTextObject* text : game.engine->scene().FindObjectsOfType<GameTextObject>(true))
            EXPECT_EQ(&text->gameObject(), logic->textFaderTemplate) << "a floating text outlived its level";
        eng::GameObject& banner = logic->goCongratsPanel->gameObject();
        EXPECT_FALSE(banner.activeSelf());
        const float mark = 0.5f;
        for (eng::Graphic* g : banner.GetComponentsInChildren<eng::Graphic>(true)) g->color.a = mark;
        Step(2.5f);
        for (eng::Graphic* g : banner.GetComponentsInChildren<eng::Graphic>(true))
            EXPECT_EQ(g->color.a, mark) << "a fade of the old banner still runs";
    }
    // Then the next level, for longer than anything of the old one had to wait.
    void PlayNextLevelAndWatch() {
        size_t mark = SoundMark();
        PlayNextLevel(1);
        Step(3);
        EXPECT_EQ(SoundsSince(mark, GameCore::SOUND_FIREWORK), 0);
        EXPECT_EQ(SoundsSince(mark, GameCore::SOUND_WOOD1), 0);
        EXPECT_EQ(SoundsSince(mark, GameCore::SOUND_TAP4), 0);
        EXPECT_FALSE(logic->goCongratsPanel->gameObject().activeSelf());
        EXPECT_FALSE(logic->goContinuePanel->activeSelf());
        EXPECT_FALSE(win->gameObject().activeSelf());
        EXPECT_EQ(logic->PlayableCount(), 16) << "the new level's board, built once";
        EXPECT_TRUE(logic->buttonPlay->activeInHierarchy());
        EXPECT_TRUE(logic->buttonPlay->GetComponent<eng::Button>()->IsInteractable());
        EXPECT_EQ(Core().gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);
    }

    TempDir dataDir;
    GameLaunch game;
    PuzzleLogic* logic = nullptr;
    PuzzleWinPanel* win = nullptr;
    GamePickAChest* chests = nullptr;
};

// ---------------------------------------------------------------- the way out

// The back button and the back key are one way out, taken once: the win
// panel's leads to the chest panel, whose own books the level and leaves it.
class WayOut : public LevelExit, public ::testing::WithParamInterface<bool> {};

TEST_P(WayOut, LeavesTheLevelOnceWithItsPiecesGone) {
    bool backKey = GetParam();
    WinLevel();
    ContinueAndReveal();
    const int total = logic->Score();
    auto pieces = PieceHandles();
    const GamePersistence won = Record();
    size_t mark = SoundMark();
    if (backKey)
        Core().HandleBackKey();
    else
        Tap(win->goButtonBackToMenu);
    EXPECT_GE(SoundsSince(mark, GameCore::SOUND_TAP1), 1);
    EXPECT_FALSE(win->IsOpen());
    EXPECT_TRUE(chests->IsOpen());
    EXPECT_EQ(Core().gameState, GameSettings::GAME_STATE_PLAYING_PICK_CHEST);
    EXPECT_TRUE(won == Record()) << "nothing is booked before the chests are left";
    EXPECT_EQ(game.EventCount("level_end_0"), 0);
    EXPECT_FALSE(logic->puzzlePieces.empty()) << "the level stays on show under the chests";

    Step(0.6f);
    mark = SoundMark();
    if (backKey)
        Core().HandleBackKey();
    else
        Tap(chests->buttonBackToMap);
    EXPECT_GE(SoundsSince(mark, GameCore::SOUND_TAP1), 1);
    EXPECT_FALSE(chests->IsOpen());
    ExpectPiecesGone(pieces);
    EXPECT_TRUE(Record().logLevelCompletion[0].masteriesComplete[0]) << "the level's end is logged";
    EXPECT_EQ(game.EventCount("level_end_0"), 1);
    EXPECT_EQ(game.EventCount("FirstPlayFunnel:BackToMapClick"), 1);
    EXPECT_EQ(logic->Score(), total) << "the booked score stays readable after the pieces are gone";

    // Both panels' buttons answer while they fade out: second presses, and
    // the back key's operations, change nothing more (no second booking).
    const GamePersistence booked = Record();
    mark = SoundMark();
    size_t events = game.ads->events.size();
    win->goButtonBackToMenu->Click();
    chests->buttonBackToMap->Click();
    Core().modelPuzzle->BackToMap();
    Core().modelPuzzle->BackToMapFromPicker();
    EXPECT_EQ(SoundMark(), mark);
    EXPECT_EQ(game.ads->events.size(), events);
    EXPECT_TRUE(booked == Record());
    Step(0.6f);
    EXPECT_FALSE(win->gameObject().activeInHierarchy()) << "the panel faded out with its screen";
    EXPECT_FALSE(chests->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Ways, WayOut, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BackKey" : "BackButton"; });

TEST_F(LevelExit, AVideoThatAnswersAfterTheLevelWasLeftGrantsNothing) {
    WinLevel();
    ContinueAndReveal();
    const int total = logic->Score();
    win->goButtonDouble->Click();  // the video answers with the next frame
    LeaveThroughTheChests();
    const GamePersistence booked = Record();
    Step(0.1f);
    EXPECT_EQ(logic->Score(), total);
    EXPECT_TRUE(booked == Record()) << "the level was booked with the total it had";
}

// ---------------------------------------------------------------- ending early

TEST_F(LevelExit, VolumesSetWhilePausedAreSavedAndEndingEarlyBooksNothingElse) {
    PressPlay();
    // Level 0's first board after its walkthrough: piece 4 holds piece 3's home.
    logic->PieceClicked(logic->PieceAt(3));
    logic->PieceClicked(logic->PieceAt(4));
    Step(0.5f);
    ASSERT_TRUE(logic->gameActive);
    Tap(logic->buttonPause);
    EXPECT_EQ(Core().gameState, GameSettings::GAME_STATE_PLAYING_PAUSED);
    Step(0.6f);

    // The music slider dragged to a fifth of its track.
    eng::Rect track = logic->goPausePanel->sliderBG->GetComponent<eng::RectTransform>()->ScreenRect();
    game.TapAt({track.x + 0.2f * track.width, track.y + 0.5f * track.height});
    EXPECT_NEAR(Core().volumeBG, 0.2f, 0.02f);
    EXPECT_NEAR(Core().bgMusic->volume, 0.2f, 0.02f);

    const GamePersistence before = Record();
    auto pieces = PieceHandles();
    size_t mark = SoundMark();
    Tap(PauseButton("buttonEndGame"));
    EXPECT_EQ(SoundsSince(mark, GameCore::SOUND_TAP1), 1);
    EXPECT_FALSE(logic->paused());
    ExpectPiecesGone(pieces);
    Step(0.6f);
    EXPECT_FALSE(logic->goPausePanel->gameObject().activeInHierarchy());
    // Only the statistics count the play that was left, with its moves and no win.
    GamePersistence expected = before;
    expected.levelStatistics = Record().levelStatistics;
    EXPECT_TRUE(expected == Record()) << "no coins, stars, masteries or levels completed booked";
    ASSERT_EQ(Record().levelStatistics.size(), 1u);
    EXPECT_EQ(Record().levelStatistics[0].wins, 0);
    EXPECT_EQ(Record().levelStatistics[0].moves, 2) << "the walkthrough's swap and this one";
    EXPECT_EQ(game.EventCount("level_end_0"), 0);

    game.engine->prefs().FlushSync();
    eng::FilePreferences prefs(dataDir.path, "Glimmerdell");
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(*prefs.GetString(SaveLoad::kSaveKey), stored));
    EXPECT_NEAR(stored.volumeBG, 0.2f, 0.02f) << "the volume reached the data folder";
    EXPECT_EQ(stored.levelsCompleted, 0);
    EXPECT_EQ(stored.totalCoins, before.totalCoins);

    // The panel's fade was cut short by its screen: the next pause shows it whole.
    PlayNextLevel(1);
    PressPlay();
    Tap(logic->buttonPause);
    Step(0.6f);
    EXPECT_TRUE(logic->goPausePanel->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(logic->goPausePanel->gameObject().GetComponent<eng::CanvasGroup>()->alpha, 1);
    EXPECT_NEAR(logic->goPausePanel->sliderBG->value(), 0.2f, 0.02f) << "the slider shows the saved volume";
}

// ---------------------------------------------------------------- leftovers

// Nothing of a level that was left reaches the next one: no firework,
// banner, swap check, floating text, reveal or Continue panel.
TEST_F(LevelExit, LeftDuringItsFireworks) {
    WinLevel();
    size_t mark = SoundMark();
    Step(1.1f);
    ASSERT_EQ(SoundsSince(mark, GameCore::SOUND_FIREWORK), 2) << "two of the four fireworks are still to come";
    ASSERT_FALSE(logic->firework2->particles().empty());
    ASSERT_TRUE(logic->goCongratsPanel->gameObject().activeSelf()) << "the banner is still up";
    Tap(ContinueButton());
    LeaveThroughTheChests();
    ExpectLevelWorkStopped();
    PlayNextLevelAndWatch();
}

TEST_F(LevelExit, LeftRightAfterASwap) {
    PressPlay();
    const size_t swapped = SoundMark();
    logic->PieceClicked(logic->PieceAt(3));
    logic->PieceClicked(logic->PieceAt(4));
    // Two floating texts: one rising, the next waiting for its turn.
    logic->AddGameText(PuzzleLogic::GameTextType::Streak, 4);
    logic->AddGameText(PuzzleLogic::GameTextType::Fast, 0);
    Step(0.05f);
    // As the developer panel's level change leaves: CleanUp, then the next level.
    logic->CleanUp();
    ExpectLevelWorkStopped();
    PlayNextLevelAndWatch();
    // (The walkthrough's swap logged the first-swap event already.)
    EXPECT_EQ(SoundsSince(swapped, GameCore::SOUND_WOOD1), 0) << "the swap was never checked";
}

TEST_F(LevelExit, TheWinPanelShowsWholeAgainAfterTheWayBack) {
    WinLevel();
    ContinueAndReveal();
    // The panel fades out as the puzzle screen does, and the screen goes off
    // first: the panel's own fade is cut short.
    LeaveThroughTheChests();
    Step(1);
    PlayNextLevel(1);
    WinLevel();
    ContinueAndReveal();
    EXPECT_TRUE(win->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(win->gameObject().GetComponent<eng::CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(win->goButtonBackToMenu->gameObject().activeInHierarchy());
}

}  // namespace
