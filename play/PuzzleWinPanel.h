#pragma once
// The win panel that follows the Continue button: it totals the level's
// score and reveals it line by line - the heading, the base score, the
// perfect-game bonus, the mastery multiplier, the video doubling and the
// total, half a second each with a tap - then shows its buttons: Double
// (only when a rewarded video is ready as the reveal ends) and the way out,
// which is the controller's BackToMap. The total becomes the level's score,
// so the booking on the way back pays exactly what the panel showed. The
// panel is reused from level to level; InitWinPanel resets all it shows.
// It does not leave the level itself: PuzzleLogic does.

#include <array>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class PuzzleLogic;

// The congratulation banner's entrance: each time the banner comes up it
// springs from a small size to its own, overshooting a little, while the
// level's end sequence fades it in. Taken down early, it is left at its size.
class WinBannerEntrance : public eng::Cloneable<WinBannerEntrance> {
public:
    float startScale = 0.3f;
    float seconds = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::TweenId tween_;
};

class PuzzleWinPanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "PuzzleWinPanel"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    PuzzleLogic* model = nullptr;
    eng::Text* goSubtitle = nullptr;
    eng::Text* goCoinsEarned = nullptr;
    eng::Text* goBaseTitle = nullptr;
    eng::Text* goBaseValue = nullptr;
    eng::Text* goPerfectGameBonusTitle = nullptr;
    eng::Text* goPerfectGameBonusValue = nullptr;
    eng::Text* goStarBonusTitle = nullptr;
    eng::Text* goStarBonusValue = nullptr;
    eng::Text* goDoubleVideoTitle = nullptr;
    eng::Text* goDoubleVideoValue = nullptr;
    eng::Text* goTotalTitle = nullptr;
    eng::Text* goTotalValue = nullptr;
    // Each on an object with a canvas group, whose alpha the reveal drives.
    eng::Button* goButtonDouble = nullptr;
    eng::Button* goButtonBackToMenu = nullptr;

    // Totals the model's level (its score becomes the total) and starts the
    // reveal with every row and both buttons hidden.
    void InitWinPanel();
    // The Double button: offers the rewarded video, once per level.
    void DoubleIt();
    // The way out has been taken: the reveal stops and the panel fades out.
    void Close();
    // Between InitWinPanel and Close: the panel's level is still on show.
    bool IsOpen() const { return open_; }

protected:
    void Update() override;

private:
    struct Row {
        eng::Text* title;
        eng::Text* value;
    };
    // The score rows in the order they appear.
    std::array<Row, 5> Rows() const;
    void StepReveal();
    void ShowButtons();
    void SetButtonsAlpha(float a);
    void GrantDouble();
    float Now() const;

    bool fadeInText = false;
    int textFadeStep = -1;
    int originalScore = 0;
    float textT = 0;
    float textStartTime = 0;
    float fadeSecondsText = 0.5f;

    bool open_ = false;
    bool videoOffered_ = false;
    // Counts the levels the panel has shown, so a video that answers after
    // its level was left grants nothing to the next one.
    int showing_ = 0;
};
