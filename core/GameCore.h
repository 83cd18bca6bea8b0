#pragma once
// The controller that owns a run of the game. It starts the game in a fixed
// order (saved record, edition configuration, music, puzzle controller, the
// first world's packs, cameras, background, title screen), keeps the one
// game state integer that decides which screen is up and what input means,
// switches the five screen canvases and the two cameras, plays music and the
// 25 sound effects, cross-fades the music between worlds, animates the
// mascot, and answers the back key (Escape on a desktop).
//
// It also carries the analytics and postback operations; their work is done
// by store/'s Analytics, which GameCore owns. Picture lookups go to the open
// content packs. Screens are reached through the model fields the scene
// wires, as the operations core/ScreenControllers.h declares; GameCore never
// builds screen objects itself.
//
// Every reference in Wires() is one scene/ must set; the core uses them
// without checking; the coin store's canvas and controller are among them.
// The later screens' canvases and panels (world chooser, downloads) are
// optional and checked where they are used.
//
// updateOrder is low so that the core steps before every screen each frame.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/PlaySettings.h"
#include "core/ScreenControllers.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Pack.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "platform/Web.h"

class TitleModel;
class GameResumePanel;
class BaseGameConfig;
class TouchHandler;
class LocalNotificationHandler;
class Analytics;
class ArtManager;
class CoinPurchases;
struct CoinProduct;

class GameCore : public eng::Component, public eng::Wired {
public:
    // Sound effects, indexes into soundEffects.
    static constexpr int SOUND_POP = 0;
    static constexpr int SOUND_TREASURE = 1;
    static constexpr int SOUND_SPEND = 2;
    static constexpr int SOUND_BONUS = 3;
    static constexpr int SOUND_WOOSH = 4;
    static constexpr int SOUND_WIN = 5;
    static constexpr int SOUND_WIN_BIG = 6;
    static constexpr int SOUND_FIREWORK = 7;
    static constexpr int SOUND_DIAMOND = 8;
    static constexpr int SOUND_TINY_WOOSH = 9;
    static constexpr int SOUND_TAP1 = 10;
    static constexpr int SOUND_TAP2 = 11;
    static constexpr int SOUND_TAP3 = 12;
    static constexpr int SOUND_TAP4 = 13;
    static constexpr int SOUND_TAP5 = 14;
    static constexpr int SOUND_TAP6 = 15;
    static constexpr int SOUND_UNLOCK = 16;
    static constexpr int SOUND_WOOD1 = 17;
    static constexpr int SOUND_WOOD2 = 18;
    static constexpr int SOUND_WOOD3 = 19;
    static constexpr int SOUND_WOOD4 = 20;
    static constexpr int SOUND_TREASURE2 = 21;
    static constexpr int SOUND_TREASURE3 = 22;
    static constexpr int SOUND_LONG_WOOSH = 23;
    static constexpr int SOUND_SPINNER = 24;
    static constexpr int SOUND_COUNT = 25;

    GameCore();
    ~GameCore() override;

    // Fields: the run's state (level, game state, volumes), then the screen
    // controllers, the edition and the scene objects scene/ wires (canvases,
    // cameras), the current world's packs, the sound sources, and the rest of
    // the run's state (pack states, mode, map numbers, camera measures).
    int currentLevel = 0;
    int gameState = GameSettings::GAME_STATE_MAIN_MENU;
    float volumeBG = 0.7f;
    float volumeFX = 0.7f;
    IMapController* modelMap = nullptr;
    IPuzzleController* modelPuzzle = nullptr;
    IGalleryController* modelGallery = nullptr;
    TitleModel* modelTitle = nullptr;
    // Optional: the offer to go on with a puzzle left unfinished; without it none is offered.
    GameResumePanel* goResumePanel = nullptr;
    IClassicController* modelClassicMode = nullptr;
    IShopController* modelShop = nullptr;
    BaseGameConfig* gameConfig = nullptr;
    eng::GameObject* background = nullptr;
    eng::GameObject* goTitleCanvas = nullptr;
    eng::GameObject* goMapCanvas = nullptr;
    eng::GameObject* goClassicCanvas = nullptr;
    eng::GameObject* goGalleryCanvas = nullptr;
    eng::GameObject* goGameCanvas = nullptr;
    eng::GameObject* goGameHolder = nullptr;
    // The coin store's canvas, above every screen, active only while the
    // store or a purchase's result is up.
    eng::GameObject* goShopCanvas = nullptr;
    // Optional: the world chooser's canvas, its panels and their
    // controller (worlds/); without them the game stays on its first world.
    eng::GameObject* goWorldChooserCanvas = nullptr;
    eng::GameObject* goWorldChooser = nullptr;
    eng::GameObject* goWorldDownloadPanel = nullptr;
    eng::GameObject* goWorldDownloadErrorPanel = nullptr;
    eng::GameObject* goWorldOpenPanel = nullptr;
    IWorldChooser* modelWorldChooser = nullptr;
    // Optional: the map's daily features (daily/); without them no daily
    // chest is offered and their states' back key does nothing.
    IDailyFeatures* modelDaily = nullptr;
    eng::GameObject* goShop = nullptr;
    eng::GameObject* goPurchaseResultPanel = nullptr;
    eng::Camera* cameraMenu = nullptr;
    eng::Camera* cameraEngine = nullptr;
    eng::ContentPackPtr currentSetBundle;
    eng::ContentPackPtr currentIconBundle;
    std::vector<eng::AudioSource*> soundEffects;
    std::vector<int> bundleState;
    bool classicMode = false;
    std::unique_ptr<TouchHandler> touchHandler;
    std::optional<std::string> advertisingID;  // absent until the platform answers
    eng::AudioSource* bgMusic = nullptr;
    eng::GameObject* goGalleryBackground = nullptr;
    int currentMap = 1;
    int loadingMap = 0;
    int previousGameState = 0;
    eng::Vec2 worldUnitsInCamera;
    eng::Vec2 worldToPixelAmount;
    std::unique_ptr<LocalNotificationHandler> localNotificationHandler;
    std::string ASSET_BUNDLE_ROOT;
    eng::Image* characterAnimating = nullptr;  // optional: the mascot image a panel shows

    // Desktop shell setting: base address of the postback service; empty:
    // postbacks are logged and not sent.
    std::string postbackRoot;

    // Start-up and screens.
    void InitializeCore();
    void InitBackground();
    void PlaySound(int index);
    void SetBGVolume(float v);
    void SetFXVolume(float v);
    // A setting of the pause panels' toggles: stored, saved and applied.
    void ChangePlaySetting(PlaySetting setting, bool on);
    void ClickPlay();
    // The map comes up; on a day whose daily chest is still due it comes up
    // with the chest waiting (under the world chooser when that is up).
    void InitialMapShowDelayed();
    // The title's daily chest indicator: straight to the map, where today's
    // chest waits (a player who has not played yet starts as Play does).
    void ClickDailyChest();
    void ClickClassicMode();
    void OpenGallery();
    // The gallery over the classic screen, which it goes back to.
    void OpenGalleryFromClassic();
    // A classic level may come with classic mode's choices (LevelChoice);
    // with a picture of the player's own, levelIndex is -1.
    void PlayLevel(int levelIndex, ModeType mastery, GameSize size, bool classicMode, const LevelChoice& choice = {});
    // The level in play shows a picture of the player's own: its finish
    // pays the score in coins and books nothing else.
    bool ownPictureInPlay = false;
    // The puzzle the last run left unfinished, offered over the title at
    // start-up (goResumePanel) when it fits: at once in the first world, or
    // once its own world has opened from the packs on this device (a world
    // locked, or whose packs are missing or do not open, keeps the board
    // aside and the game starts on the first world); continued (its level
    // opened with the saved board, the map or classic screen ready behind
    // it for the way back) or discarded.
    void OfferSavedPuzzle();
    void ResumeSavedPuzzle();
    void DiscardSavedPuzzle();
    void BackToTitleScreen(bool fromClassic);
    void UpdateMusic();
    void HandleCharacterAnimations();
    void SetAnimatingCharacter(eng::Image* characterImage);
    // The worlds (core/GameCoreWorlds.cpp). The chooser comes up over the
    // current screen (its state kept, state 22) and goes back to it. Choosing
    // a world opens its two packs: the first world's from the data folder, a
    // downloaded world's from the pack cache, or first downloads them from
    // ASSET_BUNDLE_ROOT + pack name at the edition's versions behind the
    // download panel. Exactly one world's packs are open; a failed download
    // shows the error panel and falls back to the first world's. The open
    // panel (state 25) sells a world early for coins.
    void ShowWorldChooser();
    void CloseWorldChooser();
    void ChooseWorld(int worldIndex);
    void BeginBundleLoad();
    eng::Routine GetAssetBundleIcon(std::string bundle, std::string hash, int mapIndex);
    eng::Routine GetAssetBundleSet(std::string bundle, std::string hash, int activePart);
    eng::Routine GetBundleFromCache();
    void ShowWorldOpenPanel(int worldIndex);
    void WorldUnlocked();
    void CloseWorldOpenPanel();
    void CloseWorldChooserErrorPanel();
    // Empties the pack cache and goes back to the first world's packs (a debug action).
    void PurgeBundleCache();
    // Whether a world's tab can open it now: built in, on show, fetchable
    // from the content server, or both its packs in the cache.
    bool WorldCanOpen(int worldIndex) const;
    // From a choice of world until its packs are open or have failed.
    bool LoadingWorld() const { return worldLoadRunning; }
    // Leaves the gallery towards the map or the classic screen.
    void CloseGallery(bool fromLevelMap);
    void ShowGalleryBackground(bool bShow);

    // The return from a level: BackToMap books the finish (core/ReturnToMap.h),
    // saves, sends the level's postbacks, brings back the map or the classic
    // step and then that screen's one follow-up message or review request;
    // EndGameEarly books nothing. Both show an interstitial on every return
    // but the first of a run, and none once ads are removed.
    void BackToMap(bool classicMode);
    void EndGameEarly(bool classicMode);
    void ShowInterstitialIfReady();
    static constexpr const char* kInterstitialPlacement = "default";
    void ShowOfferwall();
    void ClickMoreGames();

    // The coin store over the current screen (core/GameCoreShop.cpp):
    // opened from the map, the classic screen and the powerup bank, and
    // where a payment finds too few coins (NeedCoins), in state 6; closed
    // back to the screen under it. A purchase runs through store/'s
    // CoinPurchases, which credits each purchase once; its result panel is
    // state 14. The purchases an earlier run left between buy and credit are
    // settled once at start-up.
    void OpenShop();
    void NeedCoins();
    void ClickCloseShop();
    void FinishShopClose();
    void PurchaseProduct(const std::string& id);
    void ClickClosePurchaseResult(bool fromMap);
    // The store canvas stays up this long after the store closes, while it fades.
    static constexpr float kShopCloseSeconds = 1;

    // Small helpers used across screens.
    int GetStarCountInMap(int mapIndex) const;
    // Makes another world current: the map (or the classic screen) and the
    // gallery follow it, and the music cross-fades to the world's clip.
    void UpdateCurrentMap(int mapIndex);
    void DailyChestReceived();

    // Pictures of the current world's packs and their materials. A scene's
    // picture is one texture while anything holds it: the level detail
    // panel's and the level started from it share it.
    eng::TexturePtr GetSceneTexture(int levelIndex);
    eng::TexturePtr GetIconTexture(int levelIndex);
    // The puzzle's face material for a global scene number (its live material when it has one),
    // showing picture when one is given, else the scene's picture from the set pack.
    eng::MaterialPtr GetSceneMaterialForLevel(int levelIndex, eng::TexturePtr picture = nullptr);
    // The face material of a picture from outside the packs (unlit, no live effect).
    eng::MaterialPtr GetPictureMaterial(eng::TexturePtr picture);
    void RemoveLiveCameras();
    void CleanBackground();

    // Analytics and postbacks.
    void LogCustomEvent(const std::string& eventName, int value = 0);
    void LogProgression(const std::string& status, int levelIndex, const std::string& progressionType, int value);
    void LogLevelStart(int levelIndex);
    void LogLevelEnd(int levelIndex, int score, int stars);
    void LogResource(const std::string& flowType, const std::string& itemType, const std::string& itemId, int amount,
                     const std::string& currency);
    void LogBusinessEvent(const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
                          const std::string& cartType, const std::string& receipt, const std::string& signature);
    void LogError(const std::string& severity, const std::string& text);
    // Hands an address of the edition (its store page, its social page) to
    // the device's browser; an address that is not a plain https one is
    // refused with a warning naming `what`.
    void OpenEditionPage(const std::string& url, const char* what);
    void SendInfluenceMobileEvent(const std::string& tracking_event);
    eng::Routine SendEvent(std::string tracking_event);
    static std::string ConvertIntToPaddedString(int count, int countPadZeros);

    // The back key: closes what the current state shows (the pause panels,
    // the map's panels, the gallery, the classic steps, the world chooser)
    // or leaves the win panel for the map; a state with no action does nothing.
    void HandleBackKey();

    const char* WiringName() const override { return "GameCore"; }
    std::vector<eng::Wire> Wires() const override;

    Analytics& analytics() { return *analytics_; }
    // Materials and built-in art for this engine (created with the core).
    ArtManager& artManager() { return *artManager_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct HandedOutPicture {
        std::weak_ptr<eng::ContentPack> pack;
        int levelIndex = -1;
        std::weak_ptr<eng::Texture> picture;
    };
    HandedOutPicture lastScenePicture_;

    void FadeCanvas(eng::GameObject* canvas, bool in);
    void UseEngineCamera(bool engineCamera);
    void ShowBackground(bool show);
    // The map shown, with what it covers put away.
    void ShowMapScreen();
    float Now() const;
    bool LevelInRecord(int levelIndex) const;
    // The game canvas out, the game holder off, the menu camera on.
    void LeavePuzzleScreen();
    // The classic canvas back at the step the player left (its grid on the scene step).
    void ReturnToClassicStep();
    // The first rung of the map's ladder that applies, shown and saved; state 2 when none.
    void ShowMapFollowUp();
    // The classic screen's shorter ladder: a review request (state 13) or a message.
    void ShowClassicFollowUp();
    // The coin store's purchases: made at start-up, which settles an earlier
    // run's; the answers of this run's purchases; the screen under the store.
    void StartPurchases();
    void OnConsumeSuccess(const CoinProduct& product, const std::string& token, bool atStartUp);
    void OnPurchaseFailed(const std::string& reason);
    void ShowPurchaseResult(int coins, const std::string& reason);
    bool MapUnderShop() const;
    void TellScreenUnderShop(bool mapUnder);

    // Why a world cannot be opened at start-up for a puzzle to resume; empty when it can.
    std::string WhyWorldWillNotOpenHere(int worldIndex) const;
    // The world opened for the puzzle to resume is open (its offer comes up) or failed (the board is kept aside).
    void WorldToResumeOpened(bool opened);
    bool openingWorldToResume_ = false;

    // The worlds' private steps (core/GameCoreWorlds.cpp).
    void ChooseWorldFinish();
    void MapDownloadFailed();
    void UpdateDownloadBar();
    bool WorldInEdition(int worldIndex) const;
    // A pack shipped in the data folder; null (and why, in the debug log) when it does not open.
    eng::ContentPackPtr OpenShippedPack(const std::string& packName);
    bool WorldPacksCached(int worldIndex) const;
    // A world pack by name at its version: from the content server through
    // the cache, or with no content root from a cached copy only.
    eng::PackFetchPtr FetchWorldPack(const std::string& name, const std::string& version);
    // Closes both open packs and opens the first world's from the data
    // folder; the screen on show follows when it showed another world.
    void FallBackToFirstWorld();
    // The chooser's canvas is up (state 22, or 25 over it).
    bool WorldChooserUp() const;

    eng::AudioClipPtr nextClip;
    bool fadingIn = false;
    bool fadingOut = false;
    eng::PackFetchPtr iconRequest, setRequest;
    bool downloading = false;
    bool worldLoadRunning = false;
    bool freeLevelGiven = false;
    float t = 0, startTime = 0, fadeSeconds = 1;
    int characterAnimationFrame = 0;
    float characterAnimationWaitTime = 0;

    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<ArtManager> artManager_;
    std::unique_ptr<CoinPurchases> purchases_;
};
