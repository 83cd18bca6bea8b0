/*
 * Drives the play meter's panel, which opens either on the filling key or on a chest, depending on
 * the saved fill. InitPlayPanel picks the side; the chest then goes from Waiting through Opening
 * to Collectable, while Update keeps the countdown current. Opening the chest empties and saves
 * the meter, and the coins wait in coinsRewarded until ClickBackToGame adds them.
 */
#include "daily/GamePlayMeterPanel.h"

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

std::vector<eng::Wire> GamePlayMeterPanel::Wires() const {
    std::vector<eng::Wire> wires = {{"panelLocked", panelLocked},
                                    {"textKeyPercentage", textKeyPercentage},
                                    {"keyFill", keyFill},
                                    {"textReset", textReset},
                                    {"panelUnlocked", panelUnlocked},
                                    {"subPanelWaiting", subPanelWaiting},
                                    {"subPanelReward", subPanelReward},
                                    {"goRewardCoinsText", goRewardCoinsText},
                                    {"buttonDouble", buttonDouble},
                                    {"buttonCollect", buttonCollect},
                                    {"buttonClose", buttonClose}};
    AppendChestWires(wires);
    return wires;
}

void GamePlayMeterPanel::InitPlayPanel() {
    // All four are hidden first because the panel is reused: the last visit may have ended on the
    // other side or on the reward.
    for (eng::GameObject* sub : {panelLocked, panelUnlocked, subPanelWaiting, subPanelReward}) sub->SetActive(false);
    const float fill = GamePersistence::current->playMeterFill;
    const bool full = daily::MeterFull(fill);
    CloseChest(full);
    buttonDouble->gameObject().SetActive(true);
    buttonDouble->interactable = true;
    buttonClose->gameObject().SetActive(true);
    coinsRewarded = 0;
    doubled_ = false;
    // Sets this opening apart from earlier ones, so a late video answer for a past chest doubles
    // nothing here.
    ++visit_;
    if (full) {
        panelUnlocked->SetActive(true);
        subPanelWaiting->SetActive(true);
        stage_ = Stage::Waiting;
    } else {
        panelLocked->SetActive(true);
        textKeyPercentage->text = daily::MeterPercentText(fill);
        keyFill->fillAmount = daily::MeterShare(fill);
        stage_ = Stage::Locked;
    }
    ShowResetCountdown();
}

// Sets its own next turn one engine second ahead, so Update rebuilds the text about once a second
// instead of each frame. The reset time is read from the record every time, so a change to it
// shows at the next refresh.
void GamePlayMeterPanel::ShowResetCountdown() {
    textReset->text =
        daily::MeterResetText(engine().device().Now().Ticks(), GamePersistence::current->playMeterResetTime);
    nextTime = engine().time().time + 1;
}

void GamePlayMeterPanel::Update() {
    if (engine().time().time >= nextTime) ShowResetCountdown();
    DailyChestPanel::Update();
}

void GamePlayMeterPanel::ClickOpenChest() {
    if (stage_ != Stage::Waiting || !ShakeChest()) return;
    stage_ = Stage::Opening;
    Core().PlaySound(GameCore::SOUND_TAP2);
    subPanelWaiting->SetActive(false);
    // Once the chest is opening the collect button is the way out.
    buttonClose->gameObject().SetActive(false);
}

void GamePlayMeterPanel::ShowTheReward() {
    // If the panel was closed during the shake, the stage is Closed and the meter keeps its fill.
    if (stage_ != Stage::Opening) return;
    GameCore& core = Core();
    OpenChest();
    core.PlaySound(GameCore::SOUND_UNLOCK);

    GamePersistence& save = *GamePersistence::current;
    // A base of 28,000 gives 84,000. The product is made in 64 bits so that a large base reaches
    // the clamp without overflowing.
    coinsRewarded = daily::ClampCoins(int64_t{model->RewardBase()} * 3);
    save.playMeterFill = 0;
    SaveLoad::Save(engine().prefs());

    goRewardCoinsText->text = FormatAmount(coinsRewarded);
    subPanelReward->SetActive(true);
    stage_ = Stage::Collectable;
    core.LogResource("source", "reward", "playMeter", coinsRewarded, "coins");
    core.LogCustomEvent("PlayMeterReward");
    core.SendInfluenceMobileEvent("play_meter_reward");
}

void GamePlayMeterPanel::DoubleIt() {
    if (stage_ != Stage::Collectable || doubled_ || !buttonDouble->interactable) return;
    const int visit = visit_;
    VideoOffer offer{.eventName = "DoublePlayMeter", .button = buttonDouble};
    // The button goes off only when Offer returns true; otherwise it stays usable for another try.
    if (RewardedVideo::Offer(Core(), *this, offer, [this, visit] { OnRewardGranted(visit); }))
        buttonDouble->interactable = false;
}

void GamePlayMeterPanel::OnRewardGranted(int visit) {
    // The answer must belong to this opening, with its coins uncollected and not yet doubled;
    // otherwise 84,000 could double twice, or change after it was added.
    if (visit != visit_ || stage_ != Stage::Collectable || doubled_) return;
    doubled_ = true;
    coinsRewarded = daily::ClampCoins(int64_t{coinsRewarded} * 2);
    goRewardCoinsText->text = FormatAmount(coinsRewarded);
    buttonDouble->interactable = false;
}

void GamePlayMeterPanel::ClickBackToGame() {
    if (stage_ != Stage::Collectable) return;
    stage_ = Stage::Closed;
    // Counted before the save below, so any change it makes to the record is stored together with
    // the coins.
    model->map->CountDailyQuest(DailyQuestKind::PlayMeters);
    GamePersistence& save = *GamePersistence::current;
    daily::AddCoins(save, coinsRewarded);
    SaveLoad::Save(engine().prefs());
    model->map->UpdateCoinDisplay(true, true);
    model->ClosePlayMeter();
}

// Takes any stage and adds no coins. Afterwards the chest, double and collect taps do nothing
// until InitPlayPanel runs again.
void GamePlayMeterPanel::Closed() {
    stage_ = Stage::Closed;
    goChest->interactable = false;
}
