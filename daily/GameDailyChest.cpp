/*
 * Runs the daily chest panel as a sequence of stages: Waiting, Opening, Counting when the streak
 * is longer than one day, Collectable, Closed. InitDailyChest starts each visit, a tap starts the
 * shake, ShowTheReward saves the streak and date, and Update drives the count-up until the collect
 * buttons appear. The click handlers and ShowTheReward check the stage first, so input out of turn
 * is dropped. The amount is held in coinsRewarded and reaches the balance in ClickBackToGame.
 */
#include "daily/GameDailyChest.h"

#include <algorithm>
#include <cmath>

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/RewardedVideo.h"
#include "daily/DailyRules.h"
#include "daily/MapDailyFeatures.h"
#include "engine/Engine.h"
#include "map/GameMapModel.h"
#include "platform/Device.h"
#include "play/GamePickAChest.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

void Show(eng::GameObject* go, bool on) { go->SetActive(on); }

// The bar's length for a count-up at `amount` (1 = day one, empty; 7 = full).
void SetBar(eng::Image* bar, float amount) {
    // Seven days span six steps, so day 1 gives 0, day 4 gives 3 / 6 = 0.5 and day 7 gives 1.
    bar->fillAmount = std::clamp((amount - 1) / static_cast<float>(daily::kLongestStreak - 1), 0.0f, 1.0f);
}

}  // namespace

// The first coinParticles entry holds only with at least seven bursts, because the count-up
// indexes them by day without checking the size.
std::vector<eng::Wire> GameDailyChest::Wires() const {
    std::vector<eng::Wire> wires = {{"panelWaiting", panelWaiting},
                                    {"panelReward", panelReward},
                                    {"goRewardCoinsText", goRewardCoinsText},
                                    {"multiplierPanel", multiplierPanel},
                                    {"multiplierBar", multiplierBar},
                                    {"textMultiplier", textMultiplier},
                                    {"buttonDouble", buttonDouble},
                                    {"buttonBack", buttonBack},
                                    {"coinParticles", coinParticles.size() >= daily::kLongestStreak}};
    for (ChestBurst* burst : coinParticles) wires.emplace_back("coinParticles", burst);
    AppendChestWires(wires);
    return wires;
}

void GameDailyChest::InitDailyChest() {
    Show(panelWaiting, true);
    Show(panelReward, false);
    CloseChest(true);
    bAnimatingMultiplier = false;
    currentBarAmount = 1;
    lastBarIntShown = 1;
    SetBar(multiplierBar, 1);
    buttonDouble->gameObject().SetActive(false);
    buttonBack->gameObject().SetActive(false);
    for (ChestBurst* burst : coinParticles) burst->Hide();
    coinsRewarded = 0;
    base_ = 0;
    doubled_ = false;
    // A new number makes a video answer still pending from an earlier opening fail the test in
    // OnRewardGranted.
    ++visit_;
    stage_ = Stage::Waiting;
}

void GameDailyChest::ClickOpenChest() {
    // If ShakeChest refuses, the stage stays Waiting and another tap can try again.
    if (stage_ != Stage::Waiting || !ShakeChest()) return;
    stage_ = Stage::Opening;
    Core().PlaySound(GameCore::SOUND_TAP2);
    Show(panelWaiting, false);
}

void GameDailyChest::ShowTheReward() {
    if (stage_ != Stage::Opening) return;
    GameCore& core = Core();
    OpenChest();
    core.PlaySound(GameCore::SOUND_UNLOCK);

    GamePersistence& save = *GamePersistence::current;
    const eng::LocalDateTime now = engine().device().Now();
    base_ = model->RewardBase();
    coinsRewarded = base_;
    // The streak is worked out before lastDailyReward is overwritten: with today's date already
    // there, NextLoginStreak would give one day every time.
    save.consecutiveLoginDays = daily::NextLoginStreak(save.lastDailyReward, save.consecutiveLoginDays, now);
    save.lastDailyReward = now.yyyymmdd();
    SaveLoad::Save(engine().prefs());

    ShowAmount(coinsRewarded);
    SetBar(multiplierBar, 1);
    textMultiplier->text = daily::StreakCaption(save.consecutiveLoginDays);
    if (save.consecutiveLoginDays > 1) {
        stage_ = Stage::Counting;
        bAnimatingMultiplier = true;
        coinParticles[0]->Play();
    } else {
        ShowCollectButtons();
    }
    Show(panelWaiting, false);
    Show(panelReward, true);
    core.LogResource("source", "reward", "dailyChest", base_, "coins");
}

void GameDailyChest::Update() {
    if (bAnimatingMultiplier) StepMultiplier();
    DailyChestPanel::Update();
}

// Cuts the growing bar amount down to whole days and acts when a new one is reached. With a base
// of 28,000 and a three-day streak, reaching 2 shows 56,000; reaching 3 shows 84,000, stops the
// count and brings up the buttons. The final day is tested first, so it is not also handled as a
// step on the way.
void GameDailyChest::StepMultiplier() {
    const int days = std::clamp(GamePersistence::current->consecutiveLoginDays, 1, daily::kLongestStreak);
    currentBarAmount += kBarStepPerFrame;
    SetBar(multiplierBar, currentBarAmount);
    const int d = static_cast<int>(currentBarAmount);
    if (d >= days) {
        coinsRewarded = daily::ClampCoins(int64_t{base_} * days);
        ShowAmount(coinsRewarded);
        coinParticles[static_cast<size_t>(days - 1)]->Play();
        Core().PlaySound(GameCore::SOUND_TREASURE);
        bAnimatingMultiplier = false;
        SetBar(multiplierBar, static_cast<float>(days));
        ShowCollectButtons();
    } else if (d > lastBarIntShown) {
        // Remembering the day keeps its sound and burst to one frame, as the bar stays between 2
        // and 3 for many more.
        lastBarIntShown = d;
        ShowAmount(int64_t{base_} * d);
        Core().PlaySound(GameCore::SOUND_TREASURE);
        coinParticles[static_cast<size_t>(d - 1)]->Play();
    }
}

void GameDailyChest::ShowCollectButtons() {
    stage_ = Stage::Collectable;
    buttonDouble->gameObject().SetActive(true);
    buttonDouble->interactable = true;
    buttonBack->gameObject().SetActive(true);
    buttonBack->interactable = true;
}

void GameDailyChest::ShowAmount(int64_t coins) { goRewardCoinsText->text = FormatAmount(daily::ClampCoins(coins)); }

void GameDailyChest::DoubleIt() {
    if (stage_ != Stage::Collectable || doubled_ || !buttonDouble->interactable) return;
    // Copied into the callback, since visit_ may have moved on by the time the video is answered.
    const int visit = visit_;
    VideoOffer offer{.eventName = "DailyDouble", .unavailableLog = "Reward Unavailable - Daily Chest", .button = buttonDouble};
    // One video at a time: the button waits for its answer.
    if (RewardedVideo::Offer(Core(), *this, offer, [this, visit] { OnRewardGranted(visit); }))
        buttonDouble->interactable = false;
}

void GameDailyChest::OnRewardGranted(int visit) {
    // Granted after the chest was collected or closed: there is nothing left to double.
    if (visit != visit_ || stage_ != Stage::Collectable || doubled_) return;
    doubled_ = true;
    // Doubles the whole streak amount, not the base: 84,000 becomes 168,000.
    coinsRewarded = daily::ClampCoins(int64_t{coinsRewarded} * 2);
    ShowAmount(coinsRewarded);
    buttonDouble->interactable = false;
}

void GameDailyChest::ClickBackToGame() {
    if (stage_ != Stage::Collectable) return;
    // Leaving Collectable first means a second tap can't add the coins again.
    stage_ = Stage::Closed;
    GamePersistence& save = *GamePersistence::current;
    save.consecutiveLoginDays = daily::StreakAfterCollecting(save.consecutiveLoginDays);
    daily::AddCoins(save, coinsRewarded);
    SaveLoad::Save(engine().prefs());
    model->map->UpdateCoinDisplay(true, true);
    model->DailyChestReceived();
    model->CloseDailyChest();
}

void GameDailyChest::Closed() {
    stage_ = Stage::Closed;
    // Changing the stage is not enough: StepMultiplier does not look at it, and a count-up left
    // running would end by making the chest Collectable again.
    bAnimatingMultiplier = false;
    goChest->interactable = false;
}
