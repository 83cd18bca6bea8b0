#pragma once
// The tutorial and help panel over the puzzle. It shows one page at a time:
// the walkthrough of the first Swap level (pages 0 to 4: the page 0 button
// starts the shuffle, pages 2 and 3 wait for the player to tap the piece in
// slot 1, then the one in slot 2, while a pointer hovers over that piece),
// the powerup pages (5 the hint, 6 the swap, 7 the super swap, each pointing
// at its button), and one summary page per mode, shown the first time a
// mode is played and whenever help is asked for. Pip, the mascot, plays on
// the page that is up. The panel only shows pages; PuzzleLogic decides when
// a level opens on it, filters the taps and resumes play when it closes.

#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class PuzzleLogic;

class PuzzleTutorialPanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "PuzzleTutorialPanel"; }
    std::vector<eng::Wire> Wires() const override;

    // Pages by index: the walkthrough from 0, then the three powerup pages.
    static constexpr int kWalkthroughPages = 5;
    static constexpr int kHintPage = 5;
    static constexpr int kSwapPage = 6;
    static constexpr int kSuperSwapPage = 7;
    static constexpr int kPageCount = 8;
    // Mascot images: entry i for page i, entry kSummaryCharacters + k for summary k.
    static constexpr int kSummaryCharacters = 9;

    // Wired by the scene.
    PuzzleLogic* model = nullptr;
    std::vector<eng::GameObject*> panels;     // kPageCount pages
    std::vector<eng::GameObject*> summaries;  // one per mode, by ModeIndex; an entry may be null
    // A line of the Swap summary about the powerups, once all three were introduced.
    eng::GameObject* powerupPanel = nullptr;
    std::vector<eng::Image*> characters;  // kSummaryCharacters + one per summary
    // The pointer that hovers over what a page asks the player to tap.
    eng::RectTransform* goPointer = nullptr;
    // Page 0's button: it starts the shuffle, so it waits for the pieces.
    eng::Button* buttonTutorialStart = nullptr;

    // The walkthrough or powerup page last shown.
    int currentPanel = 0;

    // The first page of this level: the walkthrough on a Swap/Small level,
    // else the mode's summary.
    void Init();
    void InitSummary();
    // The next walkthrough page; from page 0 the shuffle starts first.
    void NextStep();
    // From the walkthrough to the mode's summary.
    void FinalStep();
    void ShowSingleTutorial(int index);
    // Closes the tutorial: logs its end once and resumes play.
    void ExitTutorial();
    void HidePanels();
    void UpdateAnimation();
    // The summary's close button: ends the walkthrough when the summary was
    // its last page, else closes help.
    void CloseSummary();
    // A walkthrough page that waits for a tap on a piece is up (pages 2, 3).
    bool WaitsForPieceTap() const;

protected:
    void Update() override;

private:
    bool Shown(const eng::GameObject* page) const { return page && page->activeSelf(); }
    void ShowPage(int index);
    void ShowSummary();
    // The screen point of what the page up asks the player to tap, if any.
    bool PointerTarget(eng::Vec2& screen) const;
    void PlacePointer();

    // The entry of `characters` Pip plays on, -1 for none.
    int currentAnimatingCharacterIndex_ = -1;
    // The summary up was reached from the walkthrough (FinalStep).
    bool summaryEndsWalkthrough_ = false;
};

// Shows the help button only while help can open: not before the level is
// live, under a tutorial page or another panel, nor once the level is won.
// It sits on an object that stays active, the button's holder.
class PuzzleHelpButton : public eng::Component {
public:
    PuzzleLogic* model = nullptr;
    eng::GameObject* button = nullptr;

protected:
    void Update() override;
};
