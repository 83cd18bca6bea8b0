#pragma once
// Guess the word's button on the map: shown once the feature has been
// revealed (guessWordVisible, twelve levels into the game), sparkling while
// every letter of the word has been won, and opening the guess-the-word
// panel (state 29). Once revealed it keeps the record's word up to date: a
// word is drawn when there is none, and the complete flag follows the
// letters won (a letter won before the reveal draws the word itself).

#include <vector>

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "map/GameMapModel.h"

namespace eng {
class ParticleSystem;
}

class GameGuessTheWord;

class GuessTheWordButton : public eng::Component, public MapFeature, public eng::Wired {
public:
    const char* WiringName() const override { return "GuessTheWordButton"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* model = nullptr;
    GameGuessTheWord* goGuessPanel = nullptr;
    eng::Button* guessButton = nullptr;
    eng::ParticleSystem* guessParticles = nullptr;

    // A new word from the edition's list, every letter hidden; saved.
    void ResetGuessWord();
    // Once revealed: the word drawn if there is none and its complete flag
    // set once every letter is in (saved when either changes); the button
    // and its sparkles.
    void UpdateGuessWord();
    void ClickGuessTheWord();
    void CloseGuessTheWord();

    // MapFeature.
    void InitFeature() override {}
    void UpdateFeature() override { UpdateGuessWord(); }
    bool CloseFeaturePanel(int gameState) override;
};
