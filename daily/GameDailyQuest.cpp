/*
 * Shows the running quest's progress and, once the goal is reached, lets the player open a chest
 * that pays. Init decides from the saved record whether the chest can open; ClickOpenChest starts
 * the shake, and ShowTheReward pays, ends the quest and saves. Closing the panel therefore moves
 * no coins; after a reward it just refreshes the coin display.
 */
#include "daily/GameDailyQuest.h"

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "daily/DailyRules.h"
#include "daily/MapDailyFeatures.h"
#include "engine/Engine.h"
#include "map/GameMapModel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

std::vector<eng::Wire> GameDailyQuest::Wires() const {
    std::vector<eng::Wire> wires = {{"panelWaiting", panelWaiting},
                                    {"textQuest", textQuest},
                                    {"textQuestCompletion", textQuestCompletion},
                                    {"goProgressBar", goProgressBar},
                                    {"buttonOpenIt", buttonOpenIt},
                                    {"buttonBack", buttonBack},
                                    {"panelReward", panelReward},
                                    {"textReward", textReward},
                                    {"rewardGroup", rewardGroup},
                                    {"buttonCollect", buttonCollect}};
    AppendChestWires(wires);
    return wires;
}

void GameDailyQuest::Init() {
    const GamePersistence& save = *GamePersistence::current;
    panelWaiting->SetActive(true);
    panelReward->SetActive(false);
    // Type 0 means no quest is running. Without that test a record with progress 0 and goal 0
    // would count as ready and offer the chest.
    const bool ready = save.dailyQuestType != 0 && save.dailyQuestProgress >= save.dailyQuestGoal;
    CloseChest(ready);
    buttonOpenIt->interactable = ready;
    buttonBack->interactable = true;
    textQuest->text = save.dailyQuestTitle;
    textQuestCompletion->text = std::to_string(save.dailyQuestProgress) + " / " + std::to_string(save.dailyQuestGoal);
    goProgressBar->fillAmount = daily::QuestShare(save);
    coinsRewarded = 0;
    stage_ = Stage::Waiting;
}

void GameDailyQuest::ClickOpenChest() {
    // The open button's flag doubles as the goal test here, so a tap on the chest itself is also
    // refused until Init has found the quest ready.
    if (stage_ != Stage::Waiting || !buttonOpenIt->interactable || !ShakeChest()) return;
    stage_ = Stage::Opening;
    Core().PlaySound(GameCore::SOUND_TAP2);
    buttonOpenIt->interactable = false;
    buttonBack->interactable = false;
}

void GameDailyQuest::ShowTheReward() {
    if (stage_ != Stage::Opening) return;
    GameCore& core = Core();
    OpenChest();
    core.PlaySound(GameCore::SOUND_UNLOCK);
    core.PlaySound(GameCore::SOUND_TREASURE3);

    GamePersistence& save = *GamePersistence::current;
    coinsRewarded = daily::ClampCoins(int64_t{model->RewardBase()} * 2);
    textReward->text = FormatAmount(coinsRewarded);
    // Paid and ended in one save: a relaunch now neither pays again nor loses the coins.
    daily::AddCoins(save, coinsRewarded);
    save.dailyQuestType = 0;
    save.dailyQuestComplete = false;
    save.dailyQuestProgress = 0;
    SaveLoad::Save(engine().prefs());
    // Comes after the quest is cleared and saved: a new quest started here would be wiped if the
    // fields were reset later.
    model->UpdateDailyQuest();

    panelWaiting->SetActive(false);
    panelReward->SetActive(true);
    stage_ = Stage::Rewarded;
    core.LogCustomEvent("DailyQuestComplete");
    core.SendInfluenceMobileEvent("daily_quest_complete");
}

void GameDailyQuest::ClickBackToGame(bool bFinal) {
    // Each way out fits one stage: true only after the reward, false only before the chest is
    // opened. While it shakes neither matches, so the panel can't be left through here.
    if (stage_ != (bFinal ? Stage::Rewarded : Stage::Waiting)) return;
    stage_ = Stage::Closed;
    if (bFinal) model->map->UpdateCoinDisplay(true, true);
    model->CloseDailyQuest();
}

// Accepts any stage, including Opening; ShowTheReward then finds the stage changed and pays
// nothing.
void GameDailyQuest::Closed() {
    stage_ = Stage::Closed;
    goChest->interactable = false;
}
