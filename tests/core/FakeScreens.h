#pragma once
// Screen controllers for the core's own tests: each records the calls the
// core makes, and the close operations set the game state as the real
// screens do, so a test can walk the states the way a player would. The
// real main scene runs around them: GameCore, its canvases and cameras, the
// gallery and classic screens; the map and the puzzle are these fakes.

#include <memory>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/ScreenControllers.h"
#include "engine/Engine.h"
#include "headless/Headless.h"
#include "platform/Preferences.h"
#include "save/GamePersistence.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

struct CallLog {
    std::vector<std::string> calls;
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }
};

struct FakeMap : IMapController, CallLog {
    GameCore* core = nullptr;
    eng::GameObject* character = nullptr;
    std::vector<std::string> messages;

    void Initialize() override { calls.push_back("Initialize"); }
    void BuildMap(int index) override { calls.push_back("BuildMap " + std::to_string(index)); }
    void HideMap() override { calls.push_back("HideMap"); }
    void ShowMap() override { calls.push_back("ShowMap"); }
    void UpdateLevelHolders() override { calls.push_back("UpdateLevelHolders"); }
    void UpdateMapScale() override { calls.push_back("UpdateMapScale"); }
    void UpdateCoinDisplay(bool sound, bool up) override {
        calls.push_back(std::string("UpdateCoinDisplay ") + (sound ? "sound" : "quiet") + (up ? " up" : ""));
    }
    void UpdateStarDisplay(bool sound) override {
        calls.push_back(std::string("UpdateStarDisplay ") + (sound ? "sound" : "quiet"));
    }
    void RevealFeatureButtons() override { calls.push_back("RevealFeatureButtons"); }
    void InitLevelDetail(int level) override { calls.push_back("InitLevelDetail " + std::to_string(level)); }
    void ShowMessage(const std::string& message) override {
        calls.push_back("ShowMessage");
        messages.push_back(message);
    }
    void ShowReviewRequest() override { calls.push_back("ShowReviewRequest"); }
    void ClosePauseMenu() override { Close("ClosePauseMenu"); }
    void CloseLevelDetail() override { Close("CloseLevelDetail"); }
    void CloseMessagePanel() override { Close("CloseMessagePanel"); }
    void ClickCloseReviewRequestPanel() override { Close("ClickCloseReviewRequestPanel"); }
    void ShopClosed() override { Close("ShopClosed"); }
    void GetGuessLetter() override { calls.push_back("GetGuessLetter"); }
    void CountDailyQuest(DailyQuestKind kind) override {
        calls.push_back("CountDailyQuest " + std::to_string(static_cast<int>(kind)));
    }
    eng::GameObject* DetailPanel() const override { return nullptr; }
    eng::GameObject* ClickableCharacter() const override { return character; }

private:
    // Every map panel closes back onto the map.
    void Close(const char* what) {
        calls.push_back(what);
        core->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
    }
};

struct FakePuzzle : IPuzzleController, CallLog {
    GameCore* core = nullptr;
    ModeType mode = ModeType::Swap;
    GameSize size = GameSize::Small;
    int score = 0;

    void PreInit() override {}
    void InitializeLevel(int scene, ModeType m, GameSize s, bool, const LevelChoice& = {}) override {
        calls.push_back("InitializeLevel " + std::to_string(scene));
        mode = m;
        size = s;
        core->gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
    }
    ModeType CurrentMastery() const override { return mode; }
    GameSize CurrentSize() const override { return size; }
    int Score() const override { return score; }
    const PuzzleInProgress* PuzzleToResume() override { return nullptr; }
    void DiscardPuzzleToResume() override {}
    void KeepPuzzleToResumeAside(const std::string&) override {}
    void ResumePuzzle() override {}
    void ClickPause() override {
        calls.push_back("ClickPause");
        core->gameState = GameSettings::GAME_STATE_PLAYING_PAUSED;
    }
    void ClickClosePauseMenu() override {
        calls.push_back("ClickClosePauseMenu");
        core->gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
    }
    // The win panel's way out on a map level.
    void BackToMap() override {
        calls.push_back("BackToMap");
        core->BackToMap(false);
    }
    void BackToMapFromPicker() override {
        calls.push_back("BackToMapFromPicker");
        core->BackToMap(false);
    }
    void ShopClosed() override {
        calls.push_back("ShopClosed");
        core->gameState = GameSettings::GAME_STATE_POWERUP_BANK;
    }
};

struct FakeGallery : IGalleryController, CallLog {
    void Init(bool fromMap) override { calls.push_back(fromMap ? "Init map" : "Init classic"); }
    void RefreshGrid() override { calls.push_back("RefreshGrid"); }
    void ClickCloseGalleryView() override { calls.push_back("ClickCloseGalleryView"); }
    void ClickBackToMap() override { calls.push_back("ClickBackToMap"); }
    bool OpenedShop() const override { return false; }
    void ShopClosed() override { calls.push_back("ShopClosed"); }
};

// What the game's run must outlive: its data folder and the fakes the core
// is given; and the memory store the launch takes, kept in view so a test can
// count saves and read the stored text.
struct FakesAndStore {
    TempDir dir;
    FakeMap map;
    FakePuzzle puzzle;
    eng::MemoryPreferences* prefs = nullptr;

    // The store for the launch, holding `storedRecord` when there is one.
    eng::Backends MemoryStore(const std::string& storedRecord) {
        auto store = std::make_unique<eng::MemoryPreferences>();
        if (!storedRecord.empty()) store->SetString("GameSave", storedRecord);
        prefs = store.get();
        eng::Backends b;
        b.prefs = std::move(store);
        return b;
    }
};

// The whole game headless on a memory store, with the fake map and puzzle
// put in the core's place once the main scene is up. The launch is the last
// base, so the game goes before its folder, fakes and store.
class CoreWithFakes : public FakesAndStore, public GameLaunch {
public:
    explicit CoreWithFakes(const std::string& storedRecord = {})
        : GameLaunch(dir.path, AMBERTILES_DATA_DIR, MemoryStore(storedRecord)) {
        if (!ReachMainScene()) return;
        engine->Step(1.0f / 60);  // start-up
        map.core = puzzle.core = &core();
        map.character = engine->scene().CreateObject("FakeMapCharacter");
        core().modelMap = &map;
        core().modelPuzzle = &puzzle;
    }

    bool started() { return engine->scene().name() == "Main"; }
    GamePersistence& record() { return *GamePersistence::current; }
    std::string Stored() const { return prefs->GetString("GameSave").value_or(""); }

    // A level started from the map, as the level detail starts it, and
    // played for a while (the screens' fades are over).
    void Play(int level, ModeType mode, GameSize size, int score) {
        core().PlayLevel(level, mode, size, false);
        puzzle.score = score;
        engine->StepSeconds(1);
    }
};
