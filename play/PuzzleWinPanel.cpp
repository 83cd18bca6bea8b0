/*
 * Turns a finished level's points into its final total and reveals the sum row by row, with an
 * offer to double it for a video. InitWinPanel works out the figures, writes the total back to the
 * board's score and sets the reveal to its first step; Update then drives StepReveal until the
 * buttons are up. DoubleIt asks for the video, and its callback reaches GrantDouble only if the
 * same showing is still open, which open_ and showing_ tell. WinBannerEntrance stands apart and
 * scales its object up whenever it is enabled.
 */
#include "play/PuzzleWinPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/RewardedVideo.h"
#include "engine/Engine.h"
#include "play/PuzzleLogic.h"

namespace {

// The reveal's steps: a pause (-1), the heading (0), the five rows (1 to 5),
// the buttons (6); past the last one the reveal is over.
constexpr int kPauseStep = -1;
constexpr int kHeadingStep = 0;
// Matches the number of rows: step n fades Rows()[n - 1]. Another row means raising this,
// kButtonsStep and the array sizes together.
constexpr int kTotalStep = 5;
constexpr int kButtonsStep = 6;

// Totals past the largest int (a developer's score boosts) stop there.
int Capped(long long total) { return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max())); }

void SetAlpha(eng::Text* text, float a) {
    if (text) text->color.a = a;
}

void Show(eng::Text* text, bool on) {
    if (text) text->gameObject().SetActive(on);
}

eng::CanvasGroup* GroupOf(eng::Button* button) {
    return button ? button->gameObject().GetComponent<eng::CanvasGroup>() : nullptr;
}

}  // namespace

float PuzzleWinPanel::Now() const { return engine().time().time; }

// The order is the order of the reveal, with the total last.
std::array<PuzzleWinPanel::Row, 5> PuzzleWinPanel::Rows() const {
    return {{{goBaseTitle, goBaseValue},
             {goPerfectGameBonusTitle, goPerfectGameBonusValue},
             {goStarBonusTitle, goStarBonusValue},
             {goDoubleVideoTitle, goDoubleVideoValue},
             {goTotalTitle, goTotalValue}}};
}

// Needs the level's raw points in board.score.points and replaces them with the total, so a second
// call on the same score would add the bonus and multiply again.
void PuzzleWinPanel::InitWinPanel() {
    int m = ModeIndex(model->currentMastery);
    int s = model->board.score.points;
    goSubtitle->text = "YOU HAVE COMPLETED THE LEVEL\n ON MASTERY RANK " + std::to_string(m + 1) + "!";
    goBaseValue->text = FormatAmount(s);

    int bonus = 0;
    if (model->board.score.perfect)
        bonus = model->currentSize == GameSize::Small ? GameSettings::BONUS_PERFECT_GAME_SMALL
                                                      : GameSettings::BONUS_PERFECT_GAME;
    goPerfectGameBonusValue->text = std::to_string(bonus);

    float multiplier = GameSettings::MASTERY_MULTIPLIERS[static_cast<size_t>(m)];
    goStarBonusValue->text = std::to_string(static_cast<int>(multiplier)) + "x";

    // The bonus is added before multiplying: 1000 points, a bonus of 500 and a multiplier of 2
    // give 3000. The sum is done in long long so that it can pass the int range before Capped cuts
    // it.
    int total = Capped((static_cast<long long>(s) + bonus) * static_cast<long long>(std::ceil(multiplier)));
    // Kept apart from the board's score so that GrantDouble always starts from the undoubled
    // total.
    originalScore = total;
    goDoubleVideoValue->text = "TBD";
    goTotalValue->text = FormatAmount(total);
    model->board.score.points = total;

    for (const Row& row : Rows()) {
        Show(row.title, false);
        Show(row.value, false);
    }
    goButtonDouble->gameObject().SetActive(false);
    goButtonBackToMenu->gameObject().SetActive(false);
    // The heading is active from the start but transparent; the rows are inactive until their
    // turn.
    SetAlpha(goCoinsEarned, 0);
    Show(goCoinsEarned, true);
    textFadeStep = kPauseStep;
    textStartTime = Now();
    fadeInText = true;

    open_ = true;
    videoOffered_ = false;
    // A new number for each showing lets DoubleIt's callback recognise a reward that belongs to an
    // earlier one.
    ++showing_;
}

void PuzzleWinPanel::Update() {
    if (fadeInText) StepReveal();
    BasicCanvasFader::Update();
}

// Runs one fade at a time, each lasting fadeSecondsText, from step -1 to step 6. A call ends at
// most one step, so a long frame delays the reveal rather than skipping rows.
void PuzzleWinPanel::StepReveal() {
    textT = std::clamp((Now() - textStartTime) / fadeSecondsText, 0.0f, 1.0f);
    const std::array<Row, 5> rows = Rows();
    if (textFadeStep == kPauseStep || textFadeStep == kButtonsStep) {
        // During the pause the buttons are still inactive, so this fade is not seen; ShowButtons
        // sets them back to transparent before they appear.
        SetButtonsAlpha(textT);
    } else if (textFadeStep == kHeadingStep) {
        SetAlpha(goCoinsEarned, textT);
    } else if (textFadeStep <= kTotalStep) {
        const Row& row = rows[static_cast<size_t>(textFadeStep - 1)];
        SetAlpha(row.title, textT);
        SetAlpha(row.value, textT);
    }
    if (textT < 1) return;

    // The step is over: the next row (or the buttons) comes up transparent.
    if (textFadeStep >= kHeadingStep && textFadeStep < kTotalStep) {
        // The index is not off by one: as step 0 ends, rows[0] is prepared, and step 1 then fades
        // it in as rows[1 - 1].
        const Row& next = rows[static_cast<size_t>(textFadeStep)];
        for (eng::Text* t : {next.title, next.value}) {
            SetAlpha(t, 0);
            Show(t, true);
        }
    } else if (textFadeStep == kTotalStep) {
        ShowButtons();
    }
    textFadeStep += 1;
    textStartTime = Now();
    // The step has already moved on, so the sound marks the arrival of the heading and of each
    // row, but not of the buttons.
    if (textFadeStep < kButtonsStep) model->gameCore->PlaySound(GameCore::SOUND_TAP4);
    if (textFadeStep > kButtonsStep) fadeInText = false;
}

void PuzzleWinPanel::ShowButtons() {
    SetButtonsAlpha(0);
    // The doubling is offered only when a video is there to watch.
    if (RewardedVideo::Ready(*model->gameCore)) {
        // GrantDouble switches this off, so a later showing has to switch it on again.
        goButtonDouble->interactable = true;
        goButtonDouble->gameObject().SetActive(true);
    }
    goButtonBackToMenu->gameObject().SetActive(true);
}

void PuzzleWinPanel::SetButtonsAlpha(float a) {
    for (eng::Button* b : {goButtonDouble, goButtonBackToMenu})
        if (eng::CanvasGroup* g = GroupOf(b)) g->alpha = a;
}

// Once an offer has been accepted by RewardedVideo::Offer, further taps are ignored for this
// showing; if it returns false, the button can be tried again.
void PuzzleWinPanel::DoubleIt() {
    if (!open_ || videoOffered_) return;
    model->gameCore->PlaySound(GameCore::SOUND_TAP1);
    VideoOffer offer{.eventName = "DoubleWin",
                     .unavailableLog = "Reward Unavailable - Win Panel",
                     .button = goButtonDouble,
                     .keepButtonWhenNotReady = true};
    // Copied by value so the callback compares the showing that asked with the current one: a
    // reward asked for in showing 3 is dropped in showing 4, even though open_ is true again.
    int showing = showing_;
    videoOffered_ = RewardedVideo::Offer(*model->gameCore, *this, offer, [this, showing] {
        // A level left during the video has been booked already.
        if (open_ && showing == showing_) GrantDouble();
    });
}

void PuzzleWinPanel::GrantDouble() {
    goDoubleVideoValue->text = "2x";
    // 2LL keeps the product out of int arithmetic: 1,500,000,000 doubled is 3,000,000,000, which
    // Capped brings down to the largest int.
    const int doubled = Capped(2LL * originalScore);
    goTotalValue->text = FormatAmount(doubled);
    model->board.score.points = doubled;
    goButtonDouble->interactable = false;
}

// Clearing open_ makes a reward that arrives later do nothing, and clearing fadeInText stops an
// unfinished reveal along with its sounds.
void PuzzleWinPanel::Close() {
    open_ = false;
    fadeInText = false;
    FadePanel(false);
}

std::vector<eng::Wire> PuzzleWinPanel::Wires() const {
    return {{"model", model},
            {"goSubtitle", goSubtitle},
            {"goCoinsEarned", goCoinsEarned},
            {"goBaseTitle", goBaseTitle},
            {"goBaseValue", goBaseValue},
            {"goPerfectGameBonusTitle", goPerfectGameBonusTitle},
            {"goPerfectGameBonusValue", goPerfectGameBonusValue},
            {"goStarBonusTitle", goStarBonusTitle},
            {"goStarBonusValue", goStarBonusValue},
            {"goDoubleVideoTitle", goDoubleVideoTitle},
            {"goDoubleVideoValue", goDoubleVideoValue},
            {"goTotalTitle", goTotalTitle},
            {"goTotalValue", goTotalValue},
            {"goButtonDouble", goButtonDouble},
            {"goButtonBackToMenu", goButtonBackToMenu}};
}

// The start scale is set before the tween begins, so the banner does not flash at full size.
// OutBack runs slightly past full size and settles back.
void WinBannerEntrance::OnEnable() {
    transform().localScale = {startScale, startScale, 1};
    tween_ = engine().tweens().Scale(&gameObject(), {1, 1, 1}, {.duration = seconds, .ease = eng::Ease::OutBack});
}

// The tween is cancelled first, or it could overwrite the scale set here. An entrance cut short
// leaves the banner at full size, not part way.
void WinBannerEntrance::OnDisable() {
    engine().tweens().Cancel(tween_);
    transform().localScale = {1, 1, 1};
}
