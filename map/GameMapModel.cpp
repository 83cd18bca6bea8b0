/*
 * Builds the level map, keeps it in step with the saved record, and handles its taps, counters and
 * debug actions. Initialize runs once: it reads the positions text, makes the holders, builds the
 * current world, scales it to the screen, works out the scroll limits and registers the tap
 * routes. After that, UpdateLevelHolders redraws the slots from the record, while the coin and
 * star displays only set targets that Update counts towards. gameActive is false while the level
 * panel is open, which holds back further taps on the map.
 */
#include "map/GameMapModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "content/BaseGameConfig.h"
#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/TouchHandler.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Shake.h"
#include "map/GameLevelDetail.h"
#include "map/GameMapLevelHolder.h"
#include "map/MapLock.h"
#include "map/MapPanels.h"
#include "map/SuperChest.h"
#include "platform/Device.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

// A level's global index is world times this plus slot; holders, saved levels and position
// overrides share that numbering.
constexpr int kLevelsPerWorld = SaveLoad::kLevelsPerWorld;
// A tick is 100 ns: 86,400 seconds times 10,000,000 ticks.
constexpr int64_t kTicksPerDay = 864000000000LL;
// The counters' shake: 2 s at most, strong for 1 s, up to 16 degrees, in world space.
constexpr eng::ShakeDesc kCounterShake{.totalDuration = 2, .decreasePoint = 1, .angle = 16, .local = false};
// Longer than the 2 s shake, so ResetCoin and ResetStar put the icon back after the shake has
// stopped moving it.
constexpr float kCounterResetDelay = 4;
constexpr float kCounterTick = 0.01f;

GamePersistence& Save() { return *GamePersistence::current; }

// The carriage return counts as space, so text with Windows line ends reads the same. A view of
// nothing but space gives an empty view.
std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n\f\v";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// A decimal number with a point, the whole text and nothing else; finite only.
bool ReadNumber(std::string_view s, float& out) {
    s = Trim(s);
    // std::from_chars takes a leading minus but no plus, so a plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    // Reading must end at the last character: "1.5x" stops at the x and "1e3" at the e, as the
    // fixed format takes no exponent. The finite check is needed because from_chars also accepts
    // "inf" and "nan".
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

std::string Quoted(std::string_view line) {
    constexpr size_t kShown = 60;
    std::string shown(line.substr(0, kShown));
    // Cuts long lines so that one broken entry does not flood the log.
    if (line.size() > kShown) shown += "...";
    return "'" + shown + "'";
}

bool IsZero(eng::Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

// Reads one position per line and never gives up on the whole text: a bad line is noted in
// problems and skipped. Positions fill each array in the order of the text, so a skipped level
// holder line moves the later ones one slot forward. Slots that no line reaches keep their zero
// vector.
MapItemLocations ParseMapItemLocations(const std::string& text) {
    MapItemLocations out;
    std::string_view rest(text);
    int lineNumber = 0;
    while (!rest.empty()) {
        size_t cut = rest.find('\n');
        std::string_view raw = rest.substr(0, cut);
        // Without a further line break the rest becomes empty, which ends the loop after the last
        // line.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        // Counted before blank lines are skipped, so the number in a problem matches the line in
        // the text.
        ++lineNumber;
        std::string_view line = Trim(raw);
        if (line.empty()) continue;
        auto problem = [&](const std::string& what) {
            out.problems.push_back("line " + std::to_string(lineNumber) + " " + Quoted(line) + ": " + what);
        };

        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            problem("not a key, a colon and a vector");
            continue;
        }
        std::string_view key = Trim(line.substr(0, colon));
        std::string_view value = Trim(line.substr(colon + 1));
        while (!value.empty() && value.front() == '(') value.remove_prefix(1);
        while (!value.empty() && value.back() == ')') value.remove_suffix(1);

        // At most three parts: a fourth number stays in the third part and spoils it.
        std::string_view parts[3];
        int count = 0;
        // Splits at the first two commas only, so count is at most 2 after the loop and the last
        // part always has room. "1,2" ends with a count of 2 and is refused below.
        while (count < 2) {
            size_t comma = value.find(',');
            if (comma == std::string_view::npos) break;
            parts[count++] = value.substr(0, comma);
            value = value.substr(comma + 1);
        }
        parts[count++] = value;
        eng::Vec3 v;
        if (count < 3 || !ReadNumber(parts[0], v.x) || !ReadNumber(parts[1], v.y) || !ReadNumber(parts[2], v.z)) {
            problem("the vector does not read as three numbers");
            continue;
        }

        // A position beyond the array's end is reported and dropped; the ones already stored stay
        // as they are.
        auto store = [&](auto& array, int& filled, const char* kind) {
            if (filled >= static_cast<int>(array.size())) {
                problem("more than " + std::to_string(array.size()) + " " + kind + " positions");
                return;
            }
            array[static_cast<size_t>(filled++)] = v;
        };
        // Only the length of the trimmed key picks the kind: 13 characters or more is a super
        // chest, 10 to 12 a map lock, anything shorter a level holder. Renaming a key in the text
        // can therefore change its kind.
        if (key.size() >= 13)
            store(out.superChests, out.superChestCount, "super chest");
        else if (key.size() >= 10)
            store(out.mapLocks, out.mapLockCount, "map lock");
        else
            store(out.levelHolders, out.levelHolderCount, "level holder");
    }
    return out;
}

// --- building the map --------------------------------------------------------

void GameMapModel::Initialize() {
    if (isInitialized) return;
    // Set before the work starts, because UpdateLevelHolders, called further down, calls
    // Initialize again; the flag ends that second call at once.
    isInitialized = true;

    MapItemLocations locations = ParseMapItemLocations(baseMapItemLocations);
    for (const std::string& p : locations.problems) gameCore->LogError("warning", "Map positions: " + p);
    if (locations.levelHolderCount < static_cast<int>(baseLevelHolderPositions.size()))
        gameCore->LogError("warning", "Map positions: the text places " + std::to_string(locations.levelHolderCount) +
                                          " of 20 level holders; the others stand at the map's centre");
    baseLevelHolderPositions = locations.levelHolders;
    baseMapLockPositions = locations.mapLocks;
    baseSuperChestPositions = locations.superChests;
    // Must follow the three base arrays, as each new holder takes its place from them, and precede
    // BuildMap, which moves the holders it finds.
    CreateLevelHolders();

    // The world the player is on (the first one, unless the chooser switched
    // before the map was first shown).
    BuildMap(gameCore->currentMap);
    // The picture is at scale 1 here: the scale makes it exactly as wide as the screen.
    float pictureWidth = levelMap->sprite ? levelMap->sprite->size().x * levelMap->transform().lossyScale().x : 0;
    // The scale is the screen's width over the picture's width in pixels: a 1080 pixel screen and
    // a picture 7.2 units wide at 100 pixels a unit give 1080 / 720 = 1.5.
    float screenWidth = engine().renderer().ScreenSize().x;
    if (pictureWidth > 0 && gameCore->worldToPixelAmount.x > 0)
        mapScale = screenWidth / (pictureWidth * gameCore->worldToPixelAmount.x);
    else
        gameCore->LogError("warning", "The map has no picture to measure; it keeps scale " + std::to_string(mapScale));
    UpdateMapScale();
    // The footer is settled before the limits are worked out, since a hidden footer counts as no
    // height.
    goMapFooter->gameObject().SetActive(Save().buttonGalleryRevealed || Save().buttonFacebookRevealed);
    UpdateMapExtents();
    // The map opens at its upper scroll limit, with the bottom of the picture in view.
    goMapHolder->transform().SetPosition({0, mapMaxY, 0});

    TouchHandler::ScrollArea area;
    area.holder = goMapHolder;
    area.clouds = goClouds;
    area.minY = [this] { return mapMinY; };
    area.maxY = [this] { return mapMaxY; };
    gameCore->touchHandler->SetScrollArea(TouchHandler::ScrollScreen::Map, std::move(area));
    // The routes hold a Handle instead of a bare pointer and look at what it gives on each tap, so
    // a tap that finds no map does nothing.
    gameCore->touchHandler->AddTapRoute(GameSettings::GAME_STATE_LEVEL_SELECT, GameMapLevelHolder::kNamePrefix,
                                        [self = eng::Handle<GameMapModel>(this)](eng::GameObject& go) {
                                            GameMapModel* map = self.get();
                                            auto* holder = go.GetComponent<GameMapLevelHolder>();
                                            if (map && holder) map->ClickLevel(holder);
                                        });
    gameCore->touchHandler->AddTapRoute(GameSettings::GAME_STATE_LEVEL_SELECT, MapLock::kNamePrefix,
                                        [self = eng::Handle<GameMapModel>(this)](eng::GameObject&) {
                                            if (GameMapModel* map = self.get()) map->MapLockClicked();
                                        });
    gameCore->touchHandler->AddTapRoute(GameSettings::GAME_STATE_LEVEL_SELECT, SuperChest::kNamePrefix,
                                        [self = eng::Handle<GameMapModel>(this)](eng::GameObject&) {
                                            if (GameMapModel* map = self.get()) map->SuperChestClicked();
                                        });

    // Both counters are set without sound or shake at the start; Update then counts them up to
    // their targets.
    UpdateCoinDisplay(false, false);
    UpdateStarDisplay(false);
    goReviewRequestPanel->Init();
    UpdateLevelHolders();
    for (MapFeature* feature : features_) feature->InitFeature();
    RevealFeatureButtons();
    goPausePanel->SetSliderBG(Save().volumeBG);
    goPausePanel->SetSliderFX(Save().volumeFX);
    goDebugPanel->SetActive(gameCore->gameConfig->debugMode);
    if (gameCore->modelDaily) gameCore->modelDaily->MapInitialized();
    // The first once-a-second step comes a second from now, as the features have just been set up.
    nextTime = engine().time().time + 1;
}

// Makes the holders of one world a single time; BuildMap later moves these same objects for
// another world instead of making new ones.
void GameMapModel::CreateLevelHolders() {
    levelHolders.assign(static_cast<size_t>(kLevelsPerWorld), nullptr);
    // The number labels are copied next to their template on the canvas, while the holders go
    // under the map, so each label has to be tied to its holder by hand.
    eng::GameObject* labels = levelNumberTemplate->gameObject().parent();
    for (int slot = 0; slot < kLevelsPerWorld; ++slot) {
        eng::GameObject* copy = scene().Instantiate(*levelHolderTemplate, holderLevelHolders);
        copy->name = std::string(GameMapLevelHolder::kNamePrefix) + std::to_string(slot);
        copy->transform().localPosition = LevelHolderPosition(gameCore->currentMap, slot);
        copy->transform().localRotation = eng::Quat::Identity();
        auto* holder = copy->GetComponent<GameMapLevelHolder>();
        // Must run on the copy before its first Init, which uses the parts without checking them.
        holder->FindParts();
        eng::GameObject* label = scene().Instantiate(levelNumberTemplate->gameObject(), labels);
        label->name = "textLevelNumber" + std::to_string(slot);
        holder->textLevelNumber = label->GetComponent<eng::Text>();
        holder->model = this;
        // Switched on last, when label and map are attached: OnEnable shows the label and
        // LateUpdate places it, and both skip a holder without one.
        copy->SetActive(true);
        levelHolders[static_cast<size_t>(slot)] = holder;
    }
}

// An override of exactly (0, 0, 0) means that none is given, as does a world outside the list;
// both give the fallback. To move a goal to the very centre, use a tiny offset instead.
eng::Vec3 GameMapModel::GoalPosition(const std::vector<eng::Vec3>& overrides, int world, eng::Vec3 fallback) {
    if (world >= 0 && world < static_cast<int>(overrides.size()) && !IsZero(overrides[static_cast<size_t>(world)]))
        return overrides[static_cast<size_t>(world)];
    return fallback;
}

// Overrides lie in one flat list across the worlds: world 2, slot 5 is entry 2 * 20 + 5 = 45. A
// missing or zero entry falls back to the slot's base position, which is the same in every world.
eng::Vec3 GameMapModel::LevelHolderPosition(int world, int slot) const {
    const auto& overrides = gameCore->gameConfig->levelHolderPositionOverrides;
    size_t index = static_cast<size_t>(world * kLevelsPerWorld + slot);
    if (world >= 0 && index < overrides.size() && !IsZero(overrides[index])) return overrides[index];
    return baseLevelHolderPositions[static_cast<size_t>(slot)];
}

// Dresses the one map object as world `index`: pictures, holder places, gate, chest and character.
// It neither refreshes the holders from the record nor restores the scale, so the caller does both
// afterwards, as Initialize does.
void GameMapModel::BuildMap(int index) {
    const BaseGameConfig& config = *gameCore->gameConfig;
    // An index outside the list gives no sprite, so a world without a picture shows empty instead
    // of failing.
    auto at = [index](const std::vector<eng::SpritePtr>& v) {
        return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<size_t>(index)] : nullptr;
    };
    // Back to scale 1 so that Initialize can measure the picture; UpdateMapScale has to follow to
    // give the map its working size.
    goMapHolder->transform().localScale = {1, 1, 1};
    levelMap->sprite = at(config.mapSprites);
    worldTitle->sprite = at(config.worldTitles);
    // The star count is taken from gameCore->currentMap, not from index, so currentMap must
    // already name the world being built.
    UpdateStarDisplay(false);
    // -1 stands for no slot yet, so the old world's slot is not taken for one of the new world.
    previousHighestAvailable = -1;
    for (size_t slot = 0; slot < levelHolders.size(); ++slot) {
        levelHolders[slot]->transform().localPosition = LevelHolderPosition(index, static_cast<int>(slot));
        levelHolders[slot]->levelImageInitialized = false;  // the new world's icons on the next Init
    }
    // The gate and the chest stand where the edition puts them, or at the
    // positions text's first place when the edition's override is the origin.
    mapLock->gameObject().SetActive(HasMapLock(index));
    if (HasMapLock(index))
        mapLock->transform().localPosition =
            GoalPosition(config.mapLockPositionOverrides, index, baseMapLockPositions[0]);
    superChest->transform().localPosition =
        GoalPosition(config.superChestPositionOverrides, index, baseSuperChestPositions[0]);
    // The character always stands where the edition puts it, origin included.
    if (index >= 0 && index < static_cast<int>(config.characterPositions.size()))
        clickableCharacter->transform().localPosition = config.characterPositions[static_cast<size_t>(index)];
}

void GameMapModel::HideMap() {
    goMapHolder->SetActive(false);
    goClouds->SetActive(false);
    goCounterIcons->SetActive(false);
}

void GameMapModel::ShowMap() {
    goMapHolder->SetActive(true);
    goClouds->SetActive(true);
    goCounterIcons->SetActive(true);
}

// The clouds get the same factor as the map, so that the two stay matched in size.
void GameMapModel::UpdateMapScale() {
    eng::Vec3 scale{mapScale, mapScale, mapScale};
    goMapHolder->transform().localScale = scale;
    goClouds->transform().localScale = scale;
}

void GameMapModel::UpdateMapExtents() {
    // Without a picture there is nothing to measure, and the earlier limits stay.
    if (!levelMap->sprite) return;
    float h = levelMap->sprite->size().y * levelMap->transform().lossyScale().y;
    float v = gameCore->worldUnitsInCamera.y;
    float y = levelMap->transform().position().y;
    // At mapMaxY the picture's bottom edge meets the screen's (the footer's
    // upper edge while it shows); at mapMinY its top edge meets the header
    // band's lower edge, so the whole picture can be seen between the bands
    // and nothing beyond it.
    mapMaxY = (h - v) * 0.5f + FooterHeight();
    mapMinY = -((h - v) * 0.5f + y) - HeaderHeight();
    if (mapMinY > mapMaxY) {
        // A picture shorter than the screen between the bands does not
        // scroll: it stays centred there.
        mapMinY = mapMaxY = -y + (FooterHeight() - HeaderHeight()) * 0.5f;
    }
    // The scroll length shared out over the art sets; max keeps a count of 0 from dividing by
    // zero.
    mapSize = std::fabs(mapMaxY - mapMinY) / static_cast<float>(std::max(1, gameCore->gameConfig->TOTAL_ART_SETS));
    eng::Debug::Log("Map extents: " + std::to_string(mapMinY) + " to " + std::to_string(mapMaxY) + ", " +
                    std::to_string(mapSize) + " a world");
}

namespace {
float BandHeight(const eng::RectTransform* band, const GameCore& core) {
    // The map canvas may be hidden when the limits are worked out: the band itself says.
    if (!band || !band->gameObject().activeSelf() || core.worldToPixelAmount.y <= 0) return 0;
    // From screen pixels to world units: a band 96 pixels high at 48 pixels a unit takes 2 units
    // off the view.
    return band->ScreenRect().height / core.worldToPixelAmount.y;
}
}  // namespace

float GameMapModel::HeaderHeight() const { return BandHeight(goMapHeader, *gameCore); }
float GameMapModel::FooterHeight() const { return BandHeight(goMapFooter, *gameCore); }

// Shows or hides the footer when its buttons change, and keeps the map where the player left it as
// far as the new limits allow.
void GameMapModel::FitFooter() {
    const bool show = Save().buttonGalleryRevealed || Save().buttonFacebookRevealed;
    if (goMapFooter->gameObject().activeSelf() == show) return;
    eng::Transform& holder = goMapHolder->transform();
    // Must be asked before the limits change, because mapMaxY is about to move by the footer's
    // height. The small tolerance covers rounding in the position.
    const bool atBottom = std::fabs(holder.localPosition.y - mapMaxY) < 1e-4f;
    goMapFooter->gameObject().SetActive(show);
    if (!levelMap->sprite) return;
    UpdateMapExtents();
    // When a footer 2 units high appears and mapMaxY goes from 10 to 12, a map resting at 10
    // follows to 12, while one at 7 stays at 7. When it goes away again, a map at 11.5 is pulled
    // back to 10.
    const float y = atBottom ? mapMaxY : std::clamp(holder.localPosition.y, mapMinY, mapMaxY);
    holder.localPosition = {0, y, holder.localPosition.z};
}

// --- the level holders -------------------------------------------------------

Level GameMapModel::LevelForSlot(int slot, bool& warned) const {
    const int index = gameCore->currentMap * kLevelsPerWorld + slot;
    const std::vector<Level>& levels = Save().levels;
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        // The caller's flag lasts for one pass over the slots, so a short record is logged once
        // and not for each of up to 20 slots.
        if (!warned)
            gameCore->LogError("warning", "The saved record has " + std::to_string(levels.size()) + " levels; world " +
                                              std::to_string(gameCore->currentMap) + " shows the missing ones locked");
        warned = true;
        Level missing(index);
        missing.locked = true;  // nothing to play until the record has it
        return missing;
    }
    // A copy: the index corrected below is for display only and never reaches the saved record.
    Level level = levels[static_cast<size_t>(index)];
    if (level.masteries.size() != 3)
        gameCore->LogError("warning", "Saved level " + std::to_string(index) + " has " +
                                          std::to_string(level.masteries.size()) + " modes instead of 3");
    if (level.levelIndex != index) {
        gameCore->LogError("warning", "Saved level " + std::to_string(index) + " calls itself level " +
                                          std::to_string(level.levelIndex));
        level.levelIndex = index;  // a holder always shows the level of its own place
    }
    return level;
}

// Redraws each slot from the record, then lights the next level. Call it after any change to locks
// or solved modes; it also sets up the map if that has not happened yet.
void GameMapModel::UpdateLevelHolders() {
    Initialize();
    highestAvailable = 0;
    bool found = false, warned = false;
    for (int slot = 0; slot < static_cast<int>(levelHolders.size()); ++slot) {
        Level level = LevelForSlot(slot, warned);
        levelHolders[static_cast<size_t>(slot)]->Init(level, this);
        // Each unlocked slot at or past the mark moves it: to the slot itself while its Swap is
        // unsolved, or one further when solved. With slots 0 to 2 solved and slot 3 open, the mark
        // goes 1, 2, 3 and stays at 3. With all 20 solved it ends at 20, which is no holder, so
        // nothing glows.
        if (!level.locked && slot >= highestAvailable) {
            highestAvailable = slot;
            if (!level.masteries.empty() && level.masteries[0].completed) highestAvailable = slot + 1;
            found = true;
        }
    }
    if (!found) highestAvailable = 0;
    // A second pass, since the slot to light is known only after the last one has been read.
    for (int slot = 0; slot < static_cast<int>(levelHolders.size()); ++slot)
        levelHolders[static_cast<size_t>(slot)]->SetHighestAvailable(slot == highestAvailable);
    if (HasMapLock(gameCore->currentMap)) UpdateMapLock();
    UpdateSuperChest();
    eng::Debug::Log("Level holders: the next level is slot " + std::to_string(highestAvailable) + " (was " +
                    std::to_string(previousHighestAvailable) + ")");
    previousHighestAvailable = highestAvailable;
}

// --- the coin and star counters ---------------------------------------------

void GameMapModel::UpdateCoinDisplay(bool playSound, bool coinsIncreased) {
    int saved = Save().totalCoins;
    if (saved < 0) gameCore->LogError("warning", "The saved coin balance is negative (" + std::to_string(saved) + "); the map shows 0");
    targetCoins = std::max(0, saved);
    // A tenth of the way per step, so large changes take about as long as small ones: from 1000 to
    // 750 the step is 25. Below a difference of 10 the division gives 0, and max raises it to 1 so
    // the count still moves.
    coinJumpAmount = std::max(1, std::abs((targetCoins - currentCoins) / 10));
    if (targetCoins != currentCoins && playSound) {
        // A second change during a shake keeps the place the icon rests at.
        if (!IsInvoking("ResetCoin")) originalCoinPosition = goCoin->transform().localPosition;
        eng::ShakeObject(*this, *goCoin, kCounterShake);
        particlesCoins->Play();
        Invoke("ResetCoin", kCounterResetDelay, [this] { ResetCoin(); });
    }
    if (playSound) gameCore->PlaySound(coinsIncreased ? GameCore::SOUND_TREASURE : GameCore::SOUND_SPEND);
}

void GameMapModel::UpdateStarDisplay(bool playSound) {
    // Counts the stars of the current world only, so the target also changes when the world does.
    targetStars = gameCore->GetStarCountInMap(gameCore->currentMap);
    if (targetStars != currentStars && playSound) {
        if (!IsInvoking("ResetStar")) originalStarPosition = goStar->transform().localPosition;
        eng::ShakeObject(*this, *goStar, kCounterShake);
        particlesStars->Play();
        Invoke("ResetStar", kCounterResetDelay, [this] { ResetStar(); });
    }
    if (playSound) gameCore->PlaySound(GameCore::SOUND_WOOSH);
}

void GameMapModel::UpdateCoinsTimer() {
    // Leaves the text alone once the figure has arrived, so an idle map rewrites nothing.
    if (currentCoins == targetCoins) return;
    currentCoins = CountTowards(currentCoins, targetCoins, coinJumpAmount);
    textCoins->text = GameCore::ConvertIntToPaddedString(currentCoins, 10);
}

void GameMapModel::UpdateStarsTimer() {
    if (currentStars == targetStars) return;
    // Stars go one at a time, as their numbers are small: from 7 to 12 takes five steps.
    currentStars += currentStars < targetStars ? 1 : -1;
    currentStars = std::max(0, currentStars);
    textStars->text = GameCore::ConvertIntToPaddedString(currentStars, 3);
}

void GameMapModel::ResetCoin() {
    // The shake turns the icon as well as moving it, so both are put back.
    goCoin->transform().localRotation = eng::Quat::Identity();
    goCoin->transform().localPosition = originalCoinPosition;
}

void GameMapModel::ResetStar() {
    goStar->transform().localRotation = eng::Quat::Identity();
    goStar->transform().localPosition = originalStarPosition;
}

void GameMapModel::RevealFeatureButtons() {
    buttonGallery->SetActive(Save().buttonGalleryRevealed);
    buttonShop->SetActive(Save().buttonShopRevealed);
    buttonFacebook->SetActive(Save().buttonFacebookRevealed);
    // Before the map is set up there are no scroll limits to adjust; Initialize sizes the footer
    // itself.
    if (isInitialized) FitFooter();
    // The play meter's and the quest's buttons show by their own flags.
    if (gameCore->modelDaily) {
        gameCore->modelDaily->UpdatePlayMeter();
        gameCore->modelDaily->UpdateDailyQuest();
    }
    UpdateFeatures();
}

void GameMapModel::UpdateFeatures() {
    if (!isInitialized) return;  // set up with the map, not before
    for (MapFeature* feature : features_) feature->UpdateFeature();
}

// Offers the state to the features in their list order and stops at the first that closes a panel.
// False tells the caller that none did.
bool GameMapModel::CloseFeaturePanel(int gameState) {
    for (MapFeature* feature : features_)
        if (feature->CloseFeaturePanel(gameState)) return true;
    return false;
}

void GameMapModel::CountDailyQuest(DailyQuestKind kind) {
    GamePersistence& save = Save();
    // None is refused outright, so it cannot match a saved quest type of the same number. A
    // finished quest or one of another kind is left alone too, without a save.
    if (kind == DailyQuestKind::None || save.dailyQuestComplete || save.dailyQuestType != static_cast<int>(kind)) return;
    save.dailyQuestProgress += 1;
    // Saved on every count, so progress is kept even if the app ends right after it.
    SaveLoad::Save(engine().prefs());
    if (gameCore->modelDaily) gameCore->modelDaily->UpdateDailyQuest();
}

// --- taps and buttons --------------------------------------------------------

void GameMapModel::ClickLevel(GameMapLevelHolder* holder) {
    if (!gameActive) return;
    // LevelForSlot shows a level absent from the record as locked, so such a holder can be tapped;
    // there is nothing to unlock, and the tap ends here.
    if (holder->LevelIndex() < 0 || holder->LevelIndex() >= static_cast<int>(Save().levels.size())) {
        gameCore->LogError("warning", "The saved record has no level " + std::to_string(holder->LevelIndex()));
        return;
    }
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // Holds back a second level or the way to the menu until HideLevelDetail or ClickPlayLevel
    // sets it again.
    gameActive = false;
    // Filled before the fade starts, so the panel does not come up with the last level's contents.
    goDetailPanel->InitLevelDetail(holder->LevelIndex());
    goDetailPanel->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL;
}

void GameMapModel::ClickPlayLevel(int levelIndex, ModeType mastery, GameSize size) {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameActive = true;
    // Until a level has been finished the detail stays up over the first level's start.
    if (Save().levelsCompleted > 0) HideLevelDetail();
    // Comes last, because HideLevelDetail puts the game state back to level select and would
    // overwrite what the start of a level sets.
    gameCore->PlayLevel(levelIndex, mastery, size, false);
}

void GameMapModel::ClickBackToMenu() {
    if (!gameActive) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->BackToTitleScreen(false);
    gameCore->gameState = GameSettings::GAME_STATE_MAIN_MENU;
}

eng::GameObject* GameMapModel::DetailPanel() const { return &goDetailPanel->gameObject(); }

// --- the debug panel ---------------------------------------------------------

void GameMapModel::CompleteNextLevel(int masteries, int coins, int stars) {
    GamePersistence& save = Save();
    // Looks for the first level of the current world whose Swap is not solved and changes only
    // that one. When the whole world is solved, or the record ends first, nothing is added.
    for (int slot = 0; slot < kLevelsPerWorld; ++slot) {
        size_t index = static_cast<size_t>(gameCore->currentMap * kLevelsPerWorld + slot);
        if (index >= save.levels.size()) break;
        Level& level = save.levels[index];
        if (!level.masteries.empty() && level.masteries[0].completed) continue;
        // Held to the modes the level really has, so asking for 3 on a level with 2 marks both and
        // stops.
        for (int m = 0; m < masteries && m < static_cast<int>(level.masteries.size()); ++m)
            level.masteries[static_cast<size_t>(m)].completed = true;
        level.locked = false;
        save.totalCoins += coins;
        save.totalStars += stars;
        return;
    }
}

// Actions that break share the save and refresh at the end; those that return have done their own
// work or changed nothing in the record.
void GameMapModel::DebugThing(int thing) {
    GamePersistence& save = Save();
    const int64_t now = engine().device().Now().Ticks();
    switch (thing) {
        case 0: save.totalCoins += 10000; break;
        case 1:
            save.consecutiveLoginDays = std::min(7, save.consecutiveLoginDays + 1);
            // Dates the last reward a day back, so that today's counts as not yet taken.
            save.lastDailyReward = eng::LocalDateTime::FromTicks(now - kTicksPerDay).yyyymmdd();
            break;
        case 2: CompleteNextLevel(2, 5000, 2); break;
        case 7: CompleteNextLevel(3, 10000, 3); break;
        case 3:
            SaveLoad::Reset(engine().prefs(), gameCore->gameConfig->TOTAL_ART_SETS);
            engine().device().Quit();
            // Returns before the shared save, so this method writes no record after the reset.
            return;
        case 4: goDebugPanel->SetActive(false); return;
        case 5: save.totalStars += 1; break;
        case 6: gameCore->PurgeBundleCache(); break;
        case 8:
            save.buttonGalleryRevealed = save.buttonShopRevealed = save.buttonFacebookRevealed = true;
            save.spinnerVisible = true;
            break;
        case 9: save.levelsCompleted += 1; break;
        case 10:
            save.playMeterFill += 0.1f;
            save.playMeterVisible = true;
            break;
        case 11: GetGuessLetter(); return;
        // Puts the last spin a full day into the past.
        case 12: save.spinnerLastSpun = now - kTicksPerDay; break;
        case 13:
            // The quest's own start, button and save.
            if (gameCore->modelDaily) gameCore->modelDaily->ResetDailyQuest();
            return;
        default: gameCore->LogError("warning", "No debug action " + std::to_string(thing)); return;
    }
    // Saved first, then the counters, holders and buttons are redrawn from the same record.
    SaveLoad::Save(engine().prefs());
    UpdateCoinDisplay(false, false);
    UpdateStarDisplay(false);
    UpdateLevelHolders();
    RevealFeatureButtons();
}

// --- frame step --------------------------------------------------------------

void GameMapModel::Update() {
    const eng::Time& time = engine().time();
    timeSinceCurrencyUpdate += time.deltaTime;
    // The time is set to zero rather than carried over, so the counters take at most one step a
    // frame: each frame at 60 a second, every third at 250. A slow frame delays the count but
    // never makes it jump.
    if (timeSinceCurrencyUpdate >= kCounterTick) {
        UpdateCoinsTimer();
        UpdateStarsTimer();
        timeSinceCurrencyUpdate = 0;
    }
    if (goDebugPanel->activeInHierarchy()) UpdateDebugOverlay();
    // The daily features' timers change by the second, so they are looked at once a second.
    if (time.time >= nextTime) {
        // Counted from now and not from the planned moment, so a long pause leads to one call and
        // not to a burst of missed ones.
        nextTime = time.time + 1;
        if (gameCore->modelDaily) gameCore->modelDaily->EverySecond();
        UpdateFeatures();
    }
}

void GameMapModel::UpdateDebugOverlay() {
    debugReadout_.Update(engine().time(), *textFPS, *textGameState, gameCore->gameState);
}

// Lists what the scene has to supply. The level holders are absent because CreateLevelHolders
// makes them from the two templates, which are listed.
std::vector<eng::Wire> GameMapModel::Wires() const {
    return {{"gameCore", gameCore},
            {"goPausePanel", goPausePanel},
            {"goDetailPanel", goDetailPanel},
            {"goMessagePanel", goMessagePanel},
            {"goReviewRequestPanel", goReviewRequestPanel},
            {"goStatisticsPanel", goStatisticsPanel},
            {"textCoins", textCoins},
            {"textStars", textStars},
            {"goCoin", goCoin},
            {"goStar", goStar},
            {"particlesCoins", particlesCoins},
            {"particlesStars", particlesStars},
            {"buttonGallery", buttonGallery},
            {"buttonShop", buttonShop},
            {"buttonFacebook", buttonFacebook},
            {"goDebugPanel", goDebugPanel},
            {"textFPS", textFPS},
            {"textGameState", textGameState},
            {"levelMap", levelMap},
            {"worldTitle", worldTitle},
            {"clickableCharacter", clickableCharacter},
            {"mapLock", mapLock},
            {"superChest", superChest},
            {"goMapHolder", goMapHolder},
            {"goClouds", goClouds},
            {"holderLevelHolders", holderLevelHolders},
            {"levelHolderTemplate", levelHolderTemplate},
            {"levelNumberTemplate", levelNumberTemplate},
            {"goCounterIcons", goCounterIcons},
            {"goMapHeader", goMapHeader},
            {"goMapFooter", goMapFooter}};
}
