/*
 * Pays a coin reward the first time the player taps the character on a world's map, and shows it
 * in a panel. InitFeature routes the tap to ClickFindTheCharacter, which turns away repeats and
 * then has Init pay, flag the world and save before the panel fades in. Opening clears gameActive
 * and changes the game state; closing puts both back, by the button or through CloseFeaturePanel.
 */
#include "daily/FindTheCharacter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/TouchHandler.h"
#include "engine/Engine.h"
#include "map/SuperChest.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

// A world outside the list counts as not found, so a caller about to write the flag must check the
// range itself.
bool CharacterFound(const GamePersistence& record, int world) {
    return world >= 0 && world < static_cast<int>(record.charactersFound.size()) &&
           record.charactersFound[static_cast<size_t>(world)];
}

std::vector<eng::Wire> GameFindTheCharacter::Wires() const {
    std::vector<eng::Wire> wires = {{"model", model},
                                    {"characterImage", characterImage},
                                    {"textReward", textReward},
                                    {"rewardGroup", rewardGroup},
                                    {"rewardImages", !rewardImages.empty()}};
    for (eng::GameObject* picture : rewardImages) wires.emplace_back("rewardImages", picture);
    return wires;
}

void GameFindTheCharacter::InitFeature() {
    model->gameCore->touchHandler->AddTapRoute(GameSettings::GAME_STATE_LEVEL_SELECT, FindableCharacter::kNamePrefix,
                                               [self = eng::Handle<GameFindTheCharacter>(this)](eng::GameObject&) {
                                                   // The handle gives null once the panel is gone, so a
                                                   // tap that arrives later does nothing.
                                                   if (GameFindTheCharacter* panel = self.get()) panel->ClickFindTheCharacter();
                                               });
}

void GameFindTheCharacter::ClickFindTheCharacter() {
    const GamePersistence& save = *GamePersistence::current;
    const int world = model->gameCore->currentMap;
    if (CharacterFound(save, world) || !model->gameActive) return;
    if (world < 0 || world >= static_cast<int>(save.charactersFound.size())) {
        model->gameCore->LogError("warning", "The saved record keeps no found character for world " + std::to_string(world));
        return;
    }
    model->gameCore->PlaySound(GameCore::SOUND_TAP1);
    Init();
    FadePanel(true);
    model->gameActive = false;
    model->gameCore->gameState = GameSettings::GAME_STATE_LEVEL_FIND_CHARACTER;
}

// Calling this is the payment itself and it does not look at the flag, so the caller must have
// checked CharacterFound first. The sum is made in 64 bits and held at the largest int: a balance
// 5,000 short of it gains 5,000 from an 18,000 reward, where plain int addition would overflow.
void GameFindTheCharacter::Init() {
    GameCore& core = *model->gameCore;
    GamePersistence& save = *GamePersistence::current;
    const int world = core.currentMap;
    if (world < 0 || world >= static_cast<int>(save.charactersFound.size())) return;
    core.SetAnimatingCharacter(characterImage);
    core.PlaySound(GameCore::SOUND_TREASURE3);
    coinReward = SuperChest::RewardBase(save);
    textReward->text = FormatAmount(coinReward);
    for (size_t i = 0; i < rewardImages.size(); ++i) rewardImages[i]->SetActive(i == 0);
    // Paid as the panel opens, with the world's flag in the same save.
    save.totalCoins = static_cast<int>(
        std::min<int64_t>(int64_t{save.totalCoins} + coinReward, std::numeric_limits<int>::max()));
    save.charactersFound[static_cast<size_t>(world)] = true;
    SaveLoad::Save(engine().prefs());
    core.LogCustomEvent("CharacterFound");
    core.SendInfluenceMobileEvent("characer_found");
}

void GameFindTheCharacter::ClickCloseFindTheCharacter() {
    GameCore& core = *model->gameCore;
    core.PlaySound(GameCore::SOUND_TAP1);
    // The balance grew in Init, but this class refreshes the shown coins only now, as the panel
    // leaves.
    model->UpdateCoinDisplay(false, true);
    FadePanel(false);
    model->gameActive = true;
    core.gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
}

// False means the state is not this panel's and nothing was closed.
bool GameFindTheCharacter::CloseFeaturePanel(int gameState) {
    if (gameState != GameSettings::GAME_STATE_LEVEL_FIND_CHARACTER) return false;
    ClickCloseFindTheCharacter();
    return true;
}
