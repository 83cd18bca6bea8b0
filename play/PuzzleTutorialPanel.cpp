/*
 * Switches the tutorial's pages and keeps the pointer and the mascot in step with whichever is up.
 * ShowPage and ShowSummary both hide every page first, activate their own and then run
 * UpdateAnimation, which reads the result back from the active flags. currentPanel outlives the
 * page it names, so the checks on it here also ask Shown. Update aims the pointer anew on each
 * frame, and closing the panel goes through the model's QuitHelp.
 */
#include "play/PuzzleTutorialPanel.h"

#include <cmath>
#include <string>

#include "core/GameCore.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "save/GamePersistence.h"

namespace {
// The pointer bobs towards its target and back, in canvas units.
constexpr float kPointerBob = 18;
// Radians per second: the bob is the absolute value of a sine, so it repeats every pi / 5, about
// 0.63 seconds.
constexpr float kPointerBobSpeed = 5;
}  // namespace

// CheckPowerupTutorials also calls this, just before ShowSingleTutorial replaces the page chosen
// here. On the summary branch currentPanel keeps its old value, which has no effect because
// ShowSummary hides the page it names.
void PuzzleTutorialPanel::Init() {
    HidePanels();
    const bool walkthrough = model->currentMastery == ModeType::Swap && model->currentSize == GameSize::Small;
    if (walkthrough) {
        currentPanel = 0;
        ShowPage(0);
    } else {
        InitSummary();
    }
    UpdateAnimation();
}

void PuzzleTutorialPanel::InitSummary() {
    summaryEndsWalkthrough_ = false;
    ShowSummary();
}

// Differs from InitSummary only in the flag, which sends CloseSummary through ExitTutorial so that
// the end of the walkthrough is logged.
void PuzzleTutorialPanel::FinalStep() {
    summaryEndsWalkthrough_ = true;
    ShowSummary();
}

void PuzzleTutorialPanel::ShowSummary() {
    HidePanels();
    // A mode whose entry is null gets no summary page, and UpdateAnimation then clears the mascot.
    if (eng::GameObject* page = summaries[static_cast<size_t>(ModeIndex(model->currentMastery))]) page->SetActive(true);
    // The powerups are mentioned once all three have been introduced.
    const GamePersistence& save = *GamePersistence::current;
    if (powerupPanel)
        powerupPanel->SetActive(model->currentMastery == ModeType::Swap && save.tutorialPowerupHintShown &&
                                save.tutorialPowerupSwapShown && save.tutorialPowerupSuperSwapShown);
    UpdateAnimation();
}

// An index outside 0 to 7 is ignored and whatever page is up stays.
void PuzzleTutorialPanel::ShowSingleTutorial(int index) {
    if (index < 0 || index >= kPageCount) return;
    currentPanel = index;
    ShowPage(index);
}

void PuzzleTutorialPanel::ShowPage(int index) {
    HidePanels();
    panels[static_cast<size_t>(index)]->SetActive(true);
    // HidePanels has just switched the pointer off; placing it here saves it from waiting for the
    // next Update.
    PlacePointer();
    UpdateAnimation();
}

// The taps on pages 2 and 3 arrive here through TutorialPieceSelected and TutorialSwapStarted. A
// call made while a summary is up does nothing, even though currentPanel still names a walkthrough
// page.
void PuzzleTutorialPanel::NextStep() {
    // Only a walkthrough page on show moves on, and never past the last one.
    if (currentPanel < 0 || currentPanel + 1 >= kWalkthroughPages || !Shown(panels[static_cast<size_t>(currentPanel)]))
        return;
    if (currentPanel == 0) {
        // The shuffle needs the pieces, built a second after the level opened.
        if (model->PlayableCount() == 0) return;
        model->StartGame();
        model->PlayClicked();
    }
    currentPanel += 1;
    ShowPage(currentPanel);
}

// The pages go before QuitHelp starts the fade, so the panel fades out empty. The other branch of
// CloseSummary leaves the summary up while it fades.
void PuzzleTutorialPanel::ExitTutorial() {
    model->LogFunnelOnce(GameSettings::FIRSTPLAYFUNNEL_TUTORIAL_QUIT, "FirstPlayFunnel:TutorialFinal");
    HidePanels();
    UpdateAnimation();
    model->QuitHelp();
}

void PuzzleTutorialPanel::CloseSummary() {
    if (summaryEndsWalkthrough_)
        ExitTutorial();
    else
        model->QuitHelp();
}

// Does not touch currentPanel or the mascot, so a caller that shows nothing afterwards has to run
// UpdateAnimation itself, as ExitTutorial does.
void PuzzleTutorialPanel::HidePanels() {
    for (eng::GameObject* page : panels)
        if (page) page->SetActive(false);
    for (eng::GameObject* page : summaries)
        if (page) page->SetActive(false);
    if (goPointer) goPointer->gameObject().SetActive(false);
}

// Must run after each change of page, since it looks only at the active flags. A page in `panels`
// wins over a summary; with the third summary up, k is 2 and the mascot is entry 9 + 2 = 11.
void PuzzleTutorialPanel::UpdateAnimation() {
    int index = -1;
    for (int i = 0; i < static_cast<int>(panels.size()); ++i)
        if (Shown(panels[static_cast<size_t>(i)])) index = i;
    if (index < 0)
        for (int k = 0; k < static_cast<int>(summaries.size()); ++k)
            if (Shown(summaries[static_cast<size_t>(k)])) index = kSummaryCharacters + k;
    currentAnimatingCharacterIndex_ = index;
    GameCore* core = model->gameCore;
    if (index < 0) {
        core->SetAnimatingCharacter(nullptr);
        return;
    }
    eng::Debug::Log("Set animating character index: " + std::to_string(index));
    core->SetAnimatingCharacter(characters[static_cast<size_t>(index)]);
}

bool PuzzleTutorialPanel::WaitsForPieceTap() const {
    return (currentPanel == 2 || currentPanel == 3) && Shown(panels[static_cast<size_t>(currentPanel)]);
}

// `screen` is left unset when this returns false, so test the result first. Pages 0, 1 and 4 ask
// for neither a piece nor a powerup button and get no pointer.
bool PuzzleTutorialPanel::PointerTarget(eng::Vec2& screen) const {
    if (currentPanel < 0 || currentPanel >= kPageCount || !Shown(panels[static_cast<size_t>(currentPanel)]))
        return false;
    if (WaitsForPieceTap()) {
        // The piece now in the slot the page asks for, wherever it is on its way.
        PuzzlePiece* piece = model->FindPieceBySlotId(currentPanel == 2 ? 1 : 2);
        if (!piece || !model->engineCamera) return false;
        eng::Vec3 s = model->engineCamera->WorldToScreenPoint(piece->transform().position());
        screen = {s.x, s.y};
        return true;
    }
    eng::Button* button = currentPanel == kHintPage        ? model->buttonPowerupHint
                          : currentPanel == kSwapPage      ? model->buttonPowerupSwap
                          : currentPanel == kSuperSwapPage ? model->buttonPowerupSuperSwap
                                                           : nullptr;
    auto* rect = button ? button->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) return false;
    // Just under the button: the pointer points up at it.
    eng::Rect r = rect->ScreenRect();
    screen = {r.x + r.width / 2, r.y};
    return true;
}

void PuzzleTutorialPanel::PlacePointer() {
    if (!goPointer) return;
    eng::Vec2 screen;
    const bool aims = PointerTarget(screen);
    goPointer->gameObject().SetActive(aims);
    if (!aims) return;
    auto* canvas = goPointer->gameObject().GetComponentInParent<eng::Canvas>();
    // Screen pixels become canvas units: at a scale factor of 2, a target at x = 600 gives 300.
    // The bob is already in canvas units, so it is taken off after the division.
    float k = canvas ? canvas->ScaleFactor() : 1;
    float bob = kPointerBob * std::fabs(std::sin(kPointerBobSpeed * engine().time().time));
    // The pointer's pivot is its tip, at the top of its picture.
    goPointer->anchoredPosition = {screen.x / k, screen.y / k - bob};
}

void PuzzleTutorialPanel::Update() {
    // Page 0's button waits for the pieces to be built.
    if (buttonTutorialStart) buttonTutorialStart->interactable = model->PlayableCount() > 0;
    // Repeated each frame because the piece may be moving and the bob follows the clock; it also
    // hides the pointer once there is no target.
    PlacePointer();
    BasicCanvasFader::Update();
}

// HelpButtonLit stays true while a move runs, so the button does not blink with each swap,
// although ClickHelp ignores taps until the move is over.
void PuzzleHelpButton::Update() { button->SetActive(model->HelpButtonLit()); }

std::vector<eng::Wire> PuzzleTutorialPanel::Wires() const {
    // The loops below index `characters` up to 11, so the lists must hold 8, 3 and 12 entries;
    // with other sizes only the failed size check is reported.
    const bool sized = panels.size() == kPageCount && summaries.size() == 3 &&
                       characters.size() == kSummaryCharacters + summaries.size();
    std::vector<eng::Wire> wires{{"model", model},
                                 {"goPointer", goPointer},
                                 {"buttonTutorialStart", buttonTutorialStart},
                                 {"panels, summaries and characters", sized}};
    if (!sized) return wires;
    // Every page, and every page's mascot (entry kSummaryCharacters - 1 belongs to no page).
    for (size_t i = 0; i < panels.size(); ++i) {
        wires.emplace_back("panels[]", panels[i]);
        wires.emplace_back("characters[]", characters[i]);
    }
    for (size_t k = 0; k < summaries.size(); ++k) {
        wires.emplace_back("summaries[]", summaries[k]);
        wires.emplace_back("characters[]", characters[kSummaryCharacters + k]);
    }
    return wires;
}
