#include "classic/ClassicModeLevelDetail.h"

#include <string>

#include "classic/ClassicModeModel.h"
#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/RewardedVideo.h"
#include "engine/Engine.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

void Show(eng::GameObject* go, bool on) { go->SetActive(on); }
void Show(eng::Component* c, bool on) { c->gameObject().SetActive(on); }

}  // namespace

std::vector<eng::Wire> ClassicModeLevelDetail::Wires() const {
    return {{"model", model},
            {"goTitle", goTitle},
            {"levelImage", levelImage},
            {"buttonSaveToGallery", buttonSaveToGallery},
            {"textGallerySave", textGallerySave},
            {"textInGallery", textInGallery},
            {"buttonUnlockCoins", buttonUnlockCoins},
            {"textUnlockCoins", textUnlockCoins},
            {"buttonUnlockVideo", buttonUnlockVideo},
            {"textUnlockVideo", textUnlockVideo},
            {"textCostLarge", textCostLarge},
            {"panelPurchase", panelPurchase},
            {"panelPlay", panelPlay},
            {"panelNoCoins", panelNoCoins},
            {"characterImage", characterImage},
            {"textPlayMode", textPlayMode}};
}

GameCore& ClassicModeLevelDetail::Core() const { return *model->gameCore; }

Level* ClassicModeLevelDetail::SavedLevel(int index) const {
    GamePersistence* save = GamePersistence::current.get();
    if (!save || index < 0 || index >= static_cast<int>(save->levels.size())) {
        Core().LogError("warning", "Classic level detail: no saved level " + std::to_string(index));
        return nullptr;
    }
    return &save->levels[static_cast<size_t>(index)];
}

void ClassicModeLevelDetail::InitLevelDetail(int index) {
    tapsAllowed = true;
    levelIndex = index;
    levelSet = index / SaveLoad::kLevelsPerWorld;
    Core().SetAnimatingCharacter(characterImage);
    goTitle->text = "LEVEL " + std::to_string(index + 1);
    UpdateLevelDetail();
}

void ClassicModeLevelDetail::UpdateLevelDetail() {
    Show(panelPlay, false);
    Show(panelNoCoins, false);
    Show(panelPurchase, false);
    // Nothing to offer until the world's pictures are open.
    const std::vector<int>& packs = Core().bundleState;
    if (levelSet < 0 || levelSet >= static_cast<int>(packs.size()) ||
        packs[static_cast<size_t>(levelSet)] != GameSettings::BUNDLE_STATE_LOADED)
        return;
    const Level* level = SavedLevel(levelIndex);
    if (!level) return;
    const int coins = GamePersistence::current->totalCoins;
    if (level->locked)
        FillPurchase(coins);
    else
        FillPlay(*level, coins);
}

void ClassicModeLevelDetail::FillPurchase(int coins) {
    const int price = ClassicModeModel::UnlockPrice(levelIndex), half = ClassicModeModel::HalfPrice(levelIndex);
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

void ClassicModeLevelDetail::FillPlay(const Level& level, int coins) {
    Show(panelPlay, true);
    eng::TexturePtr picture = Core().GetSceneTexture(levelIndex);
    levelImage->sprite = picture ? eng::Sprite::Create(picture) : nullptr;
    Show(levelImage, picture != nullptr);
    std::string mode = ClassicModeModel::ModeLabel(model->currentMode);
    mode += "  ";
    mode += ClassicModeModel::SizeLabel(model->currentSize);
    textPlayMode->text = mode;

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

void ClassicModeLevelDetail::ClickPlay() {
    if (!tapsAllowed) return;
    tapsAllowed = false;
    model->ClickPlayLevel(levelIndex);
}

void ClassicModeLevelDetail::ClickBackToGame() {
    if (!tapsAllowed) return;
    tapsAllowed = false;
    model->CloseLevelDetail();
}

bool ClassicModeLevelDetail::Unlock(int index, int price) {
    Level* level = SavedLevel(index);
    if (!level) return false;
    GamePersistence& save = *GamePersistence::current;
    if (!level->locked || save.totalCoins < price) {
        // Possible only when the balance or the level changed since the offer was made.
        Core().LogError("warning", "Classic level detail: level " + std::to_string(index) + " is " +
                                       (level->locked ? "not affordable" : "already unlocked") + "; nothing spent");
        return false;
    }
    save.totalCoins -= price;
    level->locked = false;
    SaveLoad::Save(engine().prefs());
    model->UpdateCoinDisplay(true, false);
    if (index == levelIndex) UpdateLevelDetail();
    model->UpdateClassicLevelHolders();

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
    return true;
}

void ClassicModeLevelDetail::ClickUnlockCoins() { Unlock(levelIndex, ClassicModeModel::UnlockPrice(levelIndex)); }

void ClassicModeLevelDetail::ClickUnlockHalfPrice() {
    // The grant belongs to the level on show when the video was asked for.
    const int index = levelIndex;
    RewardedVideo::Offer(Core(), *this,
                         {.eventName = "HalfClassic",
                          .unavailableLog = "Reward Unavailable - Level Detail",
                          .button = buttonUnlockVideo},
                         [this, index] { OnRewardGranted(index); });
}

void ClassicModeLevelDetail::OnRewardGranted(int index) { Unlock(index, ClassicModeModel::HalfPrice(index)); }

void ClassicModeLevelDetail::ClickSaveToGallery() {
    Level* level = SavedLevel(levelIndex);
    if (!level) return;
    GamePersistence& save = *GamePersistence::current;
    if (level->locked || level->savedToGallery || save.totalCoins < GameSettings::SAVE_TO_GALLERY_COST) {
        Core().LogError("warning", "Classic level detail: level " + std::to_string(levelIndex) +
                                       " cannot be saved to the gallery now");
        return;
    }
    save.totalCoins -= GameSettings::SAVE_TO_GALLERY_COST;
    level->savedToGallery = true;
    SaveLoad::Save(engine().prefs());
    model->UpdateCoinDisplay(true, false);
    UpdateLevelDetail();
}
