/*
 * Runs a visit to the chests as a small state machine over open_, picking_ and opening_. Init
 * starts the visit and Reset opens a pick; ClickOpenChest ends the pick and starts the shake, and
 * Update waits for its end before ShowTheReward draws, grants and saves the prize. From there
 * ClickPickAgain leads back to Reset after a video, or Close ends the visit. chestsAvailable
 * carries the opened chests from one pick to the next, and visit_ tells a late video answer from a
 * current one.
 */
#include "play/GamePickAChest.h"

#include <algorithm>
#include <cmath>

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/RewardedVideo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "play/PuzzleLogic.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

// The opened chest rocks for a second, then calms down over another.
constexpr eng::ShakeDesc kChestShake{.totalDuration = 3, .decreasePoint = 1, .angle = 16, .local = true};
// The upper bound of the draw, itself left out, so of 99 equal draws 4 give a super swap, 15 a
// letter, 15 swaps, 20 hints and 45 coins.
constexpr int kDraws = 99;
constexpr float kCoinShareMin = 0.1f, kCoinShareMax = 0.5f;

void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

ChestReward ChestPrizeFor(int r, float f, int unlockedLevels) {
    // The tests run from the highest bound down, each relying on those above having failed, so
    // their order matters.
    if (r >= 95) return {ChestPrize::SuperSwap, 1};
    if (r >= 80) return {ChestPrize::Letter, 1};
    if (r >= 65) return {ChestPrize::Swaps, 2};
    if (r >= 45) return {ChestPrize::Hints, 2};
    const double base = 8000.0 + 2000.0 * unlockedLevels;
    // With f = 0.25 and 3 unlocked levels the base is 14000 and the prize 3500 coins.
    return {ChestPrize::Coins, static_cast<int>(std::floor(static_cast<double>(f) * base))};
}

ChestReward DrawChestPrize(eng::Random& random, int unlockedLevels) {
    const int r = random.Range(0, kDraws);
    // This 45 must match the lowest bound in ChestPrizeFor. If only that one were raised, the
    // added coin draws would get a share of 0 and pay nothing.
    const float f = r < 45 ? random.Range(kCoinShareMin, kCoinShareMax) : 0;
    return ChestPrizeFor(r, f, unlockedLevels);
}

std::string ChestRewardText(const ChestReward& reward) {
    return reward.prize == ChestPrize::Coins ? FormatAmount(reward.amount) : std::to_string(reward.amount);
}

int UnlockedLevelCount(const GamePersistence& save) {
    return static_cast<int>(std::count_if(save.levels.begin(), save.levels.end(), [](const Level& l) { return !l.locked; }));
}

// ---------------------------------------------------------------- the burst

void ChestBurst::Play() {
    gameObject().SetActive(true);
    eng::TweenSystem& tweens = engine().tweens();
    const int n = transform().childCount();
    for (int i = 0; i < n; ++i) {
        eng::GameObject& spark = transform().GetChild(i)->gameObject();
        // Tweens left from an earlier burst would pull against the new ones, so they are stopped
        // before the sparkle is put back to its starting place, size and opacity.
        tweens.CancelAll(&spark);
        // Every other sparkle flies a little shorter, so the ring reads as a burst.
        const float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        // With the default radius of 230, even sparkles travel 230 and odd ones 161.
        const float reach = radius * (i % 2 == 0 ? 1.0f : 0.7f);
        if (auto* rect = spark.GetComponent<eng::RectTransform>()) rect->anchoredPosition = {0, 0};
        spark.transform().localScale = {0.4f, 0.4f, 1};
        if (auto* g = spark.GetComponent<eng::Graphic>()) g->color.a = 1;
        tweens.MoveLocal(&spark, {std::cos(angle) * reach, std::sin(angle) * reach, 0},
                         {seconds, 0, eng::Ease::OutCubic, nullptr});
        tweens.Scale(&spark, {1.1f, 1.1f, 1}, {seconds, 0, eng::Ease::OutQuad, nullptr});
        tweens.Alpha(&spark, 0, {seconds * 0.6f, seconds * 0.4f, eng::Ease::Linear, nullptr});
    }
}

void ChestBurst::Hide() {
    for (int i = 0; i < transform().childCount(); ++i) engine().tweens().CancelAll(&transform().GetChild(i)->gameObject());
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- the panel

bool GamePickAChest::ChestAvailable(int chestIndex) const {
    // The range test comes first, so an index from outside never reaches the array.
    return chestIndex >= 0 && chestIndex < 3 && chestsAvailable[static_cast<size_t>(chestIndex)];
}

void GamePickAChest::Init() {
    // This has to be set before Reset runs below, which takes each chest's look and button from
    // it.
    chestsAvailable = {true, true, true};
    opening_ = false;
    shakeView_.Release();
    for (size_t i = 0; i < chests.size(); ++i) chests[i]->sprite = chestClosedSprites[i];
    open_ = true;
    // A new number makes any video answer still waiting from an earlier visit stale.
    ++visit_;
    Reset();
}

// The index is not checked here; Reset passes 0 to 2.
void GamePickAChest::SetChestLook(int chestIndex, bool available) {
    const auto i = static_cast<size_t>(chestIndex);
    chestButtons[i]->interactable = available;
    chests[i]->color = available ? eng::Color::White() : grayTint;
}

void GamePickAChest::Reset() {
    for (int i = 0; i < 3; ++i) {
        SetChestLook(i, chestsAvailable[static_cast<size_t>(i)]);
        // Only closed chests have their burst hidden. Reset leaves the pictures alone as well, so
        // a chest opened earlier in the visit stays open, only grey.
        if (chestsAvailable[static_cast<size_t>(i)]) chestParticleSystems[static_cast<size_t>(i)]->Hide();
    }
    for (eng::GameObject* icon : rewardImages) Show(icon, false);
    buttonPickAgain->interactable = false;
    buttonBackToMap->interactable = true;
    Show(panelReward, false);
    Show(panelPickOne, true);
    picking_ = true;
}

void GamePickAChest::ClickOpenChest(int chestIndex) {
    if (!open_ || !picking_ || !ChestAvailable(chestIndex)) return;
    eng::GameObject& chest = chests[static_cast<size_t>(chestIndex)]->gameObject();
    // The view takes hold of the chest before the shake starts. If the shake is refused, the hold
    // is given back and no flag has changed, so the chest can be tapped again.
    shakeView_.Hold(chest);
    if (!shake_.Shake(*this, chest, kChestShake)) {
        shakeView_.Release();
        return;
    }
    picking_ = false;
    opening_ = true;
    currentChest = chestIndex;
    model->gameCore->PlaySound(GameCore::SOUND_TAP2);
    Show(panelPickOne, false);
    // All three buttons go dead, not just the tapped one; the next Reset wakes those of the chests
    // still closed.
    for (eng::Button* b : chestButtons) b->interactable = false;
    buttonBackToMap->interactable = false;
}

void GamePickAChest::Update() {
    if (shake_.shaking()) shakeView_.Follow();
    // The prize is drawn only here, after the shake, so nothing has been granted while the chest
    // still rocks.
    if (shake_.Ended()) {
        shakeView_.Release();
        ShowTheReward();
    }
    // This override replaces the base update, so the fader's own work for each frame has to be
    // called.
    BasicCanvasFader::Update();
}

void GamePickAChest::ShowTheReward() {
    eng::Debug::Log("Show reward!");
    opening_ = false;
    GameCore& core = *model->gameCore;
    core.PlaySound(GameCore::SOUND_UNLOCK);
    core.PlaySound(GameCore::SOUND_TREASURE3);

    const auto i = static_cast<size_t>(currentChest);
    chests[i]->sprite = chestOpenSprites[i];
    chestParticleSystems[i]->Play();
    // Marked before the buttons are set below: after the third chest no entry is true and picking
    // again stays disabled.
    chestsAvailable[i] = false;

    GamePersistence& save = *GamePersistence::current;
    const ChestReward reward = DrawChestPrize(engine().random(), UnlockedLevelCount(save));
    textReward->text = ChestRewardText(reward);
    // The grant changes only the record in memory, so it must come before the save.
    GrantPrize(reward);
    ShowPrizeIcon(reward.prize);
    SaveLoad::Save(engine().prefs());
    // Every treasure opened counts towards a quest of chests.
    if (IMapController* map = core.modelMap) map->CountDailyQuest(DailyQuestKind::ChestTreasures);
    // The top strip's counts, seen under the panel, include a powerup just won.
    model->UpdatePowerups();

    Show(panelReward, true);
    buttonPickAgain->interactable = std::any_of(chestsAvailable.begin(), chestsAvailable.end(), [](bool a) { return a; });
    buttonBackToMap->interactable = true;
    core.LogCustomEvent("ChestPicked");
}

void GamePickAChest::GrantPrize(const ChestReward& reward) {
    GamePersistence& save = *GamePersistence::current;
    switch (reward.prize) {
        case ChestPrize::SuperSwap: save.boosterSuperSwaps += reward.amount; break;
        case ChestPrize::Swaps: save.boosterSwaps += reward.amount; break;
        case ChestPrize::Hints: save.boosterHints += reward.amount; break;
        case ChestPrize::Coins: save.totalCoins += reward.amount; break;
        // The amount is not passed on: the map is asked once, for one letter. Without a map the
        // prize is only logged as an error.
        case ChestPrize::Letter:
            // The word lives with the map, which draws it and saves the letter.
            if (IMapController* map = model->gameCore->modelMap)
                map->GetGuessLetter();
            else
                model->gameCore->LogError("error", "A chest's letter has no map to keep it");
            break;
    }
}

void GamePickAChest::ShowPrizeIcon(ChestPrize prize) {
    // The enum's values serve as indices, so reordering either the prizes or the icons would show
    // the wrong picture.
    for (size_t k = 0; k < rewardImages.size(); ++k) Show(rewardImages[k], k == static_cast<size_t>(prize));
}

void GamePickAChest::ClickPickAgain() {
    // The button's own state is tested too, so a call while a video is pending, or with no chest
    // left, does nothing.
    if (!open_ || picking_ || opening_ || !buttonPickAgain->interactable) return;
    GameCore& core = *model->gameCore;
    core.PlaySound(GameCore::SOUND_TAP1);
    VideoOffer offer{.eventName = "ExtraChest", .button = buttonPickAgain, .namedEventLast = true};
    // Copied into the callback because open_ alone is not enough: if visit 4 was left and visit 5
    // is open when the video answers, open_ is true but 4 differs from 5.
    const int visit = visit_;
    if (RewardedVideo::Offer(core, *this, offer, [this, visit] {
            // A visit left during the video has been booked already.
            if (open_ && visit == visit_) Reset();
        }))
        // One video at a time: the button waits for its answer.
        buttonPickAgain->interactable = false;
}

// The handler changes no panel state itself; that happens in Close.
void GamePickAChest::ClickBackToMap() { model->BackToMapFromPicker(); }

bool GamePickAChest::Close() {
    // As open_ is cleared below, a second call returns false, so a caller can tell the one call
    // that ended the visit.
    if (!open_ || opening_) return false;
    open_ = false;
    picking_ = false;
    FadePanel(false);
    return true;
}

std::vector<eng::Wire> GamePickAChest::Wires() const {
    std::vector<eng::Wire> wires = {{"model", model},
                                    {"panelPickOne", panelPickOne},
                                    {"panelReward", panelReward},
                                    {"textReward", textReward},
                                    {"rewardGroup", rewardGroup},
                                    {"buttonPickAgain", buttonPickAgain},
                                    {"buttonBackToMap", buttonBackToMap}};
    // Array members share one name and are told apart by their order, so they are added by rising
    // index.
    for (size_t i = 0; i < 3; ++i) {
        wires.emplace_back("chests", chests[i]);
        wires.emplace_back("chestButtons", chestButtons[i]);
        wires.emplace_back("chestParticleSystems", chestParticleSystems[i]);
    }
    for (eng::GameObject* icon : rewardImages) wires.emplace_back("rewardImages", icon);
    return wires;
}
