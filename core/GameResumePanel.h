#pragma once
// The offer, at start-up over the title, to go on with the puzzle the last
// run left unfinished (save/PuzzleInProgress): which level, how far along,
// and the two answers. Continue opens that level with its board as it was;
// Not now discards the board (the panel says so), and the title is there.

#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;
struct PuzzleInProgress;

class GameResumePanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GameResumePanel"; }
    std::vector<eng::Wire> Wires() const override { return {{"gameCore", gameCore}, {"textResume", textResume}}; }

    GameCore* gameCore = nullptr;
    eng::Text* textResume = nullptr;

    void InitResume(const PuzzleInProgress& saved);
    // Each answers once, however often its button is pressed while the panel fades.
    void ClickContinue();
    void ClickDiscard();

    // "Level 6 in Flip mode: 12 of 36 pieces in place after 1:05. ..."
    static std::string OfferText(const PuzzleInProgress& saved);

private:
    bool open_ = false;
};
