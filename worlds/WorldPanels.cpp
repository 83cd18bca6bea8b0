/*
 * Shows the worlds as tabs and turns a tap into choosing a world, opening it for free or offering
 * it for coins. PreInit must run before Init: it copies the tabs from the template, and Init then
 * refreshes them from the save and the core on each showing. A tab passes its tap to the chooser,
 * which decides what follows. The panels take their world from the core's loadingMap, so it must
 * be set before they are initialised. Unlocking, by stars or by coins, sets the same mapsUnlocked
 * flag and saves at once.
 */
#include "worlds/WorldPanels.h"

#include <string>

#include "content/BaseGameConfig.h"
#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

using S = GameSettings;

// Requires GamePersistence::current to be set already. The reference is to the live save, so a
// change made through it takes effect at once but still needs SaveLoad::Save to be stored.
GamePersistence& Save() { return *GamePersistence::current; }

// The title picture of a world of the edition (none past its list).
eng::SpritePtr WorldTitle(const GameCore& core, int world) {
    const auto& titles = core.gameConfig->worldTitles;
    return world >= 0 && static_cast<size_t>(world) < titles.size() ? titles[static_cast<size_t>(world)] : nullptr;
}

bool WorldOpen(int world) {
    const auto& open = Save().mapsUnlocked;
    // A world beyond the saved list counts as closed, so a list shorter than the number of worlds
    // does no harm here.
    return world >= 0 && static_cast<size_t>(world) < open.size() && open[static_cast<size_t>(world)];
}

template <class T> T* Part(eng::GameObject& root, const char* path) {
    eng::Transform* found = root.transform().Find(path);
    // Null covers both a missing child and a child without the component; Bind treats the two
    // alike.
    return found ? found->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// --- the chooser -------------------------------------------------------------

std::vector<eng::Wire> GameWorldChooser::Wires() const {
    // The tab pictures are art, which a scene built without its data folder lacks like every other picture.
    return {{"gameCore", gameCore},
            {"worldTabTemplate", worldTabTemplate && worldTabTemplate->GetComponent<GameWorldTab>()},
            {"goViewPort", goViewPort},
            {"goWorldDownloadPanel", goWorldDownloadPanel},
            {"goWorldDownloadErrorPanel", goWorldDownloadErrorPanel},
            {"goWorldOpenPanel", goWorldOpenPanel}};
}

std::string GameWorldChooser::TabName(int worldIndex) { return "worldTab" + std::to_string(worldIndex + 1); }

void GameWorldChooser::PreInit() {
    if (!worldTabs.empty()) return;  // the tabs are made once
    const int count = gameCore->gameConfig->TOTAL_ART_SETS;
    for (int i = 0; i < count; ++i) {
        eng::GameObject* copy = scene().Instantiate(*worldTabTemplate, goViewPort);
        copy->name = TabName(i);
        // Tabs run downwards, each half a pitch into its own slot: the first at -125, the second
        // at -375.
        copy->GetComponent<eng::RectTransform>()->anchoredPosition = {0, -kTabPitch * (static_cast<float>(i) + 0.5f)};
        auto* tab = copy->GetComponent<GameWorldTab>();
        // Binding comes before the copy is activated, so an incomplete tab is never shown. One
        // failure ends the loop, since further copies would come from the same template; tabs
        // already made stay.
        if (!tab->Bind(*this, i)) {
            gameCore->LogError("error", "The world tab template lacks a part (worldTitle, worldText, goLock, goStar)");
            scene().Destroy(copy);
            break;
        }
        copy->SetActive(true);
        // Tabs are added in world order, so a tab's position equals its worldIndex. ClickPlay
        // relies on this when it looks a tab up by world.
        worldTabs.push_back(tab);
    }
    // The content is as tall as its tabs and hangs from the top of the view.
    goViewPort->GetComponent<eng::RectTransform>()->sizeDelta.y = kTabPitch * static_cast<float>(count);
}

void GameWorldChooser::Init() {
    // Every tab must be shown before clicks are allowed again, because Show sets the canOpen that
    // SetClicksAllowed reads.
    for (GameWorldTab* tab : worldTabs) {
        const int i = tab->worldIndex;
        tab->Show(WorldTitle(*gameCore, i), WorldOpen(i), gameCore->GetStarCountInMap(i), gameCore->WorldCanOpen(i));
    }
    // A world still opening (the chooser was closed over its download) keeps the tabs at rest.
    SetClicksAllowed(!gameCore->LoadingWorld());
}

void GameWorldChooser::SetClicksAllowed(bool allowed) {
    // The flag is kept as well as the buttons' state because ClickPlay checks it itself, which
    // also stops calls that do not come through a button.
    clicksAllowed = allowed;
    for (GameWorldTab* tab : worldTabs) tab->button->interactable = allowed && tab->canOpen;
}

void GameWorldChooser::ClickPlay(int worldIndex) {
    if (!clicksAllowed || worldIndex < 0 || static_cast<size_t>(worldIndex) >= worldTabs.size()) return;
    // A world that can be neither fetched nor found in the cache takes no tap, however it arrives.
    if (!worldTabs[static_cast<size_t>(worldIndex)]->canOpen) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // The gate looks at the stars of the world before. The first world has none before it and
    // counts as 0, so if it were closed it could only be offered for coins.
    const int stars = worldIndex > 0 ? gameCore->GetStarCountInMap(worldIndex - 1) : 0;
    const bool open = WorldOpen(worldIndex);
    // With the gate at 20, a closed world whose predecessor has 19 stars gets the offer, and one
    // with 20 goes on to open for free. Clicks stay allowed on the offer path, so the tabs still
    // answer once the panel is closed.
    if (stars < S::GAME_STARS_PER_MAP_LOCK && !open) {
        gameCore->ShowWorldOpenPanel(worldIndex);
        return;
    }
    // Blocked before the core is told, so a second tap cannot choose another world while this one
    // is opening. Init lifts the block.
    SetClicksAllowed(false);
    if (!open) {
        // The world before has the stars its gate asks for: the world opens for free.
        eng::Debug::Log("Force opening gate for map: " + std::to_string(worldIndex));
        // The flag is set and saved before the world is chosen, so the unlock lasts even if
        // loading then fails.
        Save().mapsUnlocked[static_cast<size_t>(worldIndex)] = true;
        SaveLoad::Save(engine().prefs());
    }
    gameCore->ChooseWorld(worldIndex);
}

void GameWorldChooser::ClickBackToMenu() { gameCore->CloseWorldChooser(); }

// These four pass the core's calls on to the panels, so the core can work through IWorldChooser
// alone.
void GameWorldChooser::InitDownloadPanel() { goWorldDownloadPanel->Init(); }
void GameWorldChooser::UpdateDownloadSlider(float progress) { goWorldDownloadPanel->UpdateSlider(progress); }
void GameWorldChooser::InitDownloadErrorPanel() { goWorldDownloadErrorPanel->Init(); }
void GameWorldChooser::InitOpenPanel() { goWorldOpenPanel->Init(); }

// --- a tab -------------------------------------------------------------------

bool GameWorldTab::Bind(GameWorldChooser& chooser, int index) {
    worldChooser = &chooser;
    worldIndex = index;
    eng::GameObject& root = gameObject();
    worldTab = root.GetComponent<eng::Image>();
    button = root.GetComponent<eng::Button>();
    worldTitle = Part<eng::Image>(root, "worldTitle");
    worldText = Part<eng::Text>(root, "worldTextRow/worldText");
    // Lock and star are found through their Image, so each needs one in the template, but what is
    // kept is the object, to be switched on and off whole.
    auto* lock = Part<eng::Image>(root, "goLock");
    auto* star = Part<eng::Image>(root, "goStar");
    goLock = lock ? &lock->gameObject() : nullptr;
    goStar = star ? &star->gameObject() : nullptr;
    if (!worldTab || !button || !worldTitle || !worldText || !goLock || !goStar) return false;
    // Clears whatever the button already held, so that binding leaves one listener and a tap is
    // handled once.
    button->RemoveAllListeners();
    button->AddListener(this, [this] { ClickPlay(); });
    return true;
}

void GameWorldTab::Show(eng::SpritePtr title, bool open, int stars, bool available) {
    worldTitle->sprite = std::move(title);
    // Open and available are separate: an open world that cannot be fetched keeps the open picture
    // and no lock, yet loses its star and shows the notice instead of a count.
    worldTab->sprite = open ? worldChooser->tabEnabledSprite : worldChooser->tabDisabledSprite;
    goLock->SetActive(!open);
    goStar->SetActive(available);
    // Only recorded here; the button itself changes when SetClicksAllowed next runs.
    canOpen = available;
    worldText->text = available ? std::to_string(stars) + " / " + std::to_string(S::GAME_STARS_PER_SUPER_CHEST)
                                : kNotAvailable;
}

void GameWorldTab::ClickPlay() { worldChooser->ClickPlay(worldIndex); }

// --- the download panel and the error panel ----------------------------------

std::vector<eng::Wire> GameWorldDownloadPanel::Wires() const {
    return {{"core", core},
            {"characterImage", characterImage},
            {"sliderDownloading", sliderDownloading},
            {"worldTitle", worldTitle}};
}

void GameWorldDownloadPanel::Init() {
    core->SetAnimatingCharacter(characterImage);
    // A world past the edition's list gives a null sprite rather than an error.
    worldTitle->sprite = WorldTitle(*core, core->loadingMap);
    // Empties the bar, so a new download does not begin with the progress of the last.
    UpdateSlider(0);
}

// Sets the bar without firing the slider's change listeners, as the value comes from the download
// and not from the player.
void GameWorldDownloadPanel::UpdateSlider(float value) { sliderDownloading->SetValueWithoutNotify(value); }

std::vector<eng::Wire> GameWorldDownloadErrorPanel::Wires() const {
    return {{"core", core}, {"characterImage", characterImage}};
}

void GameWorldDownloadErrorPanel::Init() { core->SetAnimatingCharacter(characterImage); }

void GameWorldDownloadErrorPanel::ClickBack() {
    core->PlaySound(GameCore::SOUND_TAP1);
    core->CloseWorldChooserErrorPanel();
}

// --- the open panel ----------------------------------------------------------

std::vector<eng::Wire> GameWorldOpenPanel::Wires() const {
    return {{"core", core}, {"characterImage", characterImage}, {"worldTitle", worldTitle}, {"textCost", textCost}};
}

int GameWorldOpenPanel::Price() { return S::COIN_PURCHASE_COUNTS[1]; }

void GameWorldOpenPanel::Init() {
    core->SetAnimatingCharacter(characterImage);
    worldTitle->sprite = WorldTitle(*core, core->loadingMap);
    textCost->text = FormatAmount(Price());
}

void GameWorldOpenPanel::ClickBuy() {
    GamePersistence& save = Save();
    const int world = core->loadingMap;
    // Checked before any coins are touched, so a world outside the saved list costs nothing.
    if (world < 0 || static_cast<size_t>(world) >= save.mapsUnlocked.size()) return;
    // Having exactly the price is enough and leaves 0 coins. When short, the save stays unchanged
    // and the core takes over.
    if (save.totalCoins < Price()) {
        core->NeedCoins();
        return;
    }
    save.mapsUnlocked[static_cast<size_t>(world)] = true;
    // The unlock and the payment both happen before the single save, so they are stored together
    // and neither is written without the other.
    save.totalCoins -= Price();
    SaveLoad::Save(engine().prefs());
    core->PlaySound(GameCore::SOUND_SPEND);
    // The map's counter follows the coins the player spent.
    core->modelMap->UpdateCoinDisplay(false, false);
    // Comes last, so the core carries on with the unlock already saved and the coin counter up to
    // date.
    core->WorldUnlocked();
}

void GameWorldOpenPanel::ClickBack() {
    core->PlaySound(GameCore::SOUND_TAP1);
    core->CloseWorldOpenPanel();
}
