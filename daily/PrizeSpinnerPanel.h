#pragma once
// The prize spinner's panel over the map: the wheel of twelve segments under
// its pointer, the spin button, and once the wheel stops the prize under the
// pointer on its own card (its picture and amount), with a video for one more
// spin and the way back to the map.
//
// A spin's prize is known as the wheel starts (PrizeSpinner.h) and is booked
// then, with the start of the free spin's 30-minute wait, in one save: the
// wheel's slowing down only shows it. A game stopped mid-spin keeps the
// prize and the wait; a second press while the wheel turns or a video is
// asked for does nothing; the way back is closed until the wheel stops.

#include <array>

#include "core/BasicCanvasFader.h"
#include "daily/PrizeSpinner.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class ChestBurst;
class GameMapModel;
class PrizeSpinnerButton;
class TurningPicture;

class GamePrizeSpinnerPanel : public BasicCanvasFader, public eng::Wired {
public:
    // The spin button sparkles this often while it waits for its press.
    static constexpr float kSparkleSeconds = 1.6f;

    const char* WiringName() const override { return "GamePrizeSpinnerPanel"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* model = nullptr;
    PrizeSpinnerButton* spinner = nullptr;  // the map's spinner button, which opens and closes the panel
    TurningPicture* goColorWheel = nullptr;
    eng::GameObject* goFrame = nullptr;
    eng::GameObject* goPointer = nullptr;
    eng::Button* goSpinButton = nullptr;
    ChestBurst* goSpinButtonParticles = nullptr;
    eng::Button* goSpinAgainButton = nullptr;
    eng::Button* goBackButton = nullptr;
    eng::GameObject* panelSpinner = nullptr;
    BasicCanvasFader* panelReward = nullptr;
    eng::Text* textRewardTitle = nullptr;
    eng::Text* textReward = nullptr;
    eng::GameObject* rewardGroup = nullptr;
    // By SpinnerPrize::picture: 1 coins, 2 letter, 3 swaps, 4 super swap, 5
    // every powerup; entry 0 stands for no picture and stays empty.
    std::array<eng::GameObject*, 6> rewardImages{};

    bool bSpinning = false;

    // The panel as the map's button opens it: the wheel where it last
    // stopped, the spin button live when the free spin is due.
    void InitPlayPanel();
    // The spin button: the free spin, when it is due.
    void ClickSpin();
    // The spin-again button: one more spin for a rewarded video.
    void SpinAgain();
    // The prize card's close button.
    void ClickClosePanel();
    // The back button: the map's counter follows the balance, the panel closes.
    void ClickBackToGame();

    const SpinnerWheel& wheel() const { return wheel_; }
    // The last spin's prize as booked and shown.
    const SpinnerPayout& payout() const { return payout_; }

protected:
    void Update() override;

private:
    void StartSpin();
    void BookTheSpin(const SpinnerPrize& prize);
    void ShowThePrize();
    SpinnerWheel wheel_;
    SpinnerPayout payout_;
    float sparkleIn_ = 0;
};
