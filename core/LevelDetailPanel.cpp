/*
 * Fills the shared parts of a level detail panel from the saved record and carries out its two
 * coin purchases, the unlock and the gallery copy. The Fill methods only set what is shown and
 * which buttons respond. The Spend methods look the level up and check it and the balance again
 * before taking coins, so they do not rely on an offer drawn earlier. Call ResetPanels before
 * FillPurchase, which shows one sub-panel but hides none.
 */
#include "core/LevelDetailPanel.h"

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "engine/Engine.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

void Show(eng::GameObject* go, bool on) { go->SetActive(on); }
void Show(eng::Component* c, bool on) { c->gameObject().SetActive(on); }

}  // namespace

std::vector<eng::Wire> LevelDetailPanel::SharedWires() const {
    return {{"goTitle", goTitle},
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
            {"characterImage", characterImage}};
}

void LevelDetailPanel::Warn(const std::string& what) const {
    Core().LogError("warning", std::string(LogName()) + ": " + what);
}

Level* LevelDetailPanel::SavedLevel(int index) const {
    GamePersistence* save = GamePersistence::current.get();
    if (!save || index < 0 || index >= static_cast<int>(save->levels.size())) {
        Warn("no saved level " + std::to_string(index));
        return nullptr;
    }
    // This points into the record's own levels, so use it at once and do not keep it.
    return &save->levels[static_cast<size_t>(index)];
}

void LevelDetailPanel::ResetPanels() {
    Show(panelPlay, false);
    Show(panelNoCoins, false);
    Show(panelPurchase, false);
}

void LevelDetailPanel::FillPurchase(int coins, int price, int half) {
    // Both buttons go off first, so the early return below leaves neither enabled.
    buttonUnlockCoins->interactable = false;
    buttonUnlockVideo->interactable = false;
    // With a price of 10000 and a half of 5000, 4000 coins show panelNoCoins, 7000 enable only the
    // video button and 12000 enable both.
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

void LevelDetailPanel::FillPictureAndGallery(const Level& level, int coins) {
    // The picture comes from levelIndex but the gallery state from the level passed in, so both
    // must mean the same level.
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

bool LevelDetailPanel::SpendOnUnlock(int index, int price) {
    Level* level = SavedLevel(index);
    if (!level) return false;
    // SavedLevel found a level, so current is not null here.
    GamePersistence& save = *GamePersistence::current;
    if (!level->locked || save.totalCoins < price) {
        // Possible only when the balance or the level changed since the offer was made.
        Warn("level " + std::to_string(index) + " is " + (level->locked ? "not affordable" : "already unlocked") +
             "; nothing spent");
        return false;
    }
    // Coins and lock change together before the one save, so the stored record gets both.
    save.totalCoins -= price;
    level->locked = false;
    SaveLoad::Save(engine().prefs());
    return true;
}

void LevelDetailPanel::LogFirstUnlock(int index) {
    // Needs a loaded record, as there is after SpendOnUnlock has returned true.
    GamePersistence& now = *GamePersistence::current;
    if (index < 0 || index >= static_cast<int>(now.logLevelCompletion.size())) return;
    LevelCompletionLogItem& log = now.logLevelCompletion[static_cast<size_t>(index)];
    if (log.levelUnlocked) return;
    Core().LogProgression("complete", index, "LevelUnlock", 0);
    // Saved with the record, so a later call returns early and sends nothing.
    log.levelUnlocked = true;
    SaveLoad::Save(engine().prefs());
}

bool LevelDetailPanel::SpendOnGallery() {
    Level* level = SavedLevel(levelIndex);
    if (!level) return false;
    GamePersistence& save = *GamePersistence::current;
    // A locked level is refused here, although FillPictureAndGallery enables the button by coins
    // alone.
    if (level->locked || level->savedToGallery || save.totalCoins < GameSettings::SAVE_TO_GALLERY_COST) {
        Warn("level " + std::to_string(levelIndex) + " cannot be saved to the gallery now");
        return false;
    }
    save.totalCoins -= GameSettings::SAVE_TO_GALLERY_COST;
    level->savedToGallery = true;
    SaveLoad::Save(engine().prefs());
    return true;
}
