#pragma once
// The adventure map of one world: the painted map picture on a holder that
// the touch handler scrolls, the world's title picture, the 20 level holders
// laid along the map's path, the coin and star counters, the feature
// buttons, the map's character and its panels (level detail, pause,
// messages, review request). It builds the map once, switches it between
// worlds, keeps the holders in step with the saved record, counts the
// counters towards their values and opens the level detail when a holder
// is tapped.
//
// The map picture, the holders and the character live in world space on
// goMapHolder (scaled to the screen's width and scrolled by the touch
// handler); the coin and star icons are world sprites too (goCounterIcons,
// fixed on the screen, so that they can shake), beside the counters' digits
// on the map canvas. Each holder's number is a label on the map canvas that
// follows its holder. The map scrolls under a header band along the top
// (goMapHeader) and, while a bottom button shows, a footer (goMapFooter): the
// scroll limits stop the picture's edges at the bands' inner edges.
//
// The panel operations (pause, messages, review, like, gallery) live in
// MapPanels.cpp with the panels; the level detail's close in
// GameLevelDetail.cpp; the panels themselves are built by their own scene
// wiring (scene/MapPanels.cpp). The shop button opens the game core's coin
// store over the map. The gate to the next world and the super chest are
// their own components (map/MapLock.h, map/SuperChest.h); the map places them
// and routes their taps, and its operations on them live beside them.
//
// The daily features live outside the map (daily/) and build on it. The
// daily chest, the play meter and the daily quest are reached through the
// core's IDailyFeatures, which the map asks to set up with it and to refresh
// once a second; work that counts towards the daily quest is reported to the
// map's CountDailyQuest, wherever it is done. The prize spinner, guess the
// word and find the character are MapFeatures the scene adds, which the map
// sets up, refreshes once a second and hands the back key.

#include <array>
#include <string>
#include <vector>

#include "core/DebugReadout.h"
#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

namespace eng {
class ParticleSystem;
}

class GameCore;
class GameMapLevelHolder;
class MapLock;
class SuperChest;
class Level;
class GameLevelDetail;
class GameMapPausePanel;
class GameGeneralMessagePanel;
class ReviewRequestPanel;
class GameStatisticsPanel;

// The default places of the map's things, read from the positions text
// (one "key: (x, y, z)" a line; the key's length says what it places).
struct MapItemLocations {
    std::array<eng::Vec3, 20> levelHolders{};
    std::array<eng::Vec3, 4> mapLocks{};
    std::array<eng::Vec3, 5> superChests{};
    int levelHolderCount = 0, mapLockCount = 0, superChestCount = 0;
    // Lines beyond a kind's array, or that do not read as a key and a vector.
    std::vector<std::string> problems;
};
MapItemLocations ParseMapItemLocations(const std::string& text);

// A feature with a button on the map and a panel over it that lives outside
// the map (the daily features). The map sets it up once when it is built,
// refreshes it from the saved record and the clock once a second while the
// map is up and whenever it reveals its buttons (after a level), and passes
// it the back key in the game states of the daily panels.
class MapFeature {
public:
    // Once, when the map is built: the feature's first look and its tap routes.
    virtual void InitFeature() = 0;
    // The button and its timer as the saved record and the clock have them.
    virtual void UpdateFeature() = 0;
    // The back key in `gameState`: true when the feature's panel is the one
    // up in that state (it closes, unless it is paying out just then).
    virtual bool CloseFeaturePanel(int gameState) = 0;

protected:
    ~MapFeature() = default;
};

class GameMapModel : public eng::Component, public IMapController, public eng::Wired {
public:
    const char* WiringName() const override { return "GameMapModel"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameCore* gameCore = nullptr;
    GameMapPausePanel* goPausePanel = nullptr;
    GameLevelDetail* goDetailPanel = nullptr;
    GameGeneralMessagePanel* goMessagePanel = nullptr;
    ReviewRequestPanel* goReviewRequestPanel = nullptr;
    // The statistics page, opened from the pause panel.
    GameStatisticsPanel* goStatisticsPanel = nullptr;
    eng::Text* textCoins = nullptr;
    eng::Text* textStars = nullptr;
    eng::GameObject* goCoin = nullptr;
    eng::GameObject* goStar = nullptr;
    eng::ParticleSystem* particlesCoins = nullptr;
    eng::ParticleSystem* particlesStars = nullptr;
    eng::GameObject* buttonGallery = nullptr;
    eng::GameObject* buttonShop = nullptr;
    eng::GameObject* buttonFacebook = nullptr;
    eng::GameObject* goDebugPanel = nullptr;
    eng::Text* textFPS = nullptr;
    eng::Text* textGameState = nullptr;
    eng::SpriteRenderer* levelMap = nullptr;
    eng::Image* worldTitle = nullptr;
    eng::GameObject* clickableCharacter = nullptr;
    MapLock* mapLock = nullptr;        // the gate, on an object named "MapLockSprite"
    SuperChest* superChest = nullptr;  // the chest, on an object named "SuperChestSprite"
    eng::GameObject* goMapHolder = nullptr;
    eng::GameObject* goClouds = nullptr;
    eng::GameObject* holderLevelHolders = nullptr;
    eng::GameObject* levelHolderTemplate = nullptr;
    // The label copied for each holder's number, under the canvas rect the copies share.
    eng::Text* levelNumberTemplate = nullptr;
    // Parent of goCoin, goStar and their particles (and of the daily buttons'
    // sprites): shown and hidden with the map.
    eng::GameObject* goCounterIcons = nullptr;
    // The band along the screen's top that the map scrolls under, behind the
    // counters and the corner buttons: the picture's top edge stops at its
    // lower edge, so the top of the map can be seen whole below it.
    eng::RectTransform* goMapHeader = nullptr;
    // The band along the bottom behind the gallery and like buttons, shown
    // while either is: the picture's bottom edge then stops at its upper edge.
    eng::RectTransform* goMapFooter = nullptr;
    std::string baseMapItemLocations;  // the positions text
    // The icon of a level solved in swap mode, and of one not yet solved.
    eng::MaterialPtr defaultSpriteMaterial = std::make_shared<eng::Material>(eng::kSpriteShader);
    eng::MaterialPtr grayMaterial = std::make_shared<eng::Material>(eng::kGreyScaleSpriteShader);

    // Run-time state.
    bool gameActive = true;
    bool isInitialized = false;
    std::vector<GameMapLevelHolder*> levelHolders;
    std::array<eng::Vec3, 20> baseLevelHolderPositions{};
    std::array<eng::Vec3, 4> baseMapLockPositions{};
    std::array<eng::Vec3, 5> baseSuperChestPositions{};
    float mapScale = 1;
    float mapMaxY = 0, mapMinY = 0;
    float mapSize = 0;
    int highestAvailable = 0;  // slot of the level to play next; 20: none
    int previousHighestAvailable = -1;
    int targetCoins = 0, currentCoins = 0, coinJumpAmount = 1;
    int targetStars = 0, currentStars = 0;
    float timeSinceCurrencyUpdate = 0;
    eng::Vec3 originalCoinPosition, originalStarPosition;
    float nextTime = 0;  // engine time of the next once-a-second refresh

    // IMapController.
    void Initialize() override;
    void BuildMap(int index) override;
    void HideMap() override;
    void ShowMap() override;
    void UpdateLevelHolders() override;
    void UpdateMapScale() override;
    void UpdateCoinDisplay(bool playSound, bool coinsIncreased) override;
    void UpdateStarDisplay(bool playSound) override;
    void RevealFeatureButtons() override;
    void InitLevelDetail(int levelIndex) override;
    void ShowMessage(const std::string& message) override;
    void ShowReviewRequest() override;
    void ShopClosed() override;
    void GetGuessLetter() override;
    void CountDailyQuest(DailyQuestKind kind) override;
    void ClosePauseMenu() override;
    // Closes the detail onto the map; the very first time (no daily chest
    // ever opened) the first daily chest comes up.
    void CloseLevelDetail() override;
    // Fades the detail out for a way off the map (a level starts, the coin store opens).
    void HideLevelDetail();
    void CloseMessagePanel() override;
    void ClickCloseReviewRequestPanel() override;
    eng::GameObject* DetailPanel() const override;
    eng::GameObject* ClickableCharacter() const override { return clickableCharacter; }
    bool CloseFeaturePanel(int gameState) override;

    // The features outside the map, added by the scene before the map is
    // built; each lives as long as the map.
    void AddFeature(MapFeature* feature) { features_.push_back(feature); }
    // Every feature refreshed at once (once the map is built).
    void UpdateFeatures();

    // The map's own operations.
    void UpdateMapExtents();
    // The header band's height in world units, and the footer's while it
    // shows (0 before the screen has a size).
    float HeaderHeight() const;
    float FooterHeight() const;
    void UpdateCoinsTimer();
    void UpdateStarsTimer();
    void ResetCoin();
    void ResetStar();
    void ClickLevel(GameMapLevelHolder* holder);
    void ClickPlayLevel(int levelIndex, ModeType mastery, GameSize size);
    void ClickBackToMenu();
    void DebugThing(int thing);

    // The gate and the super chest (MapLock.cpp, SuperChest.cpp): taps on
    // them, their openings, and their refresh from the saved record.
    void MapLockClicked();
    void ClickUnlockMapLock();
    void SuperChestClicked();
    void ClickUnlockSuperChest();
    void UpdateMapLock();
    void UpdateSuperChest();
    // Every world but the last has a gate.
    bool HasMapLock(int world) const;

    // Panels (MapPanels.cpp).
    void ClickPause();
    // The pause panel's statistics button: the page comes up in its place
    // (the state stays paused), and its back button, or the back key, brings
    // the pause panel back.
    void ClickStatistics();
    void CloseStatistics();
    void ClickReview();
    void ClickLike();
    void ClickOpenShop();
    void ClickGallery();

    // Where slot `slot` of world `world` stands on the map: the edition's
    // override unless it is the zero vector, else the positions text's default.
    eng::Vec3 LevelHolderPosition(int world, int slot) const;
    // Where the gate or the chest of `world` stands: its entry in the
    // edition's `overrides` unless that is absent or the zero vector, else `fallback`.
    static eng::Vec3 GoalPosition(const std::vector<eng::Vec3>& overrides, int world, eng::Vec3 fallback);

protected:
    void Update() override;

private:
    void CreateLevelHolders();
    // Shows the footer when a bottom button shows; the scroll limits follow,
    // and a map resting at its bottom edge rests on the footer.
    void FitFooter();
    // The saved level that slot `slot` of the current world shows; a fresh
    // locked level where the record has none (a warning is logged once per refresh).
    Level LevelForSlot(int slot, bool& warned) const;
    void CompleteNextLevel(int masteries, int coins, int stars);
    void UpdateDebugOverlay();
    DebugReadout debugReadout_;
    std::vector<MapFeature*> features_;
};
