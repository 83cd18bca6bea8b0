/*
 * Moves the player between title, map, classic screen, gallery and puzzle by fading canvases,
 * swapping cameras and recording the current screen in gameState, from which the back key picks
 * its action. Awake builds the helper objects; Start then loads the save, on which the volumes,
 * the settings and the offer of an unfinished puzzle depend, and opens the first world's packs. A
 * level is handed to modelPuzzle, and BackToMap or EndGameEarly leads back from it, guided by
 * currentLevel and ownPictureInPlay. The frame step drives the back key, touches, music fades and
 * the mascot.
 */
#include "core/GameCore.h"

#include "content/BaseGameConfig.h"
#include "content/ArtManager.h"
#include "core/BasicCanvasFader.h"
#include "core/GameResumePanel.h"
#include "core/ReturnToMap.h"
#include "core/TitleModel.h"
#include "core/PlaySettings.h"
#include "core/TouchHandler.h"
#include "platform/Ads.h"
#include "engine/Debug.h"
#include "platform/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "platform/Preferences.h"
#include "save/GamePersistence.h"
#include "save/PuzzleInProgress.h"
#include "save/SaveLoad.h"
#include "store/Analytics.h"
#include "store/CoinPurchases.h"
#include "store/LocalNotificationHandler.h"

namespace {
constexpr float kBackgroundAspect = 0.728f;

// Dereferences the current save without a check, so it may be called only once a save exists;
// InitializeCore runs SaveLoad::Load ahead of its own first use.
GamePersistence& Save() { return *GamePersistence::current; }
}  // namespace

GameCore::GameCore() { updateOrder = -100; }
GameCore::~GameCore() = default;

float GameCore::Now() const { return engine().time().time; }

std::vector<eng::Wire> GameCore::Wires() const {
    // The sound list counts as wired only when it has exactly SOUND_COUNT entries and none of them
    // is null, so a single empty slot fails the whole entry.
    bool allSounds = soundEffects.size() == SOUND_COUNT;
    for (const eng::AudioSource* source : soundEffects) allSounds = allSounds && source;
    return {{"modelMap", modelMap},
            {"modelPuzzle", modelPuzzle},
            {"modelGallery", modelGallery},
            {"modelTitle", modelTitle},
            {"modelClassicMode", modelClassicMode},
            {"gameConfig", gameConfig},
            {"background", background},
            {"goTitleCanvas", goTitleCanvas},
            {"goMapCanvas", goMapCanvas},
            {"goClassicCanvas", goClassicCanvas},
            {"goGalleryCanvas", goGalleryCanvas},
            {"goGameCanvas", goGameCanvas},
            {"goGameHolder", goGameHolder},
            {"cameraMenu", cameraMenu},
            {"cameraEngine", cameraEngine},
            {"soundEffects", allSounds},
            {"bgMusic", bgMusic},
            {"goGalleryBackground", goGalleryBackground},
            {"modelShop", modelShop},
            {"goShopCanvas", goShopCanvas}};
}

// --- creation and start-up ---------------------------------------------------

void GameCore::Awake() {
    eng::Camera* main = cameraMenu;
    if (!main)
        if (eng::GameObject* go = scene().FindWithTag("MainCamera")) main = go->GetComponent<eng::Camera>();
    eng::Vec2 screen = engine().renderer().ScreenSize();
    // Half the view's height in world units, 5 when no camera is found. With 5, a 1080 by 1920
    // screen is 2 * 5 * 1080 / 1920 = 5.625 units wide and 10 high, which makes 192 pixels to a
    // unit both ways. A screen height of 0 skips the sums and so the division by it.
    float ortho = main ? main->orthographicSize : 5;
    if (screen.y > 0) {
        worldUnitsInCamera = {2 * ortho * screen.x / screen.y, 2 * ortho};
        worldToPixelAmount = {screen.x / worldUnitsInCamera.x, screen.y / worldUnitsInCamera.y};
    }

    localNotificationHandler = std::make_unique<LocalNotificationHandler>(engine().device().PlatformName());
    touchHandler = std::make_unique<TouchHandler>(this);
    artManager_ = std::make_unique<ArtManager>(engine());
    Analytics::Context context;
    context.ads = &engine().ads();
    context.web = &engine().web();
    context.prefs = &engine().prefs();
    // The package name and the advertising id are read through callbacks at the time they are
    // needed. The id in particular is still to come: the request at the end of Awake fills it in.
    context.packageName = [this] { return gameConfig->GAME_PACKAGE_NAME; };
    context.advertisingId = [this] { return advertisingID; };
    analytics_ = std::make_unique<Analytics>(std::move(context));

    // The answer may arrive after this component is gone, so the callback holds a handle instead
    // of a bare this and drops the id when the handle yields null.
    engine().device().RequestAdvertisingId([self = eng::Handle<GameCore>(this)](std::string id, bool, std::string) {
        if (GameCore* core = self.get()) core->advertisingID = std::move(id);
    });
}

void GameCore::Start() { InitializeCore(); }

// The order of the steps counts: the save is loaded before the volumes are read from it, and the
// packs are opened before the title and the resume offer that build on them. If the first icon
// pack or the first set pack does not open, the method logs it and returns, and neither the title
// is initialized nor a saved puzzle offered.
void GameCore::InitializeCore() {
    currentLevel = 0;
    currentMap = 0;
    analytics_->SetPostbackRoot(postbackRoot);
    SaveLoad::Load(engine().prefs(), gameConfig->TOTAL_ART_SETS);
    gameConfig->InitConfig();
    StartPurchases();

    if (!gameConfig->bgClips.empty()) {
        bgMusic->clip = gameConfig->bgClips[0];
        bgMusic->loop = true;
        bgMusic->Play();
    }
    modelPuzzle->PreInit();
    analytics_->LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_INIT_COMPLETE, "FirstPlayFunnel:Init");
    localNotificationHandler->ResetFourDayNotification();
    // Passing the loaded volumes through the setters brings them to the audio sources and to the
    // fade target volumeBG. It also writes the unchanged values back to the preferences.
    SetBGVolume(Save().volumeBG);
    SetFXVolume(Save().volumeFX);
    ApplyPlaySettings(scene());

    // One slot for each set name, all marked as not loaded until a pack has really been opened.
    bundleState.assign(gameConfig->ASSET_BUNDLE_SET_NAMES.size(), GameSettings::BUNDLE_STATE_NOT_LOADED);
    // The first world's packs ship in the data folder.
    if (!gameConfig->ASSET_BUNDLE_ICON_NAMES.empty())
        currentIconBundle = OpenShippedPack(gameConfig->ASSET_BUNDLE_ICON_NAMES[0]);
    if (!currentIconBundle) {
        LogError("error", "Unable to load initial icons");
        return;
    }
    if (!gameConfig->ASSET_BUNDLE_SET_NAMES.empty())
        currentSetBundle = OpenShippedPack(gameConfig->ASSET_BUNDLE_SET_NAMES[0]);
    if (!currentSetBundle) {
        LogError("error", "Unable to load initial set");
        return;
    }
    // The pack was opened under the first entry of ASSET_BUNDLE_SET_NAMES, the same list that
    // sized bundleState, so slot 0 exists here.
    bundleState[0] = GameSettings::BUNDLE_STATE_LOADED;

    UseEngineCamera(false);
    InitBackground();
    modelTitle->Initialize();
    if (modelWorldChooser) modelWorldChooser->PreInit();
    OfferSavedPuzzle();
}

// Ends in one of four ways: nothing to offer, an offer at once when the puzzle belongs to the open
// world, the puzzle kept aside with a reason when its world cannot be opened, or the world opened
// first and the offer left to WorldToResumeOpened.
void GameCore::OfferSavedPuzzle() {
    if (!goResumePanel) return;
    const PuzzleInProgress* saved = modelPuzzle->PuzzleToResume();
    if (!saved) return;
    // Integer division: scenes 0 to kLevelsPerWorld - 1 belong to world 0 and the next one starts
    // world 1. Worlds count from 0 in the code, and the messages add 1.
    const int world = saved->scene / SaveLoad::kLevelsPerWorld;
    if (world == currentMap) {
        goResumePanel->InitResume(*saved);
        return;
    }
    // Only the open world's pictures can be shown: the board's world is
    // opened first, as a choice of it in the chooser opens it, when it is
    // built in or its packs are in the cache (no download panel comes up
    // over the title), and the offer follows once it is open
    // (ChooseWorldFinish).
    const std::string why = WhyWorldWillNotOpenHere(world);
    if (!why.empty()) {
        modelPuzzle->KeepPuzzleToResumeAside("its world " + std::to_string(world + 1) + " " + why);
        return;
    }
    eng::Debug::Log("Resume: opening world " + std::to_string(world + 1) + " for the unfinished puzzle");
    // Raised before ChooseWorld, so that it is already up should the opening end within that call.
    openingWorldToResume_ = true;
    ChooseWorld(world);
}

// An empty result means the world can be opened. Otherwise the text completes a sentence that
// starts with the world's number, as OfferSavedPuzzle builds it, so a new reason must fit that
// wording.
std::string GameCore::WhyWorldWillNotOpenHere(int worldIndex) const {
    if (!WorldInEdition(worldIndex)) return "is not in this edition";
    const std::vector<bool>& open = Save().mapsUnlocked;
    // A world beyond the end of the unlock list counts as locked, which also covers a save with
    // fewer entries than the edition has worlds.
    if (static_cast<size_t>(worldIndex) >= open.size() || !open[static_cast<size_t>(worldIndex)]) return "is locked";
    // Worlds numbered below SETS_INCLUDED_IN_GAME need no cached packs; from that number on, the
    // packs must be on the device.
    if (worldIndex >= gameConfig->SETS_INCLUDED_IN_GAME && !WorldPacksCached(worldIndex))
        return "has no packs on this device";
    return {};
}

// The second half of OfferSavedPuzzle. The flag is lowered first, whatever follows, so that a
// later choice of a world is not taken for a resume. The panel is used without a check because
// OfferSavedPuzzle raises the flag only after finding goResumePanel; another caller would have to
// check it.
void GameCore::WorldToResumeOpened(bool opened) {
    openingWorldToResume_ = false;
    const PuzzleInProgress* saved = modelPuzzle->PuzzleToResume();
    if (!saved) return;
    if (!opened) {
        modelPuzzle->KeepPuzzleToResumeAside("its world " + std::to_string(saved->scene / SaveLoad::kLevelsPerWorld + 1) +
                                             "'s packs do not open");
        return;
    }
    goResumePanel->InitResume(*saved);
}

void GameCore::ResumeSavedPuzzle() {
    const PuzzleInProgress* saved = modelPuzzle->PuzzleToResume();
    if (!saved) return;
    PlaySound(SOUND_TAP1);
    // Copied out because it is needed again after ResumePuzzle, so nothing further down depends on
    // the saved record still being there.
    const bool classic = saved->classic;
    classicMode = classic;
    currentLevel = saved->scene;
    FadeCanvas(goTitleCanvas, false);
    // The screen the level goes back to, built (and hidden) as a level started from it would find it.
    if (classic)
        modelClassicMode->Initialize();
    else
        modelMap->Initialize();
    RemoveLiveCameras();
    ShowBackground(false);
    UseEngineCamera(true);
    modelPuzzle->ResumePuzzle();
    if (!classic) modelMap->HideMap();
    FadeCanvas(goGameCanvas, true);
    goGameHolder->SetActive(true);
    // Written last, so it replaces whatever state the calls above may have set.
    gameState = GameSettings::GAME_STATE_PLAYING_ENGINE;
}

void GameCore::DiscardSavedPuzzle() {
    PlaySound(SOUND_TAP1);
    modelPuzzle->DiscardPuzzleToResume();
}

// Scales the background so that it covers the view and keeps its shape. A view 5.625 wide and 10
// high is narrower than the picture, which becomes 7.28 by 10 and overlaps at the sides. A view 20
// wide and 10 high is wider: k is 20 / 7.28, about 2.75, and the picture grows to 20 by about
// 27.5, overlapping above and below.
void GameCore::InitBackground() {
    float h = worldUnitsInCamera.y, w = worldUnitsInCamera.x;
    eng::Vec3 scale{kBackgroundAspect * h, h, 1};
    if (h > 0 && w / h > kBackgroundAspect) {
        float k = w / (kBackgroundAspect * h);
        scale.x *= k;
        scale.y *= k;
    }
    background->transform().localScale = scale;
}

// --- frame step --------------------------------------------------------------

void GameCore::Update() {
    if (downloading) UpdateDownloadBar();
    // The back key exists on phones and as Escape on a desktop.
    if (engine().input().GetKey(eng::KeyCode::Escape)) {
        eng::Debug::Log("Back Key detected: " + std::to_string(gameState));
        HandleBackKey();
        // The input is reset once the key has been handled; otherwise a key still held could be
        // taken again in the next frame and lead back through two screens.
        engine().input().ResetInputAxes();
    }
    touchHandler->HandleTouches();
    UpdateMusic();
    HandleCharacterAnimations();
}

// Each state maps to the same method that closes its panel or screen, so the back key follows the
// close button's path. States without a case, the main menu among them, ignore the key. A new
// screen with a state of its own needs a case here.
void GameCore::HandleBackKey() {
    switch (gameState) {
        case GameSettings::GAME_STATE_PLAYING_ENGINE:
            modelPuzzle->ClickPause();
            break;
        case GameSettings::GAME_STATE_PLAYING_PAUSED:
            modelPuzzle->ClickClosePauseMenu();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT:
            BackToTitleScreen(false);
            gameState = GameSettings::GAME_STATE_MAIN_MENU;
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_PAUSED:
            modelMap->ClosePauseMenu();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL:
            // The level detail and the review request share one state between the map and the
            // classic screen, so classicMode decides which of the two closes its panel.
            if (classicMode)
                modelClassicMode->CloseLevelDetail();
            else
                modelMap->CloseLevelDetail();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_SHOP:
            ClickCloseShop();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT:
            ClickClosePurchaseResult(MapUnderShop());
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE:
            modelMap->CloseMessagePanel();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_DAILY_CHEST:
            if (modelDaily) modelDaily->CloseDailyChest();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_PLAY_METER:
            if (modelDaily) modelDaily->ClosePlayMeter();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_DAILY_QUEST:
            if (modelDaily) modelDaily->CloseDailyQuest();
            break;
        case GameSettings::GAME_STATE_GALLERY:
            modelGallery->ClickBackToMap();
            break;
        case GameSettings::GAME_STATE_GALLERY_SELECT:
            modelGallery->ClickCloseGalleryView();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST:
            if (classicMode)
                modelClassicMode->ClickCloseReviewRequestPanel();
            else
                modelMap->ClickCloseReviewRequestPanel();
            break;
        case GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1:
        case GameSettings::GAME_STATE_CLASSIC_MODE_STEP_2:
        case GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3:
            modelClassicMode->ClickBackToMenu();
            gameState = GameSettings::GAME_STATE_MAIN_MENU;
            break;
        case GameSettings::GAME_STATE_WORLD_CHOOSER:
            CloseWorldChooser();
            break;
        case GameSettings::GAME_STATE_WORLD_OPEN:
            CloseWorldOpenPanel();
            break;
        case GameSettings::GAME_STATE_PLAYING_PICK_CHEST:
            modelPuzzle->BackToMapFromPicker();
            break;
        case GameSettings::GAME_STATE_PLAYING_WIN_PANEL:
            modelPuzzle->BackToMap();
            break;
        case GameSettings::GAME_STATE_LEVEL_SELECT_SPINNER:
        case GameSettings::GAME_STATE_LEVEL_SELECT_GUESS_THE_WORD:
        case GameSettings::GAME_STATE_LEVEL_FIND_CHARACTER:
            // Three panels share this call; gameState is passed along so the map can tell which of
            // them to close.
            modelMap->CloseFeaturePanel(gameState);
            break;
        default:
            break;
    }
}

// --- screens -----------------------------------------------------------------

void GameCore::FadeCanvas(eng::GameObject* canvas, bool in) {
    if (!canvas) return;  // an optional panel (a later screen's, the map's detail panel) not built
    // A fader switches its canvas off only when the fade-out has ended, so a canvas sent away here
    // stays active for a while. One without a fader is switched at once.
    if (auto* fader = canvas->GetComponent<BasicCanvasFader>())
        fader->FadePanel(in);
    else
        canvas->SetActive(in);
}

// Keeps exactly one of the two cameras on: the engine camera for a puzzle, the menu camera for the
// other screens. The component and its object are switched together, since a camera enabled on an
// inactive object would not draw.
void GameCore::UseEngineCamera(bool engineCamera) {
    cameraEngine->SetEnabled(engineCamera);
    cameraEngine->gameObject().SetActive(engineCamera);
    cameraMenu->SetEnabled(!engineCamera);
    cameraMenu->gameObject().SetActive(!engineCamera);
}

void GameCore::ShowBackground(bool show) {
    background->SetActive(show);
}

void GameCore::ShowMapScreen() {
    modelMap->ShowMap();
    // The map covers the whole screen from this frame on: the title's
    // background behind it is switched off, so it is neither drawn nor
    // filmed (nor kept on the GPU) while the map shows.
    ShowBackground(false);
}

// Takes one of two ways. Once firstPlayClicked is saved, the world chooser opens and the map is
// built behind it after a delay. Before that, the player skips chooser and map and lands straight
// in level 0, a small swap puzzle, and the flag is saved so that the next click takes the other
// way.
void GameCore::ClickPlay() {
    PlaySound(SOUND_TAP1);
    classicMode = false;
    FadeCanvas(goTitleCanvas, false);
    GamePersistence& save = Save();
    if (save.firstPlayClicked) {
        // The half second equals the default fadeSeconds of BasicCanvasFader, so with that default
        // the title has faded out by the time the map is built and shown.
        Invoke("InitialMapShowDelayed", 0.5f, [this] { InitialMapShowDelayed(); });
        gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
        ShowWorldChooser();
        return;
    }
    analytics_->LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_CLICKPLAY_COMPLETE, "FirstPlayFunnel:ClickPlay");
    RemoveLiveCameras();
    ShowBackground(false);
    UseEngineCamera(true);
    FadeCanvas(modelMap->DetailPanel(), true);
    currentLevel = 0;
    modelPuzzle->InitializeLevel(0, ModeType::Swap, GameSize::Small, false);
    FadeCanvas(goGameCanvas, true);
    goGameHolder->SetActive(true);
    modelMap->HideMap();
    save.firstPlayClicked = true;
    SaveLoad::Save(engine().prefs());
}

void GameCore::InitialMapShowDelayed() {
    modelMap->Initialize();
    FadeCanvas(goMapCanvas, true);
    ShowMapScreen();
    // Year, month and day packed into one number compare in calendar order, so the chest comes up
    // only when the last reward dates from an earlier day.
    if (modelDaily && Save().lastDailyReward < engine().device().Now().yyyymmdd()) {
        // The world chooser may still lie over the map when this delayed step runs. ShowDailyChest
        // changes gameState, so the chooser's state is noted before and put back after it, and the
        // chest's state moves to previousGameState. Without this the back key would act on the
        // chest while the chooser is in front.
        const bool chooserUp = WorldChooserUp();
        const int chooserState = gameState;
        modelDaily->ShowDailyChest();
        // Under the chooser the chest is the screen it goes back to.
        if (chooserUp) {
            previousGameState = gameState;
            gameState = chooserState;
        }
    }
    RemoveLiveCameras();
}

// Opens no chest itself: it goes to the map without the chooser, and InitialMapShowDelayed brings
// the chest up if a reward is due. A player who has not played yet is sent through ClickPlay into
// the first level.
void GameCore::ClickDailyChest() {
    if (!Save().firstPlayClicked) {
        ClickPlay();
        return;
    }
    PlaySound(SOUND_TAP1);
    classicMode = false;
    FadeCanvas(goTitleCanvas, false);
    gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
    Invoke("InitialMapShowDelayed", 0.5f, [this] { InitialMapShowDelayed(); });
}

void GameCore::ClickClassicMode() {
    PlaySound(SOUND_TAP1);
    classicMode = true;
    // Set before the chooser opens. UpdateCurrentMap looks for a classic step in previousGameState
    // to decide whether a newly chosen world rebuilds the classic screen or the map.
    gameState = GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1;
    FadeCanvas(goTitleCanvas, false);
    modelClassicMode->Initialize();
    FadeCanvas(goClassicCanvas, true);
    ShowBackground(false);
    RemoveLiveCameras();
    ShowWorldChooser();
}

void GameCore::OpenGallery() {
    modelGallery->Init(true);
    FadeCanvas(goMapCanvas, false);
    modelMap->HideMap();
    FadeCanvas(goGalleryCanvas, true);
    gameState = GameSettings::GAME_STATE_GALLERY;
    ShowBackground(true);
    // Only an active panel may be faded out: FadePanel(false) first makes its panel active at full
    // alpha, so calling it on a hidden shop or purchase result would make that panel flash up.
    if (goShop && goShop->activeSelf()) FadeCanvas(goShop, false);
    if (goPurchaseResultPanel && goPurchaseResultPanel->activeSelf()) FadeCanvas(goPurchaseResultPanel, false);
}

void GameCore::OpenGalleryFromClassic() {
    modelGallery->Init(false);
    FadeCanvas(goClassicCanvas, false);
    FadeCanvas(goGalleryCanvas, true);
    ShowGalleryBackground(false);
    ShowBackground(true);
    gameState = GameSettings::GAME_STATE_GALLERY;
    if (goShop && goShop->activeSelf()) FadeCanvas(goShop, false);
    if (goPurchaseResultPanel && goPurchaseResultPanel->activeSelf()) FadeCanvas(goPurchaseResultPanel, false);
}

void GameCore::CloseGallery(bool fromLevelMap) {
    PlaySound(SOUND_TAP1);
    FadeCanvas(goGalleryCanvas, false);
    if (fromLevelMap) {
        // Pictures bought in the gallery have changed the coins.
        modelMap->UpdateCoinDisplay(false, false);
        FadeCanvas(goMapCanvas, true);
        ShowMapScreen();
        gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
    } else {
        ReturnToClassicStep();
    }
    RemoveLiveCameras();
}

// Also refreshes the coins, as pictures may have been bought in the gallery. Step 2 is the level
// selection, which has to be shown again separately.
void GameCore::ReturnToClassicStep() {
    modelClassicMode->UpdateCoinDisplay(false, false);
    FadeCanvas(goClassicCanvas, true);
    ShowGalleryBackground(true);
    ShowBackground(false);
    int step = modelClassicMode->CurrentStep();
    if (step == 2) modelClassicMode->ShowClassicLevelSelection(true);
    // CurrentStep counts from 0, so step 2 gives GAME_STATE_CLASSIC_MODE_STEP_3. This relies on
    // the three step states having consecutive values, as does the range check in
    // UpdateCurrentMap.
    gameState = GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1 + step;
}

void GameCore::ShowGalleryBackground(bool bShow) {
    goGalleryBackground->SetActive(bShow);
}

void GameCore::PlayLevel(int levelIndex, ModeType mastery, GameSize size, bool classic, const LevelChoice& choice) {
    currentLevel = levelIndex;
    // Kept for the way back: BackToMap then sends no level events, and EndGameEarly returns to the
    // player's pictures instead of a level's detail.
    ownPictureInPlay = choice.picture != nullptr;
    RemoveLiveCameras();
    ShowBackground(false);
    UseEngineCamera(true);
    modelPuzzle->InitializeLevel(levelIndex, mastery, size, classic, choice);
    if (classic) {
        FadeCanvas(goClassicCanvas, false);
        modelClassicMode->ShowClassicLevelSelection(false);
        ShowGalleryBackground(false);
    } else {
        FadeCanvas(goMapCanvas, false);
        modelMap->HideMap();
    }
    FadeCanvas(goGameCanvas, true);
    goGameHolder->SetActive(true);
}

void GameCore::BackToTitleScreen(bool fromClassic) {
    gameState = GameSettings::GAME_STATE_MAIN_MENU;
    if (fromClassic) {
        FadeCanvas(goClassicCanvas, false);
    } else {
        FadeCanvas(goMapCanvas, false);
        modelMap->HideMap();
    }
    modelTitle->Reset();
    FadeCanvas(goTitleCanvas, true);
    ShowBackground(true);
}

// --- sound, music and the mascot ---------------------------------------------

void GameCore::PlaySound(int index) {
    // A bad index or an empty slot costs a warning and silence, not a crash, so callers need not
    // check the scene's sounds.
    if (index < 0 || index >= static_cast<int>(soundEffects.size()) || !soundEffects[static_cast<size_t>(index)]) {
        LogError("warning", "No sound effect " + std::to_string(index) + " in the scene");
        return;
    }
    soundEffects[static_cast<size_t>(index)]->Play();
}

void GameCore::ChangePlaySetting(PlaySetting setting, bool on) {
    SetPlaySetting(setting, on);
    SaveLoad::Save(engine().prefs());
    ApplyPlaySettings(scene());
}

// Keeps three copies in step: volumeBG, the level that music fades aim for, the save's value, and
// the source's own volume. During a fade, UpdateMusic overwrites the source's volume in the next
// frame but works with the new volumeBG. Each call writes the preferences.
void GameCore::SetBGVolume(float v) {
    volumeBG = v;
    Save().volumeBG = v;
    SaveLoad::Save(engine().prefs());
    bgMusic->SetVolume(v);
}

void GameCore::SetFXVolume(float v) {
    volumeFX = v;
    Save().volumeFX = v;
    SaveLoad::Save(engine().prefs());
    for (eng::AudioSource* source : soundEffects) source->SetVolume(v);
}

// Changes the music in two stages that share startTime: the old clip fades to 0, then the next
// clip starts and fades up to volumeBG. With volumeBG at 0.8 and fadeSeconds at 2, one second into
// the fade-out the volume is 0.4. With volumeBG at 0 the fade-out ends in its first frame, so the
// clip still changes.
void GameCore::UpdateMusic() {
    if (fadingIn) {
        t = (Now() - startTime) / fadeSeconds;
        float v = eng::mathf::Lerp(0.0f, volumeBG, t);
        bgMusic->SetVolume(v);
        if (v >= volumeBG) fadingIn = false;
    }
    if (fadingOut) {
        t = (Now() - startTime) / fadeSeconds;
        float v = eng::mathf::Lerp(volumeBG, 0.0f, t);
        bgMusic->SetVolume(v);
        if (v <= 0) {
            bgMusic->clip = nextClip;
            bgMusic->SetVolume(0);
            bgMusic->Play();
            // The fade-in needs its own starting time; with the old one it would count as finished
            // at once and the new clip would jump to full volume. Its block stands above this one,
            // so it begins with the next frame.
            startTime = Now();
            fadingIn = true;
            fadingOut = false;
        }
    }
}

// Runs through the frames once and then rests on frame 0. With three frames, frames 1 and 2 each
// last animationFrameSpeed, and frame 0 then stays for animationDelay before the next round.
// Without sprites nothing is touched.
void GameCore::HandleCharacterAnimations() {
    if (gameConfig->characterSprites.empty()) return;
    const auto& frames = gameConfig->characterSprites;
    characterAnimationWaitTime -= engine().time().deltaTime;
    if (characterAnimationWaitTime > 0) return;
    ++characterAnimationFrame;
    if (characterAnimationFrame < static_cast<int>(frames.size())) {
        characterAnimationWaitTime = gameConfig->animationFrameSpeed;
    } else {
        characterAnimationFrame = 0;
        characterAnimationWaitTime = gameConfig->animationDelay;
    }
    const eng::SpritePtr& sprite = frames[static_cast<size_t>(characterAnimationFrame)];
    // The same frame goes to the registered image, if there is one, and to the clickable character
    // on the map, so both move together.
    if (characterAnimating) characterAnimating->sprite = sprite;
    if (auto* renderer = modelMap->ClickableCharacter()->GetComponent<eng::SpriteRenderer>()) renderer->sprite = sprite;
}

// Registers the image that HandleCharacterAnimations drives; null ends that. The first sprite is
// set at once, so the image does not wait for the next change of frame.
void GameCore::SetAnimatingCharacter(eng::Image* characterImage) {
    characterAnimating = characterImage;
    if (characterImage && !gameConfig->characterSprites.empty())
        characterImage->sprite = gameConfig->characterSprites[0];
}

// --- helpers used around a level ---------------------------------------------

int GameCore::GetStarCountInMap(int mapIndex) const {
    // One star per mode: a stored level with more than three masteries still
    // counts only the first three, and a negative level number is in no world.
    int stars = 0;
    for (const Level& level : Save().levels) {
        // Level 19 gives world 0 and level 20 world 1. Negative numbers are ruled out first
        // because integer division rounds toward zero: -5 / 20 is 0 and would count for the first
        // world.
        if (level.levelIndex < 0 || level.levelIndex / 20 != mapIndex) continue;
        const size_t modes = std::min(level.masteries.size(), SaveLoad::kModesPerLevel);
        for (size_t m = 0; m < modes; ++m) stars += level.masteries[m].completed ? 1 : 0;
    }
    return stars;
}

// Choosing the world already open does nothing, so its music plays on. Otherwise currentMap
// changes first, then the screen the player came from is rebuilt, together with the gallery's grid
// and the scroll position.
void GameCore::UpdateCurrentMap(int mapIndex) {
    if (mapIndex == currentMap) return;
    eng::Debug::Log("UpdateCurrentMap: " + std::to_string(currentMap) + " -> " + std::to_string(mapIndex));
    currentMap = mapIndex;
    bool fromClassic = previousGameState >= GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1 &&
                       previousGameState <= GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3;
    if (!fromClassic) {
        modelMap->BuildMap(mapIndex);
        modelMap->UpdateLevelHolders();
        modelMap->UpdateMapScale();
    } else {
        modelClassicMode->Initialize();
    }
    modelGallery->RefreshGrid();
    touchHandler->ResetScroll();
    // A world without a clip of its own keeps the music that is playing. Otherwise the clip is
    // only noted here, and UpdateMusic swaps it in once the fade-out reaches 0. A fade-in still
    // running is dropped so the two do not both set the volume.
    if (mapIndex >= 0 && mapIndex < static_cast<int>(gameConfig->bgClips.size())) {
        nextClip = gameConfig->bgClips[static_cast<size_t>(mapIndex)];
        fadingOut = true;
        fadingIn = false;
        startTime = Now();
    }
}

// --- the return from a level -------------------------------------------------

bool GameCore::LevelInRecord(int levelIndex) const {
    return levelIndex >= 0 && levelIndex < static_cast<int>(Save().levels.size());
}

void GameCore::LeavePuzzleScreen() {
    FadeCanvas(goGameCanvas, false);
    goGameHolder->SetActive(false);
    UseEngineCamera(false);
}

void GameCore::BackToMap(bool classic) {
    ShowInterstitialIfReady();
    // Gathers the result while the puzzle's mode, size and score are at hand; the booking below
    // works from this record alone.
    const FinishedLevel finished{currentLevel, modelPuzzle->CurrentMastery(), modelPuzzle->CurrentSize(),
                                 modelPuzzle->Score(), classic, ownPictureInPlay};
    // A failed booking is logged, and neither the save is written here nor an event sent. For a
    // booked level of the game the events count from 1: currentLevel 4 sends level_complete_5.
    if (eng::Result<void> booked = BookFinishedLevel(Save(), finished); !booked) {
        // Nothing is booked, but the player still gets back to the map.
        LogError("error", "The finished level was not booked: " + booked.error());
    } else if (ownPictureInPlay) {
        // No level of the game was played: its coins are saved, no level's postbacks go out.
        SaveLoad::Save(engine().prefs());
    } else {
        SaveLoad::Save(engine().prefs());
        SendInfluenceMobileEvent("level_complete");
        SendInfluenceMobileEvent("level_complete_" + std::to_string(currentLevel + 1));
        SendInfluenceMobileEvent(std::string("level_complete_mastery_") + ModeTypeName(finished.mode));
    }
    LeavePuzzleScreen();
    if (classic) {
        modelClassicMode->RefreshLevels();
        FadeCanvas(goClassicCanvas, true);
        // With nothing to show, this leaves gameState alone, so the state must already have been
        // set by RefreshLevels. The map's counterpart sets the state in each case.
        ShowClassicFollowUp();
    } else {
        FadeCanvas(goMapCanvas, true);
        modelGallery->Init(true);
        modelMap->UpdateCoinDisplay(true, true);
        modelMap->UpdateStarDisplay(true);
        modelMap->UpdateLevelHolders();
        if (LevelInRecord(currentLevel)) modelMap->InitLevelDetail(currentLevel);
        // The meter's fill and the quest's progress booked above, on their buttons.
        if (modelDaily) {
            modelDaily->UpdatePlayMeter();
            modelDaily->UpdateDailyQuest();
        }
        ShowMapScreen();
        ShowMapFollowUp();
    }
    RemoveLiveCameras();
}

// Shows at most one panel per return, a review request or a message, and sets gameState to match
// so that the back key closes the right one.
void GameCore::ShowMapFollowUp() {
    GamePersistence& save = Save();
    const FollowUp next = MapFollowUp(save, save.levelsCompleted, currentLevel);
    if (next.kind == FollowUpKind::None) {
        gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
        return;
    }
    // The follow-up is entered in the save and written before its panel comes up, so closing the
    // game with the panel open does not lose that record.
    ApplyFollowUp(save, next, NextLocalMidnightTicks(engine().device().Now()));
    SaveLoad::Save(engine().prefs());
    // A revealed feature's button shows once its panel exists.
    if (next.revealsFeature) modelMap->RevealFeatureButtons();
    if (next.kind == FollowUpKind::Review) {
        modelMap->ShowReviewRequest();
        gameState = GameSettings::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST;
    } else {
        modelMap->ShowMessage(next.message);
        gameState = GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE;
    }
}

void GameCore::ShowClassicFollowUp() {
    GamePersistence& save = Save();
    const FollowUp next = ClassicFollowUp(save, save.levelsCompleted, currentLevel);
    if (next.kind == FollowUpKind::None) return;
    ApplyFollowUp(save, next, NextLocalMidnightTicks(engine().device().Now()));
    SaveLoad::Save(engine().prefs());
    if (next.kind == FollowUpKind::Review) {
        modelClassicMode->ShowReviewRequest();
        gameState = GameSettings::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST;
    } else {
        // The classic message leaves the state at the step under it.
        modelClassicMode->ShowMessage(next.message);
    }
}

// Leaves a level without a result: unlike BackToMap it books nothing and sends no completion
// events. It does go through the same interstitial step, so leaving early also uses up the free
// return.
void GameCore::EndGameEarly(bool classic) {
    ShowInterstitialIfReady();
    modelMap->Initialize();
    LeavePuzzleScreen();
    if (classic && ownPictureInPlay) {
        // Back to the player's pictures, at the step left (it sets the state).
        modelClassicMode->RefreshLevels();
        FadeCanvas(goClassicCanvas, true);
    } else if (classic) {
        if (LevelInRecord(currentLevel)) modelClassicMode->InitLevelDetail(currentLevel);
        modelClassicMode->Initialize();
        FadeCanvas(goClassicCanvas, true);
        // Set after Initialize and InitLevelDetail, so the player stands at the first step
        // whatever state those calls have left.
        gameState = GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1;
    } else {
        if (LevelInRecord(currentLevel)) modelMap->InitLevelDetail(currentLevel);
        FadeCanvas(goMapCanvas, true);
        ShowMapScreen();
        gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
    }
    RemoveLiveCameras();
}

void GameCore::ShowInterstitialIfReady() {
    // The first return of each run is free; none at all once ads are removed.
    if (!Save().adsRemoved && freeLevelGiven) {
        engine().ads().ShowInterstitial(kInterstitialPlacement);
        LogCustomEvent("AdView:Interstitial");
        LogCustomEvent("AdView");
        SendInfluenceMobileEvent("interstitial_ad_complete");
    }
    freeLevelGiven = true;
}

void GameCore::ShowOfferwall() {
    engine().ads().ShowOfferwall();
    LogCustomEvent("Offers:Offerwall:Start");
}

void GameCore::ClickMoreGames() {
    PlaySound(SOUND_TAP6);
    engine().ads().ShowOfferwall();
}

void GameCore::DailyChestReceived() { localNotificationHandler->LoadDailyNotification(); }

// --- pictures ----------------------------------------------------------------

eng::TexturePtr GameCore::GetSceneTexture(int levelIndex) {
    if (!currentSetBundle) return nullptr;
    // Remembers the last picture only, and only by weak pointers, so this memory keeps neither the
    // picture nor its pack alive. It is reused when the picture still exists, the level is the
    // same and the pack is the one now open; after a change of world a picture from the former
    // pack is not returned.
    if (auto held = lastScenePicture_.picture.lock();
        held && lastScenePicture_.levelIndex == levelIndex && lastScenePicture_.pack.lock() == currentSetBundle)
        return held;
    auto texture = ArtManager::GetSceneTexture(currentSetBundle.get(), levelIndex);
    if (!texture) {
        LogError("error", "No picture for scene " + std::to_string(levelIndex) + ": " + texture.error());
        return nullptr;
    }
    lastScenePicture_ = {currentSetBundle, levelIndex, *texture};
    return *texture;
}

eng::TexturePtr GameCore::GetIconTexture(int levelIndex) {
    if (!currentIconBundle) return nullptr;
    auto texture = ArtManager::GetIconTexture(currentIconBundle.get(), levelIndex);
    if (!texture) {
        LogError("error", "No icon for scene " + std::to_string(levelIndex) + ": " + texture.error());
        return nullptr;
    }
    return *texture;
}

// A picture passed in replaces the scene's own, which is then not loaded, while the effect still
// follows levelIndex. Null comes back when there is no picture at all, so callers must be ready
// for it.
eng::MaterialPtr GameCore::GetSceneMaterialForLevel(int levelIndex, eng::TexturePtr picture) {
    if (!picture) picture = GetSceneTexture(levelIndex);
    if (!picture) return nullptr;
    std::string effect = gameConfig->LiveEffectOf(levelIndex);
    return artManager().GetSceneMaterial(picture, levelIndex, effect, MaterialType::Live);
}

eng::MaterialPtr GameCore::GetPictureMaterial(eng::TexturePtr picture) {
    if (!picture) return nullptr;
    // A picture without a level gets no effect and the unlit material; the 0 merely fills the
    // level argument.
    return artManager().GetSceneMaterial(std::move(picture), 0, "", MaterialType::Unlit);
}

void GameCore::RemoveLiveCameras() { ArtManager::RemoveLiveCameras(scene()); }
void GameCore::CleanBackground() { RemoveLiveCameras(); }

// --- analytics ---------------------------------------------------------------

void GameCore::LogCustomEvent(const std::string& eventName, int value) { analytics_->LogCustomEvent(eventName, value); }
void GameCore::LogProgression(const std::string& status, int levelIndex, const std::string& progressionType, int value) {
    analytics_->LogProgression(status, levelIndex, progressionType, value);
}
void GameCore::LogLevelStart(int levelIndex) {
    // The mode comes from modelPuzzle, not from the caller, so the puzzle must already be set to
    // the level being logged. LogLevelEnd depends on it in the same way.
    analytics_->LogLevelStart(levelIndex, ModeIndex(modelPuzzle->CurrentMastery()));
}
void GameCore::LogLevelEnd(int levelIndex, int score, int stars) {
    analytics_->LogLevelEnd(levelIndex, ModeIndex(modelPuzzle->CurrentMastery()), score, stars);
}
void GameCore::LogResource(const std::string& flowType, const std::string& itemType, const std::string& itemId, int amount,
                           const std::string& currency) {
    analytics_->LogResource(flowType, itemType, itemId, amount, currency);
}
void GameCore::LogBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                const std::string& itemId, const std::string& cartType, const std::string& receipt,
                                const std::string& signature) {
    analytics_->LogBusinessEvent(currency, amount, itemType, itemId, cartType, receipt, signature);
}
void GameCore::LogError(const std::string& severity, const std::string& text) { Analytics::LogError(severity, text); }
void GameCore::OpenEditionPage(const std::string& url, const char* what) {
    // An address that fails the check is logged and not opened; what serves only to name the page
    // in that warning.
    if (!BaseGameConfig::IsSafePageUrl(url)) {
        LogError("warning", std::string("Not opening the ") + what + ": the edition gives no safe https address (\"" + url +
                                "\")");
        return;
    }
    engine().device().OpenURL(url);
}

void GameCore::SendInfluenceMobileEvent(const std::string& tracking_event) { StartCoroutine(SendEvent(tracking_event)); }
// Takes the text by value and moves it on, because the routine can outlast the caller's string,
// which in BackToMap is often a temporary.
eng::Routine GameCore::SendEvent(std::string tracking_event) { return analytics_->SendEvent(std::move(tracking_event)); }
std::string GameCore::ConvertIntToPaddedString(int count, int countPadZeros) {
    return Analytics::ConvertIntToPaddedString(count, countPadZeros);
}
