/*
 * Fills the level panel from the saved record and turns its taps into map actions. InitLevelDetail
 * switches taps off, resets the panels, fills either the purchase side or the play side, and
 * switches taps on again. Spending goes through Unlock or ClickSaveToGallery, which refresh the
 * panel once the coins are spent. Starting a level and closing the panel go through GameMapModel,
 * whose detail-panel methods also stand here. tapsAllowed is the shared latch: a tap that leaves
 * the panel clears it, and the next InitLevelDetail sets it.
 */
#include "map/GameLevelDetail.h"

#include <algorithm>
#include <string>

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/RewardedVideo.h"
#include "engine/Engine.h"
#include "map/GameMapModel.h"
#include "save/GamePersistence.h"
#include "save/Statistics.h"

namespace {

void Show(eng::GameObject* go, bool on) { go->SetActive(on); }

}  // namespace

// Each text array reports as a single entry, true only when every slot is filled, so one missing
// text makes the whole array count as unwired.
std::vector<eng::Wire> GameLevelDetail::Wires() const {
    std::vector<eng::Wire> wires = SharedWires();
    wires.insert(wires.end(), {{"model", model},
                               {"star1", star1},
                               {"star2", star2},
                               {"star3", star3},
                               {"buttonPlaySwap", buttonPlaySwap},
                               {"buttonPlayFlip", buttonPlayFlip},
                               {"buttonPlayRotate", buttonPlayRotate},
                               {"buttonBackToGame", buttonBackToGame},
                               {"panelChooseSize", panelChooseSize},
                               {"textBestModes", std::all_of(textBestModes.begin(), textBestModes.end(), [](auto* t) { return t; })},
                               {"textBestSizes", std::all_of(textBestSizes.begin(), textBestSizes.end(), [](auto* t) { return t; })}});
    return wires;
}

GameCore& GameLevelDetail::Core() const { return *model->gameCore; }

void GameLevelDetail::InitLevelDetail(int index) {
    levelIndex = index;
    tapsAllowed = false;
    ResetPanels();
    // This panel belongs to this class, not to the shared base, so it is hidden here; otherwise a
    // level opened after a visit to the size choice would still show it.
    Show(panelChooseSize, false);
    Core().SetAnimatingCharacter(characterImage);
    goTitle->text = "LEVEL " + std::to_string(index + 1);

    // A level the record does not hold shows no offer; the close button still works.
    const Level* level = SavedLevel(index);
    if (level) {
        const int coins = GamePersistence::current->totalCoins;
        if (level->locked)
            FillPurchase(coins, UnlockPrice(index), HalfPrice(index));
        else
            FillPlay(*level, coins);
    }
    tapsAllowed = true;
}

void GameLevelDetail::FillPlay(const Level& level, int coins) {
    Show(panelPlay, true);
    eng::GameObject* stars[] = {star1, star2, star3};
    // A record with fewer than three modes leaves the remaining stars dark instead of reading past
    // its end.
    for (size_t k = 0; k < 3; ++k) Show(stars[k], k < level.masteries.size() && level.masteries[k].completed);
    // Flip and Rotate open once Swap, mode 0, is solved; with no modes recorded they stay closed.
    const bool swapSolved = !level.masteries.empty() && level.masteries[0].completed;
    buttonPlayFlip->interactable = swapSolved;
    buttonPlayRotate->interactable = swapSolved;
    FillPictureAndGallery(level, coins);
    FillBest(levelIndex);
}

std::string GameLevelDetail::BestText(const PlayStatistics* stats) {
    if (!stats || stats->wins == 0) return "not won yet";
    return "best " + PlayTimeText(stats->bestTime) + " · " + FormatAmount(stats->bestScore);
}

void GameLevelDetail::FillBest(int index) {
    const GamePersistence& record = *GamePersistence::current;
    const PlayStatistics* fastestSwap = nullptr;
    for (int size = 0; size < 4; ++size) {
        const PlayStatistics* s = FindStatistics(record, {index, 0, size});
        textBestSizes[static_cast<size_t>(size)]->text = BestText(s);
        // An entry without wins is passed over, since its time is no result. With wins in 80 s at
        // size 0 and 65 s at size 2, the Swap button shows size 2's time and score; equal times
        // keep the smaller size.
        if (s && s->wins > 0 && (!fastestSwap || s->bestTime < fastestSwap->bestTime)) fastestSwap = s;
    }
    textBestModes[0]->text = BestText(fastestSwap);
    // Flip and Rotate are read at size 0 alone, since ClickPlay starts them in one size.
    for (int mode = 1; mode < 3; ++mode)
        textBestModes[static_cast<size_t>(mode)]->text = BestText(FindStatistics(record, {index, mode, 0}));
}

void GameLevelDetail::ClickPlay(int mastery) {
    if (!tapsAllowed) return;
    if (mastery == 1 || mastery == 2) {
        // The level starts at once: a second tap must not start it again.
        tapsAllowed = false;
        masterySelected = static_cast<ModeType>(mastery);
        model->ClickPlayLevel(levelIndex, masterySelected, GameSize::Small);
        return;
    }
    // Values other than 1 and 2 land here. Taps stay on, because ChooseSize and ChooseSizeBack
    // need them.
    masterySelected = ModeType::Swap;
    Core().PlaySound(GameCore::SOUND_TAP1);
    Show(panelPlay, false);
    Show(panelChooseSize, true);
}

void GameLevelDetail::ChooseSize(int size) {
    if (!tapsAllowed) return;
    tapsAllowed = false;
    // A value outside 1 to 3 falls back to Small: 2 is kept, while 0 or 7 gives Small.
    const GameSize chosen = size >= 1 && size <= 3 ? static_cast<GameSize>(size) : GameSize::Small;
    model->ClickPlayLevel(levelIndex, masterySelected, chosen);
}

void GameLevelDetail::ChooseSizeBack() {
    if (!tapsAllowed) return;
    Show(panelPlay, true);
    Show(panelChooseSize, false);
}

void GameLevelDetail::ClickBackToGame() {
    if (!tapsAllowed) return;
    tapsAllowed = false;
    model->CloseLevelDetail();
}

void GameLevelDetail::Unlock(int index, int price, const char* itemId) {
    if (!SpendOnUnlock(index, price)) return;
    model->UpdateCoinDisplay(true, false);
    // A video's reward may arrive with another level on show: asked for at index 4 with index 7
    // now open, level 4 unlocks and the panel stays on 7.
    if (index == levelIndex) InitLevelDetail(index);
    model->UpdateLevelHolders();
    Core().LogResource("sink", "continuity", itemId, price, "coins");
    LogFirstUnlock(index);
}

void GameLevelDetail::ClickUnlockCoins() { Unlock(levelIndex, UnlockPrice(levelIndex), "unlockLevel"); }

void GameLevelDetail::ClickUnlockHalfPrice() {
    // The grant belongs to the level on show when the video was asked for.
    const int index = levelIndex;
    RewardedVideo::Offer(Core(), *this,
                         {.eventName = "HalfPrice",
                          .unavailableLog = "Reward Unavailable - Level Detail",
                          .button = buttonUnlockVideo},
                         [this, index] { OnRewardGranted(index); });
}

// The halving is an integer division and rounds down: a full price of 125 gives 62.
void GameLevelDetail::OnRewardGranted(int index) { Unlock(index, HalfPrice(index), "unlockLevelHalf"); }

void GameLevelDetail::ClickSaveToGallery() {
    if (!SpendOnGallery()) return;
    model->UpdateCoinDisplay(true, false);
    InitLevelDetail(levelIndex);
    Core().LogResource("sink", "purchase", "saveToGallery", GameSettings::SAVE_TO_GALLERY_COST, "coins");
}

void GameLevelDetail::NeedCoins() {
    // Uses HideLevelDetail, not CloseLevelDetail, so the daily chest does not open on the way to
    // more coins.
    model->HideLevelDetail();
    Core().NeedCoins();
}

void GameMapModel::InitLevelDetail(int levelIndex) { goDetailPanel->InitLevelDetail(levelIndex); }

void GameMapModel::CloseLevelDetail() {
    HideLevelDetail();
    if (gameCore->modelDaily && GamePersistence::current->lastDailyReward == 0) gameCore->modelDaily->ShowDailyChest();
}

void GameMapModel::HideLevelDetail() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // The back key closes the panel without its own button: no tap may act while it fades.
    goDetailPanel->tapsAllowed = false;
    goDetailPanel->FadePanel(false);
    gameActive = true;
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
}
