#include "map/GameLevelDetail.h"

#include <string>

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/RewardedVideo.h"
#include "engine/Engine.h"
#include "map/GameMapModel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

void Show(eng::GameObject* go, bool on) { go->SetActive(on); }
void Show(eng::Component* c, bool on) { c->gameObject().SetActive(on); }

}  // namespace

std::vector<eng::Wire> GameLevelDetail::Wires() const {
    return {{"model", model},
            {"goTitle", goTitle},
            {"star1", star1},
            {"star2", star2},
            {"star3", star3},
            {"levelImage", levelImage},
            {"buttonPlaySwap", buttonPlaySwap},
            {"buttonPlayFlip", buttonPlayFlip},
            {"buttonPlayRotate", buttonPlayRotate},
            {"buttonSaveToGallery", buttonSaveToGallery},
            {"textGallerySave", textGallerySave},
            {"textInGallery", textInGallery},
            {"buttonBackToGame", buttonBackToGame},
            {"buttonUnlockCoins", buttonUnlockCoins},
            {"textUnlockCoins", textUnlockCoins},
            {"buttonUnlockVideo", buttonUnlockVideo},
            {"textUnlockVideo", textUnlockVideo},
            {"textCostLarge", textCostLarge},
            {"panelPurchase", panelPurchase},
            {"panelPlay", panelPlay},
            {"panelNoCoins", panelNoCoins},
            {"panelChooseSize", panelChooseSize},
            {"characterImage", characterImage}};
}

GameCore& GameLevelDetail::Core() const { return *model->gameCore; }

Level* GameLevelDetail::SavedLevel(int index) const {
    GamePersistence* save = GamePersistence::current.get();
    if (!save || index < 0 || index >= static_cast<int>(save->levels.size())) {
        Core().LogError("warning", "Level detail: no saved level " + std::to_string(index));
        return nullptr;
    }
    return &save->levels[static_cast<size_t>(index)];
}

void GameLevelDetail::InitLevelDetail(int index) {
    levelIndex = index;
    tapsAllowed = false;
    Show(panelPlay, false);
    Show(panelNoCoins, false);
    Show(panelPurchase, false);
    Show(panelChooseSize, false);
    Core().SetAnimatingCharacter(characterImage);
    goTitle->text = "LEVEL " + std::to_string(index + 1);

    // A level the record does not hold shows no offer; the close button still works.
    const Level* level = SavedLevel(index);
    if (level) {
        const int coins = GamePersistence::current->totalCoins;
        if (level->locked)
            FillPurchase(coins);
        else
            FillPlay(*level, coins);
    }
    tapsAllowed = true;
}

void GameLevelDetail::FillPurchase(int coins) {
    const int price = UnlockPrice(levelIndex), half = HalfPrice(levelIndex);
    buttonUnlockCoins->interactable = false;
    buttonUnlockVideo->interactable = false;
    if (coins < half) {
        Show(panelNoCoins, true);
        textCostLarge->text = FormatAmount(price);
        return;
    }
    Show(panelPurchase, true);
    textUnlockCoins->text = FormatAmount(price);
    textUnlockVideo->text = FormatAmount(half);
    buttonUnlockCoins->interactable = coins >= price;
    buttonUnlockVideo->interactable = coins >= half;
}

void GameLevelDetail::FillPlay(const Level& level, int coins) {
    Show(panelPlay, true);
    eng::GameObject* stars[] = {star1, star2, star3};
    for (size_t k = 0; k < 3; ++k) Show(stars[k], k < level.masteries.size() && level.masteries[k].completed);
    const bool swapSolved = !level.masteries.empty() && level.masteries[0].completed;
    buttonPlayFlip->interactable = swapSolved;
    buttonPlayRotate->interactable = swapSolved;

    eng::TexturePtr picture = Core().GetSceneTexture(levelIndex);
    levelImage->sprite = picture ? eng::Sprite::Create(picture) : nullptr;
    Show(levelImage, picture != nullptr);

    if (level.savedToGallery) {
        Show(textInGallery, true);
        Show(buttonSaveToGallery, false);
    } else {
        textGallerySave->text = FormatAmount(GameSettings::SAVE_TO_GALLERY_COST);
        Show(buttonSaveToGallery, true);
        buttonSaveToGallery->interactable = coins >= GameSettings::SAVE_TO_GALLERY_COST;
        Show(textInGallery, false);
    }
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
    masterySelected = ModeType::Swap;
    Core().PlaySound(GameCore::SOUND_TAP1);
    Show(panelPlay, false);
    Show(panelChooseSize, true);
}

void GameLevelDetail::ChooseSize(int size) {
    if (!tapsAllowed) return;
    tapsAllowed = false;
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
    Level* level = SavedLevel(index);
    if (!level) return;
    GamePersistence& save = *GamePersistence::current;
    if (!level->locked || save.totalCoins < price) {
        // Possible only when the balance or the level changed since the offer was made.
        Core().LogError("warning", "Level detail: level " + std::to_string(index) + " is " +
                                       (level->locked ? "not affordable" : "already unlocked") + "; nothing spent");
        return;
    }
    save.totalCoins -= price;
    level->locked = false;
    SaveLoad::Save(engine().prefs());

    model->UpdateCoinDisplay(true, false);
    if (index == levelIndex) InitLevelDetail(index);
    model->UpdateLevelHolders();
    Core().LogResource("sink", "continuity", itemId, price, "coins");

    // The unlock's progression event goes out once per level.
    GamePersistence& now = *GamePersistence::current;
    if (index < static_cast<int>(now.logLevelCompletion.size())) {
        LevelCompletionLogItem& log = now.logLevelCompletion[static_cast<size_t>(index)];
        if (!log.levelUnlocked) {
            Core().LogProgression("complete", index, "LevelUnlock", 0);
            log.levelUnlocked = true;
            SaveLoad::Save(engine().prefs());
        }
    }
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

void GameLevelDetail::OnRewardGranted(int index) { Unlock(index, HalfPrice(index), "unlockLevelHalf"); }

void GameLevelDetail::ClickSaveToGallery() {
    Level* level = SavedLevel(levelIndex);
    if (!level) return;
    GamePersistence& save = *GamePersistence::current;
    if (level->locked || level->savedToGallery || save.totalCoins < GameSettings::SAVE_TO_GALLERY_COST) {
        Core().LogError("warning", "Level detail: level " + std::to_string(levelIndex) + " cannot be saved to the gallery now");
        return;
    }
    save.totalCoins -= GameSettings::SAVE_TO_GALLERY_COST;
    level->savedToGallery = true;
    SaveLoad::Save(engine().prefs());
    model->UpdateCoinDisplay(true, false);
    InitLevelDetail(levelIndex);
    Core().LogResource("sink", "purchase", "saveToGallery", GameSettings::SAVE_TO_GALLERY_COST, "coins");
}

void GameLevelDetail::NeedCoins() {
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
