// The game core's worlds: the chooser over the current screen, opening a
// world's two packs (the first world's from the data folder, the others from
// the pack cache, downloaded first when they are not there), the download
// panel's bar, the fall-back to the first world when a download fails, the
// open panel that sells a world early, and emptying the cache.
//
// The pack routines run on the main thread and belong to the core: each
// waits on its PackFetch between frames (however the pack store moves the
// bytes) and dies with the core, so none resumes into a core that is gone.
// Exactly one world's packs are open; closing one releases it, and the
// screens draw their pictures afresh from the new packs when the world
// changes (UpdateCurrentMap rebuilds the map or the classic screen).

#include "content/BaseGameConfig.h"
#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "save/GamePersistence.h"

namespace {

using S = GameSettings;

void ClosePack(eng::ContentPackPtr& pack) {
    if (pack) pack->Close();
    pack.reset();
}

// Puts a panel away at once: a chooser shown again starts without the
// panels of an earlier visit.
void HidePanel(eng::GameObject* panel) {
    if (!panel) return;
    if (auto* fader = panel->GetComponent<BasicCanvasFader>())
        fader->HideNow();
    else
        panel->SetActive(false);
}

}  // namespace

// --- the chooser -------------------------------------------------------------

bool GameCore::WorldChooserUp() const {
    return gameState == S::GAME_STATE_WORLD_CHOOSER || gameState == S::GAME_STATE_WORLD_OPEN;
}

void GameCore::ShowWorldChooser() {
    // A scene without a chooser keeps the player on the world on show.
    if (!goWorldChooserCanvas || !modelWorldChooser) return;
    // Asked for while it is up, the chooser is only refreshed: the screen
    // under it stays the one to go back to.
    if (!WorldChooserUp()) previousGameState = gameState;
    HidePanel(goWorldOpenPanel);
    HidePanel(goWorldDownloadErrorPanel);
    // A download still running keeps its panel (the chooser was closed over it).
    if (!downloading) HidePanel(goWorldDownloadPanel);
    modelWorldChooser->Init();
    FadeCanvas(goWorldChooserCanvas, true);
    gameState = S::GAME_STATE_WORLD_CHOOSER;
}

void GameCore::CloseWorldChooser() {
    if (!WorldChooserUp()) return;
    PlaySound(SOUND_TAP1);
    FadeCanvas(goWorldChooserCanvas, false);
    gameState = previousGameState;
}

void GameCore::ChooseWorld(int worldIndex) {
    if (!WorldInEdition(worldIndex)) {
        LogError("error", "No world " + std::to_string(worldIndex) + " in this edition");
        return;
    }
    // One world opens at a time: a second choice while the first one's
    // packs are on their way would leave two worlds' packs half open.
    if (worldLoadRunning) {
        LogError("warning", "World " + std::to_string(worldIndex) + " chosen while world " +
                                std::to_string(loadingMap) + " is still opening");
        return;
    }
    loadingMap = worldIndex;
    if (loadingMap == currentMap) {
        ChooseWorldFinish();
        return;
    }
    BeginBundleLoad();
}

void GameCore::ChooseWorldFinish() {
    worldLoadRunning = false;
    UpdateCurrentMap(loadingMap);
    if (openingWorldToResume_) WorldToResumeOpened(true);
    // A chooser the back key closed while its download ran stays closed, and
    // the screen the player went on to keeps its state.
    if (!WorldChooserUp()) return;
    FadeCanvas(goWorldChooserCanvas, false);
    gameState = previousGameState;
}

// --- the packs ---------------------------------------------------------------

bool GameCore::WorldInEdition(int worldIndex) const {
    if (worldIndex < 0 || !gameConfig) return false;
    const size_t i = static_cast<size_t>(worldIndex);
    const BaseGameConfig& c = *gameConfig;
    return worldIndex < c.TOTAL_ART_SETS && i < c.ASSET_BUNDLE_ICON_NAMES.size() &&
           i < c.ASSET_BUNDLE_ICON_HASH.size() && i < c.ASSET_BUNDLE_SET_NAMES.size() &&
           i < c.ASSET_BUNDLE_SET_HASH.size() && i < bundleState.size();
}

eng::ContentPackPtr GameCore::OpenShippedPack(const std::string& packName) {
    auto pack = engine().packs().OpenFromData(packName);
    if (pack) return *pack;
    eng::Debug::Log("GameCore: " + pack.error());
    return nullptr;
}

bool GameCore::WorldPacksCached(int worldIndex) const {
    const size_t i = static_cast<size_t>(worldIndex);
    const eng::PackStore& packs = engine().packs();
    const std::string& setHash = gameConfig->ASSET_BUNDLE_SET_HASH[i];
    if (!ASSET_BUNDLE_ROOT.empty()) return packs.IsCached(ASSET_BUNDLE_ROOT + gameConfig->ASSET_BUNDLE_SET_NAMES[i], setHash);
    return packs.IsVersionCached(setHash) && packs.IsVersionCached(gameConfig->ASSET_BUNDLE_ICON_HASH[i]);
}

bool GameCore::WorldCanOpen(int worldIndex) const {
    if (!WorldInEdition(worldIndex)) return false;
    if (worldIndex == currentMap || worldIndex < gameConfig->SETS_INCLUDED_IN_GAME || !ASSET_BUNDLE_ROOT.empty())
        return true;
    return WorldPacksCached(worldIndex);
}

eng::PackFetchPtr GameCore::FetchWorldPack(const std::string& name, const std::string& version) {
    if (!ASSET_BUNDLE_ROOT.empty()) return engine().packs().Fetch(ASSET_BUNDLE_ROOT + name, version);
    // No content server: a copy the cache holds from an earlier one still
    // serves, since a version is the hash of the pack's bytes.
    auto fetch = std::make_shared<eng::PackFetch>();
    fetch->url = name;
    fetch->version = version;
    fetch->isDone = true;
    if (auto pack = engine().packs().OpenCachedVersion(version)) {
        fetch->pack = *pack;
        fetch->progress = 1;
    } else {
        fetch->error = "no content server is set and " + pack.error();
    }
    return fetch;
}

void GameCore::BeginBundleLoad() {
    const int n = loadingMap;
    if (!WorldInEdition(n)) {
        LogError("error", "No world " + std::to_string(n) + " in this edition");
        return;
    }
    const std::string number = std::to_string(n);
    const size_t i = static_cast<size_t>(n);
    const BaseGameConfig& config = *gameConfig;
    eng::Debug::Log("BeginBundleLoad: " + number);
    downloading = true;
    worldLoadRunning = true;

    if (n < config.SETS_INCLUDED_IN_GAME) {
        eng::Debug::Log("Set included in Map: " + number);
        ClosePack(currentIconBundle);
        currentIconBundle = OpenShippedPack(config.ASSET_BUNDLE_ICON_NAMES[i]);
        if (!currentIconBundle) {
            LogError("error", "Unable to initialize included icon[" + number + "]");
            downloading = false;
            MapDownloadFailed();
            return;
        }
        ClosePack(currentSetBundle);
        currentSetBundle = OpenShippedPack(config.ASSET_BUNDLE_SET_NAMES[i]);
        if (!currentSetBundle) {
            LogError("error", "Unable to initialize included set[" + number + "]");
            downloading = false;
            MapDownloadFailed();
            return;
        }
        bundleState[i] = S::BUNDLE_STATE_LOADED;
        downloading = false;
        ChooseWorldFinish();
        return;
    }

    if (WorldPacksCached(n)) {
        eng::Debug::Log("World is Cached: " + number);
        downloading = false;
        StartCoroutine(GetBundleFromCache());
        return;
    }
    eng::Debug::Log("World NOT Cached: " + number);
    if (ASSET_BUNDLE_ROOT.empty()) {
        LogError("error", "Unable to download world " + number + ": no content server is set");
        downloading = false;
        MapDownloadFailed();
        return;
    }
    modelWorldChooser->InitDownloadPanel();
    FadeCanvas(goWorldDownloadPanel, true);
    bundleState[i] = S::BUNDLE_STATE_LOADING;
    StartCoroutine(GetAssetBundleIcon(ASSET_BUNDLE_ROOT + config.ASSET_BUNDLE_ICON_NAMES[i],
                                      config.ASSET_BUNDLE_ICON_HASH[i], n));
    StartCoroutine(GetAssetBundleSet(ASSET_BUNDLE_ROOT + config.ASSET_BUNDLE_SET_NAMES[i],
                                     config.ASSET_BUNDLE_SET_HASH[i], n));
}

void GameCore::UpdateDownloadBar() {
    if (setRequest && modelWorldChooser) modelWorldChooser->UpdateDownloadSlider(setRequest->progress);
}

eng::Routine GameCore::GetAssetBundleIcon(std::string bundle, std::string hash, int mapIndex) {
    eng::PackFetchPtr request = engine().packs().Fetch(bundle, hash);
    iconRequest = request;
    eng::WaitUntil done{[request] { return request->isDone; }};
    co_await done;
    // The icons only fill the cache here; GetBundleFromCache opens them.
    if (!request->error.empty())
        LogError("error", "Unable to download icon[" + std::to_string(mapIndex) + "]: " + request->error);
    if (iconRequest == request) iconRequest.reset();
}

eng::Routine GameCore::GetAssetBundleSet(std::string bundle, std::string hash, int activePart) {
    eng::PackFetchPtr request = engine().packs().Fetch(bundle, hash);
    setRequest = request;
    eng::WaitUntil done{[request] { return request->isDone; }};
    co_await done;
    downloading = false;
    if (!request->error.empty()) {
        LogError("error", "Unable to download set[" + std::to_string(activePart) + "]: " + request->error);
        MapDownloadFailed();
    } else {
        if (modelWorldChooser) modelWorldChooser->UpdateDownloadSlider(1);
        FadeCanvas(goWorldDownloadPanel, false);
        StartCoroutine(GetBundleFromCache());
    }
    if (setRequest == request) setRequest.reset();
}

eng::Routine GameCore::GetBundleFromCache() {
    const int n = loadingMap;
    const size_t i = static_cast<size_t>(n);
    const std::string number = std::to_string(n);
    eng::PackFetchPtr icons = FetchWorldPack(gameConfig->ASSET_BUNDLE_ICON_NAMES[i], gameConfig->ASSET_BUNDLE_ICON_HASH[i]);
    iconRequest = icons;
    eng::WaitUntil iconsDone{[icons] { return icons->isDone; }};
    co_await iconsDone;
    if (iconRequest == icons) iconRequest.reset();
    if (!icons->error.empty() || !icons->pack) {
        LogError("error", "Unable to grab from cache icon[" + number + "]: " + icons->error);
        MapDownloadFailed();
        co_return;
    }
    ClosePack(currentIconBundle);
    currentIconBundle = icons->pack;

    eng::PackFetchPtr set = FetchWorldPack(gameConfig->ASSET_BUNDLE_SET_NAMES[i], gameConfig->ASSET_BUNDLE_SET_HASH[i]);
    setRequest = set;
    eng::WaitUntil setDone{[set] { return set->isDone; }};
    co_await setDone;
    if (setRequest == set) setRequest.reset();
    if (!set->error.empty() || !set->pack) {
        // The new world's icons stay open until the fall-back closes them.
        LogError("error", "Unable to grab from cache set[" + number + "]: " + set->error);
        MapDownloadFailed();
        co_return;
    }
    ClosePack(currentSetBundle);
    currentSetBundle = set->pack;
    bundleState[i] = S::BUNDLE_STATE_LOADED;
    ChooseWorldFinish();
}

void GameCore::MapDownloadFailed() {
    worldLoadRunning = false;
    if (loadingMap <= 0) return;
    loadingMap = 0;
    // A world opened at start-up for the puzzle to resume fails quietly:
    // the board is kept aside and the game starts on the first world.
    if (openingWorldToResume_) {
        WorldToResumeOpened(false);
        FallBackToFirstWorld();
        return;
    }
    // The error panel takes the download panel's place; the chooser stays
    // (state 22) with its tabs at rest until it is shown again.
    HidePanel(goWorldDownloadPanel);
    if (modelWorldChooser) modelWorldChooser->InitDownloadErrorPanel();
    FadeCanvas(goWorldDownloadErrorPanel, true);
    FallBackToFirstWorld();
}

void GameCore::FallBackToFirstWorld() {
    ClosePack(currentIconBundle);
    ClosePack(currentSetBundle);
    if (!gameConfig->ASSET_BUNDLE_ICON_NAMES.empty())
        currentIconBundle = OpenShippedPack(gameConfig->ASSET_BUNDLE_ICON_NAMES[0]);
    if (!gameConfig->ASSET_BUNDLE_SET_NAMES.empty())
        currentSetBundle = OpenShippedPack(gameConfig->ASSET_BUNDLE_SET_NAMES[0]);
    if (!bundleState.empty()) bundleState[0] = S::BUNDLE_STATE_LOADED;
    // The screen on show draws from the open packs, so a screen of another
    // world follows them to the first one rather than show its pictures
    // from the wrong packs; the first world's are the ones sure to open.
    if (currentMap != 0) UpdateCurrentMap(0);
}

// --- the open panel, the error panel, the cache --------------------------------

void GameCore::ShowWorldOpenPanel(int worldIndex) {
    if (!WorldInEdition(worldIndex) || !modelWorldChooser) return;
    loadingMap = worldIndex;
    modelWorldChooser->InitOpenPanel();
    FadeCanvas(goWorldOpenPanel, true);
    gameState = S::GAME_STATE_WORLD_OPEN;
}

void GameCore::WorldUnlocked() {
    FadeCanvas(goWorldOpenPanel, false);
    gameState = S::GAME_STATE_WORLD_CHOOSER;
    modelWorldChooser->Init();
    SendInfluenceMobileEvent("opened_world_" + std::to_string(loadingMap));
}

void GameCore::CloseWorldOpenPanel() {
    FadeCanvas(goWorldOpenPanel, false);
    gameState = S::GAME_STATE_WORLD_CHOOSER;
}

void GameCore::CloseWorldChooserErrorPanel() { FadeCanvas(goWorldDownloadErrorPanel, false); }

void GameCore::PurgeBundleCache() {
    if (!engine().packs().ClearCache()) LogError("warning", "The pack cache could not be emptied entirely");
    for (int& state : bundleState)
        if (state == S::BUNDLE_STATE_LOADED) state = S::BUNDLE_STATE_NOT_LOADED;
    FallBackToFirstWorld();
    eng::Debug::Log("PurgeBundleCache: the pack cache is empty and the first world's packs are open");
}
