#pragma once
// The message panel and the request to rate the game that the map and
// classic mode both put over their screens, for the screen's controller
// `Model` (its gameCore, CloseMessagePanel, ClickReview and
// ClickCloseReviewRequestPanel). Each screen names its own panel types, so
// that wiring errors name the screen's panel.

#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

template <class Model> class MessagePanelOf : public BasicCanvasFader, public eng::Wired {
public:
    std::vector<eng::Wire> Wires() const override {
        return {{"model", model}, {"messageText", messageText}, {"characterImage", characterImage}};
    }

    Model* model = nullptr;
    eng::Text* messageText = nullptr;
    eng::Image* characterImage = nullptr;

    void InitMessage(const std::string& message) {
        messageText->text = message;
        model->gameCore->SetAnimatingCharacter(characterImage);
    }
    void ClickContinue() { model->CloseMessagePanel(); }
};

template <class Model> class ReviewRequestPanelOf : public BasicCanvasFader, public eng::Wired {
public:
    std::vector<eng::Wire> Wires() const override { return {{"model", model}, {"characterImage", characterImage}}; }

    Model* model = nullptr;
    eng::Image* characterImage = nullptr;

    // The mascot comes to this panel.
    void Init() { model->gameCore->SetAnimatingCharacter(characterImage); }
    void ClickYes() { model->ClickReview(); }
    // The panel's own close button: the panel closes and the refusal is recorded.
    void ClickBackToGame() {
        model->ClickCloseReviewRequestPanel();
        GamePersistence::current->reviewRefused = true;
        SaveLoad::Save(engine().prefs());
    }
};
