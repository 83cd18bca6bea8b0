#pragma once
// Find the character: the mascot hides on every world's map (the map places
// it at the edition's position for the world) and the first tap on it in a
// world pays the reward base once, in a small panel (state 31) that shows
// the mascot and the coins. The reward and the world's charactersFound flag
// are saved together as the panel opens; a found character stays on the map
// and no longer answers.
//
// The character's object carries a FindableCharacter and a name beginning
// with "CharacterSprite", the prefix the touch handler routes to the panel's
// ClickFindTheCharacter while the map is up (state 2).

#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "map/GameMapModel.h"

class GamePersistence;

// Marks the map's character (on the map `model`); it has no behaviour of its own.
class FindableCharacter : public eng::Component {
public:
    static constexpr const char* kNamePrefix = "CharacterSprite";
    GameMapModel* model = nullptr;
};

// Whether world `world`'s character has been found in `record`.
bool CharacterFound(const GamePersistence& record, int world);

class GameFindTheCharacter : public BasicCanvasFader, public MapFeature, public eng::Wired {
public:
    const char* WiringName() const override { return "GameFindTheCharacter"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* model = nullptr;
    eng::Image* characterImage = nullptr;
    eng::Text* textReward = nullptr;
    eng::GameObject* rewardGroup = nullptr;
    std::vector<eng::GameObject*> rewardImages;  // picture 0: the coin

    int coinReward = 0;

    // The tap on the map's character: the panel with its reward, the first
    // time in the current world and only while the map takes taps.
    void ClickFindTheCharacter();
    // Pays the reward and fills the panel.
    void Init();
    void ClickBackToGame() { ClickCloseFindTheCharacter(); }
    void ClickCloseFindTheCharacter();

    // MapFeature: the tap route; nothing to refresh; the back key in state 31.
    void InitFeature() override;
    void UpdateFeature() override {}
    bool CloseFeaturePanel(int gameState) override;
};
