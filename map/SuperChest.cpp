/*
 * Shows a world's chest from the saved record and pays its reward once. Init chooses the opened,
 * grey look or the closed one with its star bar. A tap with enough stars draws the amount, books
 * flag and coins in one save and starts the shake; when the shake has ended, Update has the amount
 * float up and fade. The display never changes the balance, so the payment does not depend on the
 * animation finishing.
 */
#include "map/SuperChest.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "map/GameMapModel.h"
#include "platform/Device.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

constexpr int kStarsToOpen = GameSettings::GAME_STARS_PER_SUPER_CHEST;

// An index outside the saved list counts as not open; ClickUnlockSuperChest checks the range again
// before it writes.
bool ChestOpen(const GamePersistence& save, int world) {
    return world >= 0 && world < static_cast<int>(save.superChestsUnlocked.size()) &&
           save.superChestsUnlocked[static_cast<size_t>(world)];
}

void StopSparkle(eng::ParticleSystem& particles) {
    particles.Stop(true);
    particles.Hide();
}

}  // namespace

int SuperChest::RewardBase(const GamePersistence& save) {
    const int64_t unlocked = std::count_if(save.levels.begin(), save.levels.end(), [](const Level& l) { return !l.locked; });
    // A record with absurdly many levels still pays an amount the balance can hold.
    constexpr int64_t kLargest = std::numeric_limits<int>::max() / 5;
    // The sum is done in 64 bits and capped before the cast. With 10 unlocked levels the base is
    // 8000 + 20000 = 28000. The cap is a fifth of the largest int because DrawReward multiplies
    // the base by 5, which must still fit.
    return static_cast<int>(std::min<int64_t>(8000 + 2000 * unlocked, kLargest));
}

int SuperChest::DrawReward(eng::Random& random, const GamePersistence& save) {
    const int base = RewardBase(save);
    // For a base of 28000 this draws from 84000 up to 139999.
    return random.Range(3 * base, 5 * base);
}

std::vector<eng::Wire> SuperChest::Wires() const {
    return {{"model", model},
            {"chestImage", chestImage},
            {"chestText", chestText},
            {"starParticles", starParticles},
            {"goProgressInner", goProgressInner},
            {"progressPanel", progressPanel},
            {"resultsPanel", resultsPanel},
            {"coinsText", coinsText},
            {"coin", coin}};
}

// Remembered before a reward has moved the panel, since ShowTheReward raises it and needs the
// starting place again for the next one.
void SuperChest::Start() { resultsRest_ = resultsPanel->transform().localPosition; }

void SuperChest::Init(int index) {
    chestIndex = index;
    // A reward display still floating belongs to the chest shown before.
    eng::TweenSystem& tweens = engine().tweens();
    tweens.CancelAll(resultsPanel);
    tweens.CancelAll(&coinsText->gameObject());
    tweens.CancelAll(&coin->gameObject());
    resultsPanel->SetActive(false);
    StopSparkle(*starParticles);
    if (ChestOpen(*GamePersistence::current, index)) {
        chestImage->sprite = chestOpened;
        ShowGrey(true);
        progressPanel->SetActive(false);
        allowClicks = false;
        return;
    }
    const int stars = model->gameCore->GetStarCountInMap(index);
    chestImage->sprite = chestClosed;
    ShowGrey(false);
    chestText->text = std::to_string(stars) + " / " + std::to_string(kStarsToOpen);
    progressPanel->SetActive(true);
    // Set back explicitly, because the same component may have shown an opened chest before, which
    // leaves clicks off.
    allowClicks = true;
    // 45 of 60 stars give 0.75 and, with the default full width of 0.8, an x scale of 0.6; counts
    // above 60 are held at a full bar.
    const float f = std::min(static_cast<float>(stars) / kStarsToOpen, 1.0f);
    goProgressInner->transform().localScale = {f * fullFillScale.x, fullFillScale.y, 1};
    if (stars >= kStarsToOpen) {
        starParticles->Show();
        starParticles->Play();
    }
}

void SuperChest::AnimateOpen(int coins) {
    // If the shake does not start, the amount, the opening world and the panel stay as they were.
    if (!shake_.Shake(*this, chestImage->gameObject(), kShake)) return;
    coinsShown_ = coins;
    // Init can change chestIndex while the shake runs; this copy lets ShowTheReward tell whether
    // the chest on show is still the one that was opened.
    openingIndex_ = chestIndex;
    allowClicks = false;  // the reward is booked: nothing more to tap for
    progressPanel->SetActive(false);
}

void SuperChest::Update() {
    if (shake_.Ended()) ShowTheReward();
}

void SuperChest::ShowTheReward() {
    // Comes before the world check, so the coin display is refreshed for the booked coins even
    // when the player has moved on and the floating amount is skipped.
    model->UpdateCoinDisplay(true, true);
    if (openingIndex_ != chestIndex) {
        // The map moved to another world during the shake; that world's chest shows as it is.
        Init(chestIndex);
        return;
    }
    chestImage->sprite = chestOpened;
    model->gameCore->PlaySound(GameCore::SOUND_WIN_BIG);
    StopSparkle(*starParticles);

    coinsText->text = "+" + FormatAmount(coinsShown_);
    // An earlier reward faded both to zero and left the panel raised, so opacity and position are
    // put back before the panel is shown.
    coinsText->color.a = 1;
    coin->color.a = 1;
    resultsPanel->transform().localPosition = resultsRest_;
    resultsPanel->SetActive(true);
    eng::TweenSystem& tweens = engine().tweens();
    tweens.MoveLocal(resultsPanel, {resultsRest_.x, kResultsRiseTo, resultsRest_.z},
                     {.duration = kResultsSeconds, .ease = eng::Ease::OutQuad});
    tweens.Alpha(&coinsText->gameObject(), 0, {.duration = kResultsSeconds});
    // The clean-up hangs on this fade alone, which lasts as long as the other two tweens. The
    // handle gives null if the chest is gone by then. The chest turns grey only here, and by the
    // record, so it keeps its colours while the amount floats.
    tweens.Alpha(&coin->gameObject(), 0, {.duration = kResultsSeconds, .onComplete = [self = eng::Handle<SuperChest>(this)] {
                                              SuperChest* chest = self.get();
                                              if (!chest) return;
                                              chest->ShowGrey(ChestOpen(*GamePersistence::current, chest->chestIndex));
                                              chest->resultsPanel->SetActive(false);
                                          }});
}

void SuperChest::ShowGrey(bool grey) {
    chestImage->sharedMaterial = grey ? model->grayMaterial : model->defaultSpriteMaterial;
}

// --- the map's operations on its chest -------------------------------------------

void GameMapModel::UpdateSuperChest() { superChest->Init(gameCore->currentMap); }

void GameMapModel::SuperChestClicked() {
    if (!gameActive || !superChest->allowClicks) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    const int stars = gameCore->GetStarCountInMap(gameCore->currentMap);
    if (stars >= kStarsToOpen) {
        ClickUnlockSuperChest();
        return;
    }
    // With 52 of 60 stars the message asks for 8 more.
    ShowMessage("You need to collect " + std::to_string(kStarsToOpen - stars) +
                " more stars on this map to unlock the chest!");
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_GENERAL_MESSAGE;
}

void GameMapModel::ClickUnlockSuperChest() {
    GamePersistence& save = *GamePersistence::current;
    const int world = gameCore->currentMap;
    if (world < 0 || world >= static_cast<int>(save.superChestsUnlocked.size())) {
        gameCore->LogError("warning", "The saved record has no super chest for world " + std::to_string(world));
        return;
    }
    // Keeps the reward to one payment per world: a flag already set only redraws the chest and
    // leaves the coins untouched.
    if (save.superChestsUnlocked[static_cast<size_t>(world)]) {
        superChest->Init(world);  // paid already: the chest shows as open
        return;
    }
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameActive = true;
    // Booked at once, flag and coins in one save; the shake only shows it.
    const int coins = SuperChest::DrawReward(engine().random(), save);
    save.superChestsUnlocked[static_cast<size_t>(world)] = true;
    // Added in 64 bits and capped, since a balance of 2147480000 plus 84000 would overflow an int;
    // it stops at 2147483647 instead.
    save.totalCoins = static_cast<int>(
        std::min<int64_t>(int64_t{save.totalCoins} + coins, std::numeric_limits<int>::max()));
    // The daily chest counts today as served.
    save.lastDailyReward = engine().device().Now().yyyymmdd();
    SaveLoad::Save(engine().prefs());
    gameCore->LogResource("source", "reward", "superChest", coins, "coins");
    gameCore->LogCustomEvent("SuperChestOpened");
    gameCore->SendInfluenceMobileEvent("super_chest_opened");
    // Receives the amount drawn, not what the capped balance gained, and comes after the save, so
    // a shake that does not start costs the player no coins.
    superChest->AnimateOpen(coins);
}
