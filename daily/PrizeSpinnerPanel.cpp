/*
 * Runs a spin from the press to the prize card. A free spin or a finished video leads to
 * StartSpin, which sets the wheel going, reads off where it will stop and books that prize at
 * once; Update then steps the wheel until it stops and ShowThePrize displays the stored payout.
 * bSpinning ties these together: it is set in StartSpin, cleared in ShowThePrize, and blocks new
 * spins and the way back in between. Closing goes through the map's button, which owns the game
 * state change.
 */
#include "daily/PrizeSpinnerPanel.h"

#include "core/GameCore.h"
#include "core/RewardedVideo.h"
#include "daily/PrizeSpinnerButton.h"
#include "daily/TurningPicture.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "map/GameMapModel.h"
#include "map/SuperChest.h"
#include "platform/Device.h"
#include "play/GamePickAChest.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

std::vector<eng::Wire> GamePrizeSpinnerPanel::Wires() const {
    std::vector<eng::Wire> wires = {{"model", model},
                                    {"spinner", spinner},
                                    {"goColorWheel", goColorWheel},
                                    {"goFrame", goFrame},
                                    {"goPointer", goPointer},
                                    {"goSpinButton", goSpinButton},
                                    {"goSpinButtonParticles", goSpinButtonParticles},
                                    {"goSpinAgainButton", goSpinAgainButton},
                                    {"goBackButton", goBackButton},
                                    {"panelSpinner", panelSpinner},
                                    {"panelReward", panelReward},
                                    {"textRewardTitle", textRewardTitle},
                                    {"textReward", textReward},
                                    {"rewardGroup", rewardGroup}};
    // Starts at 1 because entry 0 stays empty and has nothing to wire.
    for (size_t i = 1; i < rewardImages.size(); ++i) wires.emplace_back("rewardImages", rewardImages[i]);
    return wires;
}

void GamePrizeSpinnerPanel::InitPlayPanel() {
    goColorWheel->angle = wheel_.angle();
    goColorWheel->gameObject().SetActive(true);
    goFrame->SetActive(true);
    goPointer->SetActive(true);
    // A wheel still turning (the panel left mid-spin) goes on to its prize.
    const bool due = !bSpinning && spinner->WaitLeft() == 0;
    goSpinButton->gameObject().SetActive(due);
    goSpinButton->interactable = due;
    if (due)
        goSpinButtonParticles->Play();
    else
        goSpinButtonParticles->Hide();
    // The sparkle has just played if the spin is due, so the next one comes a full interval later.
    sparkleIn_ = kSparkleSeconds;
    // Opening the panel never offers a video spin by itself; the button comes on in ShowThePrize,
    // after a wheel has stopped.
    goSpinAgainButton->interactable = false;
    goBackButton->interactable = !bSpinning;
    panelSpinner->SetActive(true);
    panelReward->HideNow();
}

void GamePrizeSpinnerPanel::ClickSpin() {
    // Checked again at the press, because booking a spin restarts the wait and a second free spin
    // must not follow from the same one.
    if (bSpinning || spinner->WaitLeft() > 0) return;
    StartSpin();
}

void GamePrizeSpinnerPanel::SpinAgain() {
    // The wait is not consulted here, since the video pays for this spin. BookTheSpin still stamps
    // the time, so the free spin's wait starts over from the extra spin.
    if (bSpinning || !goSpinAgainButton->interactable) return;
    // One video at a time: the button is off from the request on (every
    // answer leaves it off) until the next prize shows.
    if (RewardedVideo::Offer(*model->gameCore, *this,
                             {.eventName = "SpinAgain", .unavailableLog = "Reward Unavailable - Spinner",
                              .button = goSpinAgainButton},
                             [this] {
                                 panelSpinner->SetActive(true);
                                 StartSpin();
                             }))
        goSpinAgainButton->interactable = false;
}

void GamePrizeSpinnerPanel::StartSpin() {
    GameCore& core = *model->gameCore;
    core.PlaySound(GameCore::SOUND_SPINNER);
    goSpinButton->gameObject().SetActive(false);
    goSpinButtonParticles->Hide();
    goBackButton->interactable = false;
    goSpinAgainButton->interactable = false;
    // The card is still up when the spin follows a video, and would cover the result of the last
    // spin with the new one under way.
    if (panelReward->gameObject().activeSelf()) panelReward->FadePanel(false);
    // The random part of the starting speed decides the whole outcome: it fixes the stop angle,
    // and with it the prize.
    wheel_.Spin(SpinnerMotion::kBaseSpeed + engine().random().Range(0, SpinnerMotion::kSpeedSpread));
    bSpinning = true;
    // Needs the wheel already spun, as the stop angle belongs to the speed just given. The angle
    // is cut to whole degrees before the prize is looked up.
    BookTheSpin(SpinnerPrizeAt(WholeDegrees(wheel_.StopAngle())));
}

void GamePrizeSpinnerPanel::BookTheSpin(const SpinnerPrize& prize) {
    GamePersistence& save = *GamePersistence::current;
    // The wait starts with the spin, so that anything the prize refreshes sees it.
    save.spinnerLastSpun = engine().device().Now().Ticks();
    // The payout is kept for ShowThePrize, which only displays it. Granting anything there would
    // pay the prize twice.
    payout_ = BookSpinnerPrize(save, prize, SuperChest::RewardBase(save), [this] { model->GetGuessLetter(); });
    // Comes after both the time stamp and the prize, so one write holds the two together.
    SaveLoad::Save(engine().prefs());
    model->CountDailyQuest(DailyQuestKind::SpinnerSpins);
    model->gameCore->LogCustomEvent("SpinnerSpun");
    model->gameCore->SendInfluenceMobileEvent("spinner_spun");
}

void GamePrizeSpinnerPanel::ShowThePrize() {
    bSpinning = false;
    model->gameCore->PlaySound(GameCore::SOUND_TREASURE3);
    for (eng::GameObject* picture : rewardImages)
        if (picture) picture->SetActive(false);
    const int picture = payout_.prize.picture;
    // Picture 0 shows nothing, and 1 to 5 index the array; a number outside it leaves all the
    // pictures hidden.
    if (picture > 0 && picture < static_cast<int>(rewardImages.size())) rewardImages[static_cast<size_t>(picture)]->SetActive(true);
    if (payout_.prize.kind == SpinnerPrizeKind::None) {
        textRewardTitle->text = "SO CLOSE!";
        textReward->text = "No prize this time";
    } else {
        textRewardTitle->text = "YOU WON";
        textReward->text = payout_.text;
    }
    panelReward->FadePanel(true);
    goSpinAgainButton->interactable = true;
    goBackButton->interactable = true;
}

void GamePrizeSpinnerPanel::ClickClosePanel() { panelReward->FadePanel(false); }

void GamePrizeSpinnerPanel::ClickBackToGame() {
    if (bSpinning) return;
    spinner->CloseSpinner();
}

void GamePrizeSpinnerPanel::Update() {
    const float dt = engine().time().deltaTime;
    if (bSpinning) {
        const bool stopped = wheel_.Step(dt);
        goColorWheel->angle = wheel_.angle();
        // ShowThePrize clears bSpinning, so it runs once per spin. The picture's angle is set
        // first, so the wheel stands at its final place when the card appears.
        if (stopped) ShowThePrize();
    }
    // StartSpin hides the button, which also halts this countdown until InitPlayPanel shows the
    // button and resets it.
    if (goSpinButton->gameObject().activeSelf()) {
        sparkleIn_ -= dt;
        if (sparkleIn_ <= 0) {
            goSpinButtonParticles->Play();
            sparkleIn_ = kSparkleSeconds;
        }
    }
    // This override replaces the fader's own update, so without the call the panel's fades would
    // not advance.
    BasicCanvasFader::Update();
}
